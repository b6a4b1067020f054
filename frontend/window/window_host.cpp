#include "frontend/window/window_host.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "frontend/core/text_screen.h"
#include "frontend/files/output_file.h"
#include "frontend/window/key_translation.h"
#include "frontend/window/pictures_folder.h"
#include "frontend/window/screen_files.h"

namespace pcwindow {

using frontcore::cursor_blink_ms;
using frontcore::cursor_showing;
using frontcore::draw_text_cursor;
using frontcore::has_text_cursor;
using frontcore::take_screen_changes;

namespace {

constexpr uint32_t title_message_ms = 4000;
// KeyRepeat knows the keyboard's keys by scancode; the pad's buttons and
// its direction are keys below them, so that, as on a PC keyboard, only the
// last key pressed repeats.
// Room left on the desktop for the window's frame: the title bar above and
// a border each side, so that the window manager need not shrink or move a
// window that fills the desktop to the pixel (and spoil the whole multiple).
// The side borders give way to a window as wide as the desktop.
constexpr FrameRoom frame_room{4, 32, 4, 8};

// The display's pixels to a unit of the desktop's coordinates: 2 where a
// high-DPI desktop counts in units of 2 x 2 pixels (Wayland, macOS), else
// 1. SDL tells it only of a window, so a hidden one is asked.
int display_pixel_ratio()
{
    SDL_Window* probe = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 64, 64,
                                         SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (probe == nullptr) {
        return 1;
    }
    int units = 0;
    int height = 0;
    int pixels = 0;
    SDL_GetWindowSize(probe, &units, &height);
    SDL_GetWindowSizeInPixels(probe, &pixels, &height);
    SDL_DestroyWindow(probe);
    return units > 0 ? std::max(1, (pixels + units / 2) / units) : 1;
}

// Where the window opens: on the usable desktop (without its panels), at the
// scale asked for if it fits there, else the largest that does, saying so;
// the scale counts the display's own pixels. Unknown usable bounds leave
// the place to the desktop.
WindowPlace window_place_at_start(const WindowOptions& options, const std::string& name, int pixel_ratio)
{
    const Size base = base_window_size(options.aspect);
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        const int scale = std::max(1, options.scale);
        return WindowPlace{Rect{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, base.w * scale / pixel_ratio,
                                base.h * scale / pixel_ratio},
                           scale, Size{0, 0}};
    }
    const WindowPlace place = place_window_in_pixels(Rect{usable.x, usable.y, usable.w, usable.h},
                                                     pixel_ratio, base, options.scale, frame_room);
    if (options.scale != 0 && place.scale != options.scale) {
        std::fprintf(
            stderr,
            "%s: a window of --scale %d (%d x %d) does not fit the desktop (%d x %d, %d x %d inside a window "
            "frame); using --scale %d\n",
            name.c_str(), options.scale, base.w * options.scale, base.h * options.scale,
            usable.w * pixel_ratio, usable.h * pixel_ratio, place.room.w, place.room.h, place.scale);
    }
    return place;
}

uint32_t display_frame_ms(SDL_Window* window)
{
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        return static_cast<uint32_t>(std::max(1, 1000 / mode.refresh_rate));
    }
    return 16;
}

// SDL falls back to drivers that draw nowhere when there is no display; a
// window there would leave the user with nothing to see. They count only
// when asked for by name (SDL_VIDEODRIVER), as a test might.
bool shows_on_a_display()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) {
        return false;
    }
    const std::string name = driver;
    if (name != "offscreen" && name != "dummy") {
        return true;
    }
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    return asked != nullptr && name == asked;
}

}  // namespace

using frontcore::ms_until;

WindowHost::WindowHost(const WindowOptions& options, std::string title, Recording* recording)
    : PacedHost(static_cast<frontcore::Clock&>(*this), options.pause_away), options_(options),
      title_(std::move(title)), recording_(recording), clock_start_(SDL_GetPerformanceCounter()),
      clock_ms_per_count_(1000.0 / static_cast<double>(SDL_GetPerformanceFrequency()))
{}

WindowHost::~WindowHost()
{
    for (SDL_GameController* controller : controllers_) {
        SDL_GameControllerClose(controller);
    }
    if (controllers_open_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    audio_.close();
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

bool WindowHost::open(std::string& error)
{
    // The picture is finished on the CPU; handing it to the display as it is
    // (X shared memory) costs far less than SDL's default of drawing it
    // again as a texture, which without a graphics card is done in software.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (!shows_on_a_display()) {
        error = "no display available";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    const Rect place = window_place_at_start(options_, title_, display_pixel_ratio()).inside;
    // High-DPI aware: the window's surface has the display's own pixels.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window_ = SDL_CreateWindow(title_.c_str(), place.x, place.y, place.w, place.h, flags);
    if (window_ == nullptr) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    show_icon();
    if (SDL_GetWindowSurface(window_) == nullptr) {
        error = SDL_GetError();
        return false;
    }
    pacer_.set_frame_ms(display_frame_ms(window_));
    SDL_StartTextInput();
    present();
    // Only once the first frame is up: without a gamepad subsystem the game
    // goes on with the keyboard, and the pads already plugged in arrive as
    // added devices; the sound device is sought on a thread of its own and
    // plays from the first tone after it is found.
    controllers_open_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    audio_.start(options_.mute);
    return true;
}

void WindowHost::show_icon()
{
    if (icon_.rgb == nullptr || icon_.size <= 0) {
        return;
    }
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(icon_.rgb), icon_.size, icon_.size, 24, icon_.size * 3, SDL_PIXELFORMAT_RGB24);
    if (picture != nullptr) {
        SDL_SetWindowIcon(window_, picture);
        SDL_FreeSurface(picture);
    }
}

double WindowHost::now_ms()
{
    return static_cast<double>(SDL_GetPerformanceCounter() - clock_start_) * clock_ms_per_count_;
}

void WindowHost::sleep_ms(uint32_t ms)
{
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(std::min<uint32_t>(ms, INT_MAX))) != 0) {
        handle_event(event);
    }
}

void WindowHost::play_speaker(double freq_hz)
{
    audio_.set_frequency(freq_hz);
}

void WindowHost::service()
{
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        handle_event(event);
    }
    repeat_held_key();
    restore_title_when_due();
    audio_.hold_while_silent();
    if (frame_due()) {
        present();
    }
    if (quit_) {
        // A replay of the recording stops where the window stopped.
        if (recording_ != nullptr && !recording_->record_closed(call_time())) {
            report_recording_failure();
        }
        emu::stop_program(0);
    }
}

uint32_t WindowHost::ms_until_service()
{
    const uint32_t now = SDL_GetTicks();
    uint32_t timeout = frontcore::TickClock::never;
    if (frame_wanted()) {
        timeout = pacer_.ms_until_due(now);
    } else if (has_text_cursor(emu::machine())) {
        timeout = cursor_blink_ms - now % cursor_blink_ms;
    }
    uint32_t repeat_due = 0;
    if (repeat_.next_due(repeat_due)) {
        timeout = std::min(timeout, ms_until(repeat_due, now));
    }
    if (title_message_shown_) {
        timeout = std::min(timeout, ms_until(title_message_until_ms_, now));
    }
    return timeout;
}

void WindowHost::handle_event(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            quit_ = true;
        } else {
            handle_window_change(event.window.event);
        }
        break;
    case SDL_KEYDOWN: handle_key_down(event.key); break;
    case SDL_KEYUP:
        // A press's text comes before its release: nothing left to claim.
        claim_text_ = false;
        repeat_.release(event.key.keysym.scancode);
        break;
    case SDL_TEXTINPUT: handle_text(event.text.text); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: handle_mouse_button(event.button); break;
    case SDL_MOUSEMOTION: handle_mouse_motion(event.motion); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: handle_finger(event.tfinger); break;
    case SDL_CONTROLLERDEVICEADDED: open_controller(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: close_controller(event.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        handle_pad_button(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    case SDL_CONTROLLERAXISMOTION: handle_pad_axis(event.caxis.axis, event.caxis.value); break;
    default: break;
    }
}

// The picture in the window's surface, whose pixels may be finer than the
// points that mouse events count in.
frontcore::PictureOnHost WindowHost::picture_on_window() const
{
    const emu::Machine& machine = emu::machine();
    const Size screen{machine.screen_width(), machine.screen_height()};
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    const Size canvas = surface != nullptr ? Size{surface->w, surface->h} : Size{0, 0};
    const Rect picture = picture_rect(canvas, screen, options_.aspect);
    int points_w = 0, points_h = 0;
    SDL_GetWindowSize(window_, &points_w, &points_h);
    const double to_points_x = canvas.w > 0 && points_w > 0 ? static_cast<double>(points_w) / canvas.w : 1;
    const double to_points_y = canvas.h > 0 && points_h > 0 ? static_cast<double>(points_h) / canvas.h : 1;
    return frontcore::PictureOnHost{picture.x * to_points_x,
                                    picture.y * to_points_y,
                                    picture.w * to_points_x,
                                    picture.h * to_points_y,
                                    screen.w,
                                    screen.h};
}

void WindowHost::queue_pointer_at(frontcore::PointerAction action, int button, double x, double y)
{
    frontcore::PointerEvent event{action, button, 0, 0};
    frontcore::machine_pixel(picture_on_window(), x, y, event.x, event.y);
    queue_pointer(event);
}

// SDL's mouse events made from fingers are left out: the fingers come on
// their own. The middle button and the others do nothing.
void WindowHost::handle_mouse_button(const SDL_MouseButtonEvent& button)
{
    if (button.which == SDL_TOUCH_MOUSEID ||
        (button.button != SDL_BUTTON_LEFT && button.button != SDL_BUTTON_RIGHT)) {
        return;
    }
    queue_pointer_at(
        button.state == SDL_PRESSED ? frontcore::PointerAction::press : frontcore::PointerAction::release,
        button.button == SDL_BUTTON_LEFT ? emu::pointer_left : emu::pointer_right, button.x, button.y);
}

// Only a drag moves the driver's pointer: the programs look at where a
// press was, and while one is held, where the pointer is.
void WindowHost::handle_mouse_motion(const SDL_MouseMotionEvent& motion)
{
    if (motion.which == SDL_TOUCH_MOUSEID || (motion.state & (SDL_BUTTON_LMASK | SDL_BUTTON_RMASK)) == 0) {
        return;
    }
    queue_pointer_at(frontcore::PointerAction::move, emu::pointer_left, motion.x, motion.y);
}

// A finger's place is a fraction of the window.
void WindowHost::handle_finger(const SDL_TouchFingerEvent& finger)
{
    int points_w = 0, points_h = 0;
    SDL_GetWindowSize(window_, &points_w, &points_h);
    frontcore::PointerEvent event{frontcore::PointerAction::move, 0, 0, 0};
    frontcore::machine_pixel(picture_on_window(), static_cast<double>(finger.x) * points_w,
                             static_cast<double>(finger.y) * points_h, event.x, event.y);
    bool made = false;
    switch (finger.type) {
    case SDL_FINGERDOWN: made = touch_.finger_down(finger.fingerId, event.x, event.y, event); break;
    case SDL_FINGERMOTION: made = touch_.finger_moved(finger.fingerId, event.x, event.y, event); break;
    default: made = touch_.finger_up(finger.fingerId, event.x, event.y, event); break;
    }
    if (made) {
        queue_pointer(event);
    }
}

void WindowHost::open_controller(int device_index)
{
    if (SDL_GameController* controller = SDL_GameControllerOpen(device_index)) {
        const SDL_JoystickID instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        for (SDL_GameController* open : controllers_) {
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(open)) == instance) {
                SDL_GameControllerClose(controller);  // opened already
                return;
            }
        }
        controllers_.push_back(controller);
    }
}

// A pad unplugged lets go of whatever it held.
void WindowHost::close_controller(SDL_JoystickID instance)
{
    for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == instance) {
            SDL_GameControllerClose(*it);
            controllers_.erase(it);
            pad_.unplugged();
            return;
        }
    }
}

void WindowHost::handle_pad_button(uint8_t sdl_button, bool down)
{
    using frontcore::PadButton;
    PadButton button = PadButton::other;
    switch (sdl_button) {
    case SDL_CONTROLLER_BUTTON_A: button = PadButton::south; break;
    case SDL_CONTROLLER_BUTTON_B: button = PadButton::east; break;
    case SDL_CONTROLLER_BUTTON_X: button = PadButton::west; break;
    case SDL_CONTROLLER_BUTTON_Y: button = PadButton::north; break;
    case SDL_CONTROLLER_BUTTON_BACK: button = PadButton::back; break;
    case SDL_CONTROLLER_BUTTON_START: button = PadButton::start; break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: button = PadButton::up; break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: button = PadButton::down; break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: button = PadButton::left; break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: button = PadButton::right; break;
    default: break;
    }
    pad_.button(button, down);
}

void WindowHost::handle_pad_axis(uint8_t axis, int16_t value)
{
    const frontcore::PadDirections& now = pad_.directions();
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) {
        pad_.stick(value, now.stick_y);
    } else if (axis == SDL_CONTROLLER_AXIS_LEFTY) {
        pad_.stick(now.stick_x, value);
    }
}

void WindowHost::press_key(int host_key, PcKey key)
{
    repeat_.press(host_key, SDL_GetTicks());
    queue_key(key);
    repeat_.set_key(key);
}

void WindowHost::release_key(int host_key)
{
    repeat_.release(host_key);
}

// Away from the front (another window has the keyboard, or this one is
// minimised or hidden) the program pauses; a key held when the focus left
// is never released here, so it stops repeating.
void WindowHost::handle_window_change(uint8_t change)
{
    switch (change) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
        repeat_.release_all();
        set_focused(false);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: set_focused(true); break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: set_shown(false); break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
        set_shown(true);
        redraw_ = true;
        break;
    default: redraw_ = true; break;
    }
}

void WindowHost::handle_key_down(const SDL_KeyboardEvent& key)
{
    if (key.repeat != 0) {
        // The host's repeat: KeyRepeat repeats as a PC keyboard does instead.
        claim_text_ = true;
        return;
    }
    const SDL_Scancode scancode = key.keysym.scancode;
    const uint16_t modifiers = key.keysym.mod;
    repeat_.press(scancode, SDL_GetTicks());
    claim_text_ = true;
    if (((scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER) &&
         (modifiers & KMOD_ALT) != 0) ||
        scancode == SDL_SCANCODE_F11) {
        toggle_fullscreen();
        return;
    }
    if (scancode == SDL_SCANCODE_F12) {
        toggle_sound();
        return;
    }
    // F8 too, since desktops take Print Screen for their own screenshots.
    if (scancode == SDL_SCANCODE_PRINTSCREEN || scancode == SDL_SCANCODE_F8) {
        print_screen();
        return;
    }
    const KeyDownResult result = translate_key_down(scancode, key.keysym.sym, modifiers);
    claim_text_ = result.claims_text;
    if (result.has_key) {
        queue_key(result.key);
        repeat_.set_key(result.key);
    }
}

void WindowHost::handle_text(const char* text)
{
    if (claim_text_) {
        claim_text_ = false;
        return;
    }
    const std::vector<PcKey> keys = translate_text(text);
    for (const PcKey key : keys) {
        queue_key(key);
    }
    if (keys.size() == 1) {
        repeat_.set_key(keys[0]);
    }
}

// A key is recorded when the program takes it, not when it is typed, at
// the time of the keyboard read that took it, so that the replay hands it
// out at that very read; the pointer's events the same way. Keys typed but
// never taken (still in the buffer at the end, or lost to a full one)
// played no part in the game.
void WindowHost::key_taken(uint64_t at, PcKey key)
{
    if (recording_ != nullptr && !recording_->record(at, key)) {
        report_recording_failure();
    }
}

void WindowHost::pointer_taken(uint64_t at, const frontcore::PointerEvent& event)
{
    if (recording_ != nullptr && !recording_->record_pointer(at, event)) {
        report_recording_failure();
    }
}

void WindowHost::clock_jumped(uint64_t from, uint64_t to)
{
    if (recording_ != nullptr && !recording_->record_clock(from, to)) {
        report_recording_failure();
    }
}

// The game goes on, but the player must know at once that the keys are no
// longer kept; the program's exit status will say so too.
void WindowHost::report_recording_failure()
{
    std::fprintf(stderr, "%s: %s; the keys typed from now on are not recorded\n", title_.c_str(),
                 recording_->error().c_str());
    recording_lost_ = true;
    show_title_message("the recording stopped: " + recording_->error());
}

void WindowHost::repeat_held_key()
{
    const int due = repeat_.take_due(SDL_GetTicks());
    for (int i = 0; i < due; ++i) {
        queue_key(repeat_.key());
    }
}

bool WindowHost::frame_wanted() const
{
    const emu::Machine& machine = emu::machine();
    return redraw_ || machine.screen_version() != presented_version_ ||
           cursor_showing(machine, SDL_GetTicks()) != shown_cursor_.shown;
}

bool WindowHost::frame_due() const
{
    return frame_wanted() && pacer_.due(SDL_GetTicks());
}

// The picture is drawn on the CPU into the window's own surface, and only
// the parts that changed are rendered, scaled and sent to the display: the
// machine's changed areas and the cursor's cells before and after. Software
// all the way, so that it costs the same with or without a graphics card.
void WindowHost::present()
{
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) {
        return;
    }
    emu::Machine& machine = emu::machine();
    const Size screen{machine.screen_width(), machine.screen_height()};
    const uint32_t now = SDL_GetTicks();
    emu::ChangedAreas changed = take_screen_changes(machine, shown_cursor_, now);

    const Size canvas{surface->w, surface->h};
    const bool new_layout = redraw_ || !(scaler_.canvas_size() == canvas) ||
                            pixels_.size() != static_cast<size_t>(screen.w) * static_cast<size_t>(screen.h);
    if (new_layout) {
        machine.render(pixels_);
        scaler_.layout(canvas, screen, picture_rect(canvas, screen, options_.aspect));
    } else {
        for (int i = 0; i < changed.count(); ++i) {
            machine.render_area(pixels_, changed[i]);
        }
    }
    if (shown_cursor_.shown) {
        draw_text_cursor(pixels_, screen.w, screen.h, shown_cursor_.column, shown_cursor_.row);
    }
    std::vector<SDL_Rect> sent;
    if (new_layout) {
        scaler_.draw(pixels_, Rect{0, 0, screen.w, screen.h});
        sent.push_back(SDL_Rect{0, 0, canvas.w, canvas.h});
    } else {
        for (int i = 0; i < changed.count(); ++i) {
            const Rect drawn =
                scaler_.draw(pixels_, Rect{changed[i].x, changed[i].y, changed[i].w, changed[i].h});
            if (drawn.w > 0 && drawn.h > 0) {
                sent.push_back(SDL_Rect{drawn.x, drawn.y, drawn.w, drawn.h});
            }
        }
    }
    if (!sent.empty()) {
        if (SDL_MUSTLOCK(surface)) {
            SDL_LockSurface(surface);
        }
        for (const SDL_Rect& area : sent) {
            const uint32_t* from = &scaler_.canvas()[static_cast<size_t>(area.y) * canvas.w + area.x];
            auto* to = static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(area.y) * surface->pitch +
                       static_cast<size_t>(area.x) * surface->format->BytesPerPixel;
            SDL_ConvertPixels(area.w, area.h, SDL_PIXELFORMAT_RGB888, from, canvas.w * 4,
                              surface->format->format, to, surface->pitch);
        }
        if (SDL_MUSTLOCK(surface)) {
            SDL_UnlockSurface(surface);
        }
        SDL_UpdateWindowSurfaceRects(window_, sent.data(), static_cast<int>(sent.size()));
    }
    presented_version_ = machine.screen_version();
    redraw_ = false;
    pacer_.presented(now);
}

void WindowHost::toggle_fullscreen()
{
    const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    redraw_ = true;
}

void WindowHost::toggle_sound()
{
    if (audio_.device() == SpeakerAudio::Device::none) {
        show_title_message("no sound device");
        return;
    }
    audio_.set_muted(!audio_.muted());
    show_title_message(audio_.muted() ? "sound off" : "sound on");
}

void WindowHost::print_screen()
{
    redraw_ = true;
    const std::string folder = screen_files_folder();
    std::string problem = folder.empty() ? "no home folder to keep them in" : pcfiles::make_folders(folder);
    std::string written;
    if (problem.empty()) {
        const emu::Machine& machine = emu::machine();
        std::vector<uint32_t> picture;
        machine.render(picture);
        const ScreenFilesWritten files =
            save_screen_files(folder, title_ + "-screen", machine.text_snapshot(), picture,
                              machine.screen_width(), machine.screen_height());
        written = files.base;
        problem = files.error;
    }
    if (!problem.empty()) {
        std::fprintf(stderr, "%s: Print Screen: %s\n", title_.c_str(), problem.c_str());
        show_title_message("Print Screen: " + problem);
        return;
    }
    show_title_message("printed to " + written + ".png and .txt");
}

void WindowHost::pause_changed(bool now_paused)
{
    (void)now_paused;
    if (!title_message_shown_) {
        SDL_SetWindowTitle(window_, plain_title().c_str());
    }
}

std::string WindowHost::plain_title() const
{
    std::string title = title_;
    if (recording_lost_) {
        title += " - not recording";
    }
    return paused() ? title + " - paused" : title;
}

void WindowHost::show_title_message(const std::string& message)
{
    SDL_SetWindowTitle(window_, (title_ + " - " + message).c_str());
    title_message_until_ms_ = SDL_GetTicks() + title_message_ms;
    title_message_shown_ = true;
}

void WindowHost::restore_title_when_due()
{
    if (title_message_shown_ && ms_until(title_message_until_ms_, SDL_GetTicks()) == 0) {
        SDL_SetWindowTitle(window_, plain_title().c_str());
        title_message_shown_ = false;
    }
}

}  // namespace pcwindow
