#include "frontend/web/web_host.h"

#include <emscripten.h>

#include <algorithm>

#include "frontend/web/page_keys.h"
#include "frontend/window/scaler.h"
#include "frontend/window/text_screen.h"

// The page's side (page.js): each call goes to the PcPage object. Kept as
// written: the formatter would split JavaScript's operators.
// clang-format off
EM_JS(double, page_now_ms, (), { return performance.now(); });
EM_ASYNC_JS(void, page_wait, (double ms), { await PcPage.wait(ms); });
EM_JS(int, page_take_key, (char* code, int code_size, int* info), {
    return PcPage.takeKey(code, code_size, info);
});
EM_JS(int, page_shown, (), { return document.hidden ? 0 : 1; });
EM_JS(void, page_draw, (const uint8_t* rgba, int width, int height, int x, int y, int w, int h), {
    PcPage.draw(rgba, width, height, x, y, w, h);
});
EM_JS(void, page_speaker, (double freq_hz), { PcPage.speaker(freq_hz); });
EM_JS(void, page_paused, (int paused), { PcPage.paused(paused ? true : false); });
// clang-format on

namespace pcweb {
namespace {

constexpr uint8_t text_mode = 3;
// The longest the program may keep the page from handling its events: a
// long computer move gives the browser a turn at its tick reads and polls.
constexpr double max_busy_ms = 50;
constexpr int code_size = 32;

uint32_t ms_now()
{
    return static_cast<uint32_t>(page_now_ms());
}

bool cursor_showing(const emu::Machine& machine)
{
    return machine.video_mode() == text_mode && pcwindow::cursor_shown(ms_now());
}

}  // namespace

WebHost::WebHost() : frontcore::PacedHost(static_cast<frontcore::Clock&>(*this), true)
{
    last_yield_ms_ = page_now_ms();
}

double WebHost::now_ms()
{
    return page_now_ms();
}

void WebHost::sleep_ms(uint32_t ms)
{
    page_wait(ms);
    last_yield_ms_ = page_now_ms();
    take_page_keys();
}

void WebHost::service()
{
    take_page_keys();
    set_in_front(page_shown() != 0);
    if (frame_wanted() && pacer_.due(ms_now())) {
        present();
    }
    if (page_now_ms() - last_yield_ms_ >= max_busy_ms) {
        sleep_ms(0);
    }
}

uint32_t WebHost::ms_until_service()
{
    const uint32_t now = ms_now();
    if (frame_wanted()) {
        return pacer_.ms_until_due(now);
    }
    if (emu::machine().video_mode() == text_mode) {
        return pcwindow::cursor_blink_ms - now % pcwindow::cursor_blink_ms;
    }
    return frontcore::TickClock::never;
}

void WebHost::play_speaker(double freq_hz)
{
    page_speaker(freq_hz);
}

void WebHost::pause_changed(bool now_paused)
{
    page_paused(now_paused ? 1 : 0);
}

void WebHost::take_page_keys()
{
    char code[code_size];
    int info[2] = {0, 0};
    while (page_take_key(code, code_size, info) != 0) {
        for (const frontcore::PcKey key : page_key_down(code, static_cast<char32_t>(info[1]), info[0])) {
            queue_key(key);
        }
    }
}

bool WebHost::frame_wanted()
{
    const emu::Machine& machine = emu::machine();
    return machine.screen_version() != presented_version_ || cursor_showing(machine) != presented_cursor_;
}

void WebHost::present_if_changed()
{
    if (frame_wanted()) {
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
    const bool cursor = cursor_showing(machine);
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
    pacer_.presented(ms_now());
}

}  // namespace pcweb
