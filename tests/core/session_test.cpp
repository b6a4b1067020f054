// What every front end does around the program: its name, the exit status
// of a run and the console left behind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "frontend/core/session.h"
#include "platform/emu/machine.h"
#include "platform/pc.h"
#include "toolkit/screen.h"

namespace frontcore {
namespace {

TEST(Session, ProgramNameIsTheCommandWithoutItsFolder)
{
    EXPECT_EQ(program_name("/usr/games/kelda"), "kelda");
    EXPECT_EQ(program_name("./build/bin/lorim"), "lorim");
    EXPECT_EQ(program_name("skarn"), "skarn");
    EXPECT_EQ(program_name(""), "pcgame");
    EXPECT_EQ(program_name(nullptr), "pcgame");
}

namespace fs = std::filesystem;

// Sets PATH for one test and puts it back.
class ScopedPath {
public:
    explicit ScopedPath(const std::string& path)
    {
        const char* old = std::getenv("PATH");
        had_ = old != nullptr;
        old_ = had_ ? old : "";
        setenv("PATH", path.c_str(), 1);
    }
    ~ScopedPath()
    {
        if (had_) {
            setenv("PATH", old_.c_str(), 1);
        } else {
            unsetenv("PATH");
        }
    }

private:
    bool had_ = false;
    std::string old_;
};

// After the program as invoked (here never the test binary itself) come the
// test binary's own folder and the data folder of an installed tree beside
// it; a folder named twice is searched once.
TEST(Session, SearchFoldersBesideTheInvokedThenTheResolvedProgram)
{
    const fs::path exe = fs::read_symlink("/proc/self/exe");
    const std::string bin = exe.parent_path().string();
    const std::string share = (exe.parent_path() / "../share/games/pcgames").lexically_normal().string();
    const std::string here = fs::current_path().string();

    EXPECT_EQ(file_search_dirs("/opt/games/links/kelda"),
              (std::vector<std::string>{"/opt/games/links", bin, share}));
    EXPECT_EQ(file_search_dirs("links/./kelda"), (std::vector<std::string>{here + "/links", bin, share}));
    EXPECT_EQ(file_search_dirs(exe.c_str()), (std::vector<std::string>{bin, share}));
    EXPECT_EQ(file_search_dirs(nullptr), (std::vector<std::string>{bin, share}));

    // A bare name is where PATH finds it: the first executable file by that
    // name, skipping one that cannot be run.
    const fs::path dir = fs::temp_directory_path() / ("core_path_" + std::to_string(::getpid()));
    fs::create_directories(dir / "plain");
    fs::create_directories(dir / "runnable");
    std::ofstream(dir / "plain" / "pcgame-on-path") << "";
    std::ofstream(dir / "runnable" / "pcgame-on-path") << "";
    fs::permissions(dir / "runnable" / "pcgame-on-path", fs::perms::owner_all);
    {
        const ScopedPath path("/nonexistent:" + (dir / "plain").string() + ":" + (dir / "runnable").string());
        EXPECT_EQ(file_search_dirs("pcgame-on-path"),
                  (std::vector<std::string>{(dir / "runnable").string(), bin, share}));
        EXPECT_EQ(file_search_dirs("pcgame-nowhere"), (std::vector<std::string>{bin, share}));
    }
    fs::remove_all(dir);
}

struct SilentHost : emu::Host {
    double elapsed_ticks() override { return 0; }
    int next_key() override { return -1; }
};

void says_goodbye()
{
    put_text("Unable to load graphics!\r\n");
}

void stops_with_code_5()
{
    emu::stop_program(5);
}

void ends_through_dos()
{
    pc_in.ah = 0x4C;
    pc_in.al = 9;
    pc_int21(nullptr);
}

TEST(Session, TheTimeOfDayIsCountedInTheBiosTicks)
{
    const struct {
        int hour, minute, second;
        uint32_t ticks;
    } cases[] = {
        {0, 0, 0, 0},          {0, 0, 1, 18},  // 18.2 ticks a second
        {1, 0, 0, 65543},      {12, 0, 0, 786521},
        {23, 59, 59, 1573024}, {23, 59, 60, 0},  // a leap second is past the day's last tick: midnight
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ticks_at(c.hour, c.minute, c.second), c.ticks)
            << c.hour << ":" << c.minute << ":" << c.second;
    }
    EXPECT_LT(time_of_day_ticks(), emu::ticks_per_day);
}

// The clock starts at the local time of day of the moment, read in the
// time zone in force (TZ), hours and minutes each in their place.
TEST(Session, TheStartTickIsTheLocalTimeOfDayOfTheMoment)
{
    const char* tz = std::getenv("TZ");
    const std::string saved = tz != nullptr ? tz : "";
    const std::time_t day = 86400;
    const struct {
        const char* tz;
        std::time_t when;  // seconds since 1970-01-01 00:00 UTC
        int hour, minute, second;
    } cases[] = {
        {"UTC0", 3 * day + 10 * 3600 + 30 * 60 + 15, 10, 30, 15},
        {"UTC0", 3 * day + 12 * 3600 + 5 * 60, 12, 5, 0},
        {"UTC0", 3 * day + 23 * 3600 + 59 * 60 + 59, 23, 59, 59},
        {"EST5", 3 * day + 10 * 3600 + 30 * 60 + 15, 5, 30, 15},  // five hours behind
        {"IST-5:30", 3 * day + 20 * 3600 + 45 * 60, 2, 15, 0},    // past midnight there
    };
    for (const auto& c : cases) {
        setenv("TZ", c.tz, 1);
        tzset();
        EXPECT_EQ(time_of_day_ticks(c.when), ticks_at(c.hour, c.minute, c.second))
            << c.tz << " " << c.hour << ":" << c.minute << ":" << c.second;
    }
    if (tz != nullptr) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST(Session, RunOnHostGivesTheStopCodeAndLeavesTheConsole)
{
    SilentHost host;
    EXPECT_EQ(run_on_host(host, 0, says_goodbye), 0);
    EXPECT_EQ(emu::machine().host(), nullptr);
    EXPECT_EQ(console_leftovers(emu::machine()), "Unable to load graphics!");
    EXPECT_EQ(run_on_host(host, 0, stops_with_code_5), 5);
    EXPECT_EQ(console_leftovers(emu::machine()), "");
    EXPECT_EQ(run_on_host(host, 0, ends_through_dos), 9);  // the DOS exit code is the status
}

}  // namespace
}  // namespace frontcore
