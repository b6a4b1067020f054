// The three programs end to end in real windows: each runs on a private
// Xvfb display, xdotool types into its window as a user would, and the
// window's picture, taken with ImageMagick's import, must show what the
// headless snapshot of the same keys shows. Skips when Xvfb, xdotool or
// import is missing (as where there is no display).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "screen_match.h"
#include "window_session.h"
#include "xvfb_display.h"

namespace {

using pcwindow::Rect;

constexpr int headless_timeout_ms = 60000;
constexpr auto screen_timeout = std::chrono::seconds(30);
constexpr Rect whole_screen{0, 0, 640, 400};
// The title screens of kelda and lorim inside their border, which changes
// all the time.
constexpr Rect title_inside_border{32, 24, 576, 302};
// A desktop with room around a window twice 640 x 480 for its frame.
constexpr pcwindow::Size desktop{1600, 1200};
// A character cell of the 80 x 25 text screen.
constexpr int cell_w = 8;
constexpr int cell_h = 16;

// Keys typed in one go, and the screen they lead to compared.
struct Stage {
    std::vector<std::string> keys;  // X key names, typed first
    std::string text;               // then typed as text
    std::string script;             // the same keys for --script
    // Then the left button clicked at these points of the window (the
    // script's click lines give the same points on the screen).
    std::vector<std::pair<int, int>> clicks = {};
};

struct ScreenCase {
    const char* name;
    const char* program;
    std::vector<std::string> options;  // the window's command line
    std::vector<Stage> stages;
    Rect area;                  // the part compared: animations left out
    bool text_cursor;           // the blinking cursor may show in one cell
    pcwindow::Size window;      // the window's size on the desktop
    const char* layout = "us";  // the desktop's keyboard layout
};

// clang-format off
const ScreenCase screen_cases[] = {
    // Text mode 3 in the 4:3 picture, twice the size (1280 x 960), on a
    // German keyboard: capitals, punctuation and the letters beyond ASCII
    // that the layout has keys for (the PC's 129 and 225), typed into the
    // order form once it shows: typed at once, the keys would overflow the
    // 16-key buffer while the screens before it wait.
    {"kelda_order_form", "kelda", {},
     {{{"v", "space", "Escape", "space", "space"}, "", "type v\nkey Space Esc Space Space\n"},
      {{}, "A. N. M\u00fcller, Stra\u00dfe 5",
       "type A. N. M\ncode 129\ntype ller, Stra\ncode 225\ntype e 5\n"}},
     whole_screen, true, {1280, 960}, "de"},
    // Mode 10h at its own size with square pixels (bars above and below),
    // the cursor moved with the arrow keys and with the keypad's (NumLock
    // off). After the board is drawn whole, each move redraws only the
    // squares the cursor leaves and enters, so the picture compared is made
    // by partial updates of the window.
    {"kelda_board", "kelda", {"--scale", "1", "--no-aspect"},
     {{{"v", "space", "space", "Up", "KP_Left", "KP_Up", "Right", "KP_Down"}, "",
       "type v\nkey Space Space Up Left Up Right Down\n"}},
     whole_screen, false, {640, 400}},
    // The same window, where a click on D6 plays it and White answers: the
    // click's point on the window is 25 rows below its point on the screen,
    // under the bar above the picture.
    {"kelda_click", "kelda", {"--scale", "1", "--no-aspect"},
     {{{"v", "space", "space"}, "", "type v\nkey Space Space\n"},
      {{}, "", "click 176 97\n", {{176, 122}}}},
     whole_screen, false, {640, 400}},
    // lorim's title in the 4:3 picture after F1 and '-': the grid pattern
    // and the size change; its border of stones changes all the time.
    {"lorim_title", "lorim", {}, {{{"v", "space", "F1", "minus"}, "", "type v\nkey Space F1\ntype -\n"}},
     title_inside_border, false, {1280, 960}},
    // CGA mode 6 in square pixels at twice the size, the mine-fall mode
    // switched with F1; the walking figure below is left out.
    {"skarn_title", "skarn", {"--scale", "2", "--no-aspect"},
     {{{"v", "space", "F1"}, "", "type v\nkey Space F1\n"}}, Rect{0, 0, 640, 150}, false, {1280, 800}},
};
// clang-format on

// Names a case in gtest's messages.
void PrintTo(const ScreenCase& c, std::ostream* out)
{
    *out << c.name;
}

bool has_aspect(const ScreenCase& c)
{
    for (const std::string& option : c.options) {
        if (option == "--no-aspect") {
            return false;
        }
    }
    return true;
}

std::string program_path(const char* program)
{
    return std::string(PCGAMES_BIN_DIR) + "/" + program;
}

std::string new_folder(const std::string& name)
{
    std::string pattern = ::testing::TempDir() + "window_screen_" + name + "_XXXXXX";
    return mkdtemp(pattern.data()) != nullptr ? pattern : "";
}

// The name of the headless snapshot after stage i.
std::string snapshot_name(const ScreenCase& c, size_t i)
{
    return c.name + std::string("_") + std::to_string(i + 1);
}

// The headless snapshots after each stage's keys, taken at the next
// keyboard read after them.
bool headless_snapshots(const ScreenCase& c, const std::string& dir, std::vector<Picture>& snapshots,
                        std::string& error)
{
    const std::string script = dir + "/keys.txt";
    {
        std::ofstream out(script);
        for (size_t i = 0; i < c.stages.size(); ++i) {
            out << c.stages[i].script << "snap " << snapshot_name(c, i) << "\n";
        }
    }
    if (!run_tool({program_path(c.program), "--script", script, "--snap-dir", dir}, headless_timeout_ms)) {
        error = "the headless run failed";
        return false;
    }
    snapshots.assign(c.stages.size(), Picture{});
    for (size_t i = 0; i < c.stages.size(); ++i) {
        if (!read_png(dir + "/" + snapshot_name(c, i) + ".png", snapshots[i], error)) {
            return false;
        }
    }
    return true;
}

// No difference, or (with the text cursor) differences only in the two
// lines at the bottom of one cell, where the cursor blinks.
bool shows_the_screen(const ScreenMatch& match, bool text_cursor)
{
    if (match.lit_bar_pixels != 0) {
        return false;
    }
    if (match.differing == 0) {
        return true;
    }
    constexpr int cursor_lines = 2;
    const Rect& d = match.differing_bounds;
    const int last_x = d.x + d.w - 1;
    const int last_y = d.y + d.h - 1;
    return text_cursor && d.x / cell_w == last_x / cell_w && d.y / cell_h == last_y / cell_h &&
           d.y % cell_h >= cell_h - cursor_lines;
}

// Takes the window's picture until it has the size and shows the snapshot
// (the program may still be taking the keys, the window changing size) or
// the time runs out; the last match.
ScreenMatch wait_for_screen(WindowSession& session, const ScreenCase& c, pcwindow::Size size,
                            const Picture& snapshot, Picture& window, std::string& error)
{
    const auto deadline = std::chrono::steady_clock::now() + screen_timeout;
    ScreenMatch match;
    do {
        if (!session.capture(window, error)) {
            return ScreenMatch{-1, Rect{0, 0, 0, 0}, 0};
        }
        match = match_screen(window, snapshot, has_aspect(c), c.area);
        if (window.width == size.w && window.height == size.h && shows_the_screen(match, c.text_cursor)) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    } while (std::chrono::steady_clock::now() < deadline);
    return match;
}

// Checks that the window has the size and shows the case's screen, and
// says where to look when not.
void expect_screen(WindowSession& session, const ScreenCase& c, pcwindow::Size size, const Picture& snapshot,
                   const std::string& dir, const std::string& snapshot_file)
{
    std::string error;
    Picture window;
    const ScreenMatch match = wait_for_screen(session, c, size, snapshot, window, error);
    ASSERT_GE(match.differing, 0) << error;
    EXPECT_EQ(window.width, size.w);
    EXPECT_EQ(window.height, size.h);
    ASSERT_TRUE(exactly_comparable(window, snapshot, has_aspect(c)))
        << "a " << window.width << " x " << window.height << " window";
    const Rect& d = match.differing_bounds;
    EXPECT_TRUE(shows_the_screen(match, c.text_cursor))
        << match.differing << " pixels differ within x " << d.x << ".." << d.x + d.w - 1 << ", y " << d.y
        << ".." << d.y + d.h - 1 << "; " << match.lit_bar_pixels
        << " lit in the bars; the window's picture is " << dir << "/capture.png, the snapshot " << dir << "/"
        << snapshot_file << ".png";
}

void type_stage(WindowSession& session, const Stage& stage)
{
    if (!stage.keys.empty()) {
        ASSERT_TRUE(session.type(stage.keys));
    }
    if (!stage.text.empty()) {
        ASSERT_TRUE(session.type_text(stage.text));
    }
    for (const auto& [x, y] : stage.clicks) {
        ASSERT_TRUE(session.click(x, y));
    }
}

// Starts the case's program in its window, types each stage's keys and
// checks the screen they lead to.
void run_stages(WindowSession& session, const ScreenCase& c, const std::vector<Picture>& snapshots,
                const std::string& dir)
{
    // Characters that are on no key of the layout would make xdotool
    // remap a key for a moment, which a busy program can miss.
    ASSERT_TRUE(run_tool({"setxkbmap", c.layout}, 15000)) << "setxkbmap " << c.layout;
    std::string error;
    ASSERT_TRUE(session.start(program_path(c.program), c.options, dir, error)) << error;
    for (size_t i = 0; i < c.stages.size(); ++i) {
        SCOPED_TRACE("after stage " + std::to_string(i + 1));
        type_stage(session, c.stages[i]);
        expect_screen(session, c, c.window, snapshots[i], dir, snapshot_name(c, i));
    }
}

class WindowScreen : public ::testing::TestWithParam<ScreenCase> {
protected:
    static void SetUpTestSuite() { windows_.start(desktop.w, desktop.h); }
    static void TearDownTestSuite() { windows_.stop(); }
    void SetUp() override
    {
        if (windows_.display == nullptr) {
            GTEST_SKIP() << "cannot drive a window here: " << windows_.missing;
        }
        if (access(program_path(GetParam().program).c_str(), X_OK) != 0) {
            GTEST_SKIP() << GetParam().program << " is not built";
        }
    }
    static WindowDisplay windows_;
};
WindowDisplay WindowScreen::windows_;

TEST_P(WindowScreen, ShowsWhatTheHeadlessSnapshotOfTheSameKeysShows)
{
    const ScreenCase& c = GetParam();
    const std::string dir = new_folder(c.name);
    ASSERT_FALSE(dir.empty());
    std::string error;
    std::vector<Picture> snapshots;
    ASSERT_TRUE(headless_snapshots(c, dir, snapshots, error)) << error;
    WindowSession session;
    run_stages(session, c, snapshots, dir);
    // Ended from the desktop, the program ends at once and cleanly.
    EXPECT_EQ(session.stop(), 0);
}

INSTANTIATE_TEST_SUITE_P(Programs, WindowScreen, ::testing::ValuesIn(screen_cases),
                         [](const ::testing::TestParamInfo<ScreenCase>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace

namespace {

// kelda's title in the 4:3 picture at the largest size that fits with its
// frame; in full screen the same picture, larger, filling the screen.
// skarn's title in square pixels at its own size; the walking figure below
// the part compared.
// clang-format off
const ScreenCase skarn_title{"skarn_title", "skarn", {"--scale", "1", "--no-aspect"},
                             {{{"v", "space"}, "", "type v\nkey Space\n"}}, Rect{0, 0, 640, 150}, false,
                             {640, 400}};

const ScreenCase kelda_title{"kelda_title", "kelda", {}, {{{"v", "space"}, "", "type v\nkey Space\n"}},
                             title_inside_border, false, {1280, 960}};
// clang-format on

// Full screen needs a window manager; the suite skips without one.
class WindowFullScreen : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        windows_.start(desktop.w, desktop.h);
        if (windows_.display == nullptr) {
            return;
        }
        dir_ = new_folder("window_manager");
        manager_ = new WindowManager;
        if (!manager_->start(dir_, windows_.missing)) {
            windows_.stop();
        }
    }
    static void TearDownTestSuite()
    {
        delete manager_;
        manager_ = nullptr;
        windows_.stop();
    }
    void SetUp() override
    {
        if (windows_.display == nullptr) {
            GTEST_SKIP() << "cannot drive a window here: " << windows_.missing;
        }
        if (access(program_path(kelda_title.program).c_str(), X_OK) != 0) {
            GTEST_SKIP() << "kelda is not built";
        }
        std::string error;
        dir_ = new_folder(kelda_title.name);
        ASSERT_TRUE(headless_snapshots(kelda_title, dir_, snapshots_, error)) << error;
    }
    static WindowDisplay windows_;
    static WindowManager* manager_;
    static std::string dir_;
    // Checks that the window has the size and shows kelda's title.
    void expect_title(WindowSession& session, pcwindow::Size size)
    {
        expect_screen(session, kelda_title, size, snapshots_[0], dir_, snapshot_name(kelda_title, 0));
    }
    std::vector<Picture> snapshots_;
};
WindowDisplay WindowFullScreen::windows_;
WindowManager* WindowFullScreen::manager_ = nullptr;
std::string WindowFullScreen::dir_;

TEST_F(WindowFullScreen, AltEnterOrF11SwitchesToFullScreenAndBack)
{
    for (const auto& [to_full, back] :
         {std::pair<const char*, const char*>{"alt+Return", "alt+KP_Enter"}, {"F11", "F11"}}) {
        SCOPED_TRACE(to_full);
        WindowSession session;
        run_stages(session, kelda_title, snapshots_, dir_);
        ASSERT_TRUE(session.type({to_full}));
        expect_title(session, desktop);
        ASSERT_TRUE(session.type({back}));
        expect_title(session, kelda_title.window);
        EXPECT_EQ(session.stop(), 0);
    }
}

TEST_F(WindowFullScreen, StartsInFullScreenWhenAsked)
{
    ScreenCase full = kelda_title;
    full.options.push_back("--fullscreen");
    full.window = desktop;
    WindowSession session;
    run_stages(session, full, snapshots_, dir_);
    EXPECT_EQ(session.stop(), 0);
}

// Away from the front the program pauses: skarn's title, whose walking
// figure moves every few ticks, shows the very same picture for as long as
// its window has lost the keyboard focus, and the title bar says so; back
// in front it moves again. With --no-pause it runs on. Without a window
// manager the focus goes where xdotool puts it.
class WindowPause : public ::testing::Test {
protected:
    static void SetUpTestSuite() { windows_.start(desktop.w, desktop.h); }
    static void TearDownTestSuite() { windows_.stop(); }
    void SetUp() override
    {
        if (windows_.display == nullptr) {
            GTEST_SKIP() << "cannot drive a window here: " << windows_.missing;
        }
        dir_ = new_folder("pause");
        ASSERT_FALSE(dir_.empty());
    }

    // Starts skarn and waits until its window shows the title.
    void start_at_title(WindowSession& session, const std::vector<std::string>& options)
    {
        ScreenCase title = skarn_title;
        title.options.insert(title.options.end(), options.begin(), options.end());
        std::string error;
        std::vector<Picture> snapshots;
        ASSERT_TRUE(headless_snapshots(title, dir_, snapshots, error)) << error;
        run_stages(session, title, snapshots, dir_);
    }

    // True once condition holds, looked at every 100 ms for 10 s at most.
    static bool eventually(const std::function<bool()>& condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return true;
    }

    static bool title_becomes(const WindowSession& session, const std::string& title)
    {
        return eventually([&] { return session.title() == title; });
    }

    // The picture changes from the one taken first (the figure moves every
    // few ticks).
    static bool picture_moves(WindowSession& session)
    {
        std::string error;
        Picture first;
        Picture now;
        return session.capture(first, error) &&
               eventually([&] { return session.capture(now, error) && now.pixels != first.pixels; });
    }

    // The same picture at the start and the end of two seconds. The start
    // waits half a second for the frame drawn just before the pause, which
    // the window may still have to present.
    static bool picture_stands_still(WindowSession& session)
    {
        std::string error;
        Picture before;
        Picture after;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (!session.capture(before, error)) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::seconds(2));
        return session.capture(after, error) && after.pixels == before.pixels;
    }

    static WindowDisplay windows_;
    std::string dir_;
};
WindowDisplay WindowPause::windows_;

TEST_F(WindowPause, StopsTheClockWhileAwayAndGoesOnBackInFront)
{
    WindowSession session;
    start_at_title(session, {});
    ASSERT_TRUE(picture_moves(session));

    ASSERT_TRUE(session.focus(false));
    EXPECT_TRUE(title_becomes(session, "skarn - paused"));
    EXPECT_TRUE(picture_stands_still(session));

    ASSERT_TRUE(session.focus(true));
    EXPECT_TRUE(title_becomes(session, "skarn"));
    EXPECT_TRUE(picture_moves(session));
    EXPECT_EQ(session.stop(), 0);
}

TEST_F(WindowPause, NoPauseKeepsItRunningAway)
{
    WindowSession session;
    start_at_title(session, {"--no-pause"});
    ASSERT_TRUE(session.focus(false));
    EXPECT_TRUE(picture_moves(session));
    EXPECT_EQ(session.title(), "skarn");
    EXPECT_EQ(session.stop(), 0);
}

// Minimised (which needs the window manager) it pauses too, and goes on
// when the window is brought back.
class WindowPauseMinimised : public WindowPause {
protected:
    static void SetUpTestSuite()
    {
        WindowPause::SetUpTestSuite();
        if (windows_.display == nullptr) {
            return;
        }
        manager_ = new WindowManager;
        if (!manager_->start(new_folder("pause_manager"), windows_.missing)) {
            windows_.stop();
        }
    }
    static void TearDownTestSuite()
    {
        delete manager_;
        manager_ = nullptr;
        WindowPause::TearDownTestSuite();
    }
    static WindowManager* manager_;
};
WindowManager* WindowPauseMinimised::manager_ = nullptr;

TEST_F(WindowPauseMinimised, PausesWhileMinimised)
{
    WindowSession session;
    start_at_title(session, {});
    ASSERT_TRUE(session.minimise());
    EXPECT_TRUE(title_becomes(session, "skarn - paused"));
    ASSERT_TRUE(session.activate());
    EXPECT_TRUE(title_becomes(session, "skarn"));
    EXPECT_TRUE(picture_moves(session));
    EXPECT_EQ(session.stop(), 0);
}

}  // namespace
