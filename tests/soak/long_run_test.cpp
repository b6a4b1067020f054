// The real programs run headless for two days of ticks from just before
// midnight (scripts/NAME_midnight.keys): the tick count restarts three
// times, and each time the program must carry on. The sound log tells where
// the restarts fall: its tick counts go down once per midnight.
//   1. The advertisement's pause before its prompt runs across midnight and
//      still ends: the prompt shows.
//   2. In a game, the blinking goes on after midnight, and in skarn's
//      each-second mode so do the timed mine falls.
//   3. The closing notice's pause runs across midnight and still ends.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/pc.h"

namespace fs = std::filesystem;

namespace {

constexpr double ticks_per_day = pc_ticks_per_day;
constexpr const char* prompt = "Hit SPACE to Continue.";

struct Program {
    const char* name;
    double pause_ticks;  // the pause before a SPACE prompt
    // The bytes of video memory that the blinking changes: all of it, or
    // skarn's start square (where Kiro stands still) on CGA.
    bool blink_on_start_square;
    bool mines_fall;
};

// Names the program in test output.
void PrintTo(const Program& program, std::ostream* out)
{
    *out << program.name;
}

std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// The tick counts of the sound log, one per line.
std::vector<double> sound_ticks(const std::string& log)
{
    std::vector<double> ticks;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        ticks.push_back(std::stod(line));
    }
    return ticks;
}

// For each midnight, the tick count of the last sound before it.
std::vector<double> last_sounds_before_midnight(const std::vector<double>& ticks)
{
    std::vector<double> before;
    for (size_t i = 1; i < ticks.size(); ++i) {
        if (ticks[i] < ticks[i - 1]) {
            before.push_back(ticks[i - 1]);
        }
    }
    return before;
}

// The 20 bytes of tile (x, y) on the CGA screen.
std::string cga_tile(const std::string& vram, int x, int y)
{
    std::string bytes;
    for (int r = 10 * y - 2; r < 10 * y + 8; ++r) {
        bytes += vram.substr(static_cast<size_t>((r / 2) * 80 + (r % 2) * 8192 + 2 * x), 2);
    }
    return bytes;
}

int mines_on_screen(const std::string& vram, const std::string& mine_picture)
{
    int mines = 0;
    for (int y = 2; y <= 18; ++y) {
        for (int x = 1; x <= 38; ++x) {
            mines += cga_tile(vram, x, y) == mine_picture ? 1 : 0;
        }
    }
    return mines;
}

class LongRun : public ::testing::TestWithParam<Program> {
protected:
    const Program program = GetParam();
    const fs::path dir = fs::path(WORK_DIR) / (std::string(program.name) + "_midnight");

    void SetUp() override
    {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    int run()
    {
        const std::string command = "cd '" + dir.string() + "' && '" PROGRAM_DIR "/" + program.name +
                                    "' --script '" SCRIPT_DIR "/" + program.name +
                                    "_midnight.keys' --start-ticks 1573030 --sound-log sound.log "
                                    ">out.txt 2>err.txt";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string snapshot(const std::string& name) const { return read_file(dir / name); }

    std::string blinking_part(const std::string& vram) const
    {
        return program.blink_on_start_square ? cga_tile(vram, 20, 10) : vram;
    }

    // How often the blinking part changes from one snapshot to the next.
    int blink_changes(const std::string& prefix) const
    {
        int changes = 0;
        std::string last = blinking_part(snapshot(prefix + "_1.vram"));
        for (int i = 2; fs::exists(dir / (prefix + "_" + std::to_string(i) + ".vram")); ++i) {
            const std::string now = blinking_part(snapshot(prefix + "_" + std::to_string(i) + ".vram"));
            changes += now != last ? 1 : 0;
            last = now;
        }
        return changes;
    }
};

TEST_P(LongRun, ThreeMidnightsPassWithoutAHitch)
{
    ASSERT_EQ(run(), 0) << read_file(dir / "err.txt");
    EXPECT_EQ(read_file(dir / "err.txt"), "");

    const std::vector<double> before = last_sounds_before_midnight(sound_ticks(read_file(dir / "sound.log")));
    ASSERT_EQ(before.size(), 3u);
    // 1 and 3: the jingle before each pause ended so close to midnight that
    // the pause was running when the count restarted, and its prompt came.
    // (The script's waits place them; a change in how long a screen takes
    // to draw may call for new ones.)
    EXPECT_GT(before[0], ticks_per_day - program.pause_ticks) << "the advertisement's pause missed midnight";
    EXPECT_GT(before[2], ticks_per_day - program.pause_ticks) << "the closing notice's pause missed midnight";
    EXPECT_NE(snapshot("ad_prompt.txt").find(prompt), std::string::npos);
    EXPECT_NE(snapshot("notice_prompt.txt").find(prompt), std::string::npos);

    // 2: the screen blinks before midnight and after it; the 12 snapshots
    // of each side, a tick apart, span two changes of the 4-tick phase at
    // least.
    EXPECT_GE(blink_changes("before"), 2);
    EXPECT_GE(blink_changes("after"), 2);
    if (program.mines_fall) {
        const std::string mine = read_file(fs::path(PROGRAM_DIR) / "skarn.spr").substr(3 * 20, 20);
        const int first = mines_on_screen(snapshot("falls_1.vram"), mine);
        const int second = mines_on_screen(snapshot("falls_2.vram"), mine);
        const int third = mines_on_screen(snapshot("falls_3.vram"), mine);
        EXPECT_LT(first, second);
        EXPECT_LT(second, third);
    }
}

const Program programs[] = {
    {"kelda", 10, false, false},
    {"lorim", 20, false, false},
    {"skarn", 20, true, true},
};

INSTANTIATE_TEST_SUITE_P(EachProgram, LongRun, ::testing::ValuesIn(programs),
                         [](const ::testing::TestParamInfo<Program>& param_info) {
                             return std::string(param_info.param.name);
                         });

}  // namespace
