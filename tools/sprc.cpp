// sprc: compiles a sprite source (text, one character per pixel) into the
// sprite file a program loads, and optionally draws a preview sheet.
//
//   sprc SOURCE [-o OUTPUT.spr] [--preview SHEET.png] [--icon SIZE ICON.png]...
//        [--icon-code SIZE ICON.cpp]
//
// --icon-code writes the icon as C++ source for the program's window: the
// definitions of program_icon_size and program_icon_rgb (three bytes a
// pixel, rows top down). With no output it only checks the source. Exit status: 0 done,
// 1 errors in the source or a file that cannot be read or written,
// 2 bad command line.
#include "tools/sprite_pack.h"
#include "tools/sprite_preview.h"
#include "tools/sprite_source.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Icon {
    int size;
    std::string path;
    bool as_code;  // C++ source instead of a PNG
};

struct Options {
    std::string source;
    std::string output;
    std::string preview;
    std::vector<Icon> icons;
};

// Icons from 1 x 1 to 1024 x 1024 pixels.
constexpr int max_icon_size = 1024;

constexpr const char* usage =
    "usage: sprc SOURCE [-o OUTPUT.spr] [--preview SHEET.png] [--icon SIZE ICON.png]...\n"
    "            [--icon-code SIZE ICON.cpp]\n";

bool parse_size(const std::string& text, int& size)
{
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    size = std::stoi(text);
    return size >= 1 && size <= max_icon_size;
}

bool parse_options(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool takes_value = arg == "-o" || arg == "--preview";
        if (takes_value && i + 1 >= argc) {
            std::cerr << "sprc: " << arg << " needs a file name\n";
            return false;
        }
        if (arg == "--icon" || arg == "--icon-code") {
            Icon icon{};
            icon.as_code = arg == "--icon-code";
            if (i + 2 >= argc || !parse_size(argv[i + 1], icon.size)) {
                std::cerr << "sprc: " << arg << " needs a size from 1 to " << max_icon_size
                          << " and a file name\n";
                return false;
            }
            icon.path = argv[i + 2];
            options.icons.push_back(icon);
            i += 2;
        } else if (arg == "-o") {
            options.output = argv[++i];
        } else if (arg == "--preview") {
            options.preview = argv[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            std::cerr << "sprc: unknown option " << arg << "\n";
            return false;
        } else if (options.source.empty()) {
            options.source = arg;
        } else {
            std::cerr << "sprc: more than one source given\n";
            return false;
        }
    }
    if (options.source.empty()) {
        std::cerr << "sprc: no source given\n";
        return false;
    }
    return true;
}

bool read_file(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "sprc: cannot read " << path << ": " << std::strerror(errno) << "\n";
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return true;
}

// Writes beside the target and renames, so that a failed run never leaves
// a half-written sprite file for the build to pick up.
bool write_file(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            std::cerr << "sprc: cannot write " << temporary << ": " << std::strerror(errno) << "\n";
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::cerr << "sprc: cannot write " << path << ": " << std::strerror(errno) << "\n";
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

// The icon as C++ definitions, for a program to link.
std::vector<uint8_t> icon_code(const sprc::Canvas& canvas, const std::string& source)
{
    std::ostringstream code;
    code << "// The program's icon, " << canvas.width << " x " << canvas.height
         << " pixels, three bytes each, rows top down: drawn by sprc\n// from "
         << source.substr(source.find_last_of('/') + 1) << ".\n"
         << "#include <cstdint>\n\n"
         << "extern const int program_icon_size = " << canvas.width << ";\n"
         << "extern const uint8_t program_icon_rgb[] = {";
    for (size_t i = 0; i < canvas.rgb.size(); ++i) {
        code << (i % 12 == 0 ? "\n   " : "") << " " << int(canvas.rgb[i]) << ",";
    }
    code << "\n};\n";
    const std::string text = code.str();
    return std::vector<uint8_t>(text.begin(), text.end());
}

bool write_picture(const sprc::Canvas& canvas, const std::string& path)
{
    std::string error;
    if (!sprc::write_png(canvas, path, error)) {
        std::cerr << "sprc: cannot write " << path << ": " << error << "\n";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!parse_options(argc, argv, options)) {
        std::cerr << usage;
        return 2;
    }
    std::string text;
    if (!read_file(options.source, text)) {
        return 1;
    }
    sprc::ParseResult parsed = sprc::parse_sprite_source(text, options.source);
    for (const std::string& error : parsed.errors) {
        std::cerr << error << "\n";
    }
    if (!parsed.errors.empty()) {
        return 1;
    }
    if (!options.output.empty() && !write_file(options.output, sprc::pack_sprite_file(parsed.sprites))) {
        return 1;
    }
    if (!options.preview.empty() && !write_picture(sprc::render_preview(parsed.sprites), options.preview)) {
        return 1;
    }
    for (const Icon& icon : options.icons) {
        const sprc::Canvas canvas = sprc::render_icon(parsed.sprites, icon.size);
        const bool written = icon.as_code ? write_file(icon.path, icon_code(canvas, options.source))
                                          : write_picture(canvas, icon.path);
        if (!written) {
            return 1;
        }
    }
    return 0;
}
