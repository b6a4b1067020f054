#include "frontend/window/window_options.h"

#include <cstring>

#include "frontend/frontends.h"
#include "frontend/headless/words.h"

namespace pcwindow {
namespace {

bool parse_scale(const char* text, int& scale)
{
    if (text == nullptr || *text == '\0' || std::strlen(text) > 2) {
        return false;
    }
    int value = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') {
            return false;
        }
        value = value * 10 + (*c - '0');
    }
    if (value < 1 || value > max_scale) {
        return false;
    }
    scale = value;
    return true;
}

}  // namespace

bool parse_window_options(int argc, char** argv, WindowOptions& options, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg == "--scale") {
            if (!parse_scale(value, options.scale)) {
                error = "--scale needs a whole number from 1 to " + std::to_string(max_scale);
                return false;
            }
            ++i;
        } else if (arg == "--record") {
            if (value == nullptr || *value == '\0') {
                error = "--record needs the name of the file to write";
                return false;
            }
            options.record_file = value;
            ++i;
        } else if (arg == "--force") {
            options.force = true;
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--no-aspect") {
            options.aspect = false;
        } else if (arg == "--mute") {
            options.mute = true;
        } else if (arg == "--no-pause") {
            options.pause_away = false;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else {
            error = "unknown option " + words::quoted(arg);
            return false;
        }
    }
    return true;
}

std::string window_usage(const std::string& name)
{
    return "Usage: " + name +
           " [OPTION]...\n"
           "Runs " +
           name +
           " in a window, with the PC speaker and keyboard.\n"
           "\n"
           "  --scale N      window size N times 640 x 480 (default: the largest that fits)\n"
           "  --fullscreen   start in full screen\n"
           "  --no-aspect    square pixels instead of the 4:3 picture of a PC monitor\n"
           "  --mute         start with the sound off\n"
           "  --no-pause     keep running while the window is minimised or not in front\n"
           "  --record FILE  write the keys typed as a key script, for --script; a FILE\n"
           "                 that exists is kept unless --force is given too\n"
           "  --force        let --record replace an existing FILE\n"
           "  --help         show this help and end\n"
           "  --version      show the version and end\n"
           "\n"
           "In the window: Alt+Enter toggles full screen, F12 the sound, and Print Screen\n"
           "saves the screen as picture and text, " +
           name +
           "-screen-N.png and .txt, in\n"
           "the folder pcgames of the pictures folder: $XDG_PICTURES_DIR, else the one\n"
           "set in ~/.config/user-dirs.dirs, else ~/Pictures; the title bar says where.\n"
           "The mouse and a touch screen play (a click or tap for SPACE, on a square, or\n"
           "held toward where to walk; the right button or a second finger is dynamite),\n"
           "and a gamepad's D-pad and stick are the keypad's directions, A Enter, B and\n"
           "Start SPACE, X d, Back ESC.\n"
           "\n"
           "Without a display, run it from a key script instead:\n" +
           script_usage(name);
}

}  // namespace pcwindow
