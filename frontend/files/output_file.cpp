#include "frontend/files/output_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "frontend/files/words.h"

namespace pcfiles {
namespace {

// The mode a file made with open(..., 0666) would get: mkstemp makes 0600.
mode_t new_file_mode()
{
    static const mode_t mode = [] {
        const mode_t mask = umask(0);
        umask(mask);
        return static_cast<mode_t>(0666 & ~mask);
    }();
    return mode;
}

// A link that nobody but this user (or root) can have made or changed:
// owned by one of them, in a folder that only they may write to (or a
// sticky folder, where no one else can replace another's link). Such a
// link is the user's own way to a device (/dev/stdout); any other is
// replaced like a file, never followed.
bool trusted_link(const std::string& path, const struct stat& link)
{
    const uid_t me = geteuid();
    if (link.st_uid != me && link.st_uid != 0) {
        return false;
    }
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    struct stat info {};
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || (info.st_uid != me && info.st_uid != 0)) {
        return false;
    }
    const bool others_write = (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
    return !others_write || ((info.st_mode & S_ISVTX) != 0 && link.st_uid == info.st_uid);
}

// How a name is written: straight to a device or pipe it names, or that a
// trusted link names, else through a temporary file renamed over it, which
// replaces a link rather than its target.
enum class Way { replace, straight, through_link };

Way way_to_write(const std::string& path, mode_t& old_mode)
{
    old_mode = 0777;
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
        return Way::replace;
    }
    if (S_ISREG(info.st_mode)) {
        old_mode = info.st_mode & 0777;
        return Way::replace;
    }
    if (!S_ISLNK(info.st_mode)) {
        return Way::straight;  // a device, a pipe, or a folder that will not open for writing
    }
    struct stat target {};
    const bool device = stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode) && !S_ISDIR(target.st_mode);
    return device && trusted_link(path, info) ? Way::through_link : Way::replace;
}

// The lock on a folder under which a group of files is placed (flock, on
// the folder itself: nothing is left behind). Another writer of a group
// waits for it, a reader may take it shared. A holder that never lets go
// makes the writer give up after group_lock_wait_ms, rather than hang.
class FolderLock {
public:
    explicit FolderLock(const std::string& path)
    {
        const size_t slash = path.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
        fd_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) {
            return;  // a folder that cannot be read: placed without the lock
        }
        for (long waited = 0; flock(fd_, LOCK_EX | LOCK_NB) != 0; waited += lock_poll_ms) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || waited >= group_lock_wait_ms) {
                error_ = "the folder " + words::quoted(folder, words::path_bytes) +
                         " stays locked by another program";
                return;
            }
            usleep(lock_poll_ms * 1000);
        }
    }
    ~FolderLock()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    const std::string& error() const { return error_; }

private:
    static constexpr long lock_poll_ms = 1;
    int fd_ = -1;
    std::string error_;
};

// True when another program holds the file at path locked, as a file being
// written with place_locked is.
bool held_by_another_writer(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    const bool busy =
        fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return busy;
}

// The temporary files not yet placed, for remove_temporary_files: the
// names of OutputFile objects that exist, each cleared before its string
// changes, so that a signal handler finds only whole names.
constexpr size_t most_temporary_files = 64;
std::atomic<const char*> temporary_files[most_temporary_files];

void note_temporary_file(const std::string& path)
{
    for (std::atomic<const char*>& slot : temporary_files) {
        const char* empty = nullptr;
        if (slot.compare_exchange_strong(empty, path.c_str())) {
            return;
        }
    }
}

void forget_temporary_file(const std::string& path)
{
    for (std::atomic<const char*>& slot : temporary_files) {
        const char* mine = path.c_str();
        slot.compare_exchange_strong(mine, nullptr);
    }
}

// A temporary name in path's folder: hidden, and short enough for any name
// that fits there itself.
std::string temporary_pattern(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name.substr(0, 100) + "-XXXXXX";
}

// Renames from onto to unless to exists.
int rename_without_replacing(const char* from, const char* to)
{
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return -1;
    }
    // A file system without that rename: a hard link fails as well when
    // the name is taken.
    if (link(from, to) == 0) {
        unlink(from);
        return 0;
    }
    if (errno != EPERM && errno != EOPNOTSUPP) {
        return -1;
    }
    // Nor hard links (FAT): a last look, then a plain rename.
    struct stat info {};
    if (lstat(to, &info) == 0) {
        errno = EEXIST;
        return -1;
    }
    return std::rename(from, to);
}

}  // namespace

OutputFile::~OutputFile()
{
    close();
}

bool OutputFile::fail(const char* what, int error_number)
{
    error_number_ = error_number;
    error_ = std::string(what) + " " + words::quoted(path_, words::path_bytes) + ": " +
             std::strerror(error_number);
    return false;
}

bool OutputFile::create(const std::string& path)
{
    close();
    path_ = path;
    error_.clear();
    size_ = 0;
    placed_ = false;
    mode_t old_mode = 0;
    const Way way = way_to_write(path, old_mode);
    if (way != Way::replace) {
        // Only what the name itself is now: a link put there meanwhile is
        // not followed.
        fd_ = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | (way == Way::straight ? O_NOFOLLOW : 0));
        if (fd_ < 0) {
            return fail("cannot write", errno);
        }
        struct stat opened {};
        if (fstat(fd_, &opened) == 0 && !S_ISREG(opened.st_mode)) {
            return true;
        }
        // A regular file came in its place: replaced like any other.
        ::close(fd_);
        fd_ = -1;
    }
    std::string pattern = temporary_pattern(path);
    fd_ = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) {
        return fail("cannot create", errno);
    }
    temp_path_ = pattern;
    note_temporary_file(temp_path_);
    // The new file is no more open than the file it replaces, nor than a
    // new file would be.
    fchmod(fd_, new_file_mode() & old_mode);
    target_ = path;
    return true;
}

bool OutputFile::write(const void* data, size_t size)
{
    if (fd_ < 0) {
        return false;
    }
    const auto* bytes = static_cast<const char*>(data);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd_, bytes + done, size - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            const int error_number = n < 0 ? errno : ENOSPC;
            if (done > 0 && ftruncate(fd_, size_) == 0) {
                lseek(fd_, size_, SEEK_SET);
            }
            return fail("cannot write", error_number);
        }
        done += static_cast<size_t>(n);
    }
    size_ += static_cast<off_t>(size);
    return true;
}

bool OutputFile::place(Placing placing)
{
    if (fd_ < 0) {
        return false;
    }
    if (temp_path_.empty()) {
        return true;
    }
    const int placed = placing == Placing::replace
                           ? std::rename(temp_path_.c_str(), target_.c_str())
                           : rename_without_replacing(temp_path_.c_str(), target_.c_str());
    if (placed != 0) {
        return fail(errno == EEXIST ? "will not replace" : "cannot create", errno);
    }
    forget_temporary_file(temp_path_);
    temp_path_.clear();
    placed_ = true;
    return true;
}

bool OutputFile::place_locked(Placing placing)
{
    if (fd_ < 0) {
        return false;
    }
    if (temp_path_.empty()) {
        return true;  // a device: nothing of its own to lock
    }
    // The look and the placing under one lock, so that two writers that
    // start at once cannot both find the name free.
    const FolderLock folder(target_);
    if (!folder.error().empty()) {
        error_number_ = EBUSY;
        error_ = folder.error();
        return false;
    }
    if (held_by_another_writer(target_)) {
        error_number_ = EBUSY;
        error_ = words::quoted(path_, words::path_bytes) + " is being written by another program";
        return false;
    }
    // Nobody else knows the temporary file yet: the lock is granted.
    flock(fd_, LOCK_EX | LOCK_NB);
    return place(placing);
}

void OutputFile::take_back()
{
    if (placed_) {
        unlink(target_.c_str());
        placed_ = false;
    }
}

void OutputFile::close()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_path_.empty()) {
        forget_temporary_file(temp_path_);
        unlink(temp_path_.c_str());
        temp_path_.clear();
    }
}

void remove_temporary_files()
{
    for (std::atomic<const char*>& slot : temporary_files) {
        if (const char* path = slot.exchange(nullptr)) {
            unlink(path);
        }
    }
}

std::string write_whole_file(const std::string& path, const void* data, size_t size, Placing placing)
{
    OutputFile file;
    if (!file.create(path) || !file.write(data, size) || !file.place(placing)) {
        return file.error();
    }
    return "";
}

GroupWritten write_files_together(const FileContent* contents, size_t count, Placing placing)
{
    std::vector<OutputFile> outputs(count);
    GroupWritten result;
    for (size_t i = 0; i < count; ++i) {
        if (!outputs[i].create(contents[i].path) || !outputs[i].write(contents[i].data, contents[i].size)) {
            result.error = outputs[i].error();
            return result;
        }
    }
    if (count == 0) {
        return result;
    }
    const FolderLock lock(contents[0].path);
    if (!lock.error().empty()) {
        result.error = lock.error();
        return result;
    }
    for (size_t i = 0; i < count; ++i) {
        if (!outputs[i].place(placing)) {
            result.error = outputs[i].error();
            result.name_taken = outputs[i].error_number() == EEXIST;
            for (size_t j = 0; j < i; ++j) {
                outputs[j].take_back();
            }
            return result;
        }
    }
    return result;
}

std::string make_folders(const std::string& folder)
{
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) {
        return "";
    }
    if (std::filesystem::exists(folder, error)) {
        return words::quoted(folder, words::path_bytes) + " is not a folder";
    }
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder, error)) {
        return "cannot create the folder " + words::quoted(folder, words::path_bytes) + ": " +
               error.message();
    }
    return "";
}

bool same_file(const std::string& a, const std::string& b)
{
    struct stat first {};
    struct stat second {};
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

}  // namespace pcfiles
