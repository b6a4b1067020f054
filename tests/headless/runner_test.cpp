// The headless front end end to end: small test programs, written against
// the platform seam alone, run from key scripts on the emulated PC.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/files/script.h"
#include "frontend/headless/run_headless.h"
#include "platform/emu/machine.h"
#include "platform/pc.h"

namespace fs = std::filesystem;

namespace {

// ---- What the test programs saw (globals: an entry takes no arguments) ----

struct Seen {
    int entries = 0;                  // how often a program was started
    std::vector<int> reads;           // the first 64 keyboard reads, 0 included
    std::vector<int> keys;            // every key code other than 0
    std::vector<uint32_t> key_ticks;  // the tick count read right after each of keys
    uint32_t ticks_before = 0;
    uint32_t ticks_after = 0;
    int busy_reads = 0;
};
Seen seen;

// Settings of the sound program.
int reads_before_tone = 0;
int reads_during_tone = 0;

// ---- The machine calls a program makes ----

int read_key()
{
    pc_in.ah = 0x06;
    pc_in.dl = 0xFF;
    pc_int21(nullptr);
    return pc_out.al;
}

void put_char(uint8_t c)
{
    pc_in.ah = 0x0E;
    pc_in.al = c;
    pc_in.bl = 15;
    pc_int10();
}

void put_text(const char* text)
{
    while (*text) {
        put_char(static_cast<uint8_t>(*text++));
    }
}

void set_mode(uint8_t mode)
{
    pc_in.ah = 0x00;
    pc_in.al = mode;
    pc_int10();
}

void end_program(uint8_t code)
{
    pc_in.ah = 0x4C;
    pc_in.al = code;
    pc_int21(nullptr);
}

void busy_wait(uint32_t ticks)
{
    const uint32_t start = pc_read_tick_count();
    while (pc_read_tick_count() - start < ticks) {
    }
}

void tone_on(uint16_t divisor)
{
    pc_out8(0x43, 0xB6);
    pc_out8(0x42, static_cast<uint8_t>(divisor));
    pc_out8(0x42, static_cast<uint8_t>(divisor >> 8));
    pc_out8(0x61, static_cast<uint8_t>(pc_in8(0x61) | 3));
}

void tone_off()
{
    pc_out8(0x61, static_cast<uint8_t>(pc_in8(0x61) & ~3));
}

// ---- Test programs ----

// Prints "ready", then echoes every key through the teletype (Enter as a
// new line) and never ends by itself, except: code 4 ends the program
// through DOS with exit code 0, as a game played to its end, code 5 with
// exit code 1, as a game without its pictures; 's'
// busy-waits 30 ticks, 'b' beeps for 2 ticks.
void echo_program()
{
    ++seen.entries;
    put_text("ready");
    for (;;) {
        const int key = read_key();
        const uint32_t now = pc_read_tick_count();
        if (seen.reads.size() < 64) {
            seen.reads.push_back(key);
        }
        if (key == 0) {
            continue;
        }
        seen.keys.push_back(key);
        seen.key_ticks.push_back(now);
        if (key == 4 || key == 5) {
            end_program(static_cast<uint8_t>(key - 4));
        }
        if (key == 13) {
            put_text("\r\n");
        } else {
            put_char(static_cast<uint8_t>(key));
        }
        if (key == 's') {
            busy_wait(30);
        }
        if (key == 'b') {
            tone_on(static_cast<uint16_t>(1000 + now % 1000));
            busy_wait(2);
            tone_off();
        }
    }
}

// Sets the video mode given by the first key, writes a word and polls on.
void mode_program()
{
    int mode = 0;
    while (mode == 0) {
        mode = read_key();
    }
    set_mode(static_cast<uint8_t>(mode));
    put_text("mode");
    for (;;) {
        read_key();
    }
}

// Reads the tick count and nothing else, forever.
void tick_spinner()
{
    for (;;) {
        pc_read_tick_count();
    }
}

// Sounds divisor 2662 (448.2 Hz) between two runs of tick reads, then ends.
void sound_program()
{
    for (int i = 0; i < reads_before_tone; ++i) {
        pc_read_tick_count();
    }
    tone_on(2662);
    for (int i = 0; i < reads_during_tone; ++i) {
        pc_read_tick_count();
    }
    tone_off();
}

// Writes a lot of text between two tick reads, then busy-waits ten ticks
// and counts the reads that took.
void timing_program()
{
    seen.ticks_before = pc_read_tick_count();
    for (int i = 0; i < 2000; ++i) {
        put_char('x');
    }
    seen.ticks_after = pc_read_tick_count();
    const uint32_t start = pc_read_tick_count();
    while (pc_read_tick_count() - start < 10) {
        ++seen.busy_reads;
    }
}

// Beeps, then reads the tick count forever.
void beep_then_spin()
{
    tone_on(2662);
    busy_wait(2);
    tone_off();
    tick_spinner();
}

void returning_program()
{
    ++seen.entries;
}

// What the mouse driver told a program at one keyboard read.
struct PointerSeen {
    int key;
    int left_presses, right_presses, right_releases;
    int buttons, x, y;
    uint32_t ticks;
    bool operator==(const PointerSeen& o) const
    {
        return key == o.key && left_presses == o.left_presses && right_presses == o.right_presses &&
               right_releases == o.right_releases && buttons == o.buttons && x == o.x && y == o.y;
    }
};
std::vector<PointerSeen> pointer_seen;

// In mode 10h, reads a key, then asks the driver for the presses and
// releases since the last read and where the pointer is; notes every read
// at which a key came or the pointer did anything.
void pointer_program()
{
    set_mode(0x10);
    for (;;) {
        const int key = read_key();
        const PcMouseRegisters left = pc_int33({5, 0, 0, 0});
        const PcMouseRegisters right = pc_int33({5, 1, 0, 0});
        const PcMouseRegisters released = pc_int33({6, 1, 0, 0});
        const PcMouseRegisters now = pc_int33({3, 0, 0, 0});
        PointerSeen read{key,    left.bx,           right.bx,          released.bx,
                         now.bx, now.cx,            now.dx,            pc_read_tick_count()};
        if (key != 0 || read.left_presses != 0 || read.right_presses != 0 || read.right_releases != 0 ||
            pointer_seen.empty() || pointer_seen.back().x != read.x || pointer_seen.back().y != read.y) {
            pointer_seen.push_back(read);
        }
    }
}

// ---- The fixture: a fresh folder for the script and the files of a run ----

std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

class Headless : public ::testing::Test {
protected:
    void SetUp() override
    {
        seen = Seen{};
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / ("headless_tests-" + std::to_string(getpid()) + "-" +
                                           info->test_suite_name() + "-" + info->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Writes the script and runs entry with it; the error output lands in
    // messages.
    int run(const std::string& script, void (*entry)(), std::vector<std::string> options = {})
    {
        {
            std::ofstream out(dir / "script.txt", std::ios::binary);
            out << script;
        }
        std::vector<std::string> args = {"testprog", "--script", (dir / "script.txt").string()};
        args.insert(args.end(), options.begin(), options.end());
        return run_with_args(args, entry);
    }

    int run_with_args(std::vector<std::string> args, void (*entry)())
    {
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        ::testing::internal::CaptureStderr();
        const int status = run_headless(static_cast<int>(args.size()), argv.data(), entry);
        messages = ::testing::internal::GetCapturedStderr();
        return status;
    }

    std::vector<std::string> snap_here() const { return {"--snap-dir", dir.string()}; }
    std::string file(const std::string& name) const { return read_file(dir / name); }
    // The first count lines of a text snapshot, each followed by '|'.
    std::string first_lines(const std::string& name, int count) const
    {
        std::istringstream in(file(name + ".txt"));
        std::string lines;
        std::string line;
        for (int i = 0; i < count && std::getline(in, line); ++i) {
            lines += line + "|";
        }
        return lines;
    }

    fs::path dir;
    std::string messages;
};

// ---- Keys ----

TEST_F(Headless, HandsOutEveryCodeInOrderOnePerRead)
{
    EXPECT_EQ(run("type a\nkey F1 Up\ncode 200\ntype b\n", echo_program), 0) << messages;
    // The script's codes, back to back from the first read on: the two
    // halves of an extended key come from two reads.
    EXPECT_EQ(seen.reads, (std::vector<int>{'a', 0, 59, 0, 72, 200, 'b'}));
}

TEST_F(Headless, StopsAtTheReadAfterTheLastLine)
{
    EXPECT_EQ(run("type ab\n", echo_program), 0) << messages;
    EXPECT_EQ(seen.reads, (std::vector<int>{'a', 'b'}));
    EXPECT_EQ(seen.entries, 1);
}

TEST_F(Headless, EndStopsTheRunAndTheRestIsNeverTyped)
{
    EXPECT_EQ(run("type a\nend\ntype b\n", echo_program), 0) << messages;
    EXPECT_EQ(seen.keys, (std::vector<int>{'a'}));
}

TEST_F(Headless, ExitsWithTheProgramsCodeWhenTheProgramEndsItself)
{
    // Through DOS, before the script is used up: its exit code.
    EXPECT_EQ(run("type a\ncode 4\ntype b\n", echo_program), 0) << messages;
    EXPECT_EQ(seen.keys, (std::vector<int>{'a', 4}));
    seen = Seen{};
    EXPECT_EQ(run("type a\ncode 5\ntype b\n", echo_program), 1) << messages;
    EXPECT_EQ(seen.keys, (std::vector<int>{'a', 5}));
    // By returning, without ever reading the keyboard.
    EXPECT_EQ(run("type a\n", returning_program), 0) << messages;
}

// A program that ends with lines of the script left says which; a snap
// left untaken is a picture asked for and never made: status 2, unless the
// program ended with a status of its own. A script played whole, or up to
// its end line, ends quietly with 0.
TEST_F(Headless, LinesLeftWhenTheProgramEndsAreNamedAndAnUntakenSnapFails)
{
    const std::string at = (dir / "script.txt").string() + ":";
    const struct {
        const char* script;
        int status;
        std::string said;
    } cases[] = {
        {"type a\ncode 4\n", 0, ""},
        {"type a\ncode 4\nend\nsnap never\n", 0, ""},
        {"type a\ncode 4\nwait 5\ntype b\n", 0, at + "3: the program ended before this line\n"},
        {"type a\ncode 4 5 6\nsnap s\n", 0 + 2,
         at + "2: the program ended before this line\n" + at + "3: the program ended before this line\n" +
             (dir / "script.txt").string() + ": snap s was not taken\n"},
        {"code 4\n# the end\nsnap last\nkey Esc\nsnap later\n", 2,
         at + "3: the program ended before this line\n" + (dir / "script.txt").string() +
             ": snap last was not taken\n"},
        {"type a\ncode 4\nkey Esc\nwait 9\nsnap s\nend\nsnap t\n", 2,
         at + "3: the program ended before this line\n" + at + "5: the program ended before this line\n" +
             (dir / "script.txt").string() + ": snap s was not taken\n"},
        {"code 5\nsnap s\n", 1,
         at + "2: the program ended before this line\n" + (dir / "script.txt").string() +
             ": snap s was not taken\n"},
    };
    for (const auto& c : cases) {
        seen = Seen{};
        EXPECT_EQ(run(c.script, echo_program, snap_here()), c.status) << c.script;
        EXPECT_EQ(messages, c.said) << c.script;
    }
    // A program that never reads the keyboard leaves the whole script.
    EXPECT_EQ(run("snap first\n", returning_program, snap_here()), 2);
    EXPECT_FALSE(fs::exists(dir / "first.txt"));
}

// ---- Time ----

TEST_F(Headless, WaitHoldsTheNextKeyBackFromWhenTheKeyBeforeWasTaken)
{
    const struct {
        const char* script;
        uint32_t at_least;  // ticks between the first and the last key
        uint32_t at_most;
    } cases[] = {
        {"type a\nwait 100\ntype b\n", 100, 101},
        {"type a\nwait 10\nwait 15\ntype b\n", 25, 26},
        {"type a\nwait 0\ntype b\n", 0, 0},
        // 's' keeps the program from reading for 30 ticks, which count
        // towards the wait: b comes at the first read after them.
        {"type s\nwait 20\ntype b\n", 30, 31},
        {"type s\nwait 40\ntype b\n", 40, 41},
    };
    for (const auto& c : cases) {
        seen = Seen{};
        EXPECT_EQ(run(c.script, echo_program), 0) << c.script << messages;
        ASSERT_EQ(seen.keys.size(), 2u) << c.script;
        const uint32_t gap = seen.key_ticks[1] - seen.key_ticks[0];
        EXPECT_GE(gap, c.at_least) << c.script;
        EXPECT_LE(gap, c.at_most) << c.script;
    }
}

// A recording's waits are the ticks between one key taken and the next:
// replayed, every key comes in the very tick its waits add up to, however
// many there are and whatever fraction of a tick each read falls on.
TEST_F(Headless, WaitsCountWholeTicksSoThatTheyAddUpWithoutDrift)
{
    std::string script = "type a\n";
    uint32_t total = 0;
    for (uint32_t i = 0; i < 40; ++i) {
        const uint32_t ticks = i % 5;  // 0 too: the next read, in the same tick
        script += "wait " + std::to_string(ticks) + "\ntype a\n";
        total += ticks;
    }
    script += "wait 7\nwait 9\ntype a\n";  // waits in a row add up too
    total += 16;
    EXPECT_EQ(run(script, echo_program), 0) << messages;
    ASSERT_EQ(seen.key_ticks.size(), 42u);
    uint32_t expected = seen.key_ticks[0];
    for (uint32_t i = 1; i <= 40; ++i) {
        expected += (i - 1) % 5;
        EXPECT_EQ(seen.key_ticks[i], expected) << "key " << i;
    }
    EXPECT_EQ(seen.key_ticks[41] - seen.key_ticks[0], total);
}

TEST_F(Headless, StartTicksOfTheScriptHoldUnlessTheCommandLineGivesThem)
{
    const std::string script = "# recorded\nstart-ticks 1573038\ntype a\nwait 3\ntype b\n";
    EXPECT_EQ(run(script, echo_program), 0) << messages;
    ASSERT_EQ(seen.key_ticks.size(), 2u);
    EXPECT_EQ(seen.key_ticks[0], 1573038u);
    EXPECT_EQ(seen.key_ticks[1], 1u);  // past midnight

    seen = Seen{};
    // As GNU programs take options: the value after '=' too, "--" at the end.
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{"--start-ticks", "500"}, {"--start-ticks=500", "--"}}) {
        seen = Seen{};
        EXPECT_EQ(run(script, echo_program, options), 0) << messages;
        ASSERT_EQ(seen.key_ticks.size(), 2u);
        EXPECT_EQ(seen.key_ticks[0], 500u);
        EXPECT_EQ(seen.key_ticks[1], 503u);
    }

    seen = Seen{};
    EXPECT_EQ(run("type a\nstart-ticks 5\n", echo_program), 2);
    EXPECT_NE(messages.find("script.txt:2: start-ticks may stand only once, before every other command"),
              std::string::npos)
        << messages;
    EXPECT_EQ(seen.entries, 0);
}

TEST_F(Headless, WaitAtTheStartCountsFromTheStartAndLongWaitsEnd)
{
    EXPECT_EQ(run("wait 50\ntype a\n", echo_program), 0) << messages;
    ASSERT_EQ(seen.key_ticks.size(), 1u);
    EXPECT_GE(seen.key_ticks[0], 50u);
    EXPECT_LE(seen.key_ticks[0], 51u);

    seen = Seen{};
    EXPECT_EQ(run("wait 100000\ncode 4\n", echo_program), 0) << messages;
    ASSERT_EQ(seen.key_ticks.size(), 1u);
    EXPECT_GE(seen.key_ticks[0], 100000u);
}

TEST_F(Headless, ClockMovesOnlyAtTheProgramsReads)
{
    EXPECT_EQ(run("", timing_program), 0) << messages;
    EXPECT_EQ(seen.ticks_after, seen.ticks_before);  // text output takes no time
    // About 16 tick reads to a tick.
    EXPECT_GE(seen.busy_reads, 150);
    EXPECT_LE(seen.busy_reads, 170);
}

// A pointer line takes a keyboard read of its own, at which no key comes:
// the program then finds what the hand did in the driver. A click is a
// press and a release within that one read.
TEST_F(Headless, PointerLinesReachTheMouseDriverOneReadEach)
{
    pointer_seen.clear();
    EXPECT_EQ(run("type a\nclick 10 20\nwait 2\npress right 30 40\nmove 50 60\nrelease right 70 80\ntype b\n",
                  pointer_program),
              0)
        << messages;
    const std::vector<PointerSeen> expected = {
        {'a', 0, 0, 0, 0, 320, 96, 0},  // where the power-on driver has it
        {0, 1, 0, 0, 0, 10, 20, 0},     // the click
        {0, 0, 1, 0, 2, 30, 40, 0},     // two ticks on: the right button down
        {0, 0, 0, 0, 2, 50, 60, 0},
        {0, 0, 0, 1, 0, 70, 80, 0},
        {'b', 0, 0, 0, 0, 70, 80, 0},
    };
    EXPECT_EQ(pointer_seen, expected);
    ASSERT_EQ(pointer_seen.size(), expected.size());
    EXPECT_EQ(pointer_seen[2].ticks - pointer_seen[1].ticks, 2u) << "the wait counts from the click";
}

TEST_F(Headless, TickCountStartsAtStartTicksAndRestartsAtMidnight)
{
    EXPECT_EQ(run("type a\nwait 3\ntype b\n", echo_program, {"--start-ticks", "1573038"}), 0) << messages;
    ASSERT_EQ(seen.key_ticks.size(), 2u);
    EXPECT_EQ(seen.key_ticks[0], 1573038u);
    EXPECT_LE(seen.key_ticks[1], 2u);
}

TEST_F(Headless, ClockLimitStopsAHangWithStatusThree)
{
    EXPECT_EQ(run("", tick_spinner, {"--max-ticks", "200"}), 3);
    EXPECT_NE(messages.find("--max-ticks"), std::string::npos) << messages;

    // A program that polls while a wait outlasts the limit.
    EXPECT_EQ(run("type a\n\nwait 1000\ntype b\n", echo_program, {"--max-ticks", "500"}), 3);
    EXPECT_NE(messages.find("line 3"), std::string::npos) << messages;

    // Just within the limit.
    EXPECT_EQ(run("wait 400\ntype b\n", echo_program, {"--max-ticks", "500"}), 0) << messages;
}

TEST_F(Headless, SameScriptGivesIdenticalFiles)
{
    const std::string script = "type abc\nwait 30\ntype b\nsnap s\nkey F1 Enter\nwait 7\ntype bsb\nsnap t\n";
    std::vector<std::string> outputs;
    for (const char* run_dir : {"one", "two"}) {
        fs::create_directories(dir / run_dir);
        const fs::path log = dir / run_dir / "sound.log";
        EXPECT_EQ(
            run(script, echo_program, {"--snap-dir", (dir / run_dir).string(), "--sound-log", log.string()}),
            0)
            << messages;
        std::string all;
        for (const char* name : {"s.txt", "s.png", "s.vram", "t.txt", "t.png", "t.vram", "sound.log"}) {
            all += read_file(dir / run_dir / name) + "\n--\n";
        }
        outputs.push_back(all);
    }
    EXPECT_EQ(outputs[0], outputs[1]);
    EXPECT_NE(read_file(dir / "one" / "sound.log"), "");
}

// ---- Snapshots ----

TEST_F(Headless, SnapFiresOnceEveryEarlierKeyWasTaken)
{
    EXPECT_EQ(
        run("snap first\ntype ab\nsnap middle\nkey Enter\ntype c\nsnap last\n", echo_program, snap_here()), 0)
        << messages;
    EXPECT_EQ(first_lines("first", 2), "ready||");
    EXPECT_EQ(first_lines("middle", 2), "readyab||");
    EXPECT_EQ(first_lines("last", 2), "readyab|c|");
    for (const char* name : {"first", "middle", "last"}) {
        EXPECT_TRUE(fs::exists(dir / (std::string(name) + ".png"))) << name;
        EXPECT_TRUE(fs::exists(dir / (std::string(name) + ".vram"))) << name;
    }
}

TEST_F(Headless, SnapshotsHoldTheScreenAtTheModesOwnResolution)
{
    const struct {
        int mode;
        int width;
        int height;
        size_t vram_bytes;
    } cases[] = {
        {0x03, 640, 400, 4000},
        {0x06, 640, 200, 16384},
        {0x0E, 640, 200, 4 * 80 * 200},
        {0x10, 640, 350, 4 * 80 * 350},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run("code " + std::to_string(c.mode) + "\nsnap m\n", mode_program, snap_here()), 0)
            << messages;
        // The program did nothing after the snap, so the machine still
        // shows what the files should hold.
        const emu::Machine& machine = emu::machine();
        EXPECT_EQ(first_lines("m", 1), "mode|") << c.mode;
        EXPECT_EQ(file("m.txt"), machine.text_snapshot()) << c.mode;
        const std::string vram = file("m.vram");
        ASSERT_EQ(vram.size(), c.vram_bytes) << c.mode;
        const std::vector<uint8_t> dump = machine.vram_dump();
        EXPECT_TRUE(std::equal(dump.begin(), dump.end(), vram.begin(), [](uint8_t a, char b) {
            return a == static_cast<uint8_t>(b);
        })) << c.mode;

        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&image, (dir / "m.png").c_str())) << c.mode;
        EXPECT_EQ(static_cast<int>(image.width), c.width) << c.mode;
        EXPECT_EQ(static_cast<int>(image.height), c.height) << c.mode;
        EXPECT_EQ(image.format, static_cast<png_uint_32>(PNG_FORMAT_RGB)) << c.mode;
        image.format = PNG_FORMAT_RGB;
        std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) << c.mode;
        std::vector<uint32_t> expected;
        machine.render(expected);
        ASSERT_EQ(expected.size() * 3, rgb.size()) << c.mode;
        size_t differing = 0;
        bool lit = false;
        for (size_t i = 0; i < expected.size(); ++i) {
            const uint32_t got =
                (uint32_t{rgb[3 * i]} << 16) | (uint32_t{rgb[3 * i + 1]} << 8) | rgb[3 * i + 2];
            differing += got != expected[i];
            lit = lit || got != 0;
        }
        EXPECT_EQ(differing, 0u) << c.mode;
        EXPECT_TRUE(lit) << c.mode << ": the word should show";
    }
}

TEST_F(Headless, SnapshotThatCannotBeWrittenStopsWithAMessage)
{
    fs::create_directories(dir / "s.txt");  // a folder where the file should go
    EXPECT_EQ(run("type a\nsnap s\ntype b\n", echo_program, snap_here()), 2);
    EXPECT_NE(messages.find("s.txt"), std::string::npos) << messages;
    EXPECT_EQ(seen.keys, (std::vector<int>{'a'}));
}

TEST_F(Headless, SnapshotFilesAppearAllThreeOrNone)
{
    std::ofstream(dir / "s.txt") << "old";
    fs::create_directories(dir / "s.vram");  // the last of the three cannot be written
    EXPECT_EQ(run("type a\nsnap s\n", echo_program, snap_here()), 2);
    EXPECT_NE(messages.find("s.vram"), std::string::npos) << messages;
    EXPECT_EQ(file("s.txt"), "old");
    EXPECT_FALSE(fs::exists(dir / "s.png"));
    // Nothing else is left in the folder: no temporary file either.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"s.txt", "s.vram", "script.txt"}));
}

TEST_F(Headless, SnapshotFolderIsMadeWhenMissing)
{
    const fs::path folder = dir / "new" / "snaps";
    EXPECT_EQ(run("type a\nsnap s\n", echo_program, {"--snap-dir", folder.string()}), 0) << messages;
    EXPECT_EQ(read_file(folder / "s.txt").substr(0, 6), "readya");
    // Not for a script that is bad: nothing is made then.
    const fs::path unmade = dir / "unmade";
    EXPECT_EQ(run("press a\n", echo_program, {"--snap-dir", unmade.string()}), 2);
    EXPECT_FALSE(fs::exists(unmade));
}

TEST_F(Headless, MaxTicksTakesEveryValueUpToItsMaximum)
{
    for (const char* value : {"0", "1", "999999999999", "1000000000000", "1099511627776"}) {
        EXPECT_EQ(run("type ac\n", echo_program, {"--max-ticks", value}), value == std::string("0") ? 3 : 0)
            << value << messages;
    }
}

// ---- Sound log ----

TEST_F(Headless, SoundLogWritesTickCountAndPitchOfEveryChange)
{
    const struct {
        const char* start_ticks;
        int reads_before;
        int reads_during;
        const char* log;
    } cases[] = {
        {"37", 4, 8, "37.25 on 448.2\n37.75 off\n"},
        {"0", 16, 24, "1 on 448.2\n2.5 off\n"},
        {"1573039", 20, 1, "0.25 on 448.2\n0.3125 off\n"},  // across midnight
    };
    for (const auto& c : cases) {
        reads_before_tone = c.reads_before;
        reads_during_tone = c.reads_during;
        const fs::path log = dir / "sound.log";
        EXPECT_EQ(run("", sound_program, {"--sound-log", log.string(), "--start-ticks", c.start_ticks}), 0)
            << messages;
        EXPECT_EQ(read_file(log), c.log) << c.start_ticks;
    }
}

TEST_F(Headless, SoundLogThatCannotBeWrittenIsReportedAtEveryEnd)
{
    reads_before_tone = 1;
    reads_during_tone = 1;
    // The run ends by itself, or at the clock limit with its own status.
    EXPECT_EQ(run("", sound_program, {"--sound-log", "/dev/full"}), 2);
    EXPECT_NE(messages.find("sound log: cannot write '/dev/full': No space left"), std::string::npos)
        << messages;
    EXPECT_EQ(run("", beep_then_spin, {"--sound-log", "/dev/full", "--max-ticks", "100"}), 3);
    EXPECT_NE(messages.find("--max-ticks"), std::string::npos) << messages;
    EXPECT_NE(messages.find("sound log: cannot write '/dev/full'"), std::string::npos) << messages;
}

TEST_F(Headless, SoundLogIsWrittenAtTheClockLimitToo)
{
    const fs::path log = dir / "sound.log";
    EXPECT_EQ(run("", beep_then_spin, {"--sound-log", log.string(), "--max-ticks", "100"}), 3);
    EXPECT_EQ(read_file(log), "0 on 448.2\n2 off\n");
}

TEST_F(Headless, SoundLogThatIsTheScriptIsRefusedByAnyName)
{
    {
        std::ofstream out(dir / "script.txt");
        out << "type a\n";
    }
    fs::create_symlink(dir / "script.txt", dir / "link.txt");
    EXPECT_EQ(run_with_args({"testprog", "--script", (dir / "script.txt").string(), "--sound-log",
                             (dir / "link.txt").string()},
                            echo_program),
              2);
    EXPECT_NE(messages.find("is the script itself"), std::string::npos) << messages;
    EXPECT_EQ(file("script.txt"), "type a\n");
    EXPECT_EQ(seen.entries, 0);
}

TEST_F(Headless, EndlessScriptEndsAtOnceWithAMessage)
{
    EXPECT_EQ(run_with_args({"testprog", "--script", "/dev/zero"}, echo_program), 2);
    EXPECT_NE(messages.find("/dev/zero:1: the script goes on past 4194304 bytes"), std::string::npos)
        << messages;
    EXPECT_EQ(seen.entries, 0);
}

// ---- Bad command lines and scripts ----

TEST_F(Headless, BadScriptIsReportedWithItsLineBeforeTheProgramStarts)
{
    EXPECT_EQ(run("type fine\n\n# note\nkey Enter Foo\n", echo_program), 2);
    EXPECT_EQ(seen.entries, 0);
    const std::string where = (dir / "script.txt").string() + ":4: ";
    EXPECT_NE(messages.find(where + "unknown key name 'Foo'"), std::string::npos) << messages;
}

TEST_F(Headless, BadCommandLinesGiveAMessageAndStatusTwo)
{
    {
        std::ofstream out(dir / "script.txt");
        out << "type a\n";
    }
    const std::string script = (dir / "script.txt").string();
    const struct {
        std::vector<std::string> args;
        std::string message;  // a part of the message
    } cases[] = {
        {{"--script", script, "--fast"}, "unknown option '--fast'"},
        {{"--script", script, "extra"}, "unexpected argument 'extra'"},
        {{"--script", script, "--", "--snap-dir"}, "unexpected argument '--snap-dir'"},
        {{"--script", script, "--script", script}, "--script is given twice"},
        {{"--script=" + script, "--script=" + script}, "--script is given twice"},
        {{"--script", script, "--max-ticks=1", "--max-ticks", "2"}, "--max-ticks is given twice"},
        {{"--script", script, "--snap-dir", ".", "--snap-dir=."}, "--snap-dir is given twice"},
        {{"--script"}, "--script needs a value"},
        {{"--script", script, "--snap-dir"}, "--snap-dir needs a value"},
        {{"--script", (dir / "missing.txt").string()}, "missing.txt': No such file or directory"},
        {{"--script", dir.string()}, "cannot read script '" + dir.string() + "': Is a directory"},
        {{"--script", script, "--snap-dir", script}, "not a folder"},
        {{"--script", script, "--start-ticks", "1573040"}, "--start-ticks"},
        {{"--script", script, "--start-ticks", "-1"}, "--start-ticks"},
        {{"--script", script, "--max-ticks", "lots"},
         "--max-ticks needs a number of ticks from 0 to 1099511627776"},
        {{"--script", script, "--max-ticks", "1099511627777"}, "from 0 to 1099511627776"},
        {{"--script", script, "--max-ticks", "99999999999999999999999"}, "from 0 to 1099511627776"},
        {{"--script", script, "--sound-log", script}, "is the script itself"},
        {{"--script", script, "--\x1b[2J"}, "unknown option '--\\x1b[2J'"},
        {{"--script", script, "--sound-log", (dir / "no" / "such.log").string()}, "sound log"},
        {{"--snap-dir", dir.string()}, "--script FILE is required"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"testprog"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EQ(run_with_args(args, echo_program), 2) << c.message;
        EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
        EXPECT_EQ(seen.entries, 0) << c.message;
    }
}

// A script that cannot be read says why; one that only another user may
// read too (as root, the reading is done as another user).
TEST_F(Headless, AnUnreadableScriptSaysWhy)
{
    const fs::path script = dir / "private.keys";
    std::ofstream(script) << "type a\n";
    fs::permissions(script, fs::perms::owner_read | fs::perms::owner_write);
    if (geteuid() != 0) {
        fs::permissions(script, fs::perms::none);
        EXPECT_EQ(run_with_args({"testprog", "--script", script.string()}, echo_program), 2);
        EXPECT_NE(messages.find("cannot read script '" + script.string() + "': Permission denied"),
                  std::string::npos)
            << messages;
        return;
    }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::string text;
        std::string why;
        const bool read = setresgid(65534, 65534, 65534) == 0 && setresuid(65534, 65534, 65534) == 0 &&
                          pcfiles::read_script_file(script.string(), text, &why);
        _exit(!read && why == "Permission denied" ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
