#include "frontend/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "frontend/web/page_keys.h"
#include "frontend/window/scaler.h"
#include "frontend/window/text_screen.h"

// The page's side (page.js): each call goes to the PcPage object.
EM_JS(double, page_now_ms, (), { return performance.now(); });
EM_ASYNC_JS(void, page_wait, (double ms), { await PcPage.wait(ms); });
EM_JS(int, page_take_key, (char* code, int code_size, int* info),
      { return PcPage.takeKey(code, code_size, info); });
EM_JS(void, page_draw, (const uint8_t* rgba, int width, int height, int x, int y, int w, int h),
      { PcPage.draw(rgba, width, height, x, y, w, h); });
EM_JS(void, page_speaker, (double freq_hz), { PcPage.speaker(freq_hz); });

namespace pcweb {
namespace {

constexpr uint8_t text_mode = 3;
// Reads of the tick count within one tick, with no keyboard poll between
// them, after which the program is taken to be busy-waiting for the next
// tick (a delay or a tone) and may sleep until then.
constexpr int busy_wait_reads = 8;
// The longest the program may keep the page from handling its events: a
// long computer move gives the browser a turn at its tick reads.
constexpr double max_busy_ms = 50;
constexpr int code_size = 32;

}  // namespace

WebHost::WebHost() : clock_start_ms_(page_now_ms()), last_yield_ms_(clock_start_ms_)
{}

double WebHost::ticks_now() const
{
    return (page_now_ms() - clock_start_ms_) / (emu::seconds_per_tick * 1000.0);
}

double WebHost::elapsed_ticks()
{
    service();
    double now = ticks_now();
    const auto tick = static_cast<long long>(now);
    if (tick != last_read_tick_) {
        last_read_tick_ = tick;
        same_tick_reads_ = 0;
    } else if (++same_tick_reads_ >= busy_wait_reads) {
        idle_until(static_cast<double>(tick + 1));
        now = ticks_now();
    }
    return now;
}

int WebHost::next_key()
{
    service();
    same_tick_reads_ = 0;
    if (keys_.has_code()) {
        return keys_.next_code();
    }
    const auto tick = static_cast<long long>(ticks_now());
    if (tick == last_empty_poll_tick_) {
        idle_until(static_cast<double>(tick + 1));
    }
    last_empty_poll_tick_ = static_cast<long long>(ticks_now());
    return keys_.has_code() ? keys_.next_code() : -1;
}

void WebHost::speaker_changed(double freq_hz)
{
    page_speaker(freq_hz);
}

void WebHost::service()
{
    take_page_keys();
    present_if_changed();
    if (page_now_ms() - last_yield_ms_ >= max_busy_ms) {
        page_wait(0);
        last_yield_ms_ = page_now_ms();
        take_page_keys();
    }
}

void WebHost::idle_until(double target_ticks)
{
    present_if_changed();
    while (!keys_.has_code()) {
        const double left_ms = (target_ticks - ticks_now()) * emu::seconds_per_tick * 1000.0;
        if (left_ms <= 0) {
            break;
        }
        double wait_ms = std::ceil(left_ms);
        if (emu::machine().video_mode() == text_mode) {
            const auto now = static_cast<uint32_t>(page_now_ms());
            wait_ms = std::min(
                wait_ms, static_cast<double>(pcwindow::cursor_blink_ms - now % pcwindow::cursor_blink_ms));
        }
        page_wait(wait_ms);
        last_yield_ms_ = page_now_ms();
        take_page_keys();
        present_if_changed();
    }
}

void WebHost::take_page_keys()
{
    char code[code_size];
    int info[2] = {0, 0};
    while (page_take_key(code, code_size, info) != 0) {
        for (const pcwindow::PcKey key : page_key_down(code, static_cast<char32_t>(info[1]), info[0])) {
            keys_.push(key);
        }
    }
}

void WebHost::present_if_changed()
{
    const emu::Machine& machine = emu::machine();
    const bool cursor =
        machine.video_mode() == text_mode && pcwindow::cursor_shown(static_cast<uint32_t>(page_now_ms()));
    if (machine.screen_version() != presented_version_ || cursor != presented_cursor_) {
        present();
    }
}

// Only the part of the screen that changed is converted and sent to the
// canvas, so that a small change (the title's border, the cursor) costs the
// browser a small redraw.
void WebHost::present()
{
    const emu::Machine& machine = emu::machine();
    const pcwindow::Size screen{machine.screen_width(), machine.screen_height()};
    const bool cursor =
        machine.video_mode() == text_mode && pcwindow::cursor_shown(static_cast<uint32_t>(page_now_ms()));
    machine.render(pixels_);
    if (cursor) {
        pcwindow::draw_text_cursor(pixels_, screen.w, screen.h, machine.cursor_column(),
                                   machine.cursor_row());
    }
    const bool new_size = shown_.size() != pixels_.size() || !(shown_size_ == screen);
    const pcwindow::Rect changed =
        new_size ? pcwindow::Rect{0, 0, screen.w, screen.h} : pcwindow::changed_area(shown_, pixels_, screen);
    rgba_.resize(pixels_.size() * 4);
    for (int y = changed.y; y < changed.y + changed.h; ++y) {
        for (int x = changed.x; x < changed.x + changed.w; ++x) {
            const size_t i = static_cast<size_t>(y) * screen.w + x;
            const uint32_t rgb = pixels_[i];
            rgba_[i * 4] = static_cast<uint8_t>(rgb >> 16);
            rgba_[i * 4 + 1] = static_cast<uint8_t>(rgb >> 8);
            rgba_[i * 4 + 2] = static_cast<uint8_t>(rgb);
            rgba_[i * 4 + 3] = 0xFF;
        }
    }
    if (changed.w > 0 && changed.h > 0) {
        page_draw(rgba_.data(), screen.w, screen.h, changed.x, changed.y, changed.w, changed.h);
    }
    shown_.swap(pixels_);
    shown_size_ = screen;
    presented_version_ = machine.screen_version();
    presented_cursor_ = cursor;
}

}  // namespace pcweb
