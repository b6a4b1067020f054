// Build tool: turns PSF version 1 console fonts (gzipped or not) into C++
// arrays of 256 glyphs in code page 437 order, finding each glyph through
// the font's Unicode table.
//
//   font_embed OUTPUT.cpp NAME HEIGHT FONTS BLANK [NAME HEIGHT FONTS BLANK]...
//
// FONTS is one font file, or several separated by commas: a glyph missing
// from the first is taken from the next that has it. BLANK lists the codes,
// separated by commas, that none of them has and that may show blank
// ("none" for no code); any other code without a glyph is reported.

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/emu/cp437.h"

namespace {

constexpr uint8_t psf1_magic[2] = {0x36, 0x04};
constexpr uint8_t psf1_mode_512 = 0x01;
constexpr uint8_t psf1_mode_has_table = 0x06;  // either table flag
constexpr uint16_t psf1_sequence_start = 0xFFFE;
constexpr uint16_t psf1_glyph_end = 0xFFFF;

// The pointers of codes 16 and 17 are in these fonts under the code points
// of the equal-looking triangles.
const std::map<char32_t, char32_t> alternate_code_points = {
    {0x25BA, 0x25B6},
    {0x25C4, 0x25C0},
};

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "font_embed: %s\n", message.c_str());
    std::exit(1);
}

std::vector<uint8_t> read_gzip_file(const std::string& path)
{
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr) {
        fail("cannot open " + path);
    }
    std::vector<uint8_t> data;
    uint8_t buffer[4096];
    int n = 0;
    while ((n = gzread(file, buffer, sizeof buffer)) > 0) {
        data.insert(data.end(), buffer, buffer + n);
    }
    gzclose(file);
    if (n < 0) {
        fail("cannot decompress " + path);
    }
    return data;
}

struct Font {
    int height = 0;
    std::vector<uint8_t> glyphs;       // glyph_count * height bytes
    std::map<char32_t, int> glyph_of;  // Unicode code point -> glyph index
};

Font parse_psf1(const std::vector<uint8_t>& data, const std::string& path)
{
    if (data.size() < 4 || data[0] != psf1_magic[0] || data[1] != psf1_magic[1]) {
        fail(path + " is not a PSF version 1 font");
    }
    uint8_t mode = data[2];
    Font font;
    font.height = data[3];
    size_t glyph_count = (mode & psf1_mode_512) ? 512 : 256;
    size_t glyph_bytes = glyph_count * static_cast<size_t>(font.height);
    if ((mode & psf1_mode_has_table) == 0) {
        fail(path + " has no Unicode table");
    }
    if (data.size() < 4 + glyph_bytes) {
        fail(path + " is truncated");
    }
    font.glyphs.assign(data.begin() + 4, data.begin() + 4 + static_cast<long>(glyph_bytes));
    // The table: for each glyph, 16-bit code points up to FFFFh; after an
    // FFFEh come combining sequences, which a single code never matches.
    size_t pos = 4 + glyph_bytes;
    for (size_t glyph = 0; glyph < glyph_count; ++glyph) {
        bool in_sequences = false;
        for (;;) {
            if (pos + 2 > data.size()) {
                fail(path + ": Unicode table is truncated");
            }
            uint16_t code = static_cast<uint16_t>(data[pos] | (data[pos + 1] << 8));
            pos += 2;
            if (code == psf1_glyph_end) {
                break;
            }
            if (code == psf1_sequence_start) {
                in_sequences = true;
            } else if (!in_sequences) {
                font.glyph_of.emplace(code, static_cast<int>(glyph));
            }
        }
    }
    return font;
}

// The glyph of a code point in one font, or null.
const uint8_t* find_in_font(const Font& font, char32_t unicode)
{
    auto found = font.glyph_of.find(unicode);
    auto alternate = alternate_code_points.find(unicode);
    if (found == font.glyph_of.end() && alternate != alternate_code_points.end()) {
        found = font.glyph_of.find(alternate->second);
    }
    if (found == font.glyph_of.end()) {
        return nullptr;
    }
    return &font.glyphs[static_cast<size_t>(found->second * font.height)];
}

// The glyph that shows a code page 437 character, from the first font that
// has it, or null for a blank cell.
const uint8_t* find_glyph(const std::vector<Font>& fonts, uint8_t code)
{
    if (code == 0) {
        return nullptr;  // a blank cell whatever the font says
    }
    for (const Font& font : fonts) {
        if (const uint8_t* glyph = find_in_font(font, emu::cp437_to_unicode(code))) {
            return glyph;
        }
    }
    return nullptr;
}

// The codes of a BLANK argument.
std::set<int> parse_codes(const std::string& list)
{
    std::set<int> codes;
    if (list == "none") {
        return codes;
    }
    std::istringstream in(list);
    for (std::string code; std::getline(in, code, ',');) {
        char* end = nullptr;
        const long value = std::strtol(code.c_str(), &end, 10);
        if (code.empty() || *end != '\0' || value < 1 || value > 255) {
            fail("'" + list + "' is not a list of codes from 1 to 255");
        }
        codes.insert(static_cast<int>(value));
    }
    return codes;
}

void write_font(std::ostream& out, const std::string& name, int height, const std::vector<Font>& fonts,
                const std::string& path, const std::set<int>& may_be_blank)
{
    out << "// " << path << "\n";
    out << "const uint8_t " << name << "[256][" << height << "] = {\n";
    std::string missing;
    for (int code = 0; code < 256; ++code) {
        const uint8_t* glyph = find_glyph(fonts, static_cast<uint8_t>(code));
        if (glyph == nullptr && code != 0 && may_be_blank.count(code) == 0) {
            missing += " " + std::to_string(code);
        }
        out << "    {";
        for (int row = 0; row < height; ++row) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", glyph != nullptr ? glyph[row] : 0);
            out << (row > 0 ? ", " : "") << hex;
        }
        out << "},  // " << code << "\n";
    }
    out << "};\n\n";
    // A few symbols of the code page are not in the fonts; the programs'
    // texts are ASCII, which must be complete.
    for (int code = ' '; code < 127; ++code) {
        if (find_glyph(fonts, static_cast<uint8_t>(code)) == nullptr) {
            fail(path + " lacks the ASCII character " + std::to_string(code));
        }
    }
    if (!missing.empty()) {
        std::fprintf(stderr, "font_embed: %s has no glyph for code page 437 codes%s; they show blank\n",
                     path.c_str(), missing.c_str());
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 6 || (argc - 2) % 4 != 0) {
        fail("usage: font_embed OUTPUT.cpp NAME HEIGHT FONTS BLANK [NAME HEIGHT FONTS BLANK]...");
    }
    std::ostringstream text;
    text << "// Generated by font_embed at build time; do not edit.\n"
         << "#include \"platform/emu/fonts.h\"\n\nnamespace emu {\n\n";
    for (int i = 2; i < argc; i += 4) {
        std::string name = argv[i];
        int height = std::atoi(argv[i + 1]);
        std::string paths = argv[i + 2];
        std::vector<Font> fonts;
        std::istringstream list(paths);
        for (std::string path; std::getline(list, path, ',');) {
            fonts.push_back(parse_psf1(read_gzip_file(path), path));
            if (fonts.back().height != height) {
                fail(path + " has " + std::to_string(fonts.back().height) + "-row glyphs, expected " +
                     std::to_string(height));
            }
        }
        write_font(text, name, height, fonts, paths, parse_codes(argv[i + 3]));
    }
    text << "}  // namespace emu\n";
    std::ofstream out(argv[1]);
    out << text.str();
    if (!out) {
        fail(std::string("cannot write ") + argv[1]);
    }
    return 0;
}
