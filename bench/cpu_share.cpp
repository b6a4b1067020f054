// How much of a core the programs take in their windows and, side by side
// under the same X server, their DOS builds in DOSBox: at a waiting title,
// while kelda's computer replies to a move (with and without a key typed
// ahead during the reply) and while skarn is played with a key every 200 ms.
// DOSBox runs with its default settings (cycles=auto), its own floor is an
// idle DOS prompt, and kelda's reply is measured at cycles=max as well. Each
// figure is the CPU time of the process (all its threads) over the stretch
// measured, with the X server's beside it, how often the process's threads
// woke a second, and for the window the share of it that SDL's audio
// thread took. With --pages, the game page's CPU in the same state, and how
// many of its timers fired a second (its wake-ups), follow each, measured in
// headless chromium by tests/web/web_figures.py --state, with a blank page
// as its floor. A measurement to read, not a test: build it in Release.
//
//   cpu_share_bench [SECONDS] [--pages DIR] [--bin DIR]
//
// SECONDS (default 10) is the stretch of each waiting or playing state; a
// move is measured over the 5 seconds from its Enter. DIR holds the built
// pages (the web folder of a build with PCGAMES_WEB=ON); --bin runs the
// window programs of another build instead of this one's, for a comparison.
#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <atomic>
#include <fstream>
#include <map>
#include <mutex>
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
    auto_play,     // a: the computer plays both sides
};

struct State {
    const char* name;
    const char* program;  // kelda, lorim, skarn; null for DOSBox's own prompt
    std::vector<std::string> keys;
    During during;
    const char* page;  // the same state for web_figures.py --state
};

const State states[] = {
    {"notice waiting", "kelda", {}, During::wait, "kelda-notice"},
    {"title waiting", "kelda", {"v", "space"}, During::wait, "kelda-title"},
    {"title waiting", "lorim", {"v", "space"}, During::wait, "lorim-title"},
    {"title waiting", "skarn", {"v", "space"}, During::wait, "skarn-title"},
    {"computer's reply", "kelda", {"v", "space", "space"}, During::move, "kelda-reply"},
    {"reply, a key typed ahead", "kelda", {"v", "space", "space"}, During::move_and_key, "kelda-reply-ahead"},
    {"playing, a key each 200 ms", "skarn", {"v", "space", "space"}, During::play, "skarn-play"},
    {"auto-play on the 19 x 19 board", "kelda",
     {"v", "space", "plus", "plus", "plus", "plus", "plus", "plus", "plus", "plus", "plus", "plus", "plus", "space"},
     During::auto_play, "kelda-auto"},
};

// What /proc tells of one thread: its CPU time (the scheduler's, in
// seconds), its wake-ups (context switches) and whether it is one of SDL's
// audio threads (named SDLAudio...).
struct ThreadCounts {
    double cpu = 0;
    long switches = 0;
    bool audio = false;
};

std::string first_line_of(const std::string& path)
{
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

std::map<std::string, ThreadCounts> thread_counts(pid_t pid)
{
    std::map<std::string, ThreadCounts> threads;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (dir == nullptr) {
        return threads;
    }
    while (const dirent* task = readdir(dir)) {
        if (task->d_name[0] == '.') {
            continue;
        }
        const std::string at = tasks + "/" + task->d_name;
        ThreadCounts counts;
        counts.cpu = std::atof(first_line_of(at + "/schedstat").c_str()) / 1e9;
        counts.audio = first_line_of(at + "/comm").rfind("SDLAudio", 0) == 0;
        std::ifstream status(at + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.find("ctxt_switches:") != std::string::npos) {
                counts.switches += std::atol(line.substr(line.find(':') + 1).c_str());
            }
        }
        threads[task->d_name] = counts;
    }
    closedir(dir);
    return threads;
}

// A process's threads followed over a stretch, read every 50 ms, so that
// a thread that starts or ends within it (SDL's audio thread comes and goes
// with the device) counts for the time it ran.
class ThreadWatch {
public:
    explicit ThreadWatch(pid_t pid) : pid_(pid), first_(thread_counts(pid)), last_(first_)
    {
        reader_ = std::thread([this] {
            while (!done_.load()) {
                std::this_thread::sleep_for(milliseconds(50));
                read();
            }
        });
    }
    ~ThreadWatch()
    {
        done_ = true;
        reader_.join();
    }
    ThreadWatch(const ThreadWatch&) = delete;
    ThreadWatch& operator=(const ThreadWatch&) = delete;

    // Since the start: CPU seconds of all threads and of the audio ones,
    // and the wake-ups of all.
    void totals(double& cpu, double& audio_cpu, long& switches)
    {
        read();
        std::lock_guard<std::mutex> lock(mutex_);
        cpu = audio_cpu = 0;
        switches = 0;
        for (const auto& [tid, now] : last_) {
            const auto then = first_.find(tid);
            const ThreadCounts start = then != first_.end() ? then->second : ThreadCounts{};
            cpu += now.cpu - start.cpu;
            audio_cpu += now.audio ? now.cpu - start.cpu : 0;
            switches += now.switches - start.switches;
        }
    }

private:
    void read()
    {
        const auto now = thread_counts(pid_);
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& [tid, counts] : now) {
            last_[tid] = counts;
        }
    }

    pid_t pid_;
    std::map<std::string, ThreadCounts> first_;
    std::map<std::string, ThreadCounts> last_;  // each thread as last seen
    std::mutex mutex_;
    std::atomic<bool> done_{false};
    std::thread reader_;
};

struct Share {
    double seconds = 0;    // the stretch measured
    double cpu = 0;        // CPU seconds of the program or DOSBox
    double audio_cpu = 0;  // of SDL's audio threads among them
    double x_cpu = 0;      // of the X server
    long wakeups = 0;      // context switches of its threads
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
    case During::auto_play:
        session.type({"a"});
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        return seconds;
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
    ThreadWatch watch(session.pid());
    const double x_start = process_cpu_seconds(display.pid());
    share.seconds = act(session, state.during, seconds);
    watch.totals(share.cpu, share.audio_cpu, share.wakeups);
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

// Where the window programs measured are.
std::string window_bin_dir = PCGAMES_BIN_DIR;

Share in_window(const State& state, double seconds, const XvfbDisplay& display)
{
    const std::string dir = new_folder();
    WindowSession session;
    std::string error;
    if (dir.empty() || !session.start(window_bin_dir + "/" + state.program, {}, dir, error)) {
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
    std::printf("  %-22s %6.2f%% of a core  %5.2f CPU-s in %4.1f s   (X server %5.2f%%)  %6.1f wake-ups/s", who,
                100.0 * share.cpu / share.seconds, share.cpu, share.seconds, 100.0 * share.x_cpu / share.seconds,
                static_cast<double>(share.wakeups) / share.seconds);
    if (share.audio_cpu > 0 || std::string(who) == "window") {
        std::printf("  audio thread %4.1f%% of it", share.cpu > 0 ? 100.0 * share.audio_cpu / share.cpu : 0.0);
    }
    std::printf("\n");
}

double percent(const Share& share)
{
    return share.ok && share.seconds > 0 ? 100.0 * share.cpu / share.seconds : 0;
}

// The page in one state of web_figures.py, on a line beside the others;
// false when it could not be measured.
bool print_page(const std::string& pages, const char* page_state, double seconds)
{
    std::printf("  %-22s ", "page");
    std::fflush(stdout);
    const std::string command = "/usr/bin/python3 " PCGAMES_SOURCE_DIR "/tests/web/web_figures.py --state " +
                                std::string(page_state) + " --pages '" + pages + "' --bin " PCGAMES_BIN_DIR
                                " --seconds " + std::to_string(static_cast<int>(seconds));
    const bool ok = std::system(command.c_str()) == 0;
    std::fflush(stdout);
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    double seconds = 10.0;
    std::string pages;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--pages" && i + 1 < argc) {
            pages = argv[++i];
        } else if (arg == "--bin" && i + 1 < argc) {
            window_bin_dir = argv[++i];
        } else {
            seconds = std::atof(argv[i]);
        }
    }
    if (seconds <= 0) {
        std::fprintf(stderr, "usage: cpu_share_bench [SECONDS] [--pages DIR] [--bin DIR]\n");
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
    const State prompt{"idle DOS prompt", nullptr, {}, During::wait, nullptr};
    std::printf("DOSBox's floor, %s\n", prompt.name);
    const Share floor_auto = in_dosbox(prompt, "auto", seconds, display);
    print_share("DOSBox cycles=auto", floor_auto);
    const Share floor_max = in_dosbox(prompt, "max", seconds, display);
    print_share("DOSBox cycles=max", floor_max);
    std::fflush(stdout);
    bool all = floor_auto.ok && floor_max.ok;
    if (!pages.empty()) {
        std::printf("The page's floor, a blank page in headless chromium\n");
        all = print_page(pages, "blank", seconds) && all;
    }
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
        if (!pages.empty()) {
            all = print_page(pages, state.page, seconds) && all;
        }
        std::fflush(stdout);
    }
    display.stop();
    return all ? 0 : 1;
}
