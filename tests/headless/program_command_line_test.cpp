// A real program choosing its front end from the command line: a key
// script given either way runs headless, and a value that only looks like
// the option does not.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "tests/support/headless_run.h"

namespace {

using test_support::HeadlessRun;
using test_support::read_file;

// Runs kelda in run's folder with the arguments (shell words), no display
// and no sound device; its exit status, -1 when it did not exit by itself.
int run_kelda(const HeadlessRun& run, const std::string& arguments)
{
    const std::string command = "cd '" + run.dir().string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY '" +
                                PCGAMES_BIN_DIR + "/kelda' " + arguments + " >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ProgramCommandLine, AScriptGivenWithAnEqualsSignRunsHeadless)
{
    const std::string kelda = std::string(PCGAMES_BIN_DIR) + "/kelda";
    if (access(kelda.c_str(), X_OK) != 0) {
        GTEST_SKIP() << "kelda is not built";
    }
    HeadlessRun run(kelda, "equals_script");
    run.write("title.keys", "type e\nwait 30\nsnap notice\n");
    ASSERT_EQ(run_kelda(run, "--script=title.keys --snap-dir=. --"), 0) << read_file(run.dir() / "err.txt");
    EXPECT_NE(read_file(run.dir() / "notice.txt"), "");
}

TEST(ProgramCommandLine, AValueThatLooksLikeTheScriptOptionIsAValue)
{
    const std::string kelda = std::string(PCGAMES_BIN_DIR) + "/kelda";
    if (access(kelda.c_str(), X_OK) != 0) {
        GTEST_SKIP() << "kelda is not built";
    }
    HeadlessRun run(kelda, "record_script");
    // The window's recording to a file called "--script": without a display
    // the window cannot open, and no file is made.
    EXPECT_EQ(run_kelda(run, "--record --script"), 1);
    EXPECT_NE(read_file(run.dir() / "err.txt").find("cannot open a window"), std::string::npos)
        << read_file(run.dir() / "err.txt");
    EXPECT_EQ(access((run.dir() / "--script").c_str(), F_OK), -1);
    // After "--" it is no option at all.
    run.write("title.keys", "type e\n");
    EXPECT_EQ(run_kelda(run, "-- --script title.keys"), 2);
    EXPECT_NE(read_file(run.dir() / "err.txt").find("unexpected argument '--script'"), std::string::npos)
        << read_file(run.dir() / "err.txt");
}

}  // namespace
