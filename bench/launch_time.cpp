// How long a program takes from its start to its first frame in the window,
// launched over and over on a private Xvfb display: without a sound device
// (SDL's ALSA driver finding no card), with SDL's dummy driver, and with a
// sound server (a PulseAudio of its own with a null sink, when pulseaudio
// is installed). The first frame is timed by first_frame_shim, preloaded
// into the program, which ends it there. A measurement to read, not a
// test: build it in Release.
//
//   launch_time_bench [LAUNCHES [PROGRAM]]
//
// LAUNCHES (default 20) per case; PROGRAM (default kelda of this build) may
// be any program of the window front end, another build's for a comparison.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "xvfb_display.h"

namespace {

constexpr int frame_timeout_ms = 20000;
constexpr int server_timeout_ms = 10000;

struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> env;  // an empty value unsets
};

int64_t monotonic_ns()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// One launch: the milliseconds to its first frame, or -1 when none came.
double launch(const std::string& program, const std::string& dir, const Case& c)
{
    int fds[2];
    if (pipe(fds) != 0) {
        return -1;
    }
    const int64_t start = monotonic_ns();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        for (const auto& [name, value] : c.env) {
            if (value.empty()) {
                unsetenv(name.c_str());
            } else {
                setenv(name.c_str(), value.c_str(), 1);
            }
        }
        setenv("LD_PRELOAD", PCGAMES_FIRST_FRAME_SHIM, 1);
        setenv("PCGAMES_FIRST_FRAME_FD", std::to_string(fds[1]).c_str(), 1);
        const int null_fd = open("/dev/null", O_WRONLY);
        dup2(null_fd, 1);
        dup2(null_fd, 2);
        if (chdir(dir.c_str()) != 0) {
            _exit(127);
        }
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    double ms = -1;
    pollfd waiting{fds[0], POLLIN, 0};
    int64_t shown = 0;
    if (pid > 0 && poll(&waiting, 1, frame_timeout_ms) > 0 && read(fds[0], &shown, sizeof shown) == sizeof shown) {
        ms = static_cast<double>(shown - start) / 1e6;
    }
    close(fds[0]);
    if (pid > 0) {
        kill(pid, SIGKILL);  // ended by the shim already, unless it failed
        waitpid(pid, nullptr, 0);
    }
    return ms;
}

void run_case(const std::string& program, const std::string& dir, const Case& c, int launches)
{
    std::vector<double> times;
    for (int i = 0; i < launches; ++i) {
        const double ms = launch(program, dir, c);
        if (ms < 0) {
            std::printf("%-34s launch %d showed no frame\n", c.name, i + 1);
            return;
        }
        times.push_back(ms);
    }
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const auto over = [&](double limit) { return std::count_if(times.begin(), times.end(), [&](double t) { return t > limit; }); };
    std::printf("%-34s fastest %6.1f  median %6.1f  slowest %6.1f ms   over 60 ms: %ld, over 100 ms: %ld\n", c.name,
                sorted.front(), sorted[sorted.size() / 2], sorted.back(), over(60), over(100));
    std::printf("%-34s", "");
    for (double t : times) {
        std::printf(" %.0f", t);
    }
    std::printf("\n");
    std::fflush(stdout);
}

// A PulseAudio server of its own, playing into a null sink, reached
// through a socket in dir.
class SoundServer {
public:
    ~SoundServer() { stop(); }
    bool start(const std::string& dir)
    {
        if (access("/usr/bin/pulseaudio", X_OK) != 0) {
            return false;
        }
        socket_ = dir + "/native";
        pid_ = fork();
        if (pid_ == 0) {
            setenv("HOME", dir.c_str(), 1);
            setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
            const int null_fd = open("/dev/null", O_WRONLY);
            dup2(null_fd, 1);
            dup2(null_fd, 2);
            const std::string protocol = "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket_;
            execl("/usr/bin/pulseaudio", "pulseaudio", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                  "-n", "--load=module-null-sink", protocol.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        for (int waited = 0; waited < server_timeout_ms; waited += 20) {
            if (access(socket_.c_str(), F_OK) == 0) {
                usleep(200000);  // listening, and its sink loaded
                return true;
            }
            usleep(20000);
        }
        stop();
        return false;
    }
    void stop()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }
    std::string address() const { return "unix:" + socket_; }

private:
    pid_t pid_ = -1;
    std::string socket_;
};

}  // namespace

int main(int argc, char** argv)
{
    const int launches = argc > 1 ? std::atoi(argv[1]) : 20;
    const std::string program = argc > 2 ? argv[2] : std::string(PCGAMES_BIN_DIR) + "/kelda";
    if (launches <= 0 || access(program.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "usage: launch_time_bench [LAUNCHES [PROGRAM]]\n");
        return 2;
    }
    char pattern[] = "/tmp/launch_time_XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr) {
        std::fprintf(stderr, "launch_time_bench: cannot make a folder in /tmp\n");
        return 1;
    }
    const std::string dir = made;
    // ALSA with no card to find: an empty configuration names none.
    const std::string no_cards = dir + "/no-cards.conf";
    std::ofstream(no_cards).close();
    XvfbDisplay display;
    std::string error;
    if (!display.start(1920, 1080, error)) {
        std::fprintf(stderr, "launch_time_bench: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s, %d launches each, start to first frame\n", program.c_str(), launches);
    run_case(program, dir, Case{"the machine's own drivers", {{"SDL_AUDIODRIVER", ""}}}, launches);
    run_case(program, dir, Case{"no sound device (ALSA, no card)", {{"SDL_AUDIODRIVER", "alsa"}, {"ALSA_CONFIG_PATH", no_cards}}},
             launches);
    run_case(program, dir, Case{"SDL's dummy driver", {{"SDL_AUDIODRIVER", "dummy"}}}, launches);
    SoundServer server;
    if (server.start(dir)) {
        run_case(program, dir,
                 Case{"a sound server (PulseAudio)", {{"SDL_AUDIODRIVER", "pulseaudio"}, {"PULSE_SERVER", server.address()}}},
                 launches);
    } else {
        std::printf("%-34s skipped: no pulseaudio to start (apt-get install pulseaudio)\n", "a sound server (PulseAudio)");
    }
    return 0;
}
