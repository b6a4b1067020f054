/*
 * Runs a program on an X display as a child process and works its window by running short
 * command-line tools against it. A session's start forks the program, asks xdotool for its window
 * id and keeps that id, which typing, clicking, capturing and focusing then pass to run_tool, so
 * start must succeed before them. The window manager and the program are long-lived children, each
 * held in a pid_ that goes back to -1 once the child is reaped. The display has to exist before
 * either is started, because they and the tools inherit its environment.
 */
#include "window_session.h"

#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

constexpr int find_window_timeout_ms = 20000;
constexpr int tool_timeout_ms = 15000;
constexpr int end_timeout_ms = 10000;
// Serves twice: as the pause xdotool makes between keys, and in the sum that lengthens the time
// limit of a long input.
constexpr int key_delay_ms = 40;
constexpr int manager_timeout_ms = 20000;

using Clock = std::chrono::steady_clock;

// The pointers lead into the strings of args, so args must outlive the result and stay unchanged
// while it is used. The closing null is how the exec calls find the end of the list.
std::vector<char*> argv_of(std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    return argv;
}

// Waits for the child to end, up to timeout_ms; its wait status, or -1 when
// it is still running.
int wait_for_end(pid_t pid, int timeout_ms)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        int status = 0;
        // A match also reaps the child, after which its pid may be reused and must not be
        // signalled or waited for again. The check comes before the deadline test, so a child that
        // has already ended is reported even with a timeout of 0.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            return status;
        }
        if (Clock::now() >= deadline) {
            return -1;
        }
        usleep(10000);
    }
}

void kill_and_reap(pid_t pid)
{
    // SIGKILL cannot be caught or ignored, which is why the wait that follows can do without a
    // time limit.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

bool on_path(const std::string& tool)
{
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path != nullptr ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (!dir.empty() && access((dir + "/" + tool).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

std::string first_line(const std::string& text)
{
    // Without a newline, find gives npos and substr returns the whole text; an empty text stays
    // empty.
    return text.substr(0, text.find('\n'));
}

}  // namespace

bool read_png(const std::string& path, Picture& picture, std::string& error)
{
    png_image image{};
    // libpng's simplified reader needs a zeroed struct with the version set before the first call.
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        error = path + ": " + image.message;
        return false;
    }
    // Set after the header is read and before the size is computed: it makes libpng convert the
    // file to 3 bytes per pixel, and PNG_IMAGE_SIZE depends on it. A 2 x 2 picture then takes 12
    // bytes and becomes 4 pixels.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr) == 0) {
        error = path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.pixels.resize(rgb.size() / 3);
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        // Red goes to the top byte: the bytes 0x12, 0x34, 0x56 become 0x123456.
        picture.pixels[i] = static_cast<uint32_t>(rgb[3 * i] << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2]);
    }
    return true;
}

bool run_tool(const std::vector<std::string>& args, int timeout_ms, std::string* output)
{
    int fds[2];
    if (pipe(fds) != 0) {
        return false;
    }
    // A copy, because argv_of needs strings it may point into as non-const.
    std::vector<std::string> words = args;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        dup2(fds[1], 1);
        const int null_fd = open("/dev/null", O_WRONLY);
        dup2(null_fd, 2);
        execvp(words[0].c_str(), argv_of(words).data());
        // Reached only when execvp fails. The 127 makes the parent's result false, and _exit keeps
        // the child from running the parent's exit handlers or flushing its copied stdio buffers.
        _exit(127);
    }
    // The parent must give up its own write end, or the pipe would never report its end and the
    // last read loop would block.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return false;
    }
    // Reads what it prints while it runs, so that it never blocks on a full
    // pipe.
    std::string printed;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    bool open_pipe = true;
    // Stands for "not ended yet"; a real wait status replaces it and ends the loop.
    int status = -1;
    while (status == -1) {
        if (open_pipe) {
            pollfd waiting{fds[0], POLLIN, 0};
            // The 10 ms wait also paces the loop while the pipe is open; usleep takes over that
            // part once it is closed.
            if (poll(&waiting, 1, 10) > 0) {
                char buffer[256];
                const ssize_t got = read(fds[0], buffer, sizeof buffer);
                if (got > 0) {
                    printed.append(buffer, static_cast<size_t>(got));
                } else {
                    // The tool may close its output and go on running, so this stops only the
                    // reading, not the wait for its end.
                    open_pipe = false;
                }
            }
        } else {
            usleep(10000);
        }
        int wait_status = 0;
        // Asked before the deadline is looked at, so a tool that has just ended counts as finished
        // rather than late.
        if (waitpid(pid, &wait_status, WNOHANG) == pid) {
            status = wait_status;
        } else if (Clock::now() >= deadline) {
            kill_and_reap(pid);
            close(fds[0]);
            return false;
        }
    }
    // The tool has ended, but what it printed last may still be in the
    // pipe: read it to the end.
    for (char buffer[4096];;) {
        const ssize_t got = open_pipe ? read(fds[0], buffer, sizeof buffer) : 0;
        if (got <= 0) {
            break;
        }
        printed.append(buffer, static_cast<size_t>(got));
    }
    close(fds[0]);
    if (output != nullptr) {
        *output = printed;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string missing_window_tools()
{
    std::string missing;
    for (const char* tool : {"xdotool", "import", "setxkbmap", "xprop"}) {
        if (!on_path(tool)) {
            missing += missing.empty() ? tool : std::string(" ") + tool;
        }
    }
    return missing;
}

bool WindowManager::start(const std::string& dir, std::string& error)
{
    // Ends a manager left from an earlier start, whose pid would otherwise be lost.
    stop();
    if (!on_path("openbox")) {
        error = "no window manager (openbox) installed";
        return false;
    }
    const std::string ready = dir + "/window_manager_ready";
    // A file left by an earlier run in the same folder would make the wait below end before this
    // manager is ready.
    unlink(ready.c_str());
    // No key bindings: every key goes to the program's window, none to
    // the window manager (openbox binds Print Screen, Alt+F4, Alt+Tab...).
    const std::string config = dir + "/window_manager_rc.xml";
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n"
                             "<openbox_config xmlns=\"http://openbox.org/3.4/rc\"><keyboard/></openbox_config>\n";
    std::vector<std::string> words{"openbox", "--sm-disable", "--config-file", config, "--startup", "touch " + ready};
    pid_ = fork();
    if (pid_ == 0) {
        const int null_fd = open("/dev/null", O_WRONLY);
        dup2(null_fd, 1);
        dup2(null_fd, 2);
        execvp(words[0].c_str(), argv_of(words).data());
        _exit(127);
    }
    if (pid_ < 0) {
        error = "cannot start the window manager";
        return false;
    }
    const auto deadline = Clock::now() + std::chrono::milliseconds(manager_timeout_ms);
    while (access(ready.c_str(), F_OK) != 0) {
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            // This waitpid has already reaped the child, so the pid is dropped here to keep stop()
            // from signalling a process that may have taken over the number.
            pid_ = -1;
            error = "the window manager ended at its start";
            return false;
        }
        if (Clock::now() >= deadline) {
            stop();
            error = "the window manager did not start in time";
            return false;
        }
        usleep(10000);
    }
    return true;
}

void WindowManager::stop()
{
    // The guard matters: kill with a pid of -1 would signal every process the user is allowed to
    // signal.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        if (wait_for_end(pid_, end_timeout_ms) == -1) {
            kill_and_reap(pid_);
        }
    }
    pid_ = -1;
}

bool WindowSession::start(const std::string& program, const std::vector<std::string>& args,
                          const std::string& dir, std::string& error)
{
    stop();
    dir_ = dir;
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    const std::string log = dir + "/program.out";
    pid_ = fork();
    if (pid_ == 0) {
        // Opened before chdir, so a relative dir still means the caller's folder. The program is
        // started after chdir and without a PATH search, so a relative program path is taken from
        // dir.
        const int log_fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (chdir(dir.c_str()) != 0 || log_fd < 0) {
            _exit(127);
        }
        dup2(log_fd, 1);
        dup2(log_fd, 2);
        execv(words[0].c_str(), argv_of(words).data());
        _exit(127);
    }
    if (pid_ < 0) {
        error = "cannot start " + program;
        return false;
    }
    std::string found;
    // With --sync the search blocks until a visible window of this pid exists, so run_tool's limit
    // is what ends the wait for a program that shows none. Of several windows found, the first one
    // printed is kept.
    if (!run_tool({"xdotool", "search", "--sync", "--onlyvisible", "--pid", std::to_string(pid_)},
                  find_window_timeout_ms, &found) ||
        first_line(found).empty()) {
        error = "no window of " + program + " appeared (its output is in " + log + ")";
        stop();
        return false;
    }
    window_ = first_line(found);
    if (!run_tool({"xdotool", "windowfocus", "--sync", window_}, tool_timeout_ms)) {
        error = "the window of " + program + " did not take the keyboard focus";
        stop();
        return false;
    }
    return true;
}

bool WindowSession::type(const std::vector<std::string>& keys)
{
    std::vector<std::string> args{"xdotool", "key", "--delay", std::to_string(key_delay_ms)};
    args.insert(args.end(), keys.begin(), keys.end());
    // The limit grows with the input at twice the delay per key: 10 keys give 15000 + 10 * 40 * 2
    // = 15800 ms.
    return run_tool(args, tool_timeout_ms + static_cast<int>(keys.size()) * key_delay_ms * 2);
}

bool WindowSession::type_text(const std::string& text)
{
    return run_tool({"xdotool", "type", "--delay", std::to_string(key_delay_ms), text},
                    tool_timeout_ms + static_cast<int>(text.size()) * key_delay_ms * 2);
}

bool WindowSession::click(int x, int y, int button)
{
    // Move and click are chained in one xdotool call, with x and y counted from the window's top
    // left corner.
    return run_tool({"xdotool", "mousemove", "--window", window_, std::to_string(x), std::to_string(y), "click",
                     std::to_string(button)},
                    tool_timeout_ms);
}

bool WindowSession::capture(Picture& picture, std::string& error)
{
    // Each capture overwrites the one before it in the session's folder.
    const std::string path = dir_ + "/capture.png";
    if (!run_tool({"import", "-window", window_, "png:" + path}, tool_timeout_ms)) {
        error = "import could not take the window's picture";
        return false;
    }
    return read_png(path, picture, error);
}

std::string WindowSession::title() const
{
    std::string name;
    if (!run_tool({"xdotool", "getwindowname", window_}, tool_timeout_ms, &name)) {
        return "";
    }
    return first_line(name);
}

bool WindowSession::focus(bool focused)
{
    std::string target = window_;
    if (!focused) {
        std::string root;
        // Depth 0 limits the search to the root window, whose id then takes the focus in place of
        // the program's window.
        if (!run_tool({"xdotool", "search", "--maxdepth", "0", "--name", ""}, tool_timeout_ms, &root) ||
            first_line(root).empty()) {
            return false;
        }
        target = first_line(root);
    }
    return run_tool({"xdotool", "windowfocus", "--sync", target}, tool_timeout_ms);
}

bool WindowSession::minimise()
{
    return run_tool({"xdotool", "windowminimize", "--sync", window_}, tool_timeout_ms);
}

bool WindowSession::activate()
{
    return run_tool({"xdotool", "windowactivate", "--sync", window_}, tool_timeout_ms);
}

double process_cpu_seconds(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    std::getline(file, stat);
    // The process name stands in parentheses and may itself hold spaces or parentheses, so fields
    // are counted from the last one. A process that is gone has no stat line and gives 0.
    const size_t name_end = stat.rfind(')');
    if (name_end == std::string::npos) {
        return 0;
    }
    // After the name: the state (field 3), ..., user time (14), system time (15).
    std::stringstream fields(stat.substr(name_end + 1));
    std::string field;
    double ticks = 0;
    for (int number = 3; number <= 15 && fields >> field; ++number) {
        if (number >= 14) {
            ticks += std::strtod(field.c_str(), nullptr);
        }
    }
    // Fields 14 and 15 are in clock ticks: 150 + 50 ticks at 100 per second are 2.0 seconds.
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void WindowDisplay::start(int width, int height)
{
    // Set in this process's environment, so programs started later inherit it.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    missing = missing_window_tools();
    if (!missing.empty()) {
        return;
    }
    display = new XvfbDisplay;
    // On failure the display's reason lands in missing, and stop() puts display back to null.
    if (!display->start(width, height, missing)) {
        stop();
    }
}

void WindowDisplay::stop()
{
    delete display;
    display = nullptr;
}

bool WindowSession::ended(int& status)
{
    int wait_status = 0;
    if (pid_ <= 0 || waitpid(pid_, &wait_status, WNOHANG) != pid_) {
        return false;
    }
    // The child is reaped now, so running() turns false and a later stop() returns -1 without
    // sending a signal. The exit status is handed out only by this one call.
    pid_ = -1;
    status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    return true;
}

int WindowSession::stop(int signal_number)
{
    if (pid_ <= 0) {
        return -1;
    }
    const pid_t pid = pid_;
    // Cleared before the wait, so a further stop(), such as the destructor's, does nothing.
    pid_ = -1;
    kill(pid, signal_number);
    const int status = wait_for_end(pid, end_timeout_ms);
    if (status == -1) {
        kill_and_reap(pid);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
