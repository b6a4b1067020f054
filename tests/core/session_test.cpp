// What every front end does around the program: its name, the exit status
// of a run and the console left behind.
#include <gtest/gtest.h>

#include "frontend/core/session.h"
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

TEST(Session, RunOnHostGivesTheStopCodeAndLeavesTheConsole)
{
    SilentHost host;
    EXPECT_EQ(run_on_host(host, 0, says_goodbye), 0);
    EXPECT_EQ(emu::machine().host(), nullptr);
    EXPECT_EQ(console_leftovers(emu::machine()), "Unable to load graphics!");
    EXPECT_EQ(run_on_host(host, 0, stops_with_code_5), 5);
    EXPECT_EQ(console_leftovers(emu::machine()), "");
    EXPECT_EQ(run_on_host(host, 0, ends_through_dos), 0);  // a DOS exit code means nothing here
}

}  // namespace
}  // namespace frontcore
