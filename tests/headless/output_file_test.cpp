// The writer of every file the front ends make: whole files under their
// names, whatever else happens at the same time.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "frontend/headless/output_file.h"
#include "tests/support/headless_run.h"

namespace fs = std::filesystem;

namespace {

using test_support::read_file;

// Sorted because a directory_iterator promises no order; a leftover temporary file would show up
// as an extra name.
std::vector<std::string> names_in(const fs::path& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class OutputFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep tests that run at the same time in separate folders.
        // The folder is still cleared first, as an earlier process may have had the same id.
        dir = fs::temp_directory_path() /
              ("output_file_tests-" + std::to_string(getpid()) + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(OutputFileTest, TwoWritersOnOneNameLeaveOneWholeFileAtEveryMoment)
{
    const fs::path path = dir / "shot.png";
    // The lengths, letters and endings differ (300008 and 200008 bytes), so a file cut short or
    // made of both contents equals neither.
    const std::string contents[] = {std::string(300000, 'a') + "end of a",
                                    std::string(200000, 'b') + "end of b"};
    std::atomic<bool> writing{true};
    std::atomic<int> mixed{0};
    std::atomic<int> reads{0};
    std::thread reader([&] {
        while (writing) {
            const std::string seen = read_file(path);
            ++reads;
            // An empty result is let pass because the reader starts before any writer has made the
            // file.
            if (!seen.empty() && seen != contents[0] && seen != contents[1]) {
                ++mixed;
            }
        }
    });
    std::vector<std::thread> writers;
    for (const std::string& content : contents) {
        writers.emplace_back([&path, &content] {
            for (int i = 0; i < 100; ++i) {
                EXPECT_EQ(files::write_whole_file(path.string(), content.data(), content.size()), "");
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    // Cleared only after both writers are done, so the reader does not stop early. With no reads
    // at all, a mixed count of zero would prove nothing.
    writing = false;
    reader.join();
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(mixed.load(), 0);
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"shot.png"});  // no temporary file left
}

TEST_F(OutputFileTest, KeepExistingLeavesAFileOfThatNameAlone)
{
    const fs::path path = dir / "precious.keys";
    std::ofstream(path) << "mine\n";
    const std::string error =
        files::write_whole_file(path.string(), "new\n", 4, files::Placing::keep_existing);
    // The returned text is empty on success, so a refusal has to show as a message.
    EXPECT_NE(error.find("will not replace"), std::string::npos) << error;
    EXPECT_EQ(read_file(path), "mine\n");
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"precious.keys"});
}

TEST_F(OutputFileTest, ALinkStaysALinkAndADeviceADevice)
{
    std::ofstream(dir / "real.log") << "old";
    fs::create_symlink(dir / "real.log", dir / "link.log");
    // Replacing the name itself would turn the link into a plain file, so the new content has to
    // land in real.log.
    EXPECT_EQ(files::write_whole_file((dir / "link.log").string(), "new", 3), "");
    EXPECT_TRUE(fs::is_symlink(dir / "link.log"));
    EXPECT_EQ(read_file(dir / "real.log"), "new");

    EXPECT_EQ(files::write_whole_file("/dev/null", "x", 1), "");
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // /dev/full fails each write with ENOSPC, which tests the error text without filling a disk.
    const std::string error = files::write_whole_file("/dev/full", "x", 1);
    EXPECT_NE(error.find("cannot write '/dev/full': No space left on device"), std::string::npos) << error;
}

TEST_F(OutputFileTest, AFolderInTheWayIsAnError)
{
    fs::create_directories(dir / "taken");
    EXPECT_NE(files::write_whole_file((dir / "taken").string(), "x", 1), "");
    EXPECT_EQ(files::make_folders((dir / "plain").string() + "/a/b"), "");
    EXPECT_TRUE(fs::is_directory(dir / "plain" / "a" / "b"));
    std::ofstream(dir / "file") << "x";
    EXPECT_NE(files::make_folders((dir / "file").string()).find("is not a folder"), std::string::npos);
}

// On a full disk a write is taken back whole: the file ends after the
// last line that fitted, and a file never placed leaves nothing behind.
// The disk is a tiny tmpfs in a mount namespace of a child process.
TEST_F(OutputFileTest, AFullDiskCutsBackToTheLastWholeWrite)
{
    const fs::path disk = dir / "disk";
    fs::create_directories(disk);
    // The child reports by exit code and leaves through _exit, so the test framework's teardown
    // and the exit handlers do not run a second time in the copy.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The mounts are made private before the tmpfs goes up; otherwise it could spread to the
        // parent's namespace. Code 77 means that the setup was refused and the test is skipped.
        if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=16k") != 0) {
            _exit(77);
        }
        const std::string line = "wait 12\ntype abcdefghijklmnopqrstuvwxyz\n";  // 40 bytes
        files::OutputFile growing;
        if (!growing.create((disk / "rec.keys").string()) || !growing.place(files::Placing::keep_existing)) {
            _exit(10);
        }
        size_t written = 0;
        // Runs until the first write that fails. 16384 bytes would hold 409 lines (16360 bytes)
        // and 24 bytes of the next, so the failing write can be partly on disk before it is taken
        // back.
        while (growing.write(line.data(), line.size())) {
            written += line.size();
        }
        struct stat info {};
        if (stat((disk / "rec.keys").c_str(), &info) != 0 || static_cast<size_t>(info.st_size) != written ||
            written == 0 || written % line.size() != 0) {
            _exit(11);
        }
        // A whole file that does not fit: neither it nor a temporary
        // file appears.
        const std::string big(64 * 1024, 'x');
        // rec.keys is still there, so exactly one entry is right: none would mean it was lost, two
        // that something of big.vram stayed.
        if (files::write_whole_file((disk / "big.vram").string(), big.data(), big.size()).empty() ||
            fs::directory_iterator(disk) == fs::directory_iterator() ||
            std::distance(fs::directory_iterator(disk), fs::directory_iterator()) != 1) {
            _exit(12);
        }
        // A snapshot whose last file does not fit: none of the three.
        growing.close();
        // An open file keeps its blocks even after its name is removed, so it is closed first. The
        // space has to be free for the two small files to fit, so that only s.vram fails.
        std::remove((disk / "rec.keys").c_str());
        const std::string small(100, 's');
        const files::FileContent shot[] = {
            {(disk / "s.txt").string(), small.data(), small.size()},
            {(disk / "s.png").string(), small.data(), small.size()},
            {(disk / "s.vram").string(), big.data(), big.size()},
        };
        if (files::write_files_together(shot, 3, files::Placing::replace).error.empty() ||
            fs::directory_iterator(disk) != fs::directory_iterator()) {
            _exit(13);
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code to read, so that case fails here.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) {
        GTEST_SKIP() << "no mount namespace here (needs root)";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "10: cannot start, 11: not cut to whole lines, 12: a file left behind, 13: part of a snapshot";
}

}  // namespace
