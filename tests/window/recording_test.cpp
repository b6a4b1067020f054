// --record in a real window: however the program ends, the file holds every
// key typed so far as a script that replays; a file that exists is never
// replaced unasked, and not at all when no window can open; a write that
// fails is told at once. Runs kelda on a private Xvfb display; skips when
// Xvfb or xdotool is missing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "frontend/files/script.h"
#include "screen_match.h"
#include "tests/support/headless_run.h"
#include "window_session.h"
#include "xvfb_display.h"

namespace {

using test_support::read_file;

constexpr auto file_timeout = std::chrono::seconds(20);

std::string program_path(const std::string& program)
{
    return std::string(PCGAMES_BIN_DIR) + "/" + program;
}

std::string kelda_path()
{
    return program_path("kelda");
}

// The key codes of a recording, or {0xFFFF} when it is no valid script.
std::vector<int> recorded_codes(const std::string& text)
{
    const pcfiles::ParsedScript script = pcfiles::parse_script(text);
    if (!script.ok()) {
        return {0xFFFF};
    }
    std::vector<int> codes;
    for (const pcfiles::ScriptEvent& event : pcfiles::one_event_per_code(script)) {
        if (event.kind == pcfiles::EventKind::key) {
            codes.push_back(event.code);
        }
    }
    return codes;
}

// Waits until the file holds a script of exactly these codes; the last
// codes read.
std::vector<int> wait_for_codes(const std::string& path, const std::vector<int>& codes)
{
    const auto deadline = std::chrono::steady_clock::now() + file_timeout;
    std::vector<int> seen;
    do {
        seen = recorded_codes(read_file(path));
        if (seen == codes) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < deadline);
    return seen;
}

// Runs a command in dir to its end with its output in output; its exit
// status, or -1 when it did not end within a minute or ended by a signal.
int run_in(const std::string& dir, const std::vector<std::string>& args, std::string& output, bool no_display)
{
    const std::string log = dir + "/run.out";
    const pid_t pid = fork();
    if (pid == 0) {
        const int log_fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (chdir(dir.c_str()) != 0 || log_fd < 0) {
            _exit(127);
        }
        dup2(log_fd, 1);
        dup2(log_fd, 2);
        if (no_display) {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
        }
        std::vector<std::string> words = args;
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (waitpid(pid, &status, WNOHANG) != pid) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    output = read_file(log);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Recording : public ::testing::Test {
protected:
    static void SetUpTestSuite() { windows_.start(1600, 1200); }
    static void TearDownTestSuite() { windows_.stop(); }
    void SetUp() override
    {
        if (access(kelda_path().c_str(), X_OK) != 0) {
            GTEST_SKIP() << "kelda is not built";
        }
        std::string pattern = ::testing::TempDir() + "recording_XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        record_ = dir_ + "/game.keys";
    }
    bool have_display() const { return windows_.display != nullptr; }

    // Starts kelda recording to record_ and types the keys that lead to its
    // board, moving the cursor; waits until the file holds them all.
    void start_and_type(WindowSession& session, std::vector<std::string> extra = {})
    {
        std::vector<std::string> args = {"--record", record_};
        args.insert(args.end(), extra.begin(), extra.end());
        std::string error;
        ASSERT_TRUE(session.start(kelda_path(), args, dir_, error)) << error;
        ASSERT_TRUE(session.type({"v", "space", "space", "Up", "Right"}));
        ASSERT_EQ(wait_for_codes(record_, typed_), typed_) << read_file(record_);
    }

    static WindowDisplay windows_;
    std::string dir_;
    std::string record_;
    const std::vector<int> typed_ = {'v', ' ', ' ', 0, 72, 0, 77};
};
WindowDisplay Recording::windows_;

TEST_F(Recording, EveryEndLeavesEveryKeyAsAScriptThatReplays)
{
    if (!have_display()) {
        GTEST_SKIP() << "cannot drive a window here: " << windows_.missing;
    }
    const struct {
        const char* how;
        int signal_number;    // 0: the window is ended on the X server
        const char* xdotool;  // how, then
        int status;           // -1: killed by the signal
    } ends[] = {
        {"SIGKILL", SIGKILL, "", -1},
        {"SIGHUP", SIGHUP, "", 0},
        {"SIGQUIT", SIGQUIT, "", 0},
        {"SIGINT", SIGINT, "", 0},
        {"SIGTERM", SIGTERM, "", 0},
        // The connection to the X server broken, as xkill does.
        {"xdotool windowkill", 0, "windowkill", 1},
        // The window destroyed by another client: an X error.
        {"xdotool windowclose", 0, "windowclose", 1},
    };
    for (const auto& end : ends) {
        SCOPED_TRACE(end.how);
        std::remove(record_.c_str());
        WindowSession session;
        start_and_type(session);
        int status = 0;
        if (end.signal_number != 0) {
            status = session.stop(end.signal_number);
        } else {
            ASSERT_TRUE(run_tool({"xdotool", end.xdotool, session.window()}, 15000));
            status = session.stop(0);  // signal 0 only waits
        }
        EXPECT_EQ(status, end.status);
        const std::string text = read_file(record_);
        EXPECT_EQ(recorded_codes(text), typed_) << text;
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n') << text;
        std::string output;
        EXPECT_EQ(run_in(dir_, {kelda_path(), "--script", record_}, output, false), 0) << output;
    }
}

// The window's recording followed by a snap at every tick for ticks ticks.
std::string with_snap_every_tick(const std::string& recording, int ticks)
{
    std::string script = recording + "snap s0\n";
    for (int k = 1; k <= ticks; ++k) {
        script += "wait 1\nsnap s" + std::to_string(k) + "\n";
    }
    return script;
}

// The window's picture shows the snapshot: the same, or but for the one
// tile of the blinking figure (a snapshot comes at the first keyboard read
// of its tick, and may fall just before the figure's new frame).
bool shows_snapshot(const Picture& window, const Picture& snapshot)
{
    const ScreenMatch match = match_screen(window, snapshot, false, pcwindow::Rect{0, 0, 640, 200});
    const pcwindow::Rect& d = match.differing_bounds;
    return match.lit_bar_pixels == 0 && (match.differing == 0 || (d.w <= 16 && d.h <= 16));
}

// skarn in the mode whose mines fall each time the tick count enters a new
// block of 16 ticks: its game depends on the tick count the window started
// from and on the ticks at which it took each key. Moves typed at once
// after a stick of dynamite wait in the buffer while its blast runs and are
// taken after it. Paused (away from the front) the window's screen stands
// still; the headless replay of the recording, from the tick count it
// notes, shows that very screen at one of the ticks after its last key,
// and differs when started from another tick count.
TEST_F(Recording, ReplayedHeadlessItPlaysTheGameTheWindowShowed)
{
    if (!have_display()) {
        GTEST_SKIP() << "cannot drive a window here: " << windows_.missing;
    }
    const std::string skarn = program_path("skarn");
    if (access(skarn.c_str(), X_OK) != 0) {
        GTEST_SKIP() << "skarn is not built";
    }
    WindowSession session;
    std::string error;
    ASSERT_TRUE(session.start(skarn, {"--record", record_, "--scale", "1", "--no-aspect"}, dir_, error))
        << error;
    ASSERT_TRUE(session.type({"c", "space", "space"}));
    const std::vector<int> to_the_game = {'c', ' ', ' '};
    ASSERT_EQ(wait_for_codes(record_, to_the_game), to_the_game) << read_file(record_);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    ASSERT_TRUE(session.type({"d", "3", "3", "9", "6", "6", "1"}));
    const std::vector<int> played = {'c', ' ', ' ', 'd', '3', '3', '9', '6', '6', '1'};
    ASSERT_EQ(wait_for_codes(record_, played), played) << read_file(record_);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // a fall or two on their own
    ASSERT_TRUE(session.focus(false));
    const auto deadline = std::chrono::steady_clock::now() + file_timeout;
    while (session.title() != "skarn - paused" && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_EQ(session.title(), "skarn - paused");
    // The frame drawn just before the pause may still be on its way.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Picture window;
    ASSERT_TRUE(session.capture(window, error)) << error;
    EXPECT_EQ(session.stop(), 0);

    const std::string recording = read_file(record_);
    const pcfiles::ParsedScript parsed = pcfiles::parse_script(recording);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    ASSERT_TRUE(parsed.has_start_ticks) << recording;
    // Some 13 seconds from the last key taken to the pause, at most.
    constexpr int snaps = 240;
    std::ofstream(dir_ + "/replay.keys") << with_snap_every_tick(recording, snaps);
    std::string output;
    ASSERT_EQ(run_in(dir_, {skarn, "--script", "replay.keys", "--snap-dir", "same"}, output, false), 0)
        << output;
    const std::string other_start = std::to_string((parsed.start_ticks + 8) % 1573040);
    ASSERT_EQ(run_in(dir_,
                     {skarn, "--script", "replay.keys", "--snap-dir", "other", "--start-ticks", other_start},
                     output, false),
              0)
        << output;

    int shown_at = -1;
    bool other_differs = false;
    for (int k = 0; k <= snaps; ++k) {
        const std::string name = "s" + std::to_string(k);
        Picture snapshot;
        if (shown_at < 0) {
            ASSERT_TRUE(read_png(dir_ + "/same/" + name + ".png", snapshot, error)) << error;
            shown_at = shows_snapshot(window, snapshot) ? k : -1;
        }
        other_differs = other_differs || read_file(dir_ + "/same/" + name + ".vram") !=
                                             read_file(dir_ + "/other/" + name + ".vram");
    }
    EXPECT_GE(shown_at, 0) << "no snapshot in " << dir_ << "/same shows the window's screen; the recording:\n"
                           << recording;
    EXPECT_TRUE(other_differs) << "another start tick played the same game";
}

TEST_F(Recording, AnExistingFileIsReplacedOnlyWithForceAndOnlyOnceTheWindowIsUp)
{
    const std::string precious = "# my best game\ntype v\nkey Space Space\n";
    std::ofstream(record_) << precious;
    std::string output;
    EXPECT_EQ(run_in(dir_, {kelda_path(), "--record", record_}, output, false), 2);
    EXPECT_NE(output.find("exists; give --force"), std::string::npos) << output;
    EXPECT_EQ(read_file(record_), precious);

    EXPECT_EQ(run_in(dir_, {kelda_path(), "--record", record_, "--force"}, output, true), 1);
    EXPECT_NE(output.find("cannot open a window"), std::string::npos) << output;
    EXPECT_EQ(read_file(record_), precious);

    const std::string unmade = dir_ + "/new.keys";
    EXPECT_EQ(run_in(dir_, {kelda_path(), "--record", unmade}, output, true), 1);
    EXPECT_FALSE(std::ifstream(unmade).good());

    if (!have_display()) {
        GTEST_SKIP() << "cannot drive a window here: " << windows_.missing;
    }
    WindowSession session;
    start_and_type(session, {"--force"});
    EXPECT_EQ(session.stop(), 0);
}

// --record FILE --force in a folder that others may write to: a link
// planted at FILE as another user is replaced by the recording; the file
// it points to is neither written nor changed.
TEST_F(Recording, APlantedLinkIsReplacedNeverWrittenThrough)
{
    if (!have_display()) {
        GTEST_SKIP() << "cannot drive a window here: " << windows_.missing;
    }
    if (geteuid() != 0) {
        GTEST_SKIP() << "planting a link as another user needs root";
    }
    const std::string secret = dir_ + "/secret";
    std::ofstream(secret) << "only root may write this\n";
    ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
    const std::string shared = dir_ + "/shared";
    ASSERT_EQ(mkdir(shared.c_str(), 0777), 0);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    record_ = shared + "/game.keys";
    ASSERT_EQ(symlink(secret.c_str(), record_.c_str()), 0);
    ASSERT_EQ(lchown(record_.c_str(), 65534, 65534), 0);
    WindowSession session;
    start_and_type(session, {"--force"});
    EXPECT_EQ(session.stop(), 0);
    EXPECT_EQ(read_file(secret), "only root may write this\n");
    struct stat info {};
    ASSERT_EQ(stat(secret.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(lstat(record_.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
}

// Two windows recording to one file: the second is refused at once, with
// or without --force, and the first's recording goes on whole. A file that
// cannot be made is refused with the same status: the recording could not
// start.
TEST_F(Recording, ASecondRecorderOfTheFileIsRefused)
{
    if (!have_display()) {
        GTEST_SKIP() << "cannot drive a window here: " << windows_.missing;
    }
    WindowSession first;
    start_and_type(first);
    for (const bool force : {false, true}) {
        SCOPED_TRACE(force ? "--force" : "");
        std::vector<std::string> args = {kelda_path(), "--record", record_};
        if (force) {
            args.push_back("--force");
        }
        std::string output;
        EXPECT_EQ(run_in(dir_, args, output, false), 2);
        const std::string said = force ? "is being written by another program" : "exists; give --force";
        EXPECT_NE(output.find(said), std::string::npos) << output;
    }
    // The second window took the focus while it was up.
    ASSERT_TRUE(first.focus(true));
    ASSERT_TRUE(first.type({"Down"}));
    std::vector<int> more = typed_;
    more.insert(more.end(), {0, 80});
    EXPECT_EQ(wait_for_codes(record_, more), more) << read_file(record_);
    EXPECT_EQ(first.stop(), 0);

    std::string output;
    EXPECT_EQ(run_in(dir_, {kelda_path(), "--record", dir_ + "/no/such/folder.keys"}, output, false), 2);
    EXPECT_NE(output.find("cannot record the keys: cannot create"), std::string::npos) << output;
}

TEST_F(Recording, AFailedWriteIsToldAtOnceAndInTheExitStatus)
{
    if (!have_display()) {
        GTEST_SKIP() << "cannot drive a window here: " << windows_.missing;
    }
    // Nothing can be written: the program says so and ends, as a program
    // whose recording cannot start.
    std::string output;
    EXPECT_EQ(run_in(dir_, {kelda_path(), "--record", "/dev/full"}, output, false), 2);
    EXPECT_NE(output.find("cannot record the keys: cannot write '/dev/full': No space left on device"),
              std::string::npos)
        << output;

    // A pipe whose reader leaves: the game goes on, the title bar and the
    // error output tell at once, the exit status at the end.
    ASSERT_EQ(mkfifo(record_.c_str(), 0600), 0);
    const int reader = open(record_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    WindowSession session;
    std::string error;
    ASSERT_TRUE(session.start(kelda_path(), {"--record", record_}, dir_, error)) << error;
    ASSERT_TRUE(session.type({"v"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    close(reader);
    ASSERT_TRUE(session.type({"space"}));
    std::string title;
    const auto deadline = std::chrono::steady_clock::now() + file_timeout;
    while (title.find("recording stopped") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        run_tool({"xdotool", "getwindowname", session.window()}, 15000, &title);
    }
    EXPECT_NE(title.find("kelda - the recording stopped: cannot write"), std::string::npos) << title;
    const std::string said = read_file(dir_ + "/program.out");
    EXPECT_NE(said.find("the keys typed from now on are not recorded"), std::string::npos) << said;
    EXPECT_EQ(session.stop(), 1);
}

}  // namespace
