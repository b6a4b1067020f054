/*
 * Works out the folder for screen files from the environment, the account's entry in the password
 * database and the desktop's user-dirs.dirs file. screen_files_folder adds its subfolder to the
 * result of user_pictures_folder, which tries the variable, then the file, then a default below
 * the home folder. An empty string means "not found" throughout, so a source that fails gives way
 * to the next, and the caller gets an empty path when none is left. Folders are only named here,
 * not created or checked.
 */
#include "frontend/window/pictures_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace pcwindow {
namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string home_folder()
{
    // An unset HOME and an empty one look the same here, and both fall back to the password entry.
    std::string home = environment("HOME");
    if (home.empty()) {
        const passwd* user = getpwuid(getuid());
        if (user != nullptr && user->pw_dir != nullptr) {
            home = user->pw_dir;
        }
    }
    return home;
}

// The start of a regular file; nothing for anything else (a pipe would
// never end).
std::string read_small_file(const std::string& path)
{
    constexpr std::streamsize most = 64 * 1024;
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return "";
    }
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<size_t>(most), '\0');
    in.read(text.data(), most);
    // Cuts the buffer to the bytes really read: a failed open leaves an empty text, and a file
    // over 64 KiB loses its tail.
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

}  // namespace

std::string pictures_folder_in_user_dirs(const std::string& text, const std::string& home)
{
    const std::string key = "XDG_PICTURES_DIR=\"";
    std::istringstream lines(text);
    std::string line;
    std::string folder;
    while (std::getline(lines, line)) {
        const size_t start = line.find_first_not_of(" \t");
        // The key ends in =" so a longer variable name or an unquoted value does not match, nor
        // does a line that starts with #.
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) {
            continue;
        }
        const size_t value_start = start + key.size();
        const size_t value_end = line.find('"', value_start);
        if (value_end == std::string::npos) {
            continue;
        }
        const std::string value = line.substr(value_start, value_end - value_start);
        // The last setting counts, as in a shell.
        folder.clear();
        if (value.compare(0, 6, "$HOME/") == 0 && value.size() > 6 && !home.empty()) {
            // Starting at 5 keeps the slash: "$HOME/Images" with home "/home/me" gives
            // "/home/me/Images". A bare "$HOME/" fails the size test and leaves folder empty.
            folder = home + value.substr(5);
        } else if (!value.empty() && value[0] == '/' && value.find('$') == std::string::npos) {
            folder = value;
        }
        if (folder.find('\\') != std::string::npos) {
            folder.clear();  // an escape the file's shell syntax would need undoing
        }
    }
    return folder;
}

std::string user_pictures_folder()
{
    const std::string set = environment("XDG_PICTURES_DIR");
    if (!set.empty() && set[0] == '/') {
        return set;
    }
    const std::string home = home_folder();
    std::string config = environment("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules ask.
    if (config.empty() || config[0] != '/') {
        config = home.empty() ? "" : home + "/.config";
    }
    if (!config.empty()) {
        const std::string named =
            pictures_folder_in_user_dirs(read_small_file(config + "/user-dirs.dirs"), home);
        if (!named.empty()) {
            return named;
        }
    }
    return home.empty() ? "" : home + "/Pictures";
}

std::string screen_files_folder()
{
    const std::string pictures = user_pictures_folder();
    return pictures.empty() ? "" : pictures + "/pcgames";
}

}  // namespace pcwindow
