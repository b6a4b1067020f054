// A headless run ended by SIGTERM, SIGINT or SIGHUP, as a shell or a
// desktop ends one: it ends by that signal, and its temporary files (the
// sound log's, written beside the log until the run ends) are gone; the
// log keeps what it held before the run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/headless_run.h"

namespace fs = std::filesystem;

namespace {

using test_support::read_file;

int entries_in(const fs::path& dir)
{
    return static_cast<int>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(Signals, EndTheRunWithoutLeavingItsTemporaryFiles)
{
    const std::string kelda = std::string(PCGAMES_BIN_DIR) + "/kelda";
    if (access(kelda.c_str(), X_OK) != 0) {
        GTEST_SKIP() << "kelda is not built";
    }
    const fs::path dir = fs::temp_directory_path() / ("signal_test-" + std::to_string(getpid()));
    fs::remove_all(dir);
    const fs::path logs = dir / "logs";
    fs::create_directories(logs);
    // A wait that takes the program a minute to poll through.
    std::ofstream(dir / "long.keys") << "type e\nwait 90000000\n";
    for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal_number));
        std::ofstream(logs / "sound.log") << "an earlier run's log\n";
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // As a shell starts it, whatever this test inherited.
            for (const int reset : {SIGTERM, SIGINT, SIGHUP}) {
                signal(reset, SIG_DFL);
            }
            const int null_fd = open("/dev/null", O_WRONLY);
            dup2(null_fd, 1);
            dup2(null_fd, 2);
            const std::string script = (dir / "long.keys").string();
            const std::string log = (logs / "sound.log").string();
            execl(kelda.c_str(), kelda.c_str(), "--script", script.c_str(), "--sound-log", log.c_str(),
                  "--max-ticks", "100000000", static_cast<char*>(nullptr));
            _exit(127);
        }
        // The log's temporary file beside it shows that the run is under way.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (entries_in(logs) < 2 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(entries_in(logs), 2);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        kill(pid, signal_number);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << status;
        EXPECT_EQ(entries_in(logs), 1);
        EXPECT_EQ(read_file(logs / "sound.log"), "an earlier run's log\n");
    }
    fs::remove_all(dir);
}

}  // namespace
