// A storm of input into a program's window while it records (--record),
// then the recording replayed headless to the same end. The storm types
// keys of every kind with every modifier, holds keys so that they repeat,
// leaves the program to think or auto-play, takes the focus away and gives
// it back, minimises, resizes and toggles full screen with Alt+Enter; with
// the pointer, it clicks, right-clicks, drags and holds the mouse's buttons
// at random points of the window as well.
//
// The end is checked with a `snap zz` line appended to the recording:
// - the program ended by itself in the window (the storm ends by typing
//   the way out): a faithful replay ends there too, before that line, and
//   says so naming it;
// - the window was closed (after the storm the window leaves the front, so
//   that the program stands still, and its picture is taken): a faithful
//   replay takes `snap zz` where the window closed, and it shows the
//   window's last picture.
#pragma once

#include <cstdint>
#include <string>

struct StormSettings {
    std::string program;     // the program's path
    int keys = 300;          // keys typed, about
    uint32_t seed = 1;       // the same seed types the same storm
    bool close_window = false;  // end by closing the window, not by the way out
    int longest_idle_ms = 2500;  // the longest stretch left to the program alone
    bool pointer = false;        // the mouse too
};

struct StormResult {
    std::string error;       // the storm could not be run (no window, a tool failed)
    bool ended_by_itself = false;
    bool faithful = false;   // the replay came to the window's end
    std::string verdict;     // what the replay said, when not faithful
    int keys_typed = 0;
    int lines = 0;           // lines of the recording
    int clock_lines = 0;     // of them, lines that say where the clock jumped
    int window_changes = 0;  // focus changes, resizes, full screen, minimising
    int gestures = 0;        // clicks, drags and held presses of the mouse
    int pointer_lines = 0;   // lines of the recording that say what the pointer did
};

// Runs one storm in dir (made fresh by the caller) on the current DISPLAY,
// with a window manager running.
StormResult run_storm(const StormSettings& settings, const std::string& dir);
