// The SDL window as the emulated PC's host: it shows the screen, plays the
// speaker, types the keyboard, moves the mouse (a touch screen's fingers
// too), types the keys a gamepad stands for and supplies real time; when to sleep and the
// type-ahead buffer come from the front-end core (PacedHost). Everything
// runs on the program's thread, from inside the Host calls that the
// program's polling makes; only the sound has a thread of its own.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/core/clock.h"
#include "frontend/core/frame_pacer.h"
#include "frontend/core/gamepad.h"
#include "frontend/core/key_repeat.h"
#include "frontend/core/paced_host.h"
#include "frontend/core/pointer_input.h"
#include "frontend/core/text_screen.h"
#include "frontend/window/geometry.h"
#include "frontend/window/key_recorder.h"
#include "frontend/window/scaler.h"
#include "frontend/window/speaker_audio.h"
#include "frontend/window/window_options.h"
#include "platform/emu/machine.h"

namespace pcwindow {

using frontcore::PcKey;

// A picture for the window's icon: size x size pixels, three bytes each
// (red, green, blue), rows top down.
struct WindowIcon {
    const uint8_t* rgb = nullptr;
    int size = 0;
};

class WindowHost : private frontcore::Clock, private frontcore::KeyHolder, public frontcore::PacedHost {
public:
    WindowHost(const WindowOptions& options, std::string title, Recording* recording);
    ~WindowHost() override;
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Opens the window and shows its first frame, then starts seeking the
    // sound device; false with a message in error when no window can be
    // opened (no sound is no error).
    bool open(std::string& error);

    // The icon the window gets when it opens.
    void set_icon(WindowIcon icon) { icon_ = icon; }

private:
    // Real time from the performance counter; a sleep is a wait for the
    // next SDL event, which is handled before it returns.
    double now_ms() override;
    void sleep_ms(uint32_t ms) override;

    // Handles waiting events, repeats held keys and presents a due frame;
    // ends the program when the window was closed.
    void service() override;
    // Until the next frame, cursor blink, key repeat or title change.
    uint32_t ms_until_service() override;
    void play_speaker(double freq_hz) override;
    // The title bar says so while paused.
    void pause_changed(bool now_paused) override;
    // Record the key, the pointer's event and the jump of the clock, when
    // recording.
    void key_taken(uint64_t at, PcKey key) override;
    void pointer_taken(uint64_t at, const frontcore::PointerEvent& event) override;
    void clock_jumped(uint64_t from, uint64_t to) override;

    void handle_event(const SDL_Event& event);
    void handle_window_change(uint8_t change);
    void handle_key_down(const SDL_KeyboardEvent& key);
    void handle_text(const char* text);
    void repeat_held_key();
    // The mouse and the fingers, at points of the window, for the mouse
    // driver; the gamepad as keys.
    void handle_mouse_button(const SDL_MouseButtonEvent& button);
    void handle_mouse_motion(const SDL_MouseMotionEvent& motion);
    void handle_finger(const SDL_TouchFingerEvent& finger);
    frontcore::PictureOnHost picture_on_window() const;
    void queue_pointer_at(frontcore::PointerAction action, int button, double x, double y);
    void open_controller(int device_index);
    void close_controller(SDL_JoystickID instance);
    void handle_pad_button(uint8_t sdl_button, bool down);
    void handle_pad_axis(uint8_t axis, int16_t value);
    // frontcore::KeyHolder: the pad's keys, repeated while held.
    void press_key(int host_key, PcKey key) override;
    void release_key(int host_key) override;

    bool frame_wanted() const;
    bool frame_due() const;
    void present();

    void show_icon();
    void toggle_fullscreen();
    void toggle_sound();
    void print_screen();
    void report_recording_failure();
    // The program's name, "not recording" once the recording failed, and
    // "paused" while it is.
    std::string plain_title() const;
    void show_title_message(const std::string& message);
    void restore_title_when_due();

    WindowOptions options_;
    std::string title_;
    Recording* recording_;
    bool recording_lost_ = false;  // the title says so from then on

    WindowIcon icon_;
    SDL_Window* window_ = nullptr;
    Scaler scaler_;
    std::vector<uint32_t> pixels_;  // the screen as last drawn, cursor included

    SpeakerAudio audio_;
    frontcore::KeyRepeat repeat_;
    frontcore::TouchButtons touch_;
    std::vector<SDL_GameController*> controllers_;
    bool controllers_open_ = false;  // the game controller subsystem is up
    frontcore::PadKeys pad_{*this};
    bool claim_text_ = false;  // drop the text event of the key just pressed
    bool quit_ = false;

    uint64_t clock_start_ = 0;
    double clock_ms_per_count_ = 0;

    uint64_t presented_version_ = 0;
    frontcore::CursorCell shown_cursor_{false, 0, 0};
    bool redraw_ = true;
    frontcore::FramePacer pacer_;
    uint32_t title_message_until_ms_ = 0;
    bool title_message_shown_ = false;
};

}  // namespace pcwindow
