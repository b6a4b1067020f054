// The DOS services the programs use: console input without waiting, console
// output, reading a file by name, and ending the program.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/emu/internal.h"
#include "platform/emu/machine.h"

namespace emu {

namespace {

constexpr uint16_t first_handle = 5;  // 0 to 4 are the standard devices

// Opens path for reading if it is a regular file, as seen on the opened file
// itself: whatever stands under the name by the time it is opened (a FIFO
// with no writer, say) can neither block the open nor be read.
std::FILE* open_regular_file(const std::filesystem::path& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        ::close(fd);
    }
    return file;
}

// DOS error codes, answered in AX with the carry flag set.
constexpr uint8_t error_file_not_found = 2;
constexpr uint8_t error_too_many_open_files = 4;
constexpr uint8_t error_access_denied = 5;
constexpr uint8_t error_invalid_handle = 6;

void fail(PcAnswer& out, uint8_t error)
{
    out.al = error;
    out.ah = 0;
    out.carry = 1;
}

void answer_ax(PcAnswer& out, uint16_t value)
{
    out.al = static_cast<uint8_t>(value & 0xFF);
    out.ah = static_cast<uint8_t>(value >> 8);
}

uint16_t word(uint8_t low, uint8_t high)
{
    return static_cast<uint16_t>(low | (high << 8));
}

}  // namespace

void Machine::int21(const PcRegisters& in, PcAnswer& out, void* ds_dx)
{
    out = unchanged_registers(in);
    switch (in.ah) {
    case 0x06:
        if (in.dl == 0xFF) {
            int key = host_ != nullptr ? host_->next_key() : -1;
            out.al = key < 0 ? 0 : static_cast<uint8_t>(key);
        } else {
            teletype(in.dl, in.bl);
            out.al = in.dl;
        }
        break;
    case 0x3D: open_file(static_cast<const char*>(ds_dx), out); break;
    case 0x3E: close_file(word(in.bl, in.bh), out); break;
    case 0x3F: read_file(word(in.bl, in.bh), word(in.cl, in.ch), ds_dx, out); break;
    case 0x4C: end_program(in.al);
    default: break;
    }
}

// The name is looked up in the current directory, then in each search
// folder; the first regular file that can be read there opens. Anything
// else by that name (a folder, an unreadable file) is "access denied".
void Machine::open_file(const char* name, PcAnswer& out)
{
    if (name == nullptr || *name == '\0') {
        fail(out, error_file_not_found);
        return;
    }
    size_t slot = 0;
    while (slot < files_.size() && files_[slot] != nullptr) {
        ++slot;
    }
    if (slot == files_.size()) {
        fail(out, error_too_many_open_files);
        return;
    }
    std::vector<std::filesystem::path> candidates{std::filesystem::path(name)};
    for (const auto& dir : search_dirs_) {
        candidates.push_back(std::filesystem::path(dir) / name);
    }
    bool found_something = false;
    for (const auto& path : candidates) {
        std::error_code error;
        auto status = std::filesystem::status(path, error);
        if (error || !std::filesystem::exists(status)) {
            continue;
        }
        found_something = true;
        if (!std::filesystem::is_regular_file(status)) {
            continue;
        }
        std::FILE* file = open_regular_file(path);
        if (file != nullptr) {
            files_[slot].reset(file);
            answer_ax(out, static_cast<uint16_t>(first_handle + slot));
            return;
        }
    }
    fail(out, found_something ? error_access_denied : error_file_not_found);
}

std::FILE* Machine::file_of(uint16_t handle) const
{
    if (handle < first_handle || handle - first_handle >= max_open_files) {
        return nullptr;
    }
    return files_[handle - first_handle].get();
}

void Machine::read_file(uint16_t handle, uint16_t count, void* destination, PcAnswer& out)
{
    std::FILE* file = file_of(handle);
    if (file == nullptr) {
        fail(out, error_invalid_handle);
        return;
    }
    if (destination == nullptr && count > 0) {
        fail(out, error_access_denied);
        return;
    }
    size_t got = count > 0 ? std::fread(destination, 1, count, file) : 0;
    answer_ax(out, static_cast<uint16_t>(got));
}

void Machine::close_file(uint16_t handle, PcAnswer& out)
{
    if (file_of(handle) == nullptr) {
        fail(out, error_invalid_handle);
        return;
    }
    files_[handle - first_handle].reset();
}

}  // namespace emu
