// A real program's outputs in a folder that another user may write to: a
// link planted there at every name it writes (the snapshot's three files,
// the sound log) makes it neither write the file the link points to nor
// change that file's mode. The links are replaced by the program's files.
// Needs root, to plant the links as another user; skips otherwise.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/headless_run.h"

namespace fs = std::filesystem;

namespace {

using test_support::HeadlessRun;
using test_support::read_file;

constexpr uid_t someone = 65534;  // nobody

TEST(PlantedLinks, AreReplacedAtEveryOutputNameAndTheirTargetsLeftAlone)
{
    const std::string kelda = std::string(PCGAMES_BIN_DIR) + "/kelda";
    if (access(kelda.c_str(), X_OK) != 0) {
        GTEST_SKIP() << "kelda is not built";
    }
    if (geteuid() != 0) {
        GTEST_SKIP() << "planting a link as another user needs root";
    }
    HeadlessRun run(kelda, "planted_links");
    // The script's title picture, and the notice's jingle for the log.
    run.write("walk.keys", "type e\nwait 30\nkey Space\nwait 40\nsnap walk\n");
    const fs::path secret = run.dir() / "secret";
    std::ofstream(secret) << "only root may write this\n";
    fs::permissions(secret, fs::perms::owner_read | fs::perms::owner_write);
    const fs::path shared = run.dir() / "shared";
    fs::create_directories(shared);
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    const char* names[] = {"walk.txt", "walk.png", "walk.vram", "sound.log"};
    for (const char* name : names) {
        const fs::path link = shared / name;
        fs::create_symlink(secret, link);
        ASSERT_EQ(lchown(link.c_str(), someone, someone), 0);
    }
    ASSERT_EQ(run.run("walk.keys", "shared", "--sound-log shared/sound.log"), 0) << run.errors();

    EXPECT_EQ(read_file(secret), "only root may write this\n");
    EXPECT_EQ(fs::status(secret).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    const mode_t mask = umask(0);
    umask(mask);
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const fs::path path = shared / name;
        struct stat info {};
        ASSERT_EQ(lstat(path.c_str(), &info), 0);
        EXPECT_TRUE(S_ISREG(info.st_mode));
        EXPECT_EQ(info.st_uid, 0u);
        EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
        EXPECT_GT(info.st_size, 0);
    }
    EXPECT_NE(run.snapshot("walk", ".txt", "shared").find("Hit SPACE"), std::string::npos)
        << run.snapshot("walk", ".txt", "shared");
}

}  // namespace
