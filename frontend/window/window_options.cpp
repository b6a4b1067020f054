/*
 * Turns the command line into a WindowOptions and writes the help text. The option table goes to
 * cmdline::scan together with a callback that stores an option's value in the struct or answers
 * with a message. That message, or one from the scan itself, becomes the error, and an empty error
 * means success. The table, the callback's chain of names and the help text are separate lists of
 * the same options, so a new option has to be added to all three.
 */
#include "frontend/window/window_options.h"

#include <cstdint>

#include "frontend/files/script.h"
#include "frontend/files/words.h"

namespace pcwindow {
namespace {

constexpr const char* scale_needs = "a whole number from 1 to 16";
// The limit is spelled out inside the text above, so changing max_scale stops the build until the
// wording is changed with it.
static_assert(max_scale == 16, "scale_needs names the largest scale");

// Leaves scale untouched on failure. Zero is refused because WindowOptions keeps 0 for "the
// largest that fits", which is asked for by leaving the option out.
bool parse_scale(const std::string& text, int& scale)
{
    uint64_t value = 0;
    if (!words::parse_decimal(text, max_scale, value) || value < 1) {
        return false;
    }
    scale = static_cast<int>(value);
    return true;
}

}  // namespace

const std::vector<cmdline::Option>& window_option_table()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<cmdline::Option> table = {
        {"--scale", scale_needs}, {"--record", "the name of the file to write"},
        {"--force", nullptr},     {"--fullscreen", nullptr},
        {"--no-aspect", nullptr}, {"--mute", nullptr},
        {"--no-pause", nullptr},  {"--help", nullptr, 'h'},
        {"--version", nullptr},
    };
    return table;
}

// Fields whose option is absent keep what the caller put in them. After a failure, options may
// already hold some of the arguments.
bool parse_window_options(int argc, char** argv, WindowOptions& options, std::string& error)
{
    const auto take = [&](const std::string& name, const std::string& value) -> std::string {
        if (name == "--scale") {
            if (!parse_scale(value, options.scale)) {
                return std::string("--scale needs ") + scale_needs;
            }
        } else if (name == "--record") {
            // An empty record_file means no recording, so an empty name would otherwise drop the
            // request silently.
            if (value.empty()) {
                return std::string("--record needs the name of the file to write");
            }
            options.record_file = value;
        } else if (name == "--force") {
            options.force = true;
        } else if (name == "--fullscreen") {
            options.fullscreen = true;
        } else if (name == "--no-aspect") {
            options.aspect = false;
        } else if (name == "--mute") {
            options.mute = true;
        } else if (name == "--no-pause") {
            options.pause_away = false;
        } else if (name == "--help") {
            options.help = true;
        } else {
            // Reached by whatever name the tests above don't match: a table entry without its own
            // branch would act as --version.
            options.version = true;
        }
        return std::string();
    };
    error = cmdline::scan(argc, argv, window_option_table(), take);
    return error.empty();
}

std::string window_usage(const std::string& name)
{
    // The std::string made by the first + carries the rest of the chain; two neighbouring literals
    // need no + between them.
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
           "  --record FILE  write the keys and clicks taken as a key script, for --script;\n"
           "                 a FILE that exists is kept unless --force is given too\n"
           "  --force        let --record replace an existing FILE\n"
           "  --help         show this help and end\n"
           "  --version      show the version and end\n"
           "\n"
           "In the window: Alt+Enter or F11 toggles full screen, F12 the sound, and\n"
           "Print Screen or F8 (which desktops leave to the program) saves the screen as\n"
           "picture and text, " +
           name +
           "-screen-N.png and .txt, in the folder pcgames of the\n"
           "pictures folder: $XDG_PICTURES_DIR, else the one set in\n"
           "~/.config/user-dirs.dirs, else ~/Pictures; the title bar says where.\n"
           "The mouse and a touch screen play (a click or tap for SPACE, on a square, or\n"
           "held toward where to walk; the right button or a second finger is dynamite),\n"
           "and a gamepad's D-pad and stick are the keypad's directions, A Enter, B and\n"
           "Start SPACE, X d, Back ESC.\n"
           "\n"
           "Without a display, run it from a key script instead:\n" +
           pcfiles::script_usage(name);
}

}  // namespace pcwindow
