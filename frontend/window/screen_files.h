// Print Screen: the screen as the PC would print it, kept in files. The text
// screen goes to NAME.txt (UTF-8) and the picture to NAME.png, under a name
// that no existing file has.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pcwindow {

struct ScreenFilesWritten {
    std::string base;   // dir/prefix-N, when they were written
    std::string error;  // else why not
};

// Creates dir/prefix-N.txt and dir/prefix-N.png for the lowest N from 1 for
// which neither exists, both or neither (none is left behind when they
// cannot be written).
ScreenFilesWritten save_screen_files(const std::string& dir, const std::string& prefix,
                                     const std::string& text, const std::vector<uint32_t>& pixels, int width,
                                     int height);

}  // namespace pcwindow
