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

#include "frontend/files/output_file.h"
#include "tests/support/headless_run.h"

namespace fs = std::filesystem;

namespace {

using test_support::read_file;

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
    const std::string contents[] = {std::string(300000, 'a') + "end of a",
                                    std::string(200000, 'b') + "end of b"};
    std::atomic<bool> writing{true};
    std::atomic<int> mixed{0};
    std::atomic<int> reads{0};
    std::thread reader([&] {
        while (writing) {
            const std::string seen = read_file(path);
            ++reads;
            if (!seen.empty() && seen != contents[0] && seen != contents[1]) {
                ++mixed;
            }
        }
    });
    std::vector<std::thread> writers;
    for (const std::string& content : contents) {
        writers.emplace_back([&path, &content] {
            for (int i = 0; i < 100; ++i) {
                EXPECT_EQ(pcfiles::write_whole_file(path.string(), content.data(), content.size()), "");
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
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
        pcfiles::write_whole_file(path.string(), "new\n", 4, pcfiles::Placing::keep_existing);
    EXPECT_NE(error.find("will not replace"), std::string::npos) << error;
    EXPECT_EQ(read_file(path), "mine\n");
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"precious.keys"});
}

// What a link at the name leads to is never written: the link is replaced
// by the file, as sed -i does, whoever made it and wherever it points. Only
// a link that the user (or root) alone can have made, to a device, is the
// user's own way to it and is written through.
TEST_F(OutputFileTest, ALinkIsReplacedAndItsTargetLeftAlone)
{
    std::ofstream(dir / "victim") << "old";
    fs::permissions(dir / "victim", fs::perms::owner_read | fs::perms::owner_write);
    const struct {
        const char* name;
        fs::path target;
    } links[] = {
        {"to_a_file.log", dir / "victim"},
        {"to_nowhere.log", dir / "nowhere"},
        {"to_a_folder.log", dir},
    };
    for (const auto& link : links) {
        SCOPED_TRACE(link.name);
        const fs::path path = dir / link.name;
        fs::create_symlink(link.target, path);
        EXPECT_EQ(pcfiles::write_whole_file(path.string(), "new", 3), "");
        EXPECT_FALSE(fs::is_symlink(path));
        EXPECT_EQ(read_file(path), "new");
    }
    EXPECT_EQ(read_file(dir / "victim"), "old");
    EXPECT_EQ(fs::status(dir / "victim").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(fs::exists(dir / "nowhere"));

    // The user's own link to a device, in the user's own folder.
    fs::create_symlink("/dev/null", dir / "quiet.log");
    EXPECT_EQ(pcfiles::write_whole_file((dir / "quiet.log").string(), "x", 1), "");
    EXPECT_TRUE(fs::is_symlink(dir / "quiet.log"));
    // Devices named as they are.
    EXPECT_EQ(pcfiles::write_whole_file("/dev/null", "x", 1), "");
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    const std::string error = pcfiles::write_whole_file("/dev/full", "x", 1);
    EXPECT_NE(error.find("cannot write '/dev/full': No space left on device"), std::string::npos) << error;
}

// Another user's link, in a folder anyone may write to (a shared snapshot
// folder, /tmp), is replaced even where it leads to a device or a pipe:
// the device is not written, the pipe not fed (opening it would wait for
// a reader). Needs root, to make the
// links another user's.
TEST_F(OutputFileTest, AnotherUsersLinkToADeviceIsReplacedToo)
{
    if (geteuid() != 0) {
        GTEST_SKIP() << "making a link another user's needs root";
    }
    const fs::path shared = dir / "shared";
    fs::create_directories(shared);
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    ASSERT_EQ(mkfifo((dir / "their_pipe").c_str(), 0666), 0);
    constexpr uid_t someone = 65534;
    for (const fs::path& target : {fs::path("/dev/null"), dir / "their_pipe", fs::path("/dev/full")}) {
        SCOPED_TRACE(target.string());
        const fs::path path = shared / "shot.txt";
        fs::remove(path);
        fs::create_symlink(target, path);
        ASSERT_EQ(lchown(path.c_str(), someone, someone), 0);
        EXPECT_EQ(pcfiles::write_whole_file(path.string(), "new", 3), "");
        EXPECT_FALSE(fs::is_symlink(path));
        EXPECT_EQ(read_file(path), "new");
    }
    EXPECT_TRUE(fs::is_fifo(dir / "their_pipe"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// A file replaced keeps a narrower mode than a new one gets; it never
// becomes more open than it was, nor than the umask makes a new file.
TEST_F(OutputFileTest, AReplacedFileIsNeverMoreOpenThanItWas)
{
    const mode_t mask = umask(0);
    umask(mask);
    const mode_t fresh = 0666 & ~mask;
    const struct {
        const char* name;
        int before;  // -1: no file of that name
        mode_t after;
    } cases[] = {
        {"new.log", -1, fresh},
        {"private.log", 0600, static_cast<mode_t>(0600 & fresh)},
        {"group.log", 0640, static_cast<mode_t>(0640 & fresh)},
        {"open.log", 0666, fresh},
        {"script.sh", 0755, static_cast<mode_t>(0755 & fresh)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir / c.name;
        if (c.before >= 0) {
            std::ofstream(path) << "old";
            ASSERT_EQ(chmod(path.c_str(), static_cast<mode_t>(c.before)), 0);
        }
        EXPECT_EQ(pcfiles::write_whole_file(path.string(), "new", 3), "");
        struct stat info {};
        ASSERT_EQ(stat(path.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, c.after);
    }
}

TEST_F(OutputFileTest, AFolderInTheWayIsAnError)
{
    fs::create_directories(dir / "taken");
    EXPECT_NE(pcfiles::write_whole_file((dir / "taken").string(), "x", 1), "");
    EXPECT_EQ(pcfiles::make_folders((dir / "plain").string() + "/a/b"), "");
    EXPECT_TRUE(fs::is_directory(dir / "plain" / "a" / "b"));
    std::ofstream(dir / "file") << "x";
    EXPECT_NE(pcfiles::make_folders((dir / "file").string()).find("is not a folder"), std::string::npos);
}

// On a full disk a write is taken back whole: the file ends after the
// last line that fitted, and a file never placed leaves nothing behind.
// The disk is a tiny tmpfs in a mount namespace of a child process.
TEST_F(OutputFileTest, AFullDiskCutsBackToTheLastWholeWrite)
{
    const fs::path disk = dir / "disk";
    fs::create_directories(disk);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (unshare(CLONE_NEWNS) != 0 || mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=16k") != 0) {
            _exit(77);
        }
        const std::string line = "wait 12\ntype abcdefghijklmnopqrstuvwxyz\n";  // 40 bytes
        pcfiles::OutputFile growing;
        if (!growing.create((disk / "rec.keys").string()) ||
            !growing.place(pcfiles::Placing::keep_existing)) {
            _exit(10);
        }
        size_t written = 0;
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
        if (pcfiles::write_whole_file((disk / "big.vram").string(), big.data(), big.size()).empty() ||
            fs::directory_iterator(disk) == fs::directory_iterator() ||
            std::distance(fs::directory_iterator(disk), fs::directory_iterator()) != 1) {
            _exit(12);
        }
        // A snapshot whose last file does not fit: none of the three.
        growing.close();
        std::remove((disk / "rec.keys").c_str());
        const std::string small(100, 's');
        const pcfiles::FileContent shot[] = {
            {(disk / "s.txt").string(), small.data(), small.size()},
            {(disk / "s.png").string(), small.data(), small.size()},
            {(disk / "s.vram").string(), big.data(), big.size()},
        };
        if (pcfiles::write_files_together(shot, 3, pcfiles::Placing::replace).error.empty() ||
            fs::directory_iterator(disk) != fs::directory_iterator()) {
            _exit(13);
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) {
        GTEST_SKIP() << "no mount namespace here (needs root)";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "10: cannot start, 11: not cut to whole lines, 12: a file left behind, 13: part of a snapshot";
}

}  // namespace
