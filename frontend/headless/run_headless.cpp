// The headless front end: reads the command line and the key script, then
// runs the program on the emulated PC with a ScriptRunner as its host.
//
//   PROGRAM --script FILE [--snap-dir DIR] [--sound-log FILE] [--start-ticks N] [--max-ticks N]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "frontend/core/session.h"
#include "frontend/frontends.h"
#include "frontend/headless/script.h"
#include "frontend/headless/script_runner.h"
#include "platform/emu/machine.h"

namespace headless {

namespace {

constexpr const char* usage =
    "usage: %s --script FILE [--snap-dir DIR] [--sound-log FILE] [--start-ticks N] [--max-ticks N]\n";

struct CommandLine {
    std::string script_path;
    std::string snap_dir = ".";
    std::string sound_log_path;
    uint32_t start_ticks = 0;
    uint64_t max_ticks = 5000000;
};

// A decimal number below limit; false if the text is not one.
bool parse_count(const std::string& text, uint64_t limit, uint64_t& value)
{
    if (text.empty() || text.size() > 12) {
        return false;
    }
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    return value < limit;
}

// Fills line from the arguments; returns what is wrong, or an empty string.
std::string parse_command_line(int argc, char** argv, CommandLine& line)
{
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const bool known = option == "--script" || option == "--snap-dir" || option == "--sound-log" ||
                           option == "--start-ticks" || option == "--max-ticks";
        if (!known) {
            return "unknown option '" + option + "'";
        }
        if (i + 1 >= argc) {
            return option + " needs a value";
        }
        const std::string value = argv[++i];
        uint64_t number = 0;
        if (option == "--script") {
            line.script_path = value;
        } else if (option == "--snap-dir") {
            line.snap_dir = value;
        } else if (option == "--sound-log") {
            line.sound_log_path = value;
        } else if (option == "--start-ticks") {
            if (!parse_count(value, emu::ticks_per_day, number)) {
                return "--start-ticks needs a tick count from 0 to " + std::to_string(emu::ticks_per_day - 1);
            }
            line.start_ticks = static_cast<uint32_t>(number);
        } else {
            // A bound that keeps the limit in clock units far from overflow.
            if (!parse_count(value, uint64_t{1} << 40, number)) {
                return "--max-ticks needs a number of ticks";
            }
            line.max_ticks = number;
        }
    }
    if (line.script_path.empty()) {
        return "--script FILE is required";
    }
    std::error_code error;
    if (!std::filesystem::is_directory(line.snap_dir, error)) {
        return "snapshot folder '" + line.snap_dir + "' is not a folder";
    }
    return "";
}

// Runs entry with the script's events; the sound log, if any, is open.
int run_script(std::vector<ScriptEvent> events, RunnerSettings settings, void (*entry)())
{
    const uint32_t start_ticks = settings.start_ticks;
    ScriptRunner runner(std::move(events), std::move(settings));
    return frontcore::run_on_host(runner, start_ticks, entry);
}

}  // namespace

}  // namespace headless

int run_headless(int argc, char** argv, void (*entry)())
{
    using namespace headless;
    const std::string name = frontcore::program_name(argc > 0 ? argv[0] : nullptr);
    CommandLine line;
    const std::string problem = parse_command_line(argc, argv, line);
    if (!problem.empty()) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), problem.c_str());
        std::fprintf(stderr, usage, name.c_str());
        return exit_bad_input;
    }
    std::string text;
    if (!read_script_file(line.script_path, text)) {
        std::fprintf(stderr, "%s: cannot read script '%s'\n", name.c_str(), line.script_path.c_str());
        return exit_bad_input;
    }
    ParsedScript script = parse_script(text);
    if (!script.ok()) {
        std::fprintf(stderr, "%s:%d: %s\n", line.script_path.c_str(), script.error_line,
                     script.error.c_str());
        return exit_bad_input;
    }
    RunnerSettings settings;
    settings.program_name = name;
    settings.snap_dir = line.snap_dir;
    settings.start_ticks = line.start_ticks;
    settings.max_ticks = line.max_ticks;
    if (!line.sound_log_path.empty()) {
        settings.sound_log = std::fopen(line.sound_log_path.c_str(), "w");
        if (!settings.sound_log) {
            std::fprintf(stderr, "%s: cannot create sound log '%s'\n", name.c_str(),
                         line.sound_log_path.c_str());
            return exit_bad_input;
        }
    }
    std::FILE* sound_log = settings.sound_log;
    int status = run_script(std::move(script.events), std::move(settings), entry);
    if (sound_log && std::fclose(sound_log) != 0 && status == exit_ok) {
        std::fprintf(stderr, "%s: cannot write sound log '%s'\n", name.c_str(), line.sound_log_path.c_str());
        status = exit_bad_input;
    }
    return status;
}
