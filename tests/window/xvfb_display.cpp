/*
 * Forks Xvfb, waits on a pipe for the display number it picked, and puts that into DISPLAY for
 * this process and the programs it starts afterwards. Stopping ends the server and removes DISPLAY
 * again.
 */
#include "xvfb_display.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fcntl.h>

namespace {

constexpr int startup_timeout_ms = 20000;

// Reads the display number that Xvfb writes to the -displayfd pipe once it
// accepts clients.
bool read_display_number(int fd, std::string& number)
{
    for (;;) {
        pollfd waiting{fd, POLLIN, 0};
        // The limit applies to each byte, not to the whole number. "42" and a newline give "42"; a
        // newline alone counts as failure.
        if (poll(&waiting, 1, startup_timeout_ms) <= 0) {
            return false;
        }
        char c = 0;
        if (read(fd, &c, 1) != 1) {
            return false;
        }
        if (c == '\n') {
            return !number.empty();
        }
        number += c;
    }
}

}  // namespace

bool XvfbDisplay::start(int width, int height, std::string& error)
{
    int fds[2];
    if (pipe(fds) != 0) {
        error = "no pipe";
        return false;
    }
    const std::string fd_text = std::to_string(fds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        const int null_fd = open("/dev/null", O_WRONLY);
        dup2(null_fd, 1);
        dup2(null_fd, 2);
        // -noreset: the server would otherwise reset whenever its last
        // client leaves, and refuse the next test's window meanwhile.
        execlp("Xvfb", "Xvfb", "-displayfd", fd_text.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
               "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    // With the parent's write end closed, a server that dies early closes the pipe, and the read
    // fails at once instead of running into the timeout.
    close(fds[1]);
    std::string number;
    const bool up = pid_ > 0 && read_display_number(fds[0], number);
    close(fds[0]);
    if (!up) {
        error = "Xvfb did not start";
        // Also covers a failed fork: pid_ is then negative, so nothing is signalled.
        stop();
        return false;
    }
    name_ = ":" + number;
    setenv("DISPLAY", name_.c_str(), 1);
    return true;
}

void XvfbDisplay::stop()
{
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        unsetenv("DISPLAY");
    }
    pid_ = -1;
}
