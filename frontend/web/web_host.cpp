#include "frontend/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <string>

#include "frontend/core/text_screen.h"
#include "frontend/files/record_lines.h"
#include "frontend/web/page_keys.h"
#include "frontend/web/page_run.h"

// The page's side (page.js): each call goes to the PcPage object. Kept as
// written: the formatter would split JavaScript's operators.
// clang-format off
EM_JS(double, page_now_ms, (), { return performance.now(); });
EM_ASYNC_JS(void, page_wait, (double ms), { await PcPage.wait(ms); });
EM_JS(int, page_take_key, (char* code, int code_size, int* info), {
    return PcPage.takeKey(code, code_size, info);
});
EM_JS(int, page_take_pointer, (double* change), { return PcPage.takePointer(change); });
EM_JS(int, page_take_pad, (int* change), { return PcPage.takePad(change); });
EM_JS(void, page_pointer_taken, (int x, int y, int action, int button), { PcPage.pointerTaken(x, y, action, button); });
EM_JS(int, page_shown, (), { return document.hidden ? 0 : 1; });
EM_JS(void, page_screen_kind, (int kind), { PcPage.screen(kind); });
EM_JS(void, page_draw, (const uint8_t* rgba, int width, int height, int x, int y, int w, int h), {
    PcPage.draw(rgba, width, height, x, y, w, h);
});
EM_JS(void, page_cursor, (int column, int row, int rgb), { PcPage.cursor(column, row, rgb); });
EM_JS(void, page_speaker, (double freq_hz), { PcPage.speaker(freq_hz); });
EM_JS(void, page_paused, (int paused), { PcPage.paused(paused ? true : false); });
EM_JS(void, page_ticks, (double ticks), { PcPage.test.ticks = ticks; });
EM_JS(void, page_record_line, (const char* line), { PcRecords.recordLine(UTF8ToString(line)); });
EM_JS(void, page_call_time, (double units), { PcRecords.callTime(units); });
// clang-format on

namespace pcweb {
namespace {

// The longest the program may keep the page from handling its events: a
// long computer move gives the browser a turn at its tick reads and polls.
constexpr double max_busy_ms = 50;
constexpr int code_size = 32;

uint32_t ms_now()
{
    return static_cast<uint32_t>(page_now_ms());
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
    page_call_time(static_cast<double>(call_time()));
    page_wait(ms);
    last_yield_ms_ = page_now_ms();
    take_page_input();
}

void WebHost::service()
{
    take_new_run_if_asked();
    take_page_input();
    const int due = repeat_.take_due(ms_now());
    for (int i = 0; i < due; ++i) {
        queue_key(repeat_.key());
    }
    set_shown(page_shown() != 0);
    page_ticks(ticks_now());  // for the tests: the program's time, pauses left out
    present_when_due();
    if (page_now_ms() - last_yield_ms_ >= max_busy_ms) {
        sleep_ms(0);
    }
}

uint32_t WebHost::ms_until_service()
{
    const uint32_t now = ms_now();
    uint32_t until = ms_until_frame();
    uint32_t repeat_due = 0;
    if (repeat_.next_due(repeat_due)) {
        until = std::min(until, frontcore::ms_until(repeat_due, now));
    }
    return until;
}

void WebHost::play_speaker(double freq_hz)
{
    page_speaker(freq_hz);
}

void WebHost::pause_changed(bool now_paused)
{
    page_paused(now_paused ? 1 : 0);
}

void WebHost::screen_kind_changed(uint8_t kind)
{
    page_screen_kind(kind);
}

void WebHost::take_page_input()
{
    take_page_keys();
    take_page_pointer();
    take_page_pad();
}

// The page's key-downs and releases, in order. A held key repeats at the PC
// keyboard's rate (KeyRepeat), not the browser's, as in the window.
void WebHost::take_page_keys()
{
    char code[code_size];
    int info[3] = {0, 0, 0};
    while (page_take_key(code, code_size, info) != 0) {
        const std::string name = code;
        switch (static_cast<PageKeyEvent>(info[2])) {
        case PageKeyEvent::down: {
            repeat_.press(key_identity(name), ms_now());
            const std::vector<frontcore::PcKey> keys =
                page_key_down(name, static_cast<char32_t>(info[1]), info[0]);
            for (const frontcore::PcKey key : keys) {
                queue_key(key);
            }
            if (keys.size() == 1) {
                repeat_.set_key(keys[0]);
            }
            break;
        }
        case PageKeyEvent::up: repeat_.release(key_identity(name)); break;
        case PageKeyEvent::all_up: repeat_.release_all(); break;
        }
    }
}

// What the page reports of the pointer, as page.js numbers it.
enum class PagePointer : int { move = 0, press = 1, release = 2 };
constexpr int page_mouse = -1;  // the finger of a mouse or pen

// The pointer's changes, in order: at a point of the page, with the box
// the screen's picture has there; a mouse's buttons as they are, fingers
// as the two buttons.
void WebHost::take_page_pointer()
{
    double change[9];
    while (page_take_pointer(change) != 0) {
        const emu::Machine& machine = emu::machine();
        const frontcore::PictureOnHost picture{change[5], change[6], change[7], change[8], machine.screen_width(),
                                               machine.screen_height()};
        frontcore::PointerEvent event;
        frontcore::machine_pixel(picture, change[3], change[4], event.x, event.y);
        const auto action = static_cast<PagePointer>(change[0]);
        const auto finger = static_cast<int64_t>(change[1]);
        bool made = true;
        if (finger == page_mouse) {
            event.action = action == PagePointer::press     ? frontcore::PointerAction::press
                           : action == PagePointer::release ? frontcore::PointerAction::release
                                                            : frontcore::PointerAction::move;
            event.button = static_cast<int>(change[2]);
        } else if (action == PagePointer::press) {
            made = touch_.finger_down(finger, event.x, event.y, event);
        } else if (action == PagePointer::move) {
            made = touch_.finger_moved(finger, event.x, event.y, event);
        } else {
            made = touch_.finger_up(finger, event.x, event.y, event);
        }
        if (made) {
            queue_pointer(event);
        }
    }
}

// The gamepad's changes: a button (frontcore::PadButton) pressed or let
// go, or the D-pad and the stick as they are now.
void WebHost::take_page_pad()
{
    enum : int { pad_button = 0, pad_directions = 1 };
    int change[4] = {0, 0, 0, 0};
    while (page_take_pad(change) != 0) {
        if (change[0] == pad_button) {
            pad_.button(static_cast<frontcore::PadButton>(change[1]), change[2] != 0);
        } else if (change[0] == pad_directions) {
            frontcore::PadDirections now;
            now.up = (change[1] & 1) != 0;
            now.down = (change[1] & 2) != 0;
            now.left = (change[1] & 4) != 0;
            now.right = (change[1] & 8) != 0;
            now.stick_x = change[2];
            now.stick_y = change[3];
            pad_.set_directions(now);
        }
    }
}

void WebHost::press_key(int host_key, frontcore::PcKey key)
{
    repeat_.press(host_key, ms_now());
    queue_key(key);
    repeat_.set_key(key);
}

void WebHost::release_key(int host_key)
{
    repeat_.release(host_key);
}

void WebHost::key_taken(uint64_t at, frontcore::PcKey key)
{
    page_record_line(pcfiles::key_taken_line(at, key).c_str());
}

void WebHost::clock_jumped(uint64_t from, uint64_t to)
{
    page_record_line(pcfiles::clock_jumped_line(from, to).c_str());
}

void WebHost::pointer_taken(uint64_t at, const frontcore::PointerEvent& event)
{
    page_record_line(pcfiles::pointer_taken_line(at, event).c_str());
    page_pointer_taken(event.x, event.y, static_cast<int>(event.action), event.button);
}

bool WebHost::frame_wanted()
{
    return emu::machine().screen_version() != presented_version_;
}

void WebHost::present_if_changed()
{
    if (frame_wanted()) {
        present();
    }
}

void WebHost::present_when_due()
{
    if (frame_wanted() && pacer_.due(ms_now())) {
        present();
    } else if (cursor_moved()) {
        show_cursor();
    }
}

uint32_t WebHost::ms_until_frame()
{
    if (frame_wanted()) {
        return pacer_.ms_until_due(ms_now());
    }
    return frontcore::TickClock::never;
}

// Only the parts of the screen that changed (the machine's changed areas) are
// rendered, converted and sent to the canvas, each on its own, so that a
// small change (the title's border, four strips around the screen) costs
// the browser a small redraw.
void WebHost::present()
{
    emu::Machine& machine = emu::machine();
    const int width = machine.screen_width();
    const int height = machine.screen_height();
    emu::ChangedAreas changed = machine.changed_areas();
    machine.clear_changed_area();
    const bool whole = pixels_.size() != static_cast<size_t>(width) * static_cast<size_t>(height);
    if (whole) {
        machine.render(pixels_);
        changed.clear();
        changed.add(emu::ScreenArea{0, 0, width, height});
    } else {
        for (int i = 0; i < changed.count(); ++i) {
            machine.render_area(pixels_, changed[i]);
        }
    }
    rgba_.resize(pixels_.size() * 4);
    for (int i = 0; i < changed.count(); ++i) {
        draw_area(width, height, changed[i]);
    }
    presented_version_ = machine.screen_version();
    pacer_.presented(ms_now());
    show_cursor();
}

// The text screen's blinking cursor is the page's own, over the canvas: it
// blinks there without a frame, or a turn of the program, for each blink.
// The page is told where it is and in what colour, as the screen drawn has
// it, each time that changes.
bool WebHost::cursor_moved()
{
    const emu::Machine& machine = emu::machine();
    const bool shown = frontcore::has_text_cursor(machine);
    return shown != page_cursor_.shown ||
           (shown && (machine.cursor_column() != page_cursor_.column || machine.cursor_row() != page_cursor_.row));
}

void WebHost::show_cursor()
{
    const emu::Machine& machine = emu::machine();
    const int width = machine.screen_width();
    const int height = machine.screen_height();
    const int column = machine.cursor_column();
    const int row = machine.cursor_row();
    const bool shown = frontcore::has_text_cursor(machine) && frontcore::cursor_fits(pixels_, width, height, column, row);
    const uint32_t colour = shown ? frontcore::text_cursor_colour(pixels_, width, height, column, row) : 0;
    if (shown == page_cursor_.shown && (!shown || (column == page_cursor_.column && row == page_cursor_.row &&
                                                   colour == page_cursor_colour_))) {
        return;
    }
    page_cursor_ = frontcore::CursorCell{shown, column, row};
    page_cursor_colour_ = colour;
    page_cursor(shown ? column : -1, row, static_cast<int>(colour));
}

// Converts the area of the screen's pixels to the canvas's RGBA and sends it.
void WebHost::draw_area(int width, int height, emu::ScreenArea area)
{
    const int left = std::max(0, area.x);
    const int top = std::max(0, area.y);
    const int right = std::min(width, area.x + area.w);
    const int bottom = std::min(height, area.y + area.h);
    if (right <= left || bottom <= top) {
        return;
    }
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const size_t i = static_cast<size_t>(y) * width + x;
            const uint32_t rgb = pixels_[i];
            rgba_[i * 4] = static_cast<uint8_t>(rgb >> 16);
            rgba_[i * 4 + 1] = static_cast<uint8_t>(rgb >> 8);
            rgba_[i * 4 + 2] = static_cast<uint8_t>(rgb);
            rgba_[i * 4 + 3] = 0xFF;
        }
    }
    page_draw(rgba_.data(), width, height, left, top, right - left, bottom - top);
}

}  // namespace pcweb
