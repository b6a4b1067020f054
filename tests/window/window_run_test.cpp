// run_window end to end: a tiny program, written here against the platform
// seam, runs in a real window on a private X server. It types into the
// window by posting SDL events and checks the codes that DOS console input
// hands it; the window's size, its title and the program's end are checked
// too. Tests that need a display skip when Xvfb cannot start.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frontend/window/run_window.h"
#include "platform/pc.h"
#include "xvfb_display.h"

namespace {

// What the program in the window saw.
struct Seen {
    std::vector<int> codes;  // non-zero codes from DOS console input
    bool window_found = false;
    std::string title;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool reached_end = false;
};
Seen seen;

// Gives up after this many ticks (about 11 s) so that a lost key cannot hang
// the test; the tests never depend on the time taken.
constexpr uint32_t give_up_ticks = 200;

void put_text(const char* text)
{
    for (const char* c = text; *c != '\0'; ++c) {
        pc_in.ah = 0x0E;
        pc_in.al = static_cast<uint8_t>(*c);
        pc_in.bl = 7;
        pc_int10();
    }
}

int read_key()
{
    pc_in.ah = 0x06;
    pc_in.dl = 0xFF;
    pc_int21(nullptr);
    return pc_out.al;
}

// The front end's window; SDL numbers windows on from earlier runs.
SDL_Window* open_window()
{
    constexpr Uint32 last_id_tried = 1000;
    for (Uint32 id = 1; id <= last_id_tried; ++id) {
        if (SDL_Window* window = SDL_GetWindowFromID(id)) {
            return window;
        }
    }
    return nullptr;
}

void note_window()
{
    SDL_Window* window = open_window();
    seen.window_found = window != nullptr;
    if (window != nullptr) {
        seen.title = SDL_GetWindowTitle(window);
        SDL_GetWindowPosition(window, &seen.x, &seen.y);
        SDL_GetWindowSize(window, &seen.width, &seen.height);
    }
}

// Posts a key press as SDL delivers one: key-down, the text it types if
// any, key-up.
void post_key(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t modifiers, const char* text = nullptr)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = keycode;
    event.key.keysym.mod = modifiers;
    SDL_PushEvent(&event);
    if (text != nullptr) {
        SDL_Event typed{};
        typed.type = SDL_TEXTINPUT;
        std::strncpy(typed.text.text, text, sizeof typed.text.text - 1);
        SDL_PushEvent(&typed);
    }
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    SDL_PushEvent(&event);
}

// Polls until Enter arrives or the clock runs out, keeping every code but 0.
void collect_keys_until_enter()
{
    const uint32_t start = pc_read_tick_count();
    while (pc_read_tick_count() - start < give_up_ticks) {
        const int code = read_key();
        if (code != 0) {
            seen.codes.push_back(code);
        }
        if (code == 13) {
            return;
        }
    }
}

// Types as a user would: Up, a letter, keypad 8 with NumLock on (a key-down
// and its text, to be typed once), keypad 4 with NumLock off, then Enter.
void typing_program()
{
    note_window();
    put_text("Typing test");
    post_key(SDL_SCANCODE_UP, SDLK_UP, 0);
    post_key(SDL_SCANCODE_X, SDLK_x, 0, "x");
    post_key(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, "8");
    post_key(SDL_SCANCODE_KP_4, SDLK_KP_4, 0);
    post_key(SDL_SCANCODE_RETURN, SDLK_RETURN, 0);
    collect_keys_until_enter();
    seen.reached_end = true;
}

bool in_full_screen()
{
    const Uint32 flags = SDL_GetWindowFlags(open_window());
    return (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

// Posts a key, and notes whether the window is in full screen once the
// program has polled.
bool full_screen_after(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t modifiers)
{
    post_key(scancode, keycode, modifiers);
    read_key();
    return in_full_screen();
}

std::vector<bool> full_screen_states;

// Notes the window's state at the start and after three Alt+Enters, then
// types Enter to see that none of them reached the program. (What the
// desktop makes of it needs a window manager: window_screen_tests.)
void full_screen_program()
{
    full_screen_states.clear();
    full_screen_states.push_back(in_full_screen());
    full_screen_states.push_back(full_screen_after(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT));
    full_screen_states.push_back(full_screen_after(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_LALT));
    full_screen_states.push_back(full_screen_after(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT));
    full_screen_states.push_back(full_screen_after(SDL_SCANCODE_F11, SDLK_F11, 0));
    full_screen_states.push_back(full_screen_after(SDL_SCANCODE_F11, SDLK_F11, 0));
    post_key(SDL_SCANCODE_RETURN, SDLK_RETURN, 0);
    collect_keys_until_enter();
}

// Asks to close the window, then waits for keys that never come.
void closing_program()
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    collect_keys_until_enter();
    seen.reached_end = true;
}

// Asks to close the window, then computes for a while without a call to the
// platform, as a long search does, before it reads the clock once.
void closing_while_busy_program()
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    const Uint64 start = SDL_GetTicks64();
    volatile uint64_t sum = 0;
    while (SDL_GetTicks64() - start < 300) {
        sum = sum + 1;
    }
    pc_read_tick_count();
    seen.reached_end = true;
}

// ---- The mouse, fingers and a gamepad ----

// What the mouse driver told the program after each press it saw: the
// button and where, in the driver's coordinates.
struct Press {
    int button, x, y;
    bool operator==(const Press& o) const { return button == o.button && x == o.x && y == o.y; }
};
std::vector<Press> presses;

void post_mouse_button(uint8_t button, bool down, int x, int y)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

void post_finger(uint32_t type, int64_t finger, float x, float y)
{
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    SDL_PushEvent(&event);
}

// Polls as a game does, a key read and then the driver, until `wanted`
// presses were seen or the clock runs out.
void collect_presses(size_t wanted)
{
    const uint32_t start = pc_read_tick_count();
    while (presses.size() < wanted && pc_read_tick_count() - start < give_up_ticks) {
        read_key();
        for (int button : {0, 1}) {
            const PcMouseRegisters answer = pc_int33({5, static_cast<uint16_t>(button), 0, 0});
            if (answer.bx > 0) {
                presses.push_back({button, answer.cx, answer.dx});
            }
        }
    }
}

void set_mode(uint8_t mode)
{
    pc_in.ah = 0x00;
    pc_in.al = mode;
    pc_int10();
}

// In mode 10h (640 x 350) in a window of 1280 x 800 with square pixels:
// the picture is 1280 x 700 with bars of 50 above and below.
void mouse_program()
{
    presses.clear();
    set_mode(0x10);
    post_mouse_button(SDL_BUTTON_LEFT, true, 640, 400);
    post_mouse_button(SDL_BUTTON_LEFT, false, 640, 400);
    post_mouse_button(SDL_BUTTON_RIGHT, true, 1279, 749);
    post_mouse_button(SDL_BUTTON_RIGHT, false, 1279, 749);
    post_mouse_button(SDL_BUTTON_MIDDLE, true, 0, 0);  // no button of the driver's
    post_mouse_button(SDL_BUTTON_LEFT, true, 10, 20);   // on the bar above
    post_mouse_button(SDL_BUTTON_LEFT, false, 10, 20);
    collect_presses(3);
}

// Fingers on the same window: the first is the left button, a second the
// right one, pressed where the first finger is.
void touch_program()
{
    presses.clear();
    set_mode(0x10);
    post_finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f);
    post_finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f);
    post_finger(SDL_FINGERUP, 2, 0.9f, 0.9f);
    post_finger(SDL_FINGERUP, 1, 0.25f, 0.5f);
    collect_presses(2);
}

std::vector<int> pad_codes;
bool pad_attached = false;

// A virtual gamepad: the D-pad up, the stick pushed right, A, then B.
void gamepad_program()
{
    pad_codes.clear();
    SDL_VirtualJoystickDesc pad{};
    pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    pad.naxes = SDL_CONTROLLER_AXIS_MAX;
    pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    pad.name = "test pad";
    const int device = SDL_JoystickAttachVirtualEx(&pad);
    SDL_Joystick* joystick = device >= 0 ? SDL_JoystickOpen(device) : nullptr;
    pad_attached = joystick != nullptr && SDL_IsGameController(device);
    if (!pad_attached) {
        return;
    }
    // Each press types its key once the window has taken in the SDL
    // events, long before a held key repeats.
    auto next_code = [] {
        const uint32_t start = pc_read_tick_count();
        while (pc_read_tick_count() - start < give_up_ticks) {
            const int code = read_key();
            if (code != 0) {
                pad_codes.push_back(code);
                return;
            }
        }
    };
    // The window opens the pad at its next events.
    const uint32_t attached_at = pc_read_tick_count();
    while (pc_read_tick_count() - attached_at < 3) {
        read_key();
    }
    // Buttons are pressed and let go; the stick is pushed right and back.
    const struct {
        bool axis;
        int control;
        int16_t on;
    } presses_in_turn[] = {
        {false, SDL_CONTROLLER_BUTTON_DPAD_UP, 1},
        {true, SDL_CONTROLLER_AXIS_LEFTX, 32767},
        {false, SDL_CONTROLLER_BUTTON_A, 1},
        {false, SDL_CONTROLLER_BUTTON_B, 1},
    };
    for (const auto& press : presses_in_turn) {
        for (const int16_t value : {press.on, int16_t{0}}) {
            if (press.axis) {
                SDL_JoystickSetVirtualAxis(joystick, press.control, value);
            } else {
                SDL_JoystickSetVirtualButton(joystick, press.control, static_cast<Uint8>(value));
            }
            if (value != 0) {
                next_code();
            }
        }
    }
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(device);
}

int run(std::vector<std::string> args, void (*entry)())
{
    args.insert(args.begin(), "window_tests");
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    seen = Seen{};
    return run_window(static_cast<int>(argv.size()), argv.data(), entry);
}

class WindowRun : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The dummy driver plays sound into nothing: the audio thread runs
        // as it does on a desktop, without a sound card.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        display_ = new XvfbDisplay;
        if (!display_->start(1600, 1200, error_)) {
            delete display_;
            display_ = nullptr;
        }
    }
    static void TearDownTestSuite()
    {
        delete display_;
        display_ = nullptr;
    }
    void SetUp() override
    {
        if (display_ == nullptr) {
            GTEST_SKIP() << "no X server for the window: " << error_;
        }
    }
    static XvfbDisplay* display_;
    static std::string error_;
};
XvfbDisplay* WindowRun::display_ = nullptr;
std::string WindowRun::error_;

TEST_F(WindowRun, TheProgramGetsThePcCodesOfTheKeysTyped)
{
    EXPECT_EQ(run({}, typing_program), 0);
    EXPECT_TRUE(seen.window_found);
    EXPECT_EQ(seen.title, "window_tests");
    EXPECT_EQ(seen.codes, (std::vector<int>{72, 'x', '8', 75, 13}));
    EXPECT_TRUE(seen.reached_end);
}

TEST_F(WindowRun, OpensAtTheLargestWholeMultipleOrTheScaleAsked)
{
    run({}, note_window);
    EXPECT_EQ(seen.width, 1280);  // 1600 x 1200 desktop: twice 640 x 480
    EXPECT_EQ(seen.height, 960);
    run({"--scale", "1"}, note_window);
    EXPECT_EQ(seen.width, 640);
    EXPECT_EQ(seen.height, 480);
    run({"--scale", "1", "--no-aspect"}, note_window);
    EXPECT_EQ(seen.width, 640);
    EXPECT_EQ(seen.height, 400);
}

TEST_F(WindowRun, AScaleTooLargeForTheDesktopIsLoweredWithOneLineAndTheWindowIsOnIt)
{
    testing::internal::CaptureStderr();
    run({"--scale", "16"}, note_window);
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_EQ(message,
              "window_tests: a window of --scale 16 (10240 x 7680) does not fit the desktop (1600 x 1200, "
              "1600 x 1160 inside a window frame); using --scale 2\n");
    EXPECT_EQ(seen.width, 1280);
    EXPECT_EQ(seen.height, 960);
    EXPECT_GE(seen.x, 0);
    EXPECT_GE(seen.y, 0);
    EXPECT_LE(seen.x + seen.width, 1600);
    EXPECT_LE(seen.y + seen.height, 1200);
    testing::internal::CaptureStderr();
    run({"--scale", "2"}, note_window);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(WindowRun, ClosingTheWindowEndsTheProgramAtOnce)
{
    EXPECT_EQ(run({}, closing_program), 0);
    EXPECT_FALSE(seen.reached_end);
}

TEST_F(WindowRun, AClosingAskedForDuringALongComputationEndsItAtItsNextCall)
{
    EXPECT_EQ(run({}, closing_while_busy_program), 0);
    EXPECT_FALSE(seen.reached_end);
}

TEST_F(WindowRun, AltEnterAndF11ToggleFullScreenWithoutTypingAKey)
{
    run({}, full_screen_program);
    EXPECT_EQ(full_screen_states, (std::vector<bool>{false, true, false, true, false, true}));
    EXPECT_EQ(seen.codes, (std::vector<int>{13}));
}

TEST_F(WindowRun, RunsSilentlyWithoutAnAudioDevice)
{
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(run({"--mute"}, typing_program), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_EQ(seen.codes.size(), 5u);
}

TEST_F(WindowRun, ClicksReachTheMouseDriverAtTheMachinesPixels)
{
    EXPECT_EQ(run({"--scale", "2", "--no-aspect"}, mouse_program), 0);
    EXPECT_EQ(presses, (std::vector<Press>{{0, 320, 175}, {1, 639, 349}, {0, 5, 0}}));
}

TEST_F(WindowRun, AFirstFingerIsTheLeftButtonAndASecondTheRight)
{
    EXPECT_EQ(run({"--scale", "2", "--no-aspect"}, touch_program), 0);
    // 0.25 of 1280 and 0.5 of 800: 320, 400 in the window, 160, 175 on the screen.
    EXPECT_EQ(presses, (std::vector<Press>{{0, 160, 175}, {1, 160, 175}}));
}

TEST_F(WindowRun, AGamepadTypesTheKeypadDirectionsEnterAndSpace)
{
    EXPECT_EQ(run({}, gamepad_program), 0);
    if (!pad_attached) {
        GTEST_SKIP() << "SDL made no game controller of a virtual joystick: " << SDL_GetError();
    }
    EXPECT_EQ(pad_codes, (std::vector<int>{'8', '6', 13, ' '}));
}

TEST(WindowCommandLine, UnknownOptionsEndWithStatusTwo)
{
    testing::internal::CaptureStderr();
    EXPECT_EQ(run({"--sclae", "2"}, note_window), 2);
    const std::string message = testing::internal::GetCapturedStderr();
    EXPECT_NE(message.find("unknown option '--sclae'"), std::string::npos) << message;
    EXPECT_FALSE(seen.window_found);
}

TEST(WindowCommandLine, HelpAndVersionNeedNoDisplay)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(run({"--help"}, note_window), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("--script FILE"), std::string::npos);
    testing::internal::CaptureStdout();
    EXPECT_EQ(run({"--version"}, note_window), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout().rfind("window_tests ", 0), 0u);
}

TEST(WindowWithoutDisplay, SaysSoAndPointsToScripts)
{
    const char* display = std::getenv("DISPLAY");
    const std::string saved = display != nullptr ? display : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    testing::internal::CaptureStderr();
    const int status = run({}, note_window);
    const std::string message = testing::internal::GetCapturedStderr();
    if (!saved.empty()) {
        setenv("DISPLAY", saved.c_str(), 1);
    }
    EXPECT_EQ(status, 1);
    EXPECT_NE(message.find("cannot open a window"), std::string::npos) << message;
    EXPECT_NE(message.find("--script FILE"), std::string::npos) << message;
    EXPECT_FALSE(seen.window_found);
}

}  // namespace
