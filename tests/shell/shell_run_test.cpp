// Runs the stand-in program headless through the whole shell and checks the
// screens that the snapshots caught.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/headless_run.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh fixture: it puts a sprite file in the program's directory or leaves it
// out, runs a key script to its end, then reads what the run left there. Snapshots land in snaps,
// as text rows or as .vram dumps, and out.txt and err.txt hold the messages.
class ShellRun : public ::testing::Test {
protected:
    test_support::HeadlessRun program{SHELLDEMO_PATH, "shell_run"};
    // Must stay declared after program: members are initialised in declaration order, and this one
    // is taken from it.
    const fs::path& dir = program.dir();

    void write_sprite_file(size_t length) { program.write("demo.spr", std::string(length, '\x55')); }
    // Runs the program in dir; returns its exit status.
    int run(const std::string& script, const std::string& extra = "")
    {
        return program.run(script, "snaps", extra);
    }
    static std::string read(const fs::path& path) { return test_support::read_file(path); }
    // The screen's rows count from 1 but the vector's from 0, so rows("notice")[13] is screen row
    // 14.
    std::vector<std::string> rows(const std::string& snap)
    {
        std::vector<std::string> lines;
        for (int r = 1; r <= 25; ++r) {
            lines.push_back(program.row(snap, r));
        }
        return lines;
    }
};

TEST_F(ShellRun, WalksNoticeAdvertTitleGameAndClosingScreens)
{
    write_sprite_file(4900);
    // A failed run stops the test here, with the program's error output as the message, since the
    // checks below need its snapshots.
    ASSERT_EQ(run(SCRIPT_DIR "/walk.keys"), 0) << read(dir / "err.txt");

    auto notice = rows("notice");
    EXPECT_EQ(notice[0], "DEMO notice: free to copy.");
    EXPECT_EQ(notice[13], "Notice line 14");
    EXPECT_EQ(notice[16], "  Do you want CGA, EGA or VGA Graphics (Type:- c,e or v) ?");

    auto advert = rows("advert");
    EXPECT_EQ(advert[0], "DEMO advertisement");
    EXPECT_EQ(advert[23], "Ad line 24");
    EXPECT_EQ(advert[24], "                    Hit SPACE to Continue.");

    EXPECT_NE(rows("title")[9].find("DEMO TITLE"), std::string::npos);
    EXPECT_NE(rows("game")[11].find("DEMO GAME"), std::string::npos);
    EXPECT_NE(rows("title_again")[9].find("DEMO TITLE"), std::string::npos);

    auto closing = rows("closing_notice");
    EXPECT_EQ(closing[0], "DEMO notice: free to copy.");
    // Same row as the graphics question in the opening notice; at closing it holds the SPACE
    // prompt instead.
    EXPECT_EQ(closing[16], "                    Hit SPACE to Continue.");
    EXPECT_EQ(rows("closing_advert")[24], "                    Hit SPACE to Continue.");

    auto order = rows("order");
    EXPECT_EQ(order[7], "Name and address:");
    EXPECT_EQ(order[24], "Label 4");
    auto typed = rows("typed");
    EXPECT_EQ(typed[9], "Ann Example");
    EXPECT_EQ(typed[10], "1 Some");

    EXPECT_EQ(rows("notice_again")[16], "                    Hit SPACE to Continue.");
    // The order form opened a second time must come up blank, without the name and address typed
    // before.
    auto fresh = rows("fresh_order");
    EXPECT_EQ(fresh[9], "");
    EXPECT_EQ(fresh[10], "");
}

TEST_F(ShellRun, GraphicsScreensAreInTheChosenMode)
{
    write_sprite_file(4900);
    ASSERT_EQ(run(SCRIPT_DIR "/walk.keys"), 0);
    // Mode 10h: four planes of 80 x 350 bytes; the title drew cell 4 at the top left.
    std::string vram = read(dir / "snaps" / "title.vram");
    // 112000 bytes; asserted first so that the index below stays inside the dump.
    ASSERT_EQ(vram.size(), 4u * 80 * 350);
    // Offset 161 is the second byte of the third scan line. Without the cast, a signed char would
    // hold -1 and never equal 0xFF.
    EXPECT_EQ(static_cast<uint8_t>(vram[2 * 80 + 1]), 0xFF);
    // The notice is still in text mode: 80 x 25 cells of two bytes, character and attribute.
    EXPECT_EQ(read(dir / "snaps" / "notice.vram").size(), 4000u);
}

TEST_F(ShellRun, TwoRunsOfOneScriptGiveIdenticalOutput)
{
    write_sprite_file(4900);
    ASSERT_EQ(run(SCRIPT_DIR "/walk.keys", "--sound-log sound1.log"), 0);
    // Set aside so that the second run cannot overwrite the first run's snapshots; the rename
    // takes snaps away, so it is made anew.
    fs::rename(dir / "snaps", dir / "first");
    fs::create_directories(dir / "snaps");
    ASSERT_EQ(run(SCRIPT_DIR "/walk.keys", "--sound-log sound2.log"), 0);
    // Two empty logs would also compare equal and prove nothing.
    EXPECT_FALSE(read(dir / "sound1.log").empty());
    EXPECT_EQ(read(dir / "sound1.log"), read(dir / "sound2.log"));
    for (const auto& entry : fs::directory_iterator(dir / "first")) {
        EXPECT_EQ(read(entry.path()), read(dir / "snaps" / entry.path().filename()))
            << entry.path().filename();
    }
}

// No sprite file is written here, so the program ends with status 1 before the script's snapshot
// is taken, and the error output names the script and that snapshot.
TEST_F(ShellRun, MissingSpriteFileEndsWithTheMessageOnly)
{
    std::ofstream(dir / "any.keys") << "snap never\nkey Space\n";
    EXPECT_EQ(run((dir / "any.keys").string()), 1);
    EXPECT_FALSE(fs::exists(dir / "snaps" / "never.txt"));
    EXPECT_NE(read(dir / "out.txt").find("Unable to load graphics!"), std::string::npos);
    EXPECT_NE(read(dir / "err.txt").find("any.keys: snap never was not taken"), std::string::npos)
        << read(dir / "err.txt");
}

}  // namespace
