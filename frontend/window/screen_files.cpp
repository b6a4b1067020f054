#include "frontend/window/screen_files.h"

#include <sys/stat.h>

#include <cstdio>

#include "frontend/headless/snapshot.h"

namespace pcwindow {
namespace {

bool exists(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

bool write_text_new(const std::string& path, const std::string& text)
{
    // "x": fail rather than overwrite a file that appeared meanwhile.
    FILE* file = std::fopen(path.c_str(), "wbx");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

}  // namespace

std::string save_screen_files(const std::string& dir, const std::string& prefix, const std::string& text,
                              const std::vector<uint32_t>& pixels, int width, int height)
{
    constexpr int max_number = 9999;
    for (int n = 1; n <= max_number; ++n) {
        const std::string name = prefix + "-" + std::to_string(n);
        const std::string base = dir.empty() ? name : dir + "/" + name;
        if (exists(base + ".txt") || exists(base + ".png")) {
            continue;
        }
        if (!write_text_new(base + ".txt", text)) {
            return "";
        }
        if (!headless::write_png(base + ".png", width, height, pixels).empty()) {
            std::remove((base + ".txt").c_str());
            return "";
        }
        return name;
    }
    return "";
}

}  // namespace pcwindow
