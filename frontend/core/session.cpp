#include "frontend/core/session.h"

#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace frontcore {
namespace {

constexpr uint8_t text_mode = 3;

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
    return {executable_folder(argv0), PCGAMES_DATA_DIR};
}

void use_file_search_dirs(const char* argv0)
{
    emu::machine().set_file_search_dirs(file_search_dirs(argv0));
}

uint32_t time_of_day_ticks()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) {
        return 0;
    }
    const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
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
    return result.reason == emu::EndReason::stopped ? result.code : 0;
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
