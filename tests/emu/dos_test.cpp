// DOS services: console input and output, files by name, and program end.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "emu_fixture.h"

namespace fs = std::filesystem;

namespace {

TEST_F(EmuTest, ConsoleInputHandsOutQueuedCodesThenZero)
{
    // The last queued code is followed by two polls of an empty queue, where the host answers -1
    // and the service has to give 0 in AL. Six polls therefore give 'a', 0, 59, 27, 0, 0. By AL
    // alone, a queued 0 looks the same as no key.
    host.keys = {'a', 0, 59, 27};
    std::vector<int> got;
    for (int i = 0; i < 6; ++i) {
        in.ah = 0x06;
        in.dl = 0xFF;
        pc.int21(in, out, nullptr);
        got.push_back(out.al);
    }
    EXPECT_EQ(got, (std::vector<int>{'a', 0, 59, 27, 0, 0}));
}

TEST_F(EmuTest, ConsoleInputWithoutHostIsZero)
{
    pc.set_host(nullptr);
    in.ah = 0x06;
    in.dl = 0xFF;
    // A nonzero AL in the request shows that the 0 is a real answer and not the caller's own
    // register handed back.
    in.al = 0x55;
    pc.int21(in, out, nullptr);
    EXPECT_EQ(out.al, 0);
}

// Any DL but FFh makes service 06h print the character. The carriage return and line feed must act
// as cursor moves, so "ok" stays on row 0 and "!" starts row 1 at column 0.
TEST_F(EmuTest, ConsoleOutputWritesThroughTheTeletype)
{
    for (char c : std::string("ok\r\n!")) {
        in.ah = 0x06;
        in.dl = static_cast<uint8_t>(c);
        pc.int21(in, out, nullptr);
    }
    std::vector<std::string> lines = snapshot_lines();
    EXPECT_EQ(lines[0], "ok");
    EXPECT_EQ(lines[1], "!");
}

// Each test works in a folder of its own, which is also the current one.
class DosFileTest : public EmuTest {
protected:
    fs::path root;
    fs::path previous_dir;

    // The process id and test name keep parallel runs apart, and remove_all clears what an aborted
    // run left. The current directory is a subfolder, so that folders made beside it under root
    // are found only through the search list.
    void SetUp() override
    {
        previous_dir = fs::current_path();
        root = fs::temp_directory_path() / ("emu_dos_test_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "cwd");
        fs::current_path(root / "cwd");
    }
    // Steps back to the old directory before deleting, as the process would otherwise stand in a
    // folder that is being removed.
    void TearDown() override
    {
        fs::current_path(previous_dir);
        fs::remove_all(root);
    }
    static void write_file(const fs::path& path, const std::string& content)
    {
        // A bare name has an empty parent path, for which there is no folder to create. The
        // temporary stream below closes at the end of its statement, so the content is on disk
        // before a test opens the file.
        if (path.has_parent_path()) {
            fs::create_directories(path.parent_path());
        }
        std::ofstream(path, std::ios::binary) << content;
    }
    // AX joined from its halves. It means a handle or byte count while carry is 0 and an error
    // code while carry is 1, and the next request replaces it.
    uint16_t ax() const { return static_cast<uint16_t>(out.al | (out.ah << 8)); }
    void open(const char* name)
    {
        in.ah = 0x3D;
        in.al = 0;
        pc.int21(in, out, const_cast<char*>(name));
    }
    // Splits handle and count into the register halves of BX and CX; handle 300 (012Ch) goes out
    // as BL = 2Ch, BH = 01h. The buffer must have room for count bytes.
    void read(uint16_t handle, uint16_t count, void* buffer)
    {
        in.ah = 0x3F;
        in.bl = static_cast<uint8_t>(handle);
        in.bh = static_cast<uint8_t>(handle >> 8);
        in.cl = static_cast<uint8_t>(count);
        in.ch = static_cast<uint8_t>(count >> 8);
        pc.int21(in, out, buffer);
    }
    void close(uint16_t handle)
    {
        in.ah = 0x3E;
        in.bl = static_cast<uint8_t>(handle);
        in.bh = static_cast<uint8_t>(handle >> 8);
        pc.int21(in, out, nullptr);
    }
    // Opens name and reads up to 64 bytes; "" when it did not open.
    std::string open_and_read(const char* name)
    {
        open(name);
        if (out.carry != 0) {
            return "";
        }
        // Each request overwrites out, so the handle is saved before the read, and the content is
        // built from the read's count before the close.
        uint16_t handle = ax();
        char buffer[64] = {};
        read(handle, sizeof buffer, buffer);
        std::string content(buffer, ax());
        close(handle);
        return content;
    }
};

// DOS keeps handles 0 to 4 for its standard devices, so files start at 5. Asking for 8 bytes of a
// 3-byte file succeeds with 3 and leaves the five dashes alone. End of file is a success with
// count 0, not an error.
TEST_F(DosFileTest, ShortFileReadsWhatItHasAndLeavesTheRest)
{
    write_file("kelda.spr", "abc");
    open("kelda.spr");
    ASSERT_EQ(out.carry, 0);
    uint16_t handle = ax();
    EXPECT_GE(handle, 5);
    char buffer[8] = {'-', '-', '-', '-', '-', '-', '-', '-'};
    read(handle, 8, buffer);
    EXPECT_EQ(out.carry, 0);
    EXPECT_EQ(ax(), 3);
    EXPECT_EQ(std::string(buffer, 8), "abc-----");
    read(handle, 8, buffer);
    EXPECT_EQ(out.carry, 0);
    EXPECT_EQ(ax(), 0);  // at the end
    close(handle);
    EXPECT_EQ(out.carry, 0);
}

// Both reads use the same buffer, so "4567" can only come from a file position that moved on by
// the 4 bytes of the first read.
TEST_F(DosFileTest, ReadsContinueWhereTheLastEnded)
{
    write_file("data.bin", "0123456789");
    open("data.bin");
    uint16_t handle = ax();
    char part[4] = {};
    read(handle, 4, part);
    read(handle, 4, part);
    EXPECT_EQ(std::string(part, 4), "4567");
}

struct OpenFailureCase {
    const char* what;
    const char* name;
    uint16_t error;
};

// The codes are those of DOS: 2 for file not found, 5 for access denied. A directory as the only
// match gives 5, not 2.
TEST_F(DosFileTest, FailedOpensSetCarryAndTheError)
{
    fs::create_directories("folder.spr");
    const OpenFailureCase cases[] = {
        {"missing file", "missing.spr", 2},
        {"empty name", "", 2},
        {"a directory", "folder.spr", 5},
    };
    for (const auto& c : cases) {
        open(c.name);
        EXPECT_EQ(out.carry, 1) << c.what;
        EXPECT_EQ(ax(), c.error) << c.what;
    }
}

TEST_F(DosFileTest, NullNameIsFileNotFound)
{
    in.ah = 0x3D;
    pc.int21(in, out, nullptr);
    EXPECT_EQ(out.carry, 1);
    EXPECT_EQ(ax(), 2);
}

// No file is open here, so each number must fail with error 6, invalid handle: two from the
// reserved range, the first and last a file can get (5 and 19), and 300, which needs BH as well as
// BL.
TEST_F(DosFileTest, BadHandlesFail)
{
    char buffer[4];
    for (uint16_t handle : {uint16_t{0}, uint16_t{4}, uint16_t{5}, uint16_t{19}, uint16_t{300}}) {
        read(handle, 4, buffer);
        EXPECT_EQ(out.carry, 1) << handle;
        EXPECT_EQ(ax(), 6) << handle;
        close(handle);
        EXPECT_EQ(out.carry, 1) << handle;
    }
}

TEST_F(DosFileTest, ClosedHandleCannotBeReadAndIsReused)
{
    write_file("a.spr", "A");
    open("a.spr");
    uint16_t handle = ax();
    close(handle);
    char buffer[1];
    read(handle, 1, buffer);
    EXPECT_EQ(out.carry, 1);
    close(handle);
    EXPECT_EQ(out.carry, 1);
    open("a.spr");
    EXPECT_EQ(ax(), handle);
}

// Fifteen files fill handles 5 to 19, so the sixteenth open finds no free one and fails with error
// 4, too many open files.
TEST_F(DosFileTest, HandlesRunOutWithTooManyOpenFiles)
{
    write_file("a.spr", "A");
    for (int i = 0; i < 15; ++i) {
        open("a.spr");
        ASSERT_EQ(out.carry, 0) << i;
    }
    open("a.spr");
    EXPECT_EQ(out.carry, 1);
    EXPECT_EQ(ax(), 4);
}

// Looks in the current directory, then in "one", then in "two". "here.spr" shows the first rule
// and "both.spr" the order of the folders. A directory called "dir.spr" in "one" is passed over
// for the real file in "two".
TEST_F(DosFileTest, CurrentDirectoryComesBeforeTheSearchFolders)
{
    write_file(root / "one" / "both.spr", "one");
    write_file(root / "two" / "both.spr", "two");
    write_file(root / "two" / "second.spr", "second");
    write_file("here.spr", "here");
    write_file(root / "one" / "here.spr", "one");
    fs::create_directories(root / "one" / "dir.spr");
    write_file(root / "two" / "dir.spr", "file behind a folder");
    pc.set_file_search_dirs({(root / "one").string(), (root / "two").string()});

    EXPECT_EQ(open_and_read("here.spr"), "here");
    EXPECT_EQ(open_and_read("both.spr"), "one");
    EXPECT_EQ(open_and_read("second.spr"), "second");
    EXPECT_EQ(open_and_read("dir.spr"), "file behind a folder");
    open("nowhere.spr");
    EXPECT_EQ(ax(), 2);
}

TEST_F(DosFileTest, ResetClosesOpenFiles)
{
    write_file("a.spr", "A");
    open("a.spr");
    uint16_t handle = ax();
    pc.reset();
    char buffer[1];
    read(handle, 1, buffer);
    EXPECT_EQ(out.carry, 1);
}

void end_with_code_7()
{
    pc_in.ah = 0x4C;
    pc_in.al = 7;
    pc_int21(nullptr);
    // Reached only if service 4Ch hands control back to the program, which it must not do.
    ADD_FAILURE() << "service 4Ch returned";
}

void return_at_once()
{}

// Stops the program from inside a key poll. next_key needs no return statement because
// stop_program does not come back to it.
struct StoppingHost : emu::Host {
    double elapsed_ticks() override { return 0; }
    int next_key() override { emu::stop_program(42); }
};

// Has no exit of its own: each poll asks the host for a key, and the host's stop has to break
// through the loop.
void poll_keys_forever()
{
    for (;;) {
        pc_in.ah = 0x06;
        pc_in.dl = 0xFF;
        pc_int21(nullptr);
    }
}

TEST(RunProgram, EndsThroughDosReturnOrStop)
{
    StoppingHost host;
    emu::machine().reset();
    emu::machine().set_host(&host);

    emu::RunResult ended = emu::run_program(end_with_code_7);
    EXPECT_EQ(ended.reason, emu::EndReason::program_ended);
    EXPECT_EQ(ended.code, 7);

    emu::RunResult returned = emu::run_program(return_at_once);
    EXPECT_EQ(returned.reason, emu::EndReason::returned);

    emu::RunResult stopped = emu::run_program(poll_keys_forever);
    EXPECT_EQ(stopped.reason, emu::EndReason::stopped);
    EXPECT_EQ(stopped.code, 42);

    // The shared machine outlives this local host, so the pointer must be taken back before the
    // host goes. The checks above are EXPECT, which carry on after a failure, so this line is
    // still reached.
    emu::machine().set_host(nullptr);
}

TEST(Seam, RequestsReachTheMachine)
{
    emu::machine().reset();
    emu::machine().set_host(nullptr);
    pc_in.ah = 0x00;
    pc_in.al = 0x10;
    pc_int10();
    EXPECT_EQ(emu::machine().video_mode(), 0x10);
    // The low byte 02h is the index for port 3C4h and the high byte 04h the value for 3C5h, so
    // only plane 2 takes the store below.
    pc_out16(0x3C4, 0x0402);
    EXPECT_EQ(emu::machine().map_mask(), 0x04);
    uint8_t byte = 0xC3;
    pc_store_video(0xA000, 80, &byte, 1);
    // A plane in mode 10h has 80 * 350 = 28000 bytes. Plane 2 thus starts at 56000 in the dump,
    // and offset 80 is the first byte of row 1.
    EXPECT_EQ(emu::machine().vram_dump()[28000 * 2 + 80], 0xC3);
    pc_out8(0x61, 0x02);
    EXPECT_EQ(pc_in8(0x61), 0x02);
    EXPECT_EQ(pc_read_tick_count(), 0u);
    pc_in.ah = 0x03;
    pc_int10();
    EXPECT_EQ(pc_out.dh, 0);
    emu::machine().reset();
}

}  // namespace
