// Runs a real program headless from a test: in a folder of the test's own,
// on a key script, with its snapshots (NAME.txt, NAME.vram, ...) written to
// a folder inside it, and reads back what the run left.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

std::string read_file(const std::filesystem::path& path);

class HeadlessRun {
public:
    // The folder is made in the temporary folder, named after `name`, the
    // process and the running test, and removed with the object.
    HeadlessRun(std::string program, const std::string& name);
    ~HeadlessRun();
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    const std::filesystem::path& dir() const { return dir_; }

    // Writes a file into the folder.
    void write(const std::string& name, const std::string& content) const;
    void write(const std::string& name, const std::vector<uint8_t>& bytes) const;

    // Runs the program in the folder on `script` (a path absolute or
    // relative to the folder), with the snapshots in `snap_dir` (made if
    // missing) and `extra` on the command line. Its output goes to out.txt,
    // its errors to err.txt. Returns its exit status, -1 when it did not
    // exit by itself.
    int run(const std::string& script, const std::string& snap_dir = "snaps",
            const std::string& extra = "") const;

    std::string output() const { return read_file(dir_ / "out.txt"); }
    std::string errors() const { return read_file(dir_ / "err.txt"); }

    // A snapshot file: `snap` with its ending (".txt", ".vram"), in snap_dir.
    std::string snapshot(const std::string& snap, const std::string& ending,
                         const std::string& snap_dir = "snaps") const;
    std::vector<uint8_t> vram(const std::string& snap, const std::string& snap_dir = "snaps") const;
    // Row r (1..25) of a snapshot's text screen; empty past its last row.
    std::string row(const std::string& snap, int r, const std::string& snap_dir = "snaps") const;
    // The text from column c (1..80) of that row to its end.
    std::string from(const std::string& snap, int c, int r, const std::string& snap_dir = "snaps") const;

private:
    std::string program_;
    std::filesystem::path dir_;
};

}  // namespace test_support
