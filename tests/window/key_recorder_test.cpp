// --record: the keys taken become a key script that the headless runner
// parses back into the same codes at the same times, written line by line
// into a file that never holds half a line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <fstream>
#include <sstream>

#include "frontend/files/script.h"
#include "frontend/window/key_recorder.h"
#include "platform/emu/machine.h"
#include "tests/support/headless_run.h"

namespace fs = std::filesystem;

namespace pcwindow {
namespace {

using frontcore::PcKey;
using test_support::read_file;

// The key codes of a script that must parse, with the time of each code
// given at a time (0 for the others).
std::vector<std::pair<uint8_t, uint64_t>> replayed_codes(const std::string& text)
{
    const pcfiles::ParsedScript script = pcfiles::parse_script(text);
    EXPECT_TRUE(script.ok()) << script.error << " in:\n" << text;
    std::vector<std::pair<uint8_t, uint64_t>> codes;
    for (const pcfiles::ScriptEvent& event : pcfiles::one_event_per_code(script)) {
        if (event.kind == pcfiles::EventKind::key) {
            codes.emplace_back(event.code, event.at);
        }
    }
    return codes;
}

TEST(KeyRecorder, NamesEachKeyAsAScriptLine)
{
    const struct {
        PcKey key;
        const char* line;
    } cases[] = {
        {PcKey::character('e'), "type e"},        {PcKey::character('J'), "type J"},
        {PcKey::character(' '), "key Space"},     {PcKey::extended(72), "key Up"},
        {PcKey::character(13), "key Enter"},      {PcKey::extended(86), "key Shift-F3"},
        {PcKey::extended(82), "code 0 82"},  // Ins: no script name
        {PcKey::character(200), "code 200"},      {PcKey::character('#'), "type #"},
        {PcKey::character('1'), "type 1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pcfiles::script_line_for(c.key), c.line) << int(c.key.ascii) << " " << int(c.key.scan);
    }
}

// Each pointer event as its line, which parses back to the same event:
// the buttons told apart, the place at each end of the screen.
TEST(KeyRecorder, WritesEachPointerEventAsALineThatParsesBack)
{
    using frontcore::PointerAction;
    using frontcore::PointerEvent;
    const struct {
        PointerEvent event;
        const char* line;
        pcfiles::EventKind kind;
    } cases[] = {
        {{PointerAction::press, emu::pointer_left, 12, 34}, "press 12 34", pcfiles::EventKind::press},
        {{PointerAction::release, emu::pointer_left, 0, 0}, "release 0 0", pcfiles::EventKind::release},
        {{PointerAction::press, emu::pointer_right, 639, 399},
         "press right 639 399",
         pcfiles::EventKind::press},
        {{PointerAction::release, emu::pointer_right, 5, 6},
         "release right 5 6",
         pcfiles::EventKind::release},
        {{PointerAction::move, emu::pointer_left, 320, 175}, "move 320 175", pcfiles::EventKind::move},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pcfiles::script_line_for(c.event), c.line);
        const pcfiles::ParsedScript script =
            pcfiles::parse_script(std::string("clock live\nat 64 ") + c.line);
        ASSERT_TRUE(script.ok()) << c.line << ": " << script.error;
        ASSERT_EQ(script.events.size(), 1u);
        const pcfiles::ScriptEvent& event = script.events[0];
        EXPECT_EQ(event.kind, c.kind) << c.line;
        EXPECT_EQ(event.code, c.event.action == PointerAction::move ? 0 : c.event.button) << c.line;
        EXPECT_EQ(event.x, c.event.x) << c.line;
        EXPECT_EQ(event.y, c.event.y) << c.line;
        EXPECT_EQ(event.at, 64u) << c.line;
    }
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

// Every key of every kind comes back with the time of the read that took
// it (its second code after it, untimed), and the file is a whole script
// after each line: clock jumps and the close included.
TEST_F(RecordingFile, HoldsEveryKeySoFarAtItsTimeAfterEachLine)
{
    Recording recording;
    ASSERT_TRUE(recording.start(path, "kelda", false, 0)) << recording.error();
    EXPECT_EQ(read_file(path), "# keys typed in kelda, for kelda --script\nstart-ticks 0\nclock live\n");
    const PcKey keys[] = {
        PcKey::character('a'), PcKey::character(' '), PcKey::character(27), PcKey::character(8),
        PcKey::character(9),   PcKey::character(3),   PcKey::extended(59),  PcKey::extended(68),
        PcKey::extended(93),   PcKey::extended(71),   PcKey::extended(81),  PcKey::character('#'),
        PcKey::extended(15),   PcKey::character(200), PcKey::character('7'),
    };
    std::vector<std::pair<uint8_t, uint64_t>> typed;
    uint64_t at = 0;
    for (const PcKey key : keys) {
        ASSERT_TRUE(recording.record(at, key));
        typed.emplace_back(key.ascii, at);
        if (key.is_extended()) {
            typed.emplace_back(key.scan, 0);
        }
        ASSERT_TRUE(recording.record_clock(at + 64, at + 5000));
        at += 5000 + 576;
        // Read as another program would, before the recording ends.
        EXPECT_EQ(replayed_codes(read_file(path)), typed) << at;
    }
    ASSERT_TRUE(recording.record_closed(at));
    const pcfiles::ParsedScript script = pcfiles::parse_script(read_file(path));
    ASSERT_TRUE(script.ok()) << script.error;
    EXPECT_TRUE(script.live_clock);
    ASSERT_FALSE(script.events.empty());
    EXPECT_EQ(script.events.back().kind, pcfiles::EventKind::closed);
    EXPECT_EQ(script.events.back().at, at);
    EXPECT_EQ(replayed_codes(read_file(path)), typed);
}

TEST_F(RecordingFile, KeepsAnExistingFileUnlessToldToReplaceIt)
{
    std::ofstream(path) << "type precious\n";
    Recording kept;
    EXPECT_FALSE(kept.start(path, "kelda", false, 0));
    EXPECT_NE(kept.error().find("will not replace"), std::string::npos) << kept.error();
    EXPECT_EQ(read_file(path), "type precious\n");

    Recording replacing;
    ASSERT_TRUE(replacing.start(path, "kelda", true, 1573039)) << replacing.error();
    ASSERT_TRUE(replacing.record(1536, PcKey::character('v')));
    EXPECT_EQ(read_file(path),
              "# keys typed in kelda, for kelda --script\nstart-ticks 1573039\nclock live\nat 1536 type v\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// A file being recorded into is locked: a second recording of it is
// refused, replacing or not, and the first goes on into its own file; once
// the first has ended, the file may be replaced.
TEST_F(RecordingFile, ASecondRecordingOfAFileUnderWayIsRefused)
{
    auto first = std::make_unique<Recording>();
    ASSERT_TRUE(first->start(path, "kelda", false, 0)) << first->error();
    ASSERT_TRUE(first->record(64, PcKey::character('v')));
    for (const bool replace : {false, true}) {
        Recording second;
        EXPECT_FALSE(second.start(path, "kelda", replace, 0));
        EXPECT_FALSE(second.recording());
        EXPECT_NE(second.error().find("is being written by another program"), std::string::npos) << second.error();
    }
    ASSERT_TRUE(first->record(128, PcKey::character('e')));
    EXPECT_NE(read_file(path).find("at 64 type v\nat 128 type e\n"), std::string::npos) << read_file(path);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

    first.reset();
    Recording third;
    EXPECT_TRUE(third.start(path, "kelda", true, 0)) << third.error();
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
