// The one way the front ends write a file for the user: snapshots, Print
// Screen, the key recording and the sound log.
//
// The bytes go to a new temporary file in the name's own folder, which is
// renamed into place once everything is written. So whoever reads the name
// sees either the whole old file or the whole new one: never a file cut
// short by a full disk, never the bytes of two programs writing one name.
// A symbolic link at the name is replaced by the file, never followed, so
// that whoever may write the folder cannot point the file elsewhere. The
// new file is no more open than the one it replaces, nor than the umask
// makes a new file. A name that holds something other than a regular file
// (a terminal, a pipe, /dev/null) is written straight through instead,
// since renaming over it would replace the device rather than feed it; so
// is a device reached through a link that only the user or root can have
// made (/dev/stdout).
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace pcfiles {

enum class Placing {
    replace,        // the new file replaces one of the same name
    keep_existing,  // fail, leaving it alone, when a file of that name exists
};

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();  // throws away a temporary file not yet placed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Starts the file that is to appear as path.
    bool create(const std::string& path);
    // Appends size bytes, all or nothing: after a short write the file is
    // cut back to where it ended before, so that it never ends in half a
    // line or half a block.
    bool write(const void* data, size_t size);
    bool write(const std::string& text) { return write(text.data(), text.size()); }
    // Puts the file in place under its name. Writing may go on afterwards:
    // the bytes go straight to the named file then.
    bool place(Placing placing);
    // Places the file as place() does, and keeps it locked (flock) for as
    // long as it is open: another writer that places a file of this name
    // so finds it being written and fails (error_number EBUSY), replacing
    // or not. For a file that grows while a program runs (a recording).
    bool place_locked(Placing placing);
    // Throws an unplaced file away; closes the file either way.
    void close();
    // Removes the file placed by the last place() again.
    void take_back();

    bool is_open() const { return fd_ >= 0; }
    const std::string& path() const { return path_; }
    // What went wrong last, as "cannot write PATH: reason".
    const std::string& error() const { return error_; }
    // The errno of what went wrong last.
    int error_number() const { return error_number_; }

private:
    bool fail(const char* what, int error_number);

    std::string path_;
    std::string target_;     // where the temporary file goes
    std::string temp_path_;  // empty once placed, or when writing straight through
    bool placed_ = false;    // put in place from a temporary file
    int fd_ = -1;
    off_t size_ = 0;
    std::string error_;
    int error_number_ = 0;
};

// Removes the temporary files of every OutputFile not yet placed, as a
// run ended by a signal must; safe in a signal handler (unlink only). A
// process killed outright (SIGKILL) leaves them, hidden in the target's
// folder as .NAME-XXXXXX.
void remove_temporary_files();

// Writes data as the whole of path; returns what went wrong, or an empty
// string.
std::string write_whole_file(const std::string& path, const void* data, size_t size,
                             Placing placing = Placing::replace);

// How long a group's writer (or place_locked) waits for another program's
// lock on the folder before it gives up.
constexpr long group_lock_wait_ms = 10000;

// One file of a group written together.
struct FileContent {
    std::string path;
    const void* data;
    size_t size;
};

struct GroupWritten {
    std::string error;        // empty when all were written
    bool name_taken = false;  // keep_existing found a file of one of the names
};

// Writes every file of the group, then places them: all of them appear or,
// when any cannot be written, none (those placed already are removed again).
// The files lie in one folder, and are placed while this program holds a
// lock on it (flock on the folder, waited for up to group_lock_wait_ms):
// two writers of one group never mix their files, and a reader that takes
// the lock shared reads the files of one group.
GroupWritten write_files_together(const FileContent* contents, size_t count, Placing placing);

// Creates folder and any folders above it that are missing; returns what
// went wrong (it exists as something else, or cannot be made), or an empty
// string.
std::string make_folders(const std::string& folder);

// True when a and b name the same existing file, by any path or link.
bool same_file(const std::string& a, const std::string& b);

}  // namespace pcfiles
