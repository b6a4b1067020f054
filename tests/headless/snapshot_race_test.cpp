// Two programs writing snapshots of one name into one folder at the same
// time: whoever reads the files meanwhile, and at the end, finds each of
// them whole, as one of the two programs wrote it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/headless_run.h"

namespace fs = std::filesystem;

namespace {

using test_support::HeadlessRun;
using test_support::read_file;

// kelda's title on EGA or on CGA, then the same snapshot over and over.
std::string racing_script(char adapter)
{
    std::string script = std::string("type ") + adapter + "\nwait 30\nkey Space\nwait 40\n";
    for (int i = 0; i < 40; ++i) {
        script += "snap shot\n";
    }
    return script;
}

TEST(SnapshotRace, TwoWritersOfOneNameNeverMixTheirFiles)
{
    const std::string kelda = std::string(PCGAMES_BIN_DIR) + "/kelda";
    if (access(kelda.c_str(), X_OK) != 0) {
        GTEST_SKIP() << "kelda is not built";
    }
    HeadlessRun ega(kelda, "race_ega");
    HeadlessRun cga(kelda, "race_cga");
    ega.write("race.keys", racing_script('e'));
    cga.write("race.keys", racing_script('c'));
    // What each writes when alone.
    ASSERT_EQ(ega.run("race.keys", "alone"), 0) << ega.errors();
    ASSERT_EQ(cga.run("race.keys", "alone"), 0) << cga.errors();
    const char* endings[] = {".txt", ".png", ".vram"};
    // The text screens are alike, the pictures not.
    for (const char* ending : {".png", ".vram"}) {
        ASSERT_NE(ega.snapshot("shot", ending, "alone"), cga.snapshot("shot", ending, "alone")) << ending;
    }

    const fs::path shared = ega.dir() / "shared";
    fs::create_directories(shared);
    std::atomic<int> running{2};
    std::thread first([&] {
        EXPECT_EQ(ega.run("race.keys", shared.string()), 0) << ega.errors();
        --running;
    });
    std::thread second([&] {
        EXPECT_EQ(cga.run("race.keys", shared.string()), 0) << cga.errors();
        --running;
    });
    int mixed = 0;
    int reads = 0;
    auto check = [&] {
        for (const char* ending : endings) {
            const std::string seen = read_file(shared / (std::string("shot") + ending));
            ++reads;
            if (!seen.empty() && seen != ega.snapshot("shot", ending, "alone") &&
                seen != cga.snapshot("shot", ending, "alone")) {
                ++mixed;
            }
        }
    };
    while (running > 0) {
        check();
    }
    first.join();
    second.join();
    check();
    EXPECT_EQ(mixed, 0) << "of " << reads << " reads";
    // Nothing but the three files is left.
    EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 3);
}

}  // namespace
