// --record: the keys typed become a key script that the headless runner
// parses back into the same codes, with the pauses as wait lines.
#include <gtest/gtest.h>

#include <sstream>

#include "frontend/headless/script.h"
#include "frontend/window/key_recorder.h"

namespace pcwindow {
namespace {

TEST(KeyRecorder, WritesTypeKeyCodeAndWaitLines)
{
    std::ostringstream out;
    KeyRecorder recorder(out);
    recorder.record(0.2, PcKey::character('e'));
    recorder.record(3.7, PcKey::character('J'));
    recorder.record(3.9, PcKey::character(' '));
    recorder.record(3.95, PcKey::character('o'));
    recorder.record(4.0, PcKey::extended(72));
    recorder.record(4.1, PcKey::character(13));
    recorder.record(20.5, PcKey::extended(86));  // Shift-F3
    recorder.record(20.6, PcKey::extended(82));  // Ins: no script name
    recorder.record(20.7, PcKey::character(200));
    recorder.finish();
    EXPECT_EQ(out.str(),
              "type e\n"
              "wait 3\n"
              "type J o\n"
              "wait 1\n"
              "key Up\n"
              "key Enter\n"
              "wait 16\n"
              "key Shift-F3\n"
              "code 0 82\n"
              "code 200\n");
}

TEST(KeyRecorder, TheScriptReplaysTheSameCodes)
{
    const PcKey keys[] = {
        PcKey::character('a'), PcKey::character(' '), PcKey::character(27), PcKey::character(8),
        PcKey::character(9),   PcKey::character(3),   PcKey::extended(59),  PcKey::extended(68),
        PcKey::extended(93),   PcKey::extended(71),   PcKey::extended(81),  PcKey::character('#'),
        PcKey::extended(15),   PcKey::character(' '),
    };
    std::ostringstream out;
    KeyRecorder recorder(out);
    std::vector<uint8_t> typed;
    double ticks = 0;
    for (const PcKey key : keys) {
        recorder.record(ticks, key);
        ticks += 0.5;
        typed.push_back(key.ascii);
        if (key.is_extended()) {
            typed.push_back(key.scan);
        }
    }
    recorder.finish();

    const headless::ParsedScript script = headless::parse_script(out.str());
    ASSERT_TRUE(script.ok()) << script.error << " in:\n" << out.str();
    std::vector<uint8_t> replayed;
    uint32_t waited = 0;
    for (const headless::ScriptEvent& event : script.events) {
        if (event.kind == headless::EventKind::key) {
            replayed.push_back(event.code);
        } else if (event.kind == headless::EventKind::wait) {
            waited += event.ticks;
        }
    }
    EXPECT_EQ(replayed, typed);
    EXPECT_EQ(waited, static_cast<uint32_t>(ticks - 0.5));
}

}  // namespace
}  // namespace pcwindow
