// run_window: the window front end's entry, from the command line to the
// program's end.
#include <fstream>
#include <iostream>
#include <memory>

#include "frontend/core/session.h"
#include "frontend/frontends.h"
#include "frontend/window/key_recorder.h"
#include "frontend/window/window_host.h"
#include "frontend/window/window_options.h"
#include "platform/emu/machine.h"

namespace pcwindow {
namespace {

constexpr const char* version_text = "1.0";
constexpr int status_bad_option = 2;
constexpr int status_no_window = 1;

}  // namespace
}  // namespace pcwindow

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
    std::ofstream record_file;
    std::unique_ptr<KeyRecorder> recorder;
    if (!options.record_file.empty()) {
        record_file.open(options.record_file, std::ios::out | std::ios::trunc);
        if (!record_file) {
            std::cerr << name << ": cannot write the key record '" << options.record_file << "'\n";
            return status_bad_option;
        }
        record_file << "# keys typed in " << name << ", for " << name << " --script\n";
        recorder = std::make_unique<KeyRecorder>(record_file);
    }

    int status = 0;
    {
        WindowHost host(options, name, recorder.get());
        if (!host.open(error)) {
            std::cerr << name << ": cannot open a window (" << error << ").\n"
                      << "Without a display, run it from a key script: " << name << " --script FILE (see "
                      << name << " --help).\n";
            SDL_Quit();
            return status_no_window;
        }
        host.start_clock();
        status = frontcore::run_on_host(host, frontcore::time_of_day_ticks(), entry);
    }
    SDL_Quit();
    if (recorder) {
        recorder->finish();
    }
    return status;
}
