// The fuzz harness itself: the byte encoding of key streams, the watch on
// stretches without a keyboard read, and the reset between runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fiverow/game.h"
#include "fiverow/program.h"
#include "platform/emu/machine.h"
#include "platform/pc.h"
#include "tests/fuzz/key_stream.h"
#include "tests/fuzz/program_run.h"
#include "toolkit/keyboard.h"
#include "toolkit/timer.h"

namespace {

using pcfiles::EventKind;
using pcfiles::ScriptEvent;

// The default budget is far above the waits of the tests that use it, so only a test that passes
// its own is cut.
std::vector<ScriptEvent> decode(const std::vector<uint8_t>& bytes, uint32_t max_wait = 100000)
{
    return fuzz::decode_key_stream(bytes.data(), bytes.size(), max_wait);
}

std::vector<ScriptEvent> script_events(const std::string& text)
{
    // The events are split to one per code because encode_key_stream leaves out events that hold
    // several keys.
    pcfiles::ParsedScript script = pcfiles::parse_script(text);
    EXPECT_TRUE(script.ok()) << script.error;
    return pcfiles::one_event_per_code(script);
}

TEST(KeyStream, BytesBelow80hAreKeysAndTheOthersWaitsOrRawCodes)
{
    // 80h and BFh are the ends of the short waits, 1 and 64; C0h and FEh are the ends of the long
    // ones, 1 * 64 and 63 * 64 = 4032. FFh makes the E0h after it a key instead of a wait.
    const std::vector<ScriptEvent> events =
        decode({'e', 0x00, 0x3B, 0x80, 0xBF, 0xC0, 0xFE, 0xFF, 0xE0, 0xFF});
    const std::string script = fuzz::key_stream_script(events);
    // The last FFh has no code after it and is dropped.
    EXPECT_EQ(script, "code 101 0 59\nwait 1\nwait 64\nwait 64\nwait 4032\ncode 224\n");
}

TEST(KeyStream, WaitsOfOneStreamAreCutToTheBudget)
{
    // The first wait takes 4032 of the 5000 ticks and the second gets the 968 left. The third has
    // nothing left and gives no event, but the keys between the waits all stay.
    const std::vector<ScriptEvent> events = decode({0xFE, ' ', 0xFE, ' ', 0xFE}, 5000);
    EXPECT_EQ(fuzz::key_stream_script(events), "wait 4032\ncode 32\nwait 968\ncode 32\n");
}

TEST(KeyStream, AScriptEncodesToBytesThatDecodeToTheSameStream)
{
    const std::string text =
        "type e v\nwait 30\nkey F1 Space\nsnap title\ncode 200 0 255\nwait 5000\nwait 64\nwait 63\nwait 1\n"
        "end\ntype ignored after the end\n";
    // 5000 ticks become 4032 + 960 + 8, the largest steps first. The snap line vanishes, so the
    // keys on both sides of it join in one code line, and nothing after end is encoded.
    const std::vector<uint8_t> bytes = fuzz::encode_key_stream(script_events(text));
    // A wait too long for one byte takes several.
    EXPECT_EQ(fuzz::key_stream_script(decode(bytes)),
              "code 101 32 118\nwait 30\ncode 0 59 32 200 0 255\nwait 4032\nwait 960\nwait 8\nwait 64\n"
              "wait 63\nwait 1\n");
}

// Small programs that misbehave in one way each.
void reads_keys_forever()
{
    // Has no way out of its own: the run ends when the runner stops it.
    for (;;) {
        read_key();
    }
}

void waits_on_the_clock_for_ever()
{
    // One key is read first, so that the endless stretch begins after a keyboard read.
    read_key();
    for (;;) {
        read_ticks();
    }
}

void drives_a_port_for_ever()
{
    read_key();
    for (;;) {
        // This loop never asks for the time, so it is the limit on seam calls that must catch it.
        pc_out8(0x61, 0);
    }
}

void waits_then_reads_keys()
{
    for (;;) {
        read_key();
        wait_ticks(50);
    }
}

void ends_with_code_3()
{
    // DOS function 4Ch ends the program with the code in AL, here 3.
    pc_in.ah = 0x4C;
    pc_in.al = 3;
    pc_int21(nullptr);
}

// Runs body as a whole program with a game reset that does nothing. The limits are copied to the
// options because run_key_stream takes them from there, not from the program.
fuzz::RunOutcome run_fake(void (*body)(), const std::string& script, fuzz::StretchLimits limits = {})
{
    const fuzz::ProgramUnderTest program{"fake", body, [] {}, {}, 20000, limits};
    fuzz::RunOptions options;
    options.limits = program.limits;
    return fuzz::run_key_stream(program, script_events(script), options);
}

TEST(Watch, ARunThatKeepsReadingKeysEndsWellWhenTheStreamIsUsedUp)
{
    const fuzz::RunOutcome outcome = run_fake(reads_keys_forever, "type abc\nwait 100\ntype d\n");
    EXPECT_EQ(outcome.finding, "");
    EXPECT_EQ(outcome.figures.runs, 1u);
    EXPECT_GE(outcome.figures.ticks, 100u);
    EXPECT_GT(outcome.figures.key_reads, 200u);  // idle polls during the wait
}

TEST(Watch, StretchesWithoutAKeyReadAreFindingsOnceTheyPassTheLimit)
{
    // Both limits are passed at the first value above them, so the findings name 1001 ticks and
    // 50001 calls.
    fuzz::StretchLimits limits;
    limits.ticks = 1000;
    limits.seam_calls = 50000;
    EXPECT_EQ(run_fake(waits_on_the_clock_for_ever, "type a\n", limits).finding,
              "the program read no key for 1001 ticks (limit 1000)");
    EXPECT_EQ(run_fake(drives_a_port_for_ever, "type a\n", limits).finding,
              "the program made 50001 seam calls without reading a key (limit 50000)");
}

TEST(Watch, AStretchWithinTheLimitIsMeasuredNotReported)
{
    fuzz::StretchLimits limits;
    // Just above the 50 ticks that the program waits after each key, so no stretch is reported.
    limits.ticks = 60;
    const fuzz::RunOutcome outcome = run_fake(waits_then_reads_keys, "type abc\n", limits);
    EXPECT_EQ(outcome.finding, "");
    EXPECT_EQ(outcome.figures.longest_stretch_ticks, 50u);
    // 800 tick reads and the keyboard read before them.
    EXPECT_GE(outcome.figures.longest_stretch_calls, 800u);
    EXPECT_LT(outcome.figures.longest_stretch_calls, 810u);
}

TEST(Watch, AnEndWithAnErrorCodeIsAFinding)
{
    EXPECT_EQ(run_fake(ends_with_code_3, "type a\n").finding, "the program ended with code 3");
}

// The same stream gives the same run whatever ran before it: nothing of an
// earlier run survives the reset.
TEST(Reset, AStreamRunsTheSameAfterAnyOtherStream)
{
    // The game lives outside the toolkit, so the harness needs this function to put it back to its
    // start.
    const fuzz::ProgramUnderTest lorim{"lorim", fiverow::run, [] { fiverow::game = fiverow::Game{}; },
                                       {},      20000,        {}};
    fuzz::RunOptions options;
    options.sprite_dir = fuzz::default_sprite_dir();
    const std::string game =
        "type e\nwait 30\nkey Space\nwait 40\nkey Space\nkey Space\nwait 20\ntype g\nwait 20\n";
    // Differs from the first script in graphics mode, board size, options and auto-play, to leave
    // as much changed state behind as it can.
    const std::string other =
        "type c\nwait 30\nkey Space\nwait 40\ntype ---\nkey F2 F1\nkey Space\n"
        "wait 20\ntype a\nwait 200\n";
    auto run = [&](const std::string& script) {
        const fuzz::RunOutcome outcome = fuzz::run_key_stream(lorim, script_events(script), options);
        EXPECT_EQ(outcome.finding, "");
        // The picture can still be read here because the machine is reset at the start of a run,
        // not at its end.
        return std::make_pair(outcome.figures.key_reads, emu::machine().vram_dump());
    };
    const auto first = run(game);
    run(other);
    const auto again = run(game);
    EXPECT_EQ(first.first, again.first);
    // Compared inside EXPECT_TRUE, so a failure does not print two whole dumps of video memory.
    EXPECT_TRUE(first.second == again.second);
    EXPECT_EQ(fiverow::game.board_size, 19);
}

}  // namespace
