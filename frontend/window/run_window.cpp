// run_window: the window front end's entry, from the command line to the
// program's end.
#include "frontend/window/run_window.h"

#include <sys/stat.h>

#include <csignal>
#include <iostream>

#include "frontend/core/session.h"
#include "frontend/files/words.h"
#include "frontend/window/key_recorder.h"
#include "frontend/window/window_host.h"
#include "frontend/window/window_options.h"
#include "platform/emu/machine.h"

namespace pcwindow {
namespace {

constexpr const char* version_text = PCGAMES_VERSION;
WindowIcon program_icon;
constexpr int status_bad_option = 2;
constexpr int status_no_window = 1;
// The recording could not start: its file exists (without --force), is
// being recorded into by another program, or cannot be made.
constexpr int status_not_recording = 2;
constexpr int status_file_failed = 1;  // a write of the recording failed during the game

void end_as_terminate(int)
{
    raise(SIGTERM);
}

// SIGHUP (the terminal closed) and SIGQUIT end the program as SIGINT and
// SIGTERM do, for which SDL posts a window close. A signal the caller
// ignores (nohup) stays ignored. A recording to a pipe whose reader has
// gone is a failed write to report, not a reason to die.
void set_up_signals()
{
    std::signal(SIGPIPE, SIG_IGN);
    struct sigaction current {};
    if (sigaction(SIGTERM, nullptr, &current) != 0 || current.sa_handler == SIG_DFL ||
        current.sa_handler == SIG_IGN) {
        return;  // no handler of SDL's to pass them on to
    }
    for (const int signal_number : {SIGHUP, SIGQUIT}) {
        if (sigaction(signal_number, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
            struct sigaction action {};
            action.sa_handler = end_as_terminate;
            sigemptyset(&action.sa_mask);
            action.sa_flags = SA_RESTART;
            sigaction(signal_number, &action, nullptr);
        }
    }
}

// True when path holds a file that recording to it would replace; a
// device or a pipe is written to, not replaced.
bool holds_a_file(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace
}  // namespace pcwindow

void set_window_icon(const uint8_t* rgb, int size)
{
    pcwindow::program_icon = pcwindow::WindowIcon{rgb, size};
}

int run_window(int argc, char** argv, void (*entry)())
{
    using namespace pcwindow;
    const std::string name = frontcore::program_name(argc > 0 ? argv[0] : nullptr);
    WindowOptions options;
    std::string error;
    if (!parse_window_options(argc, argv, options, error)) {
        std::cerr << name << ": " << error << "\nTry '" << name << " --help'.\n";
        return status_bad_option;
    }
    if (options.help) {
        std::cout << window_usage(name);
        return 0;
    }
    if (options.version) {
        std::cout << name << ' ' << version_text << '\n';
        return 0;
    }
    const bool recording_asked = !options.record_file.empty();
    if (recording_asked && !options.force && holds_a_file(options.record_file)) {
        std::cerr << name << ": " << words::quoted(options.record_file, words::path_bytes)
                  << " exists; give --force to replace it, or record to a new file.\n";
        return status_not_recording;
    }

    Recording recording;
    int status = 0;
    bool recording_started = !recording_asked;
    {
        WindowHost host(options, name, recording_asked ? &recording : nullptr);
        host.set_icon(program_icon);
        if (!host.open(error)) {
            std::cerr << name << ": cannot open a window (" << error << ").\n"
                      << "Without a display, run it from a key script: " << name << " --script FILE (see "
                      << name << " --help).\n";
            SDL_Quit();
            return status_no_window;
        }
        // Only now that the window is up: a program that cannot show
        // itself must not touch the file.
        const uint32_t start_ticks = frontcore::time_of_day_ticks();
        if (recording_asked) {
            recording_started = recording.start(options.record_file, name, options.force, start_ticks);
        }
        if (recording_started) {
            set_up_signals();
            host.start_clock();
            status = frontcore::run_on_host(host, start_ticks, entry);
        }
    }
    SDL_Quit();
    if (!recording_started) {
        std::cerr << name << ": cannot record the keys: " << recording.error() << "\n";
        return status_not_recording;
    }
    return recording.failed() && status == 0 ? status_file_failed : status;
}
