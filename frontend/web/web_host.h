// The browser page as the emulated PC's host: it shows the screen on the
// page's canvas, plays the speaker through WebAudio, types the keys the page
// receives (the gamepad's too), moves the mouse as the page's pointer moves,
// tells the page what the screen on view waits for and supplies real time. The program runs on the page's thread;
// the front-end core decides when a poll may sleep, and a sleep here hands
// control back to the browser (an asynchronous wait, through Asyncify)
// until the page has a key or the time is up. A hidden page pauses the game.
#pragma once

#include <cstdint>
#include <vector>

#include "frontend/core/clock.h"
#include "frontend/core/frame_pacer.h"
#include "frontend/core/gamepad.h"
#include "frontend/core/key_repeat.h"
#include "frontend/core/paced_host.h"
#include "frontend/core/pointer_input.h"
#include "frontend/core/text_screen.h"

namespace pcweb {

class WebHost : private frontcore::Clock, private frontcore::KeyHolder, public frontcore::PacedHost {
public:
    WebHost();

    // Draws the screen now if it changed since it was last drawn.
    void present_if_changed();
    // Draws it if it changed (or the text cursor blinked) and a display
    // frame is due; the time until the next frame has work to do, or
    // TickClock::never.
    void present_when_due();
    uint32_t ms_until_frame();
    // Waits on the page: until the time is up, or a key, a tap, a control
    // of the page or the page being shown or hidden ends it early.
    void wait_ms(uint32_t ms) { sleep_ms(ms); }

private:
    // frontcore::Clock: the page's clock, and a wait that a key, a tap or
    // the page being shown or hidden ends early.
    double now_ms() override;
    void sleep_ms(uint32_t ms) override;

    // frontcore::PacedHost.
    void service() override;
    uint32_t ms_until_service() override;
    void play_speaker(double freq_hz) override;
    void pause_changed(bool now_paused) override;
    void screen_kind_changed(uint8_t kind) override;
    // The game's record, which the page keeps: each key the program takes
    // and each jump of its clock, at its program time. (And for the tests,
    // what reached the mouse driver.)
    void key_taken(uint64_t at, frontcore::PcKey key) override;
    void clock_jumped(uint64_t from, uint64_t to) override;
    void pointer_taken(uint64_t at, const frontcore::PointerEvent& event) override;
    // frontcore::KeyHolder: the gamepad's keys, repeated while held.
    void press_key(int host_key, frontcore::PcKey key) override;
    void release_key(int host_key) override;

    void take_page_input();
    void take_page_keys();
    void take_page_pointer();
    void take_page_pad();
    bool frame_wanted();
    void present();
    void draw_area(int width, int height, emu::ScreenArea area);

    double last_yield_ms_ = 0;
    frontcore::KeyRepeat repeat_;
    frontcore::TouchButtons touch_;
    frontcore::PadKeys pad_{*this};
    frontcore::FramePacer pacer_;
    uint64_t presented_version_ = ~uint64_t{0};
    frontcore::CursorCell shown_cursor_;
    std::vector<uint32_t> pixels_;  // the screen as last drawn, cursor included
    std::vector<uint8_t> rgba_;     // the canvas's pixels, kept between frames
};

}  // namespace pcweb
