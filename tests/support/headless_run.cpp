/*
 * Runs a program through the shell in a temporary folder and reads its results back from files
 * there. The constructor makes the folder, write puts input into it, run fills it with output and
 * snapshots, and the readers load those files afresh at each call, so they must come after run.
 */
#include "tests/support/headless_run.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <utility>

#include "tests/support/screen_reading.h"

namespace fs = std::filesystem;

namespace test_support {

namespace {

// The running test's name, as a file name ("Suite/Name" of a parameterized
// test gives "Name_Param").
std::string test_name()
{
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Outside a running test there is no info, and the folder gets "none" in its name.
    std::string name = info ? info->name() : "none";
    for (char& c : name) {
        // A slash would split the folder name into two path levels.
        if (c == '/') {
            c = '_';
        }
    }
    return name;
}

}  // namespace

std::string read_file(const fs::path& path)
{
    // Binary mode keeps the bytes of a .vram file as they are. A file that cannot be opened gives
    // an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

HeadlessRun::HeadlessRun(std::string program, const std::string& name)
    : program_(std::move(program)),
      dir_(fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()) + "_" + test_name()))
{
    // Clears what an earlier process with the same number may have left behind.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
}

HeadlessRun::~HeadlessRun()
{
    // The overload with an error code does not throw on a failed removal, which would end the
    // process from a destructor.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
}

void HeadlessRun::write(const std::string& name, const std::string& content) const
{
    std::ofstream(dir_ / name, std::ios::binary) << content;
}

void HeadlessRun::write(const std::string& name, const std::vector<uint8_t>& bytes) const
{
    write(name, std::string(bytes.begin(), bytes.end()));
}

int HeadlessRun::run(const std::string& script, const std::string& snap_dir, const std::string& extra) const
{
    fs::create_directories(dir_ / snap_dir);
    // The cd comes first, so relative paths, the program's included, start from the test's folder.
    // extra stands unquoted and may hold several arguments.
    std::string command = "cd '" + dir_.string() + "' && '" + program_ + "' --script '" + script +
                          "' --snap-dir '" + snap_dir + "' " + extra + " >out.txt 2>err.txt";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string HeadlessRun::snapshot(const std::string& snap, const std::string& ending,
                                  const std::string& snap_dir) const
{
    return read_file(dir_ / snap_dir / (snap + ending));
}

std::vector<uint8_t> HeadlessRun::vram(const std::string& snap, const std::string& snap_dir) const
{
    std::string bytes = snapshot(snap, ".vram", snap_dir);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::string HeadlessRun::row(const std::string& snap, int r, const std::string& snap_dir) const
{
    return row_of(snapshot(snap, ".txt", snap_dir), r);
}

std::string HeadlessRun::from(const std::string& snap, int c, int r, const std::string& snap_dir) const
{
    return from_of(snapshot(snap, ".txt", snap_dir), c, r);
}

}  // namespace test_support
