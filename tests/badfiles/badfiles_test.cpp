// The real programs, run headless beside a bad sprite file. A file that
// cannot be opened (missing, a folder, a FIFO, a link to nowhere) gives
// "Unable to load graphics!" and an immediate end, and nothing else: no
// keyboard read, no sound, no other text. A short file draws the missing
// picture bytes as zero; a longer one is read only as far as the program
// reads, so it works like the full file.
//
// Each run happens in a folder of its own that holds a copy of the program,
// so that the copy finds the bad file both in the current directory and
// beside itself and has no good file to fall back on.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Program {
    const char* name;
    size_t read_length;  // bytes the program reads at most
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

void write_file(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string good_sprite_file(const Program& program)
{
    return read_file(fs::path(PROGRAM_DIR) / (std::string(program.name) + ".spr"));
}

// What a run left: exit status, the console, the sound log and every
// snapshot file by name.
struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
    std::string sound;
    std::map<std::string, std::string> snapshots;
};

// Runs the program's script in a fresh folder where make_sprite_file has
// put (or not put) NAME.spr.
RunResult run_with(const Program& program, const std::string& label,
                   const std::function<void(const fs::path&)>& make_sprite_file)
{
    const fs::path dir = fs::path(WORK_DIR) / (std::string(program.name) + "_" + label);
    fs::remove_all(dir);
    fs::create_directories(dir / "snaps");
    const fs::path copy = dir / program.name;
    fs::copy_file(fs::path(PROGRAM_DIR) / program.name, copy);
    make_sprite_file(dir / (std::string(program.name) + ".spr"));

    // A program that hung on its file would stop the suite; timeout ends it
    // with status 124 instead.
    const std::string command = "cd '" + dir.string() + "' && timeout 60 ./" + program.name + " --script '" +
                                SCRIPT_DIR + "/" + program.name +
                                ".keys' --snap-dir snaps --sound-log sound.log >out.txt 2>err.txt";
    const int status = std::system(command.c_str());
    RunResult run;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = read_file(dir / "out.txt");
    run.err = read_file(dir / "err.txt");
    run.sound = read_file(dir / "sound.log");
    for (const auto& entry : fs::directory_iterator(dir / "snaps")) {
        run.snapshots[entry.path().filename().string()] = read_file(entry.path());
    }
    fs::remove_all(dir);
    return run;
}

RunResult run_with_bytes(const Program& program, const std::string& label, const std::string& bytes)
{
    return run_with(program, label, [&](const fs::path& file) { write_file(file, bytes); });
}

const Program programs[] = {{"kelda", 4900}, {"lorim", 4900}, {"skarn", 400}};

class BadSpriteFile : public ::testing::TestWithParam<Program> {};

TEST_P(BadSpriteFile, AFileThatCannotBeOpenedGivesTheMessageAndAnImmediateEnd)
{
    const Program program = GetParam();
    const std::vector<std::pair<std::string, std::function<void(const fs::path&)>>> cases = {
        {"missing", [](const fs::path&) {}},
        {"folder", [](const fs::path& file) { fs::create_directory(file); }},
        // Nothing ever writes to the FIFO: opening it for reading would
        // wait for ever.
        {"fifo", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }},
        {"dangling_link", [](const fs::path& file) { fs::create_symlink("nowhere.spr", file); }},
    };
    for (const auto& [label, make] : cases) {
        SCOPED_TRACE(label);
        const RunResult run = run_with(program, label, make);
        // Not even the notice: the program never read the keyboard (the
        // first snap waits for that) and never sounded. The run says that
        // the script's snapshots were not taken, and ends with the
        // program's own status for a start without pictures.
        const std::string script = std::string(SCRIPT_DIR) + "/" + program.name + ".keys";
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "Unable to load graphics!\n");
        EXPECT_EQ(run.err, script + ":3: the program ended before this line\n" + script +
                               ": snap notice was not taken\n");
        EXPECT_TRUE(run.snapshots.empty());
        EXPECT_EQ(run.sound, "");
    }
}

// The run with a short file looks exactly like one with the same bytes and
// zeros after them, up to the length the program reads.
TEST_P(BadSpriteFile, AShortFileDrawsTheMissingBytesAsZero)
{
    const Program program = GetParam();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"empty", ""},
        {"one_byte", std::string(1, '\xFF')},
        {"half", good_sprite_file(program).substr(0, 200)},
    };
    for (const auto& [label, bytes] : cases) {
        SCOPED_TRACE(label);
        std::string padded = bytes;
        padded.resize(program.read_length, '\0');
        const RunResult short_run = run_with_bytes(program, label, bytes);
        const RunResult padded_run = run_with_bytes(program, label + "_padded", padded);
        EXPECT_EQ(short_run.status, 0);
        EXPECT_EQ(short_run.err, "");
        ASSERT_EQ(padded_run.snapshots.count("game.vram"), 1u) << "the script did not reach the game";
        EXPECT_TRUE(short_run.snapshots == padded_run.snapshots);
        EXPECT_EQ(short_run.sound, padded_run.sound);
        EXPECT_EQ(short_run.out, padded_run.out);
    }
}

// The full file is as long as the program reads. What lies beyond its
// pictures, or beyond what the program reads, changes nothing: a file of
// exactly 4296 bytes (the three picture sets of a board game and no more)
// and a file of a megabyte both work like the full one.
TEST_P(BadSpriteFile, AFileOfOtherLengthWorksLikeTheFullOne)
{
    const Program program = GetParam();
    const std::string pictures = good_sprite_file(program);
    auto with_length = [&](size_t length) {
        std::string bytes = pictures;
        bytes.resize(length, '\x5A');
        return bytes;
    };
    const RunResult full = run_with_bytes(program, "full", with_length(program.read_length));
    ASSERT_EQ(full.snapshots.count("game.vram"), 1u) << "the script did not reach the game";
    const std::pair<std::string, size_t> cases[] = {{"exact_4296", 4296}, {"one_megabyte", 1 << 20}};
    for (const auto& [label, length] : cases) {
        SCOPED_TRACE(label);
        const RunResult run = run_with_bytes(program, label, with_length(length));
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(run.snapshots == full.snapshots);
        EXPECT_EQ(run.sound, full.sound);
        EXPECT_EQ(run.out, full.out);
    }
}

INSTANTIATE_TEST_SUITE_P(EachProgram, BadSpriteFile, ::testing::ValuesIn(programs),
                         [](const ::testing::TestParamInfo<Program>& param_info) {
                             return std::string(param_info.param.name);
                         });

}  // namespace
