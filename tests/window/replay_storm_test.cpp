// The short form of the storm replay check: a few hundred keys of every
// kind into each program's window while it records, with focus changes,
// minimising, resizes and Alt+Enter; the recording replayed headless must
// come to the window's end. One storm per program ends by the way out (the
// replay must end before an appended snap, as the window's program did),
// one by closing the window (the appended snap must show the window's last
// picture). Storms with the pointer mix clicks, right clicks, drags and
// held presses in, the replay coming to the same end. The long form is
// bin/replay_storm (docs/testing.md). Skips without Xvfb, xdotool, import
// or openbox.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "replay_storm.h"
#include "window_session.h"

namespace fs = std::filesystem;

namespace {

struct StormCase {
    const char* program;
    bool close_window;
    uint32_t seed;
    bool pointer = false;
};

class ReplayStorm : public ::testing::TestWithParam<StormCase> {
protected:
    static void SetUpTestSuite()
    {
        windows_.start(1600, 1200);
        if (windows_.display != nullptr) {
            const std::string dir = ::testing::TempDir();
            if (!manager_.start(dir, manager_missing_)) {
                windows_.stop();
            }
        }
    }
    static void TearDownTestSuite()
    {
        manager_.stop();
        windows_.stop();
    }

    static WindowDisplay windows_;
    static WindowManager manager_;
    static std::string manager_missing_;
};
WindowDisplay ReplayStorm::windows_;
WindowManager ReplayStorm::manager_;
std::string ReplayStorm::manager_missing_;

TEST_P(ReplayStorm, TheRecordingReplaysToTheWindowsEnd)
{
    const StormCase& storm = GetParam();
    const std::string program = std::string(PCGAMES_BIN_DIR) + "/" + storm.program;
    if (access(program.c_str(), X_OK) != 0) {
        GTEST_SKIP() << storm.program << " is not built";
    }
    if (windows_.display == nullptr) {
        GTEST_SKIP() << "cannot drive a window here: " << windows_.missing << manager_missing_;
    }
    const fs::path dir = fs::path(::testing::TempDir()) /
                         ("storm-" + std::string(storm.program) + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    setenv("HOME", dir.c_str(), 1);  // Print Screen's pictures go there
    StormSettings settings;
    settings.program = program;
    settings.seed = storm.seed;
    settings.close_window = storm.close_window;
    settings.pointer = storm.pointer;
    const StormResult result = run_storm(settings, dir.string());
    ASSERT_EQ(result.error, "");
    EXPECT_TRUE(result.faithful) << result.verdict << "\nthe storm's files are in " << dir;
    EXPECT_GE(result.keys_typed, 100);
    if (storm.pointer) {
        EXPECT_GE(result.gestures, 10);
        EXPECT_GT(result.pointer_lines, 0) << "no click reached the program";
    }
    if (result.faithful) {
        fs::remove_all(dir);
    }
}

const StormCase storms[] = {
    {"kelda", false, 11},      {"kelda", true, 12},       {"lorim", false, 21},      {"lorim", true, 22},
    {"skarn", false, 31},      {"skarn", true, 32},       {"kelda", true, 13, true}, {"lorim", false, 23, true},
    {"skarn", true, 33, true},
};

INSTANTIATE_TEST_SUITE_P(EachProgram, ReplayStorm, ::testing::ValuesIn(storms),
                         [](const ::testing::TestParamInfo<StormCase>& param_info) {
                             return std::string(param_info.param.program) +
                                    (param_info.param.close_window ? "_closed" : "_way_out") +
                                    (param_info.param.pointer ? "_pointer" : "");
                         });

}  // namespace
