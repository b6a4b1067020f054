#include "frontend/core/session.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string_view>
#include <system_error>

namespace frontcore {
namespace {

constexpr uint8_t text_mode = 3;

namespace fs = std::filesystem;

// Where the data of a program installed as PREFIX/games/NAME lies, from its
// folder (PREFIX/share/games/pcgames, as Debian keeps a game's data): so
// that an installed tree works under any prefix.
constexpr const char* installed_data_from_program = "../share/games/pcgames";

bool is_executable_file(const fs::path& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error) && ::access(path.c_str(), X_OK) == 0;
}

// The program as the user invoked it, not resolved: argv0 itself when it
// names a path, else the first match on PATH, as the shell found it. Empty
// when it cannot be told.
fs::path invoked_program(const char* argv0)
{
    if (argv0 == nullptr || *argv0 == '\0') {
        return {};
    }
    std::error_code error;
    if (std::strchr(argv0, '/') != nullptr) {
        return fs::absolute(argv0, error).lexically_normal();
    }
    const char* path = std::getenv("PATH");
    std::string_view dirs = path != nullptr ? path : "";
    while (true) {
        const size_t colon = dirs.find(':');
        const std::string_view dir = dirs.substr(0, colon);
        // An empty entry means the current directory, as in the shell.
        const fs::path candidate = fs::absolute(dir.empty() ? fs::path(".") : fs::path(dir), error) / argv0;
        if (!error && is_executable_file(candidate)) {
            return candidate.lexically_normal();
        }
        if (colon == std::string_view::npos) {
            return {};
        }
        dirs.remove_prefix(colon + 1);
    }
}

// The running executable with every symlink resolved; the invoked path
// resolved when /proc cannot tell (it always can on Linux, but a fallback
// costs nothing).
fs::path resolved_program(const fs::path& invoked)
{
    std::error_code error;
    fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (error || exe.empty()) {
        exe = fs::weakly_canonical(invoked, error);
    }
    return exe;
}

void add_once(std::vector<std::string>& dirs, const fs::path& dir)
{
    const std::string text = dir.lexically_normal().string();
    if (!dir.empty() && std::find(dirs.begin(), dirs.end(), text) == dirs.end()) {
        dirs.push_back(text);
    }
}

}  // namespace

std::string program_name(const char* argv0)
{
    if (argv0 == nullptr || *argv0 == '\0') {
        return "pcgame";
    }
    const char* slash = std::strrchr(argv0, '/');
    return slash != nullptr ? slash + 1 : argv0;
}

std::vector<std::string> file_search_dirs(const char* argv0)
{
    const fs::path invoked = invoked_program(argv0);
    const fs::path resolved = resolved_program(invoked);
    std::vector<std::string> dirs;
    if (!invoked.empty()) {
        add_once(dirs, invoked.parent_path());
    }
    if (!resolved.empty()) {
        add_once(dirs, resolved.parent_path());
        add_once(dirs, resolved.parent_path() / installed_data_from_program);
    }
    return dirs;
}

void use_file_search_dirs(const char* argv0)
{
    emu::machine().set_file_search_dirs(file_search_dirs(argv0));
}

uint32_t time_of_day_ticks()
{
    return time_of_day_ticks(std::time(nullptr));
}

uint32_t time_of_day_ticks(std::time_t when)
{
    std::tm local{};
    if (localtime_r(&when, &local) == nullptr) {
        return 0;
    }
    return ticks_at(local.tm_hour, local.tm_min, local.tm_sec);
}

uint32_t ticks_at(int hour, int minute, int second)
{
    const double seconds = hour * 3600.0 + minute * 60.0 + second;
    const auto ticks = static_cast<uint32_t>(seconds / emu::seconds_per_tick);
    return ticks < emu::ticks_per_day ? ticks : 0;
}

int run_on_host(emu::Host& host, uint32_t start_ticks, void (*entry)())
{
    emu::Machine& machine = emu::machine();
    machine.set_host(nullptr);  // the power-on state is not the host's to hear
    machine.reset(start_ticks);
    machine.set_host(&host);
    const emu::RunResult result = emu::run_program(entry);
    machine.set_host(nullptr);
    return result.reason == emu::EndReason::returned ? 0 : result.code;
}

std::string console_leftovers(const emu::Machine& machine)
{
    if (machine.video_mode() != text_mode) {
        return "";
    }
    std::string text = machine.text_snapshot();
    const size_t end = text.find_last_not_of('\n');
    if (end == std::string::npos) {
        return "";
    }
    text.resize(end + 1);
    return text;
}

}  // namespace frontcore
