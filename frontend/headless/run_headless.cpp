// The headless front end: reads the command line and the key script, then
// runs the program on the emulated PC with a ScriptRunner as its host.
//
//   PROGRAM --script FILE [--snap-dir DIR] [--sound-log FILE] [--start-ticks N] [--max-ticks N]
#include "frontend/headless/run_headless.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "frontend/core/session.h"
#include "frontend/files/command_line.h"
#include "frontend/files/output_file.h"
#include "frontend/files/script.h"
#include "frontend/files/script_runner.h"
#include "frontend/files/words.h"
#include "platform/emu/machine.h"

namespace headless {

namespace {

struct CommandLine {
    std::string script_path;
    std::string snap_dir = ".";
    std::string sound_log_path;
    uint32_t start_ticks = 0;
    bool start_ticks_given = false;  // over the script's start-ticks line
    uint64_t max_ticks = 5000000;
};

// The longest run --max-ticks allows: its limit in clock units stays far
// from overflow.
constexpr uint64_t max_max_ticks = uint64_t{1} << 40;

// Fills line from the arguments; returns what is wrong, or an empty string.
std::string parse_command_line(int argc, char** argv, CommandLine& line)
{
    const auto take = [&](const std::string& name, const std::string& value) -> std::string {
        uint64_t number = 0;
        if (name == "--script") {
            line.script_path = value;
        } else if (name == "--snap-dir") {
            line.snap_dir = value;
        } else if (name == "--sound-log") {
            line.sound_log_path = value;
        } else if (name == "--start-ticks") {
            if (!words::parse_decimal(value, emu::ticks_per_day - 1, number)) {
                return "--start-ticks needs a tick count from 0 to " + std::to_string(emu::ticks_per_day - 1);
            }
            line.start_ticks = static_cast<uint32_t>(number);
            line.start_ticks_given = true;
        } else {
            if (!words::parse_decimal(value, max_max_ticks, number)) {
                return "--max-ticks needs a number of ticks from 0 to " + std::to_string(max_max_ticks);
            }
            line.max_ticks = number;
        }
        return std::string();
    };
    const std::string problem = cmdline::scan(argc, argv, headless_option_table(), take);
    if (!problem.empty()) {
        return problem;
    }
    if (line.script_path.empty()) {
        return "--script FILE is required";
    }
    if (!line.sound_log_path.empty() && (line.sound_log_path == line.script_path ||
                                         pcfiles::same_file(line.sound_log_path, line.script_path))) {
        return "the sound log " + words::quoted(line.sound_log_path, words::path_bytes) +
               " is the script itself; give it a file of its own";
    }
    return "";
}

// SIGTERM, SIGINT and SIGHUP end the run as they would, but without leaving
// the temporary files of its outputs behind (the sound log's, a snapshot's
// being written). A signal the caller ignores (nohup) stays ignored.
void end_by_signal(int signal_number)
{
    pcfiles::remove_temporary_files();
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

void clean_up_on_signals()
{
    for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction current {};
        if (sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
            struct sigaction action {};
            action.sa_handler = end_by_signal;
            sigemptyset(&action.sa_mask);
            sigaction(signal_number, &action, nullptr);
        }
    }
}

// Says what the program left of the script when it ended first; a snap
// not taken is a picture asked for and not made: status 2.
int report_unplayed(const pcfiles::ScriptRunner::Unplayed& left, const std::string& script_path, int status)
{
    if (left.line == 0) {
        return status;
    }
    std::fprintf(stderr, "%s:%d: the program ended before this line\n", script_path.c_str(), left.line);
    if (left.snap_line == 0) {
        return status;
    }
    if (left.snap_line != left.line) {
        std::fprintf(stderr, "%s:%d: the program ended before this line\n", script_path.c_str(),
                     left.snap_line);
    }
    std::fprintf(stderr, "%s: snap %s was not taken\n", script_path.c_str(), left.snap_name.c_str());
    return status == pcfiles::exit_ok ? pcfiles::exit_bad_input : status;
}

// Runs entry with the script; the sound log, if any, is open. Tells
// whether every line of the sound log was written.
int run_script(pcfiles::ParsedScript script, const std::string& script_path, pcfiles::RunnerSettings settings,
               void (*entry)(), bool& sound_log_written)
{
    const uint32_t start_ticks = settings.start_ticks;
    pcfiles::ScriptRunner runner(std::move(script), std::move(settings));
    const int status = frontcore::run_on_host(runner, start_ticks, entry);
    sound_log_written = runner.sound_log_written();
    return report_unplayed(runner.unplayed(), script_path, status);
}

}  // namespace

}  // namespace headless

const std::vector<cmdline::Option>& headless_option_table()
{
    static const std::vector<cmdline::Option> table = {
        {"--script", "a value"},      {"--snap-dir", "a value"},  {"--sound-log", "a value"},
        {"--start-ticks", "a value"}, {"--max-ticks", "a value"},
    };
    return table;
}

int run_headless(int argc, char** argv, void (*entry)())
{
    using namespace headless;
    const std::string name = frontcore::program_name(argc > 0 ? argv[0] : nullptr);
    CommandLine line;
    const std::string problem = parse_command_line(argc, argv, line);
    if (!problem.empty()) {
        std::fprintf(stderr, "%s: %s\n", name.c_str(), problem.c_str());
        std::fprintf(stderr, "usage:\n%s", pcfiles::script_usage(name).c_str());
        return pcfiles::exit_bad_input;
    }
    std::string text;
    std::string why;
    if (!pcfiles::read_script_file(line.script_path, text, &why)) {
        std::fprintf(stderr, "%s: cannot read script %s: %s\n", name.c_str(),
                     words::quoted(line.script_path, words::path_bytes).c_str(), why.c_str());
        return pcfiles::exit_bad_input;
    }
    pcfiles::ParsedScript script = pcfiles::parse_script(text);
    text = std::string();
    if (!script.ok()) {
        std::fprintf(stderr, "%s:%d: %s\n", line.script_path.c_str(), script.error_line,
                     script.error.c_str());
        return pcfiles::exit_bad_input;
    }
    const std::string folder_problem = pcfiles::make_folders(line.snap_dir);
    if (!folder_problem.empty()) {
        std::fprintf(stderr, "%s: snapshot folder: %s\n", name.c_str(), folder_problem.c_str());
        return pcfiles::exit_bad_input;
    }
    clean_up_on_signals();
    pcfiles::RunnerSettings settings;
    settings.program_name = name;
    settings.script_name = line.script_path;
    settings.snap_dir = line.snap_dir;
    // --start-ticks replays a recording at another time of day.
    settings.start_ticks =
        line.start_ticks_given || !script.has_start_ticks ? line.start_ticks : script.start_ticks;
    settings.max_ticks = line.max_ticks;
    pcfiles::OutputFile sound_log;
    if (!line.sound_log_path.empty()) {
        if (!sound_log.create(line.sound_log_path)) {
            std::fprintf(stderr, "%s: sound log: %s\n", name.c_str(), sound_log.error().c_str());
            return pcfiles::exit_bad_input;
        }
        settings.sound_log = &sound_log;
    }
    bool sound_log_written = true;
    int status =
        run_script(std::move(script), line.script_path, std::move(settings), entry, sound_log_written);
    // The log is kept at every end, the clock limit's included, unless a
    // line of it could not be written: then the old file stays.
    if (sound_log.is_open() && (!sound_log_written || !sound_log.place(pcfiles::Placing::replace))) {
        std::fprintf(stderr, "%s: sound log: %s\n", name.c_str(), sound_log.error().c_str());
        if (status == pcfiles::exit_ok) {
            status = pcfiles::exit_bad_input;
        }
    }
    return status;
}
