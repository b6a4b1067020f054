// A private X server for the tests that open a window: Xvfb on a display
// number of its own choosing, DISPLAY set to it while it runs.
#pragma once

#include <sys/types.h>

#include <string>

class XvfbDisplay {
public:
    XvfbDisplay() = default;
    ~XvfbDisplay() { stop(); }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // Starts the server with a screen of width x height; false with the
    // reason in error when Xvfb is missing or does not come up.
    bool start(int width, int height, std::string& error);
    void stop();
    const std::string& name() const { return name_; }
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};
