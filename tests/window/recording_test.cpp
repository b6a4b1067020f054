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

#include "frontend/headless/script.h"
#include "tests/support/headless_run.h"
#include "window_session.h"
#include "xvfb_display.h"

namespace {

using test_support::read_file;

constexpr auto file_timeout = std::chrono::seconds(20);

std::string kelda_path()
{
    return std::string(PCGAMES_BIN_DIR) + "/kelda";
}

// The key codes of a recording, or {0xFFFF} when it is no valid script.
std::vector<int> recorded_codes(const std::string& text)
{
    const headless::ParsedScript script = headless::parse_script(text);
    if (!script.ok()) {
        return {0xFFFF};
    }
    std::vector<int> codes;
    for (const headless::ScriptEvent& event : headless::one_event_per_code(script)) {
        if (event.kind == headless::EventKind::key) {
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

TEST_F(Recording, AFailedWriteIsToldAtOnceAndInTheExitStatus)
{
    if (!have_display()) {
        GTEST_SKIP() << "cannot drive a window here: " << windows_.missing;
    }
    // Nothing can be written: the program says so and ends.
    std::string output;
    EXPECT_EQ(run_in(dir_, {kelda_path(), "--record", "/dev/full"}, output, false), 1);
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
