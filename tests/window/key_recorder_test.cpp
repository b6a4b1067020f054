// --record: the keys typed become a key script that the headless runner
// parses back into the same codes, with the pauses as wait lines, written
// key by key into a file that never holds half a line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "frontend/headless/script.h"
#include "frontend/window/key_recorder.h"
#include "tests/support/headless_run.h"

namespace fs = std::filesystem;

namespace pcwindow {
namespace {

using test_support::read_file;

// The key codes of a script that must parse, and its waits added up.
std::vector<uint8_t> replayed_codes(const std::string& text, uint32_t* waited = nullptr)
{
    // Each caller passes text that the recorder wrote, so parsing it here ties the recorder's
    // output to what the headless runner accepts.
    const headless::ParsedScript script = headless::parse_script(text);
    // A helper that returns a value can't use ASSERT, so a script that doesn't parse is reported
    // with its full text and the function goes on with what it has.
    EXPECT_TRUE(script.ok()) << script.error << " in:\n" << text;
    std::vector<uint8_t> codes;
    // An extended key counts as two codes here, 0 and then its scan code, which is why the callers
    // build their expected lists the same way.
    for (const headless::ScriptEvent& event : headless::one_event_per_code(script)) {
        if (event.kind == headless::EventKind::key) {
            codes.push_back(event.code);
        } else if (event.kind == headless::EventKind::wait && waited != nullptr) {
            *waited += event.ticks;
        }
    }
    return codes;
}

TEST(KeyRecorder, WritesTypeKeyCodeAndWaitLines)
{
    // One recorder serves the whole table, because each expected wait depends on the time of the
    // key before it; reordering or removing a row changes the waits after it. A wait is the
    // difference of the whole ticks: 3.95 to 4.0 gives "wait 1" although hardly any time passed,
    // 4.1 to 20.5 gives 20 - 4 = 16, and 3.7 to 3.9 gives no line.
    KeyRecorder recorder;
    const struct {
        double ticks;
        PcKey key;
        const char* lines;
    } cases[] = {
        {0.2, PcKey::character('e'), "type e\n"},
        {3.7, PcKey::character('J'), "wait 3\ntype J\n"},
        {3.9, PcKey::character(' '), "key Space\n"},
        {3.95, PcKey::character('o'), "type o\n"},
        {4.0, PcKey::extended(72), "wait 1\nkey Up\n"},
        {4.1, PcKey::character(13), "key Enter\n"},
        {20.5, PcKey::extended(86), "wait 16\nkey Shift-F3\n"},
        {20.6, PcKey::extended(82), "code 0 82\n"},  // Ins: no script name
        {20.7, PcKey::character(200), "code 200\n"},
        {20.8, PcKey::character('#'), "type #\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(recorder.lines_for(c.ticks, c.key), c.lines) << c.ticks;
    }
}

TEST(KeyRecorder, TheScriptReplaysTheSameCodes)
{
    // The keys include those a script could easily lose: spaces, one of them last, control codes,
    // and '#', which also begins the recording's heading line but must come back as a key after
    // "type".
    const PcKey keys[] = {
        PcKey::character('a'), PcKey::character(' '), PcKey::character(27), PcKey::character(8),
        PcKey::character(9),   PcKey::character(3),   PcKey::extended(59),  PcKey::extended(68),
        PcKey::extended(93),   PcKey::extended(71),   PcKey::extended(81),  PcKey::character('#'),
        PcKey::extended(15),   PcKey::character(' '),
    };
    KeyRecorder recorder;
    std::string text;
    std::vector<uint8_t> typed;
    double ticks = 0;
    for (const PcKey key : keys) {
        text += recorder.lines_for(ticks, key);
        // Half a tick a key makes every second key fall in the same whole tick as the one before,
        // so lines with and without a wait are both replayed.
        ticks += 0.5;
        typed.push_back(key.ascii);
        if (key.is_extended()) {
            typed.push_back(key.scan);
        }
    }
    uint32_t waited = 0;
    EXPECT_EQ(replayed_codes(text, &waited), typed);
    // The loop adds 0.5 once more after the last key. With 14 keys ticks ends at 7.0, the last key
    // was at 6.5, and the waits add up to 6.
    EXPECT_EQ(waited, static_cast<uint32_t>(ticks - 0.5));
}

class RecordingFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process number and the test's name keep tests that run at the same time out of each
        // other's folders.
        dir =
            fs::temp_directory_path() / ("recording_tests-" + std::to_string(getpid()) + "-" + info->name());
        // A folder left by an earlier process with the same number would make start() refuse the
        // file.
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "game.keys").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    std::string path;
};

TEST_F(RecordingFile, HoldsEveryKeySoFarAfterEachKey)
{
    Recording recording;
    ASSERT_TRUE(recording.start(path, "kelda", false, 0)) << recording.error();
    // The heading and the start-ticks line must be in the file before the first key.
    EXPECT_EQ(read_file(path), "# keys typed in kelda, for kelda --script\nstart-ticks 0\n");
    std::vector<uint8_t> typed;
    for (int i = 0; i < 20; ++i) {
        // Every third key is Up, so both one-code and two-code keys are followed by a check of the
        // file.
        const PcKey key = i % 3 == 0 ? PcKey::extended(72) : PcKey::character(static_cast<uint8_t>('a' + i));
        ASSERT_TRUE(recording.record(i * 0.7, key));
        typed.push_back(key.ascii);
        if (key.is_extended()) {
            typed.push_back(key.scan);
        }
        // Read as another program would, before the recording ends.
        EXPECT_EQ(replayed_codes(read_file(path)), typed) << i;
    }
}

TEST_F(RecordingFile, KeepsAnExistingFileUnlessToldToReplaceIt)
{
    std::ofstream(path) << "type precious\n";
    Recording kept;
    // The third argument is the permission to replace a file that exists.
    EXPECT_FALSE(kept.start(path, "kelda", false, 0));
    EXPECT_NE(kept.error().find("will not replace"), std::string::npos) << kept.error();
    EXPECT_EQ(read_file(path), "type precious\n");

    Recording replacing;
    ASSERT_TRUE(replacing.start(path, "kelda", true, 1573039)) << replacing.error();
    ASSERT_TRUE(replacing.record(1.5, PcKey::character('v')));
    EXPECT_EQ(read_file(path), "# keys typed in kelda, for kelda --script\nstart-ticks 1573039\nwait 1\ntype v\n");
    // The script is the only entry in the folder: replacing it must leave no temporary or backup
    // file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(RecordingFile, AFailedWriteIsToldAndEndsTheRecording)
{
    Recording full;
    // On Linux, /dev/full opens but fails each write with "no space left". The heading is the
    // first write, so start() itself must fail, and with that reason, not the refusal to replace
    // an existing file.
    EXPECT_FALSE(full.start("/dev/full", "kelda", false, 0));
    EXPECT_NE(full.error().find("No space left"), std::string::npos) << full.error();
    EXPECT_FALSE(full.recording());
}

}  // namespace
}  // namespace pcwindow
