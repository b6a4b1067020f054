// Programs writing snapshots of one name into one folder at the same time:
// 4 + 4 runs, each with a screen of its own (EGA or CGA, four board sizes),
// snap the name over and over. A reader that takes the folder's lock
// shared, as a snapshot's writer takes it to place the three files, finds
// three files of one run whenever it looks, and so does everyone once the
// runs are over.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/headless_run.h"

namespace fs = std::filesystem;

namespace {

using test_support::HeadlessRun;
using test_support::read_file;

constexpr const char* endings[] = {".txt", ".png", ".vram"};
constexpr int runs = 8;
// Rounds of eight runs at once; PCGAMES_RACE_ROUNDS=200 for a long run.
int rounds()
{
    const char* asked = std::getenv("PCGAMES_RACE_ROUNDS");
    return asked != nullptr ? std::max(1, std::atoi(asked)) : 6;
}

// kelda's title on EGA or CGA with a board of 8 + run squares, then the
// same snapshot over and over.
std::string racing_script(int run)
{
    std::string script = std::string("type ") + (run % 2 == 0 ? "e" : "c") + "\nwait 30\nkey Space\nwait 40\n";
    for (int i = 0; i < run; ++i) {
        script += "type +\nwait 5\n";
    }
    for (int i = 0; i < 12; ++i) {
        script += "snap shot\n";
    }
    return script;
}

struct Snapshot {
    std::string files[3];
    bool operator==(const Snapshot& other) const
    {
        return files[0] == other.files[0] && files[1] == other.files[1] && files[2] == other.files[2];
    }
};

Snapshot read_snapshot(const fs::path& folder)
{
    Snapshot seen;
    for (int i = 0; i < 3; ++i) {
        seen.files[i] = read_file(folder / (std::string("shot") + endings[i]));
    }
    return seen;
}

// The run whose snapshot this is; -1 when it is none of theirs.
int whose(const Snapshot& seen, const std::vector<Snapshot>& alone)
{
    for (size_t run = 0; run < alone.size(); ++run) {
        if (seen == alone[run]) {
            return static_cast<int>(run);
        }
    }
    return -1;
}

TEST(SnapshotRace, FourAndFourWritersOfOneNameLeaveTheFilesOfOneRun)
{
    const std::string kelda = std::string(PCGAMES_BIN_DIR) + "/kelda";
    if (access(kelda.c_str(), X_OK) != 0) {
        GTEST_SKIP() << "kelda is not built";
    }
    std::vector<std::unique_ptr<HeadlessRun>> programs;
    std::vector<Snapshot> alone;
    for (int run = 0; run < runs; ++run) {
        programs.push_back(std::make_unique<HeadlessRun>(kelda, "race" + std::to_string(run)));
        programs.back()->write("race.keys", racing_script(run));
        ASSERT_EQ(programs.back()->run("race.keys", "alone"), 0) << programs.back()->errors();
        alone.push_back(read_snapshot(programs.back()->dir() / "alone"));
    }
    // Every file tells its run from the others.
    for (int i = 0; i < 3; ++i) {
        for (int a = 0; a < runs; ++a) {
            for (int b = a + 1; b < runs; ++b) {
                ASSERT_NE(alone[a].files[i], alone[b].files[i]) << endings[i] << " of runs " << a << " and " << b;
            }
        }
    }

    int mixed_while = 0;
    int mixed_after = 0;
    int looks = 0;
    for (int round = 0; round < rounds(); ++round) {
        const fs::path shared = programs[0]->dir() / ("shared" + std::to_string(round));
        fs::create_directories(shared);
        std::atomic<int> running{runs};
        std::vector<std::thread> threads;
        for (int run = 0; run < runs; ++run) {
            threads.emplace_back([&, run] {
                EXPECT_EQ(programs[run]->run("race.keys", shared.string()), 0) << programs[run]->errors();
                --running;
            });
        }
        const int folder = open(shared.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(folder, 0);
        while (running > 0) {
            ASSERT_EQ(flock(folder, LOCK_SH), 0);
            const Snapshot seen = read_snapshot(shared);
            flock(folder, LOCK_UN);
            ++looks;
            // A reader that looks again at once would keep the writers out.
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            const bool none_yet = seen.files[0].empty() && seen.files[1].empty() && seen.files[2].empty();
            mixed_while += none_yet || whose(seen, alone) >= 0 ? 0 : 1;
        }
        close(folder);
        for (std::thread& thread : threads) {
            thread.join();
        }
        mixed_after += whose(read_snapshot(shared), alone) >= 0 ? 0 : 1;
        // Nothing but the three files is left.
        EXPECT_EQ(std::distance(fs::directory_iterator(shared), fs::directory_iterator()), 3);
    }
    EXPECT_EQ(mixed_while, 0) << "of " << looks << " looks";
    EXPECT_EQ(mixed_after, 0) << "of " << rounds() << " rounds";
}

}  // namespace
