// How much of a core the programs take in their windows and, side by side
// under the same X server, their DOS builds in DOSBox: at a waiting title,
// while kelda's computer replies to a move (with and without a key typed
// ahead during the reply) and while skarn is played with a key every 200 ms.
// DOSBox runs with its default settings (cycles=auto), its own floor is an
// idle DOS prompt, and kelda's reply is measured at cycles=max as well. Each
// figure is the CPU time of the process (all its threads) over the stretch
// measured, with the X server's beside it. A measurement to read, not a
// test: build it in Release.
//
//   cpu_share_bench [SECONDS]
//
// SECONDS (default 10) is the stretch of each waiting or playing state; a
// move is measured over the 5 seconds from its Enter.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "window_session.h"
#include "xvfb_display.h"

namespace {

using std::chrono::milliseconds;

constexpr double move_seconds = 5.0;
// Time for a program (or DOSBox and the program in it) to start and for a
// screen to be drawn before anything is measured.
constexpr auto start_time = milliseconds(3000);
constexpr auto settle_time = milliseconds(2000);
constexpr auto key_period = milliseconds(200);

// What a state does while it is measured.
enum class During {
    wait,          // nothing: the screen waits for keys
    move,          // Left, Enter: a move beside the start square, and the reply
    move_and_key,  // the same with Right typed at once, during the reply
    play,          // Left and Right in turn, one every 200 ms
};

struct State {
    const char* name;
    const char* program;  // kelda, lorim, skarn; null for DOSBox's own prompt
    std::vector<std::string> keys;
    During during;
};

const State states[] = {
    {"title waiting", "kelda", {"v", "space"}, During::wait},
    {"title waiting", "lorim", {"v", "space"}, During::wait},
    {"title waiting", "skarn", {"v", "space"}, During::wait},
    {"computer's reply", "kelda", {"v", "space", "space"}, During::move},
    {"reply, a key typed ahead", "kelda", {"v", "space", "space"}, During::move_and_key},
    {"playing, a key each 200 ms", "skarn", {"v", "space", "space"}, During::play},
};

struct Share {
    double seconds = 0;  // the stretch measured
    double cpu = 0;      // CPU seconds of the program or DOSBox
    double x_cpu = 0;    // of the X server
    bool ok = false;
};

// Does what the state does for its stretch and returns its length.
double act(WindowSession& session, During during, double seconds)
{
    switch (during) {
    case During::wait: std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); return seconds;
    case During::move:
    case During::move_and_key: {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(move_seconds);
        std::vector<std::string> keys{"Left", "Return"};
        if (during == During::move_and_key) {
            keys.push_back("Right");
        }
        session.type(keys);
        std::this_thread::sleep_until(end);
        return move_seconds;
    }
    case During::play: {
        const auto start = std::chrono::steady_clock::now();
        const auto end = start + std::chrono::duration<double>(seconds);
        bool left = true;
        for (auto next = start; next < end; next += key_period) {
            std::this_thread::sleep_until(next);
            session.type({left ? "Left" : "Right"});
            left = !left;
        }
        std::this_thread::sleep_until(end);
        return seconds;
    }
    }
    return seconds;
}

Share measure(WindowSession& session, const State& state, double seconds, const XvfbDisplay& display)
{
    Share share;
    std::this_thread::sleep_for(start_time);
    if (!state.keys.empty() && !session.type(state.keys)) {
        return share;
    }
    std::this_thread::sleep_for(settle_time);
    const double start = session.cpu_seconds();
    const double x_start = process_cpu_seconds(display.pid());
    share.seconds = act(session, state.during, seconds);
    share.cpu = session.cpu_seconds() - start;
    share.x_cpu = process_cpu_seconds(display.pid()) - x_start;
    share.ok = session.running();
    return share;
}

std::string new_folder()
{
    char pattern[] = "/tmp/cpu_share_XXXXXX";
    const char* dir = mkdtemp(pattern);
    return dir != nullptr ? dir : "";
}

Share in_window(const State& state, double seconds, const XvfbDisplay& display)
{
    const std::string dir = new_folder();
    WindowSession session;
    std::string error;
    if (dir.empty() || !session.start(std::string(PCGAMES_BIN_DIR) + "/" + state.program, {}, dir, error)) {
        std::fprintf(stderr, "cpu_share_bench: %s\n", error.c_str());
        return Share{};
    }
    return measure(session, state, seconds, display);
}

std::string upper(std::string text)
{
    for (char& c : text) {
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return text;
}

bool copy_file(const std::string& from, const std::string& to)
{
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    out << in.rdbuf();
    return in.good() && out.good();
}

// DOSBox with its default settings but the cycles asked for, starting the
// program from its own folder, or staying at its prompt for none.
Share in_dosbox(const State& state, const char* cycles, double seconds, const XvfbDisplay& display)
{
    const std::string dir = new_folder();
    std::string autoexec = "mount c \"" + dir + "\"\nc:\n";
    if (state.program != nullptr) {
        const std::string name = upper(state.program);
        const std::string disk = PCGAMES_DOS_DISK_DIR;
        if (!copy_file(disk + "/" + name + ".COM", dir + "/" + name + ".COM") ||
            !copy_file(disk + "/" + name + ".SPR", dir + "/" + name + ".SPR")) {
            std::fprintf(stderr, "cpu_share_bench: %s.COM is not built in %s\n", name.c_str(), disk.c_str());
            return Share{};
        }
        autoexec += name + "\n";
    }
    std::ofstream conf(dir + "/dosbox.conf");
    conf << "[cpu]\ncycles=" << cycles << "\n[autoexec]\n" << autoexec;
    conf.close();
    // DOSBox writes its settings file under HOME on its first run.
    setenv("HOME", dir.c_str(), 1);
    WindowSession session;
    std::string error;
    if (!session.start("/usr/bin/dosbox", {"-conf", dir + "/dosbox.conf", "-noconsole"}, dir, error)) {
        std::fprintf(stderr, "cpu_share_bench: %s\n", error.c_str());
        return Share{};
    }
    return measure(session, state, seconds, display);
}

void print_share(const char* who, const Share& share)
{
    if (!share.ok) {
        std::printf("  %-22s failed\n", who);
        return;
    }
    std::printf("  %-22s %6.2f%% of a core  %5.2f CPU-s in %4.1f s   (X server %5.2f%%)\n", who,
                100.0 * share.cpu / share.seconds, share.cpu, share.seconds,
                100.0 * share.x_cpu / share.seconds);
}

double percent(const Share& share)
{
    return share.ok && share.seconds > 0 ? 100.0 * share.cpu / share.seconds : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: cpu_share_bench [SECONDS]\n");
        return 2;
    }
    std::string missing = missing_window_tools();
    if (access("/usr/bin/dosbox", X_OK) != 0) {
        missing += missing.empty() ? "dosbox" : " dosbox";
    }
    if (!missing.empty()) {
        std::fprintf(stderr, "cpu_share_bench: needs %s\n", missing.c_str());
        return 1;
    }
    // The sound runs as on a desktop, into no sound card, in both.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    XvfbDisplay display;
    std::string error;
    if (!display.start(1920, 1080, error)) {
        std::fprintf(stderr, "cpu_share_bench: %s\n", error.c_str());
        return 1;
    }
    const State prompt{"idle DOS prompt", nullptr, {}, During::wait};
    std::printf("DOSBox's floor, %s\n", prompt.name);
    const Share floor_auto = in_dosbox(prompt, "auto", seconds, display);
    print_share("DOSBox cycles=auto", floor_auto);
    const Share floor_max = in_dosbox(prompt, "max", seconds, display);
    print_share("DOSBox cycles=max", floor_max);
    std::fflush(stdout);
    bool all = floor_auto.ok && floor_max.ok;
    for (const State& state : states) {
        std::printf("%s, %s\n", state.program, state.name);
        const Share window = in_window(state, seconds, display);
        print_share("window", window);
        const Share dosbox = in_dosbox(state, "auto", seconds, display);
        print_share("DOSBox cycles=auto", dosbox);
        all = all && window.ok && dosbox.ok;
        if (window.ok && dosbox.ok && percent(dosbox) > 0) {
            std::printf("  %-22s %6.3f\n", "window / DOSBox", percent(window) / percent(dosbox));
        }
        if (state.during == During::move_and_key) {
            const Share dosbox_max = in_dosbox(state, "max", seconds, display);
            print_share("DOSBox cycles=max", dosbox_max);
            all = all && dosbox_max.ok;
            if (dosbox_max.ok && floor_max.ok) {
                std::printf("  %-22s %+6.2f points\n", "max - prompt at max",
                            percent(dosbox_max) - percent(floor_max));
            }
        }
        std::fflush(stdout);
    }
    return all ? 0 : 1;
}
