// The long form of the storm replay check, run by hand (docs/testing.md):
//
//   replay_storm [--programs kelda,lorim,skarn] [--recordings N] [--keys K]
//                [--seed S] [--jobs J] [--way-out-only] [--pointer] [--bin DIR]
//
// N storms per program (50 by default), seeds S to S + N - 1, every second
// one ended by closing the window and the others by the way out (all by
// the way out with --way-out-only, for a build whose recording does not
// note where the window closed); --pointer mixes the mouse into every
// storm. J workers, each on an Xvfb display of its
// own with a window manager. One line per storm, then the figures of each
// program; the exit status is 1 when any replay was not faithful.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "replay_storm.h"
#include "window_session.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    std::vector<std::string> programs = {PCGAMES_GAME_NAMES};
    int recordings = 50;
    int keys = 300;
    uint32_t seed = 1;
    int jobs = 4;
    bool way_out_only = false;
    bool pointer = false;
    std::string bin = PCGAMES_BIN_DIR;
};

bool parse(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--way-out-only") {
            options.way_out_only = true;
        } else if (arg == "--pointer") {
            options.pointer = true;
        } else if (arg == "--programs" && has_value) {
            options.programs.clear();
            std::stringstream names(argv[++i]);
            for (std::string name; std::getline(names, name, ',');) {
                options.programs.push_back(name);
            }
        } else if (arg == "--recordings" && has_value) {
            options.recordings = std::atoi(argv[++i]);
        } else if (arg == "--keys" && has_value) {
            options.keys = std::atoi(argv[++i]);
        } else if (arg == "--seed" && has_value) {
            options.seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
        } else if (arg == "--jobs" && has_value) {
            options.jobs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--bin" && has_value) {
            options.bin = argv[++i];
        } else {
            return false;
        }
    }
    return true;
}

struct Job {
    std::string program;
    uint32_t seed;
    bool close_window;
};

// One worker: its own display and window manager, every jobs-th storm.
// Prints a line per storm: PROGRAM SEED faithful|DIVERGED|ERROR figures.
int work(const Options& options, const std::vector<Job>& jobs, int worker, const fs::path& root)
{
    WindowDisplay display;
    display.start(1600, 1200);
    if (display.display == nullptr) {
        std::printf("ERROR no display: %s\n", display.missing.c_str());
        display.stop();
        return 1;
    }
    WindowManager manager;
    std::string error;
    if (!manager.start(root.string(), error)) {
        std::printf("ERROR %s\n", error.c_str());
        display.stop();
        return 1;
    }
    for (size_t i = static_cast<size_t>(worker); i < jobs.size(); i += static_cast<size_t>(options.jobs)) {
        const Job& job = jobs[i];
        const fs::path dir = root / (job.program + "-" + std::to_string(job.seed));
        fs::create_directories(dir);
        setenv("HOME", dir.c_str(), 1);
        StormSettings settings;
        settings.program = options.bin + "/" + job.program;
        settings.keys = options.keys;
        settings.seed = job.seed;
        settings.close_window = job.close_window;
        settings.pointer = options.pointer;
        const StormResult result = run_storm(settings, dir.string());
        const char* verdict = !result.error.empty() ? "ERROR" : result.faithful ? "faithful" : "DIVERGED";
        char line[512];
        std::snprintf(line, sizeof line, "%s %u %s %s %d %d %d %d %d %d", job.program.c_str(), job.seed, verdict,
                      result.ended_by_itself ? "way-out" : "closed", result.keys_typed, result.lines,
                      result.clock_lines, result.window_changes, result.gestures, result.pointer_lines);
        std::ofstream(root / "results", std::ios::app) << line << "\n";
        std::printf("%s%s%s\n", line, result.faithful ? "" : " -- ",
                    result.faithful ? "" : (result.error + result.verdict).c_str());
        std::fflush(stdout);
        if (result.faithful) {
            fs::remove_all(dir);
        }
    }
    manager.stop();
    display.stop();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: replay_storm [--programs kelda,lorim,skarn] [--recordings N] [--keys K] "
                     "[--seed S] [--jobs J] [--way-out-only] [--pointer] [--bin DIR]\n");
        return 2;
    }
    std::vector<Job> jobs;
    for (int n = 0; n < options.recordings; ++n) {
        for (const std::string& program : options.programs) {
            const uint32_t seed = options.seed + static_cast<uint32_t>(n);
            jobs.push_back(Job{program, seed, !options.way_out_only && n % 2 == 1});
        }
    }
    const fs::path root = fs::temp_directory_path() / ("replay_storm-" + std::to_string(getpid()));
    fs::create_directories(root);
    std::printf("storms in %s (kept where a replay was not faithful)\n", root.c_str());
    std::fflush(stdout);
    std::vector<pid_t> workers;
    for (int worker = 0; worker < options.jobs; ++worker) {
        const pid_t pid = fork();
        if (pid == 0) {
            const fs::path own = root / ("worker-" + std::to_string(worker));
            fs::create_directories(own);
            std::exit(work(options, jobs, worker, own));
        }
        workers.push_back(pid);
    }
    int failed = 0;
    for (const pid_t pid : workers) {
        int status = 0;
        waitpid(pid, &status, 0);
        failed += WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
    }
    // The figures of each program, from every worker's lines.
    struct Figures {
        int storms = 0, faithful = 0, diverged = 0, errors = 0, way_out = 0, keys = 0, lines = 0, clock_lines = 0,
            window_changes = 0, gestures = 0, pointer_lines = 0;
    };
    std::map<std::string, Figures> figures;
    for (const std::string& program : options.programs) {
        figures[program];
    }
    for (const auto& entry : fs::directory_iterator(root)) {
        std::ifstream results(entry.path() / "results");
        std::string program, verdict, end;
        uint32_t seed = 0;
        int keys = 0, lines = 0, clock_lines = 0, window_changes = 0, gestures = 0, pointer_lines = 0;
        while (results >> program >> seed >> verdict >> end >> keys >> lines >> clock_lines >> window_changes >>
               gestures >> pointer_lines) {
            Figures& f = figures[program];
            ++f.storms;
            f.faithful += verdict == "faithful" ? 1 : 0;
            f.diverged += verdict == "DIVERGED" ? 1 : 0;
            f.errors += verdict == "ERROR" ? 1 : 0;
            f.way_out += end == "way-out" ? 1 : 0;
            f.keys += keys;
            f.lines += lines;
            f.clock_lines += clock_lines;
            f.window_changes += window_changes;
            f.gestures += gestures;
            f.pointer_lines += pointer_lines;
        }
    }
    for (const auto& [program, f] : figures) {
        std::printf("%s: %d storms (%d ended by the way out, %d closed), %d faithful, %d diverged, %d not run; "
                    "%d keys typed, %d window changes, %d mouse gestures, %d recorded lines, %d of them clock "
                    "lines, %d pointer lines\n",
                    program.c_str(), f.storms, f.way_out, f.storms - f.way_out, f.faithful, f.diverged, f.errors,
                    f.keys, f.window_changes, f.gestures, f.lines, f.clock_lines, f.pointer_lines);
        failed += f.storms - f.faithful;
    }
    return failed == 0 ? 0 : 1;
}
