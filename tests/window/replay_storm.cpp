#include "replay_storm.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "screen_match.h"
#include "window_session.h"

namespace {

constexpr int tool_timeout_ms = 30000;
constexpr auto end_timeout = std::chrono::seconds(60);
// The window's size at --scale 1 --no-aspect, back to which it goes before
// its last picture is taken, so that every screen pixel can be compared.
constexpr int window_w = 640;
constexpr int window_h = 400;

std::string read_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Keys by the name xdotool gives them.
const std::vector<std::string>& every_key()
{
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> names;
        for (char c = 'a'; c <= 'z'; ++c) {
            names.emplace_back(1, c);
        }
        for (char c = '0'; c <= '9'; ++c) {
            names.emplace_back(1, c);
        }
        for (int n = 1; n <= 12; ++n) {
            names.push_back("F" + std::to_string(n));
        }
        for (int n = 0; n <= 9; ++n) {
            names.push_back("KP_" + std::to_string(n));
        }
        for (const char* name :
             {"Return", "space", "Tab", "BackSpace", "Up", "Down", "Left", "Right", "Home", "End", "Prior", "Next",
              "Insert", "Delete", "KP_Decimal", "KP_Enter", "KP_Add", "KP_Subtract", "KP_Multiply", "KP_Divide",
              "KP_Up", "KP_Down", "KP_Left", "KP_Right", "KP_Home", "KP_End", "KP_Prior", "KP_Next", "minus",
              "equal", "comma", "period", "slash", "semicolon", "apostrophe", "bracketleft", "bracketright",
              "backslash", "grave", "Print", "Num_Lock", "Escape"}) {
            names.emplace_back(name);
        }
        return names;
    }();
    return keys;
}

// The keys each game acts on, typed more often than the others so that the
// storm plays: moves, the computer's keys, auto-play.
std::vector<std::string> game_keys(const std::string& program)
{
    std::vector<std::string> keys = {"Up",   "Down", "Left", "Right", "Home", "End",  "Prior", "Next",
                                     "KP_1", "KP_2", "KP_3", "KP_4",  "KP_6", "KP_7", "KP_8",  "KP_9",
                                     "1",    "2",    "3",    "4",     "6",    "7",    "8",     "9",
                                     "space", "Return"};
    std::vector<std::string> own;
    if (program == "kelda") {
        own = {"F1", "F2", "F3", "F4", "p", "g", "a", "a", "i", "F3", "plus", "minus", "F10", "d"};
    } else if (program == "lorim") {
        own = {"g", "n", "a", "a", "F1", "F2", "F3", "plus", "minus", "F10"};
    } else {
        own = {"d", "d", "F1", "F2", "F3", "F10"};
    }
    keys.insert(keys.end(), own.begin(), own.end());
    return keys;
}

std::string base_name(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A small window of another program (ImageMagick's display) for the focus
// to go to: a window manager gives the focus straight back to the program
// when it is given to the desktop itself.
class Elsewhere {
public:
    ~Elsewhere() { stop(); }
    // Opens the window; tries twice, as a loaded machine may be slow to
    // show it.
    bool start() { return start_once() || (stop(), start_once()); }
    void stop()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }
    bool take_focus() const { return run_tool({"xdotool", "windowfocus", "--sync", window_}, tool_timeout_ms); }

private:
    bool start_once()
    {
        pid_ = fork();
        if (pid_ == 0) {
            const int null_fd = open("/dev/null", O_WRONLY);
            dup2(null_fd, 1);
            dup2(null_fd, 2);
            execlp("display", "display", "-title", "elsewhere", "-geometry", "+1500+1100", "-size", "64x64",
                   "xc:gray", static_cast<char*>(nullptr));
            _exit(127);
        }
        std::string found;
        if (pid_ < 0 || !run_tool({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^elsewhere$"},
                                  tool_timeout_ms, &found)) {
            return false;
        }
        window_ = found.substr(0, found.find('\n'));
        return !window_.empty();
    }

    pid_t pid_ = -1;
    std::string window_;
};

class Storm {
public:
    Storm(const StormSettings& settings, const std::string& dir)
        : settings_(settings), dir_(dir), random_(settings.seed), game_keys_(game_keys(base_name(settings.program)))
    {}

    StormResult run();

private:
    int roll(int below) { return static_cast<int>(random_() % static_cast<uint32_t>(below)); }
    int between(int low, int high) { return low + roll(high - low + 1); }
    std::string any_key();
    std::string with_modifiers(const std::string& key);
    bool type_batch();
    bool hold_key();
    bool auto_play();
    bool change_window();
    bool window_size(int& width, int& height);
    void point_anywhere(std::vector<std::string>& args, int width, int height);
    bool pointer_gesture();
    bool end_by_the_way_out();
    bool end_by_closing(Picture& last);
    void check_replay(const Picture* last);
    bool tool(const std::vector<std::string>& args) { return run_tool(args, tool_timeout_ms); }
    void idle(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

    StormSettings settings_;
    std::string dir_;
    std::mt19937 random_;
    std::vector<std::string> game_keys_;
    WindowSession session_;
    Elsewhere elsewhere_;
    StormResult result_;
    bool fullscreen_ = false;
    std::string action_;  // what the storm did last, for a failure's message
};

std::string Storm::any_key()
{
    if (roll(100) < 55) {
        return game_keys_[static_cast<size_t>(roll(static_cast<int>(game_keys_.size())))];
    }
    const std::vector<std::string>& keys = every_key();
    std::string key = keys[static_cast<size_t>(roll(static_cast<int>(keys.size())))];
    // The way out is left mostly to the end.
    if (key == "Escape" && roll(4) != 0) {
        key = "space";
    }
    return key;
}

// Shift, Ctrl, Alt and their pairs (the window manager binds no keys), but
// not Alt+Enter, which the storm toggles on its own.
std::string Storm::with_modifiers(const std::string& key)
{
    const int pick = roll(100);
    std::string chord;
    if (pick < 60) {
        return key;
    } else if (pick < 75) {
        chord = "shift+";
    } else if (pick < 85) {
        chord = "ctrl+";
    } else if (pick < 95) {
        chord = "alt+";
    } else if (pick < 98) {
        chord = "ctrl+shift+";
    } else {
        chord = "alt+shift+";
    }
    if (chord.find("alt") != std::string::npos && (key == "Return" || key == "KP_Enter")) {
        return key;
    }
    return chord + key;
}

bool Storm::type_batch()
{
    const int count = between(3, 25);
    std::vector<std::string> args = {"xdotool", "key", "--delay", std::to_string(between(5, 80))};
    for (int i = 0; i < count; ++i) {
        args.push_back(with_modifiers(any_key()));
    }
    result_.keys_typed += count;
    return tool(args);
}

// A key held long enough to repeat.
bool Storm::hold_key()
{
    const std::string key = with_modifiers(game_keys_[static_cast<size_t>(roll(static_cast<int>(game_keys_.size())))]);
    const std::string seconds = std::to_string(between(200, 900) / 1000.0);
    result_.keys_typed += 1;
    return tool({"xdotool", "keydown", key, "sleep", seconds, "keyup", key});
}

// The board games' auto-play, left to make its moves (one at every poll
// that finds no key) until the next key: the replay must end it at the
// same move.
bool Storm::auto_play()
{
    const std::string program = base_name(settings_.program);
    if (program != "kelda" && program != "lorim") {
        idle(between(100, settings_.longest_idle_ms));
        return true;
    }
    result_.keys_typed += 1;
    const bool typed = tool({"xdotool", "key", "a"});
    idle(between(300, settings_.longest_idle_ms + 1000));
    return typed;
}

bool Storm::change_window()
{
    ++result_.window_changes;
    const std::string& window = session_.window();
    const int change = roll(5);
    const char* changes[] = {"focus away and back", "minimising", "resizing", "full screen", "focus flicker"};
    action_ = changes[change];
    switch (change) {
    case 0:
        if (!elsewhere_.take_focus()) {
            return false;
        }
        idle(between(50, 800));
        return session_.focus(true);
    case 1:
        if (!session_.minimise()) {
            return false;
        }
        idle(between(50, 800));
        return session_.activate() && session_.focus(true);
    case 2:
        return tool({"xdotool", "windowsize", "--sync", window, std::to_string(between(200, 1500)),
                     std::to_string(between(150, 1100))}) ||
               true;  // a size the window manager refuses is no failure
    case 3:
        fullscreen_ = !fullscreen_;
        return tool({"xdotool", "key", "alt+Return"});
    default:
        // The focus away and back at once, between two keys.
        return elsewhere_.take_focus() && session_.focus(true);
    }
}

bool Storm::window_size(int& width, int& height)
{
    std::string said;
    if (!run_tool({"xdotool", "getwindowgeometry", session_.window()}, tool_timeout_ms, &said)) {
        return false;
    }
    const size_t at = said.find("Geometry: ");
    return at != std::string::npos && std::sscanf(said.c_str() + at, "Geometry: %dx%d", &width, &height) == 2 &&
           width > 0 && height > 0;
}

// Moves the pointer to a point of the window, bars around the picture
// included.
void Storm::point_anywhere(std::vector<std::string>& args, int width, int height)
{
    args.insert(args.end(), {"mousemove", "--window", session_.window(), std::to_string(roll(width)),
                             std::to_string(roll(height))});
}

// What a hand does with the mouse over the window: a few quick clicks (a
// tap is shorter than a poll), a right click, a drag with the left button,
// or a press held while the right button clicks (skarn walks toward the
// pointer, then dynamite).
bool Storm::pointer_gesture()
{
    int width = 0;
    int height = 0;
    if (!window_size(width, height)) {
        return false;
    }
    ++result_.gestures;
    std::vector<std::string> args = {"xdotool"};
    const auto pause = [&](int low_ms, int high_ms) {
        args.insert(args.end(), {"sleep", std::to_string(between(low_ms, high_ms) / 1000.0)});
    };
    const int kind = roll(4);
    if (kind == 0) {
        for (int clicks = between(1, 4); clicks > 0; --clicks) {
            point_anywhere(args, width, height);
            args.insert(args.end(), {"click", "1"});
            pause(0, 150);
        }
    } else if (kind == 1) {
        point_anywhere(args, width, height);
        args.insert(args.end(), {"click", "3"});
    } else {
        point_anywhere(args, width, height);
        args.insert(args.end(), {"mousedown", "1"});
        for (int moves = between(0, 6); moves > 0; --moves) {
            pause(20, 300);
            point_anywhere(args, width, height);
        }
        if (kind == 3) {
            pause(100, 600);
            args.insert(args.end(), {"click", "3"});
        }
        pause(50, 800);
        args.insert(args.end(), {"mouseup", "1"});
    }
    return tool(args);
}

// Typed until the program ends: out of a game to the title, past the
// closing notices, and Esc on the order form.
bool Storm::end_by_the_way_out()
{
    const auto deadline = std::chrono::steady_clock::now() + end_timeout;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        if (session_.ended(status)) {
            result_.ended_by_itself = true;
            return true;
        }
        session_.focus(true);
        tool({"xdotool", "key", "--delay", "60", "Escape", "space", "space", "Escape", "space", "Escape"});
        idle(300);
    }
    return false;
}

// The window put back to its first size and out of full screen, then away
// from the front so that the program stands still; its picture taken, then
// closed as the desktop closes it.
bool Storm::end_by_closing(Picture& last)
{
    if (fullscreen_) {
        session_.focus(true);
        tool({"xdotool", "key", "alt+Return"});
        idle(500);
    }
    tool({"xdotool", "windowsize", "--sync", session_.window(), std::to_string(window_w), std::to_string(window_h)});
    idle(300);
    if (!elsewhere_.take_focus()) {
        result_.error = "the focus did not leave the window";
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + end_timeout;
    const std::string paused = base_name(settings_.program) + " - paused";
    while (session_.title().find(paused) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline) {
            result_.error = "the window did not pause";
            return false;
        }
        idle(100);
    }
    // Paused, the program runs on until it needs a tick that real time has
    // not reached, which may take a while (a computer's move): it stands
    // still once it uses no more CPU time. Then the frame drawn last may
    // still be on its way.
    for (double before = session_.cpu_seconds();; before = session_.cpu_seconds()) {
        idle(500);
        if (session_.cpu_seconds() - before < 0.05) {
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            result_.error = "the program went on using the CPU while paused";
            return false;
        }
    }
    idle(300);
    std::string error;
    if (!session_.capture(last, error)) {
        result_.error = error;
        return false;
    }
    const int status = session_.stop();
    if (status != 0) {
        result_.error = "the window ended with status " + std::to_string(status);
        return false;
    }
    return true;
}

// The window's picture shows the snapshot, but for the text cursor's one
// cell, which the window draws and a snapshot does not.
bool shows(const Picture& window, const Picture& snapshot, std::string& why)
{
    const ScreenMatch match =
        match_screen(window, snapshot, false, pcwindow::Rect{0, 0, snapshot.width, snapshot.height});
    const pcwindow::Rect& d = match.differing_bounds;
    if (match.lit_bar_pixels == 0 && (match.differing == 0 || (d.w <= 8 && d.h <= 16))) {
        return true;
    }
    why = std::to_string(match.differing) + " pixels differ within " + std::to_string(d.x) + "," +
          std::to_string(d.y) + " " + std::to_string(d.w) + "x" + std::to_string(d.h);
    return false;
}

void Storm::check_replay(const Picture* last)
{
    const std::string recording = read_text(dir_ + "/storm.keys");
    int lines = 0;
    for (size_t at = recording.find("\n"); at != std::string::npos; at = recording.find("\n", at + 1)) {
        ++lines;
    }
    std::istringstream in(recording);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string at, time, what;
        words >> at >> time >> what;
        result_.clock_lines += what == "clock" ? 1 : 0;
        result_.pointer_lines += what == "press" || what == "release" || what == "move" ? 1 : 0;
    }
    result_.lines = lines;
    std::ofstream(dir_ + "/replay.keys") << recording << "snap zz\n";
    const std::string snap_line = std::to_string(lines + 1);
    const std::string command = "cd '" + dir_ + "' && timeout 900 '" + settings_.program +
                                "' --script replay.keys --snap-dir snaps >replay.out 2>replay.err";
    const int wait_status = std::system(command.c_str());
    const int status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    const std::string said = read_text(dir_ + "/replay.err");
    if (result_.ended_by_itself) {
        const std::string expected = "replay.keys:" + snap_line + ": the program ended before this line\n"
                                     "replay.keys: snap zz was not taken\n";
        result_.faithful = status == 2 && said == expected;
        result_.verdict = "status " + std::to_string(status) + ", " + (said.empty() ? "nothing said" : said);
        return;
    }
    Picture snapshot;
    std::string error;
    if (status != 0 || !said.empty() || !read_png(dir_ + "/snaps/zz.png", snapshot, error)) {
        result_.verdict = "status " + std::to_string(status) + ", " + said + error;
        return;
    }
    result_.faithful = shows(*last, snapshot, result_.verdict);
}

StormResult Storm::run()
{
    std::string error;
    if (!elsewhere_.start()) {
        result_.error = "no window for the focus to go to (ImageMagick's display)";
        return result_;
    }
    if (!session_.start(settings_.program, {"--record", "storm.keys", "--scale", "1", "--no-aspect"}, dir_,
                        error)) {
        result_.error = error;
        return result_;
    }
    // Past the adapter question at once, then anything.
    const char* adapters[] = {"c", "e", "v"};
    if (!tool({"xdotool", "key", "--delay", "50", adapters[roll(3)], "space", "space"})) {
        result_.error = "xdotool could not type";
        return result_;
    }
    bool typing = true;
    while (typing && result_.keys_typed < settings_.keys) {
        int status = 0;
        if (session_.ended(status)) {
            result_.ended_by_itself = true;
            break;
        }
        const int pick = roll(100);
        if (settings_.pointer && roll(100) < 40) {
            action_ = "the pointer";
            typing = pointer_gesture();
        } else if (pick < 70) {
            action_ = "typing keys";
            typing = type_batch();
        } else if (pick < 78) {
            action_ = "holding a key";
            typing = hold_key();
        } else if (pick < 84) {
            idle(between(100, settings_.longest_idle_ms));
        } else if (pick < 88) {
            action_ = "auto-play";
            typing = auto_play();
        } else {
            typing = change_window();
        }
        if (typing && !session_.focus(true)) {
            int ended_status = 0;
            result_.ended_by_itself = session_.ended(ended_status);
            typing = result_.ended_by_itself;
            break;
        }
    }
    if (!typing) {
        result_.error = "a tool failed during the storm, " + action_;
        return result_;
    }
    Picture last;
    if (!result_.ended_by_itself) {
        const bool ended = settings_.close_window ? end_by_closing(last) : end_by_the_way_out();
        if (!ended) {
            if (result_.error.empty()) {
                result_.error = "the program did not end";
            }
            return result_;
        }
    }
    check_replay(result_.ended_by_itself ? nullptr : &last);
    return result_;
}

}  // namespace

StormResult run_storm(const StormSettings& settings, const std::string& dir)
{
    Storm storm(settings, dir);
    return storm.run();
}
