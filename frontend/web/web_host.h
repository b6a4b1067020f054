// The browser page as the emulated PC's host: it shows the screen on the
// page's canvas, plays the speaker through WebAudio, types the keys the page
// receives and supplies real time. The program runs on the page's thread;
// whenever it waits for a key or a tick, the host hands control back to the
// browser (an asynchronous wait, through Asyncify) until the key arrives or
// the tick is due.
#pragma once

#include <cstdint>
#include <vector>

#include "frontend/window/geometry.h"
#include "frontend/window/type_ahead.h"
#include "platform/emu/machine.h"

namespace pcweb {

class WebHost : public emu::Host {
public:
    WebHost();

    double elapsed_ticks() override;
    int next_key() override;
    void speaker_changed(double freq_hz) override;

    // Draws the screen now if it changed since it was last drawn.
    void present_if_changed();

private:
    double ticks_now() const;
    // Takes the keys the page received, draws a changed screen and gives the
    // browser a turn when the program has kept it waiting too long.
    void service();
    // Hands control to the browser until target_ticks, or until a key or
    // another page event arrives.
    void idle_until(double target_ticks);
    void take_page_keys();
    void present();

    pcwindow::TypeAheadBuffer keys_;
    double clock_start_ms_ = 0;
    long long last_read_tick_ = -1;
    int same_tick_reads_ = 0;
    long long last_empty_poll_tick_ = -1;
    double last_yield_ms_ = 0;

    uint64_t presented_version_ = ~uint64_t{0};
    bool presented_cursor_ = false;
    std::vector<uint32_t> pixels_;
    std::vector<uint32_t> shown_;  // the screen as last drawn, cursor included
    pcwindow::Size shown_size_{0, 0};
    std::vector<uint8_t> rgba_;  // the canvas's pixels, kept between frames
};

}  // namespace pcweb
