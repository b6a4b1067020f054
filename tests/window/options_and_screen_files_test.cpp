// The command line and the Print Screen files.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/window/screen_files.h"
#include "frontend/window/window_options.h"

namespace pcwindow {
namespace {

// Turns argument lists into options or an error through parse_window_options, checks the usage
// text, and saves screens into a temporary folder to see which names and errors come back. parse()
// adds the program's path in front and returns the verdict, the options and the error together in
// a Parsed, so a test lists just its own arguments. The ScreenFiles fixture makes a new folder
// before a test and clears it afterwards, so numbering starts from 1 there.
struct Parsed {
    bool ok;
    WindowOptions options;
    std::string error;
};

Parsed parse(std::vector<std::string> args)
{
    args.insert(args.begin(), "/usr/games/kelda");
    std::vector<char*> argv;
    for (std::string& arg : args) {
        // The pointers reach into the strings of args, so args must be complete before this loop:
        // a later insert could move the strings and leave argv dangling.
        argv.push_back(arg.data());
    }
    Parsed parsed{false, {}, {}};
    parsed.ok =
        parse_window_options(static_cast<int>(argv.size()), argv.data(), parsed.options, parsed.error);
    return parsed;
}

TEST(WindowOptions, DefaultsToAspectSoundAndTheLargestWindow)
{
    const Parsed p = parse({});
    ASSERT_TRUE(p.ok);
    // 0 means that no scale was asked for. It cannot be mistaken for a choice, since --scale takes
    // 1 to 16.
    EXPECT_EQ(p.options.scale, 0);
    EXPECT_TRUE(p.options.aspect);
    EXPECT_FALSE(p.options.fullscreen);
    EXPECT_FALSE(p.options.mute);
    EXPECT_TRUE(p.options.pause_away);
    EXPECT_TRUE(p.options.record_file.empty());
}

TEST(WindowOptions, ReadsEveryOption)
{
    const Parsed p =
        parse({"--scale", "3", "--fullscreen", "--no-aspect", "--mute", "--no-pause", "--record", "k.txt"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.scale, 3);
    EXPECT_TRUE(p.options.fullscreen);
    EXPECT_FALSE(p.options.aspect);
    EXPECT_TRUE(p.options.mute);
    EXPECT_FALSE(p.options.pause_away);
    EXPECT_EQ(p.options.record_file, "k.txt");
    EXPECT_TRUE(parse({"--help"}).options.help);
    EXPECT_TRUE(parse({"--version"}).options.version);
}

TEST(WindowOptions, TakesValuesAfterAnEqualsSignAndOptionsUpToTwoDashes)
{
    // A closing -- with nothing after it is accepted; with --mute after it, the same -- makes that
    // word a stray argument, as the table of bad command lines has it.
    Parsed p = parse({"--scale=3", "--record=--mute", "--"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.scale, 3);
    EXPECT_EQ(p.options.record_file, "--mute");  // a value, however it looks
    EXPECT_FALSE(p.options.mute);
    p = parse({"--record", "--mute"});
    ASSERT_TRUE(p.ok) << p.error;
    EXPECT_EQ(p.options.record_file, "--mute");
    EXPECT_TRUE(parse({"-h"}).options.help);
}

TEST(WindowOptions, RejectsUnknownRepeatedAndStrayArgumentsAndBadValues)
{
    const struct {
        std::vector<std::string> args;
        const char* error;
    } bad[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--bogus=2"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"--scale"}, "--scale needs a whole number from 1 to 16"},
        {{"--scale", "0"}, "--scale needs a whole number from 1 to 16"},
        {{"--scale", "17"}, "--scale needs a whole number from 1 to 16"},
        {{"--scale", "2x"}, "--scale needs a whole number from 1 to 16"},
        {{"--scale", "-1"}, "--scale needs a whole number from 1 to 16"},
        {{"--scale="}, "--scale needs a whole number from 1 to 16"},
        {{"--record"}, "--record needs the name of the file to write"},
        {{"--record="}, "--record needs the name of the file to write"},
        {{"--mute=yes"}, "--mute takes no value"},
        {{"fullscreen"}, "unexpected argument 'fullscreen'"},
        {{"-"}, "unexpected argument '-'"},
        {{"--", "--mute"}, "unexpected argument '--mute'"},
        // Every option once, whatever its values and spellings.
        {{"--scale", "2", "--scale=3"}, "--scale is given twice"},
        {{"--mute", "--mute"}, "--mute is given twice"},
        {{"--record", "a", "--force", "--record", "b"}, "--record is given twice"},
        {{"-h", "--help"}, "--help is given twice"},
    };
    for (const auto& c : bad) {
        const Parsed p = parse(c.args);
        EXPECT_FALSE(p.ok) << c.args[0];
        // The error must begin with the expected text but may go on after it, so a longer
        // explanation does not fail the test.
        EXPECT_EQ(p.error.find(c.error), 0u) << c.args[0] << ": " << p.error;
    }
}

TEST(WindowOptions, Help)
{
    const std::string usage = window_usage("lorim");
    for (const char* option :
         {"--scale N", "--fullscreen", "--no-aspect", "--mute", "--no-pause", "--record FILE", "--force",
          "--script FILE", "--snap-dir DIR", "--sound-log FILE", "--start-ticks N", "--max-ticks N",
          "Alt+Enter or F11", "Print Screen or F8", "$XDG_PICTURES_DIR", "user-dirs.dirs", "~/Pictures",
          "man lorim", "share/doc/pcgames/"}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
    // Every line fits a terminal of 80 columns, for each program's name.
    for (const char* name : {PCGAMES_GAME_NAMES}) {
        // The usage is built anew for each name, because a longer name can push a line that quotes
        // it past the limit.
        std::istringstream lines(window_usage(name));
        for (std::string line; std::getline(lines, line);) {
            EXPECT_LE(line.size(), 79u) << name << ": " << line;
        }
    }
}

class ScreenFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the folder's real name over the six X's, so this has to be a writable
        // array, copied to dir_ only after the call.
        char pattern[] = "/tmp/window_screen_files_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override
    {
        // std::remove deletes a folder only when it is empty, so the files go first. Numbers 1 to
        // 3 cover what these tests write; a test that reaches number 4 or uses another base name
        // must extend this loop, or its folder stays in /tmp. Names that do not exist fail
        // harmlessly.
        for (int n = 1; n <= 3; ++n) {
            for (const char* ext : {".txt", ".png"}) {
                std::remove((dir_ + "/kelda-screen-" + std::to_string(n) + ext).c_str());
            }
        }
        std::remove(dir_.c_str());
    }
    std::string read(const std::string& name)
    {
        std::ifstream in(dir_ + "/" + name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string dir_;
};

TEST_F(ScreenFiles, NeverOverwriteAnEarlierPrint)
{
    const std::vector<uint32_t> pixels(640 * 200, 0xFF5555);
    EXPECT_EQ(save_screen_files(dir_, "kelda-screen", "first\n", pixels, 640, 200).base,
              dir_ + "/kelda-screen-1");
    // A stray PNG of the next number keeps its number taken.
    std::ofstream(dir_ + "/kelda-screen-2.png") << "mine";
    // Number 2 is free as .txt but taken as .png. Text and picture share one number, so both move
    // on to 3.
    const ScreenFilesWritten second = save_screen_files(dir_, "kelda-screen", "second\n", pixels, 640, 200);
    EXPECT_EQ(second.base, dir_ + "/kelda-screen-3");
    EXPECT_EQ(second.error, "");
    EXPECT_EQ(read("kelda-screen-1.txt"), "first\n");
    EXPECT_EQ(read("kelda-screen-3.txt"), "second\n");
    EXPECT_EQ(read("kelda-screen-2.png"), "mine");
    // A PNG file starts with a byte that is not a letter, followed by the letters PNG, hence the
    // three characters from offset 1.
    EXPECT_EQ(read("kelda-screen-3.png").substr(1, 3), "PNG");
}

TEST_F(ScreenFiles, AFolderThatCannotBeWrittenGivesNoNameAndTheReason)
{
    const std::vector<uint32_t> pixels(640 * 200, 0);
    const ScreenFilesWritten written =
        save_screen_files(dir_ + "/missing", "kelda-screen", "x\n", pixels, 640, 200);
    EXPECT_EQ(written.base, "");
    // The slash after the folder's name shows that the error names a path inside the folder, not
    // just the folder.
    EXPECT_NE(written.error.find(dir_ + "/missing/"), std::string::npos) << written.error;
    EXPECT_NE(written.error.find("No such file or directory"), std::string::npos) << written.error;
    // A picture that cannot be encoded: what the encoder said.
    const ScreenFilesWritten unencoded = save_screen_files(dir_, "kelda-screen", "x\n", pixels, 0, 0);
    EXPECT_EQ(unencoded.base, "");
    EXPECT_NE(unencoded.error, "");
}

}  // namespace
}  // namespace pcwindow
