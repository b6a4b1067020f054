// A program run in its window on an X display and driven from outside, as a
// user drives it: xdotool finds the window and types into it, ImageMagick's
// import takes its picture, and the process's CPU time is read from /proc.
// Every outside tool runs with a time limit, so a lost window fails instead
// of hanging.
#pragma once

#include <sys/types.h>

#include <csignal>

#include <cstdint>
#include <string>
#include <vector>

#include "xvfb_display.h"

// A picture as 0xRRGGBB pixels, row by row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The CPU time that a process has used so far, all its threads together.
double process_cpu_seconds(pid_t pid);

// Reads a PNG file of any colour type; false with the reason in error.
bool read_png(const std::string& path, Picture& picture, std::string& error);

// Runs a command (args[0] found on PATH), giving up after timeout_ms; true
// when it exited with status 0 in time. Its standard output goes to output
// when given.
bool run_tool(const std::vector<std::string>& args, int timeout_ms, std::string* output = nullptr);

// The tools that drive a window (xdotool, import, setxkbmap, xprop) that cannot be found on
// PATH, separated by spaces; empty when all are there.
std::string missing_window_tools();

// A window manager on the current DISPLAY, for what only one can do (full
// screen); openbox, when it is installed, without key bindings of its own.
class WindowManager {
public:
    WindowManager() = default;
    ~WindowManager() { stop(); }
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    // Starts it and waits until it manages the display; false with the
    // reason in error. dir holds a file that it touches once ready.
    bool start(const std::string& dir, std::string& error);
    void stop();

private:
    pid_t pid_ = -1;
};

// A private display with the tools to drive windows on it, for a suite:
// display is null, and missing says why, when there is none.
struct WindowDisplay {
    XvfbDisplay* display = nullptr;
    std::string missing;

    // Starts Xvfb with a screen of width x height; sound goes nowhere.
    void start(int width, int height);
    void stop();
};

class WindowSession {
public:
    WindowSession() = default;
    ~WindowSession() { stop(); }
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    // Starts program with args in the folder dir on the current DISPLAY,
    // waits for its window and gives it the keyboard focus; false with the
    // reason in error.
    bool start(const std::string& program, const std::vector<std::string>& args, const std::string& dir,
               std::string& error);
    // Types keys, each an X key name as xdotool knows them ("v", "space",
    // "KP_Up", "alt+Return").
    bool type(const std::vector<std::string>& keys);
    // Types text as the desktop's keyboard layout types it, Shift and all.
    bool type_text(const std::string& text);
    // Clicks the mouse's button (1 left, 3 right) at (x, y) of the window.
    bool click(int x, int y, int button = 1);
    // Takes the window's picture as the display shows it.
    bool capture(Picture& picture, std::string& error);
    // The window's title as the desktop shows it; empty when it cannot be read.
    std::string title() const;
    // Gives the keyboard focus to the window, or takes it away (to the
    // desktop's root window), as clicking elsewhere does.
    bool focus(bool focused);
    // Minimises the window and brings it back; both need a window manager.
    bool minimise();
    bool activate();
    double cpu_seconds() const { return process_cpu_seconds(pid_); }
    // Asks the program to end as the desktop does at logout (SIGTERM, or
    // the signal given), and waits for it; kills it when it has not ended
    // within a few seconds. Returns its exit status, or -1 when it had to
    // be killed, ended by a signal or was not running.
    int stop(int signal_number = SIGTERM);
    bool running() const { return pid_ > 0; }
    // True once the program has ended by itself, with its exit status in
    // status (-1 when a signal ended it); it is not waited for.
    bool ended(int& status);
    pid_t pid() const { return pid_; }
    // The X id of its window, for xdotool.
    const std::string& window() const { return window_; }

private:
    pid_t pid_ = -1;
    std::string window_;
    std::string dir_;
};
