// Where the host programs look for their sprite files after the current
// directory, shared by both front ends.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "frontend/frontends.h"
#include "platform/emu/machine.h"

namespace {

// The folder of the running executable; argv0's folder when /proc cannot
// tell (it always can on Linux, but a fallback costs nothing).
std::string executable_folder(const char* argv0)
{
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || exe.empty()) {
        exe = std::filesystem::absolute(argv0 ? argv0 : "", error);
    }
    return exe.parent_path().string();
}

}  // namespace

void set_host_file_search_dirs(const char* argv0)
{
    emu::machine().set_file_search_dirs({executable_folder(argv0), PCGAMES_DATA_DIR});
}
