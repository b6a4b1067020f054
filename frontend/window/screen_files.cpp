/*
 * Encodes the picture in memory, then offers it and the text as a pair under one numbered name
 * after another, until a pair is placed, a failure other than a taken name occurs, or the numbers
 * run out.
 */
#include "frontend/window/screen_files.h"

#include "frontend/files/output_file.h"
#include "frontend/files/snapshot.h"

namespace pcwindow {

ScreenFilesWritten save_screen_files(const std::string& dir, const std::string& prefix,
                                     const std::string& text, const std::vector<uint32_t>& pixels, int width,
                                     int height)
{
    std::vector<uint8_t> png;
    const std::string encoding = pcfiles::encode_png(width, height, pixels, png);
    // A non-empty string means the encoding failed; returning before the loop leaves no file
    // written.
    if (!encoding.empty()) {
        return ScreenFilesWritten{"", encoding};
    }
    constexpr int max_number = 9999;
    for (int n = 1; n <= max_number; ++n) {
        const std::string name = prefix + "-" + std::to_string(n);
        // Without the test, an empty dir would turn "game-1" into "/game-1", at the root instead
        // of in the current directory.
        const std::string base = dir.empty() ? name : dir + "/" + name;
        const pcfiles::FileContent contents[] = {
            {base + ".txt", text.data(), text.size()},
            {base + ".png", png.data(), png.size()},
        };
        // Placed without replacing: a name another program took meanwhile
        // moves on to the next number.
        const pcfiles::GroupWritten written =
            pcfiles::write_files_together(contents, 2, pcfiles::Placing::keep_existing);
        if (written.error.empty()) {
            return ScreenFilesWritten{base, ""};
        }
        // Only a taken name justifies trying the next number; any other error ends the search and
        // is passed on.
        if (!written.name_taken) {
            return ScreenFilesWritten{"", written.error};
        }
    }
    return ScreenFilesWritten{"", "every name from " + prefix + "-1 to " + prefix + "-" +
                                      std::to_string(max_number) + " is taken in " +
                                      (dir.empty() ? "." : dir)};
}

}  // namespace pcwindow
