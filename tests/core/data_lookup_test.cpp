// Where a real program finds its sprite file: beside a symlink to it, and
// in an installed tree under any prefix. Each case lays out a fresh folder,
// runs kelda headless from an empty current directory and looks at what it
// did: with a sprite file found it reads the keyboard (the script's first
// snapshot fires); without one it says "Unable to load graphics!" at once.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"

namespace fs = std::filesystem;

namespace {

using test_support::read_file;

struct Outcome {
    int status = -1;
    std::string out;
    bool read_keys = false;
};

class DataLookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = fs::path(WORK_DIR) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(root);
        fs::create_directories(root / "elsewhere" / "snaps");
        std::ofstream(root / "first.keys") << "snap first\n";
    }
    void TearDown() override { fs::remove_all(root); }

    // A copy of the program at path, with no sprite file beside it.
    static void copy_program(const fs::path& path)
    {
        fs::create_directories(path.parent_path());
        fs::copy_file(fs::path(PROGRAM_DIR) / "kelda", path);
    }
    static void put_sprite_file(const fs::path& dir)
    {
        fs::create_directories(dir);
        fs::copy_file(fs::path(PROGRAM_DIR) / "kelda.spr", dir / "kelda.spr");
    }

    // Runs `command` (a path, or a name found on path_dirs) from the empty
    // folder "elsewhere".
    Outcome run(const std::string& command, const std::string& path_dirs = "") const
    {
        const fs::path dir = root / "elsewhere";
        const std::string path = path_dirs.empty() ? "" : "PATH='" + path_dirs + "':\"$PATH\" ";
        const std::string line = "cd '" + dir.string() + "' && " + path + "timeout 60 " + command +
                                 " --script '" + (root / "first.keys").string() +
                                 "' --snap-dir snaps >out.txt 2>err.txt";
        const int status = std::system(line.c_str());
        Outcome outcome;
        outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        outcome.out = read_file(dir / "out.txt");
        outcome.read_keys = fs::exists(dir / "snaps" / "first.txt");
        fs::remove_all(dir / "snaps");
        fs::create_directory(dir / "snaps");
        return outcome;
    }

    static void expect_found(const Outcome& outcome)
    {
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.out.find("Unable to load graphics!"), std::string::npos) << outcome.out;
        EXPECT_TRUE(outcome.read_keys);
    }

    fs::path root;
};

// The sprite file lies beside the link only; the program itself stands in
// a folder without one, which on its own gives the message.
TEST_F(DataLookup, BesideASymlinkToTheProgram)
{
    copy_program(root / "real" / "kelda");
    fs::create_directories(root / "links");
    fs::create_symlink(root / "real" / "kelda", root / "links" / "kelda");
    put_sprite_file(root / "links");

    const Outcome alone = run((root / "real" / "kelda").string());
    EXPECT_EQ(alone.out, "Unable to load graphics!\n");
    EXPECT_FALSE(alone.read_keys);

    SCOPED_TRACE("by the link's path");
    expect_found(run((root / "links" / "kelda").string()));
    SCOPED_TRACE("by name, found on PATH");
    expect_found(run("kelda", (root / "links").string()));
}

// An installed tree, PREFIX/games and PREFIX/share/games/pcgames, moved
// anywhere: run by its path, by name on PATH, and through a symlink
// elsewhere.
TEST_F(DataLookup, InAnInstalledTreeUnderAnyPrefix)
{
    const fs::path prefix = root / "some" / "prefix";
    copy_program(prefix / "games" / "kelda");
    put_sprite_file(prefix / "share" / "games" / "pcgames");
    fs::create_directories(root / "bin");
    fs::create_symlink(prefix / "games" / "kelda", root / "bin" / "kelda");

    SCOPED_TRACE("by its path");
    expect_found(run((prefix / "games" / "kelda").string()));
    SCOPED_TRACE("by name, found on PATH");
    expect_found(run("kelda", (prefix / "games").string()));
    SCOPED_TRACE("through a symlink");
    expect_found(run((root / "bin" / "kelda").string()));
}

}  // namespace
