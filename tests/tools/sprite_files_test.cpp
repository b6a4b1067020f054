// The sprite files the build makes from data/, and the sprc command itself.
#include "tools/sprite_pack.h"
#include "tools/sprite_preview.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

using sprc::FileKind;
using sprc::Form;

namespace {

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string and
// no error, so a missing file shows up in the callers' checks of size or content.
std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

sprc::SpriteSet data_source(const std::string& program)
{
    std::string path = std::string(DATA_SOURCE_DIR) + "/" + program + ".txt";
    sprc::ParseResult parsed = sprc::parse_sprite_source(read_file(path), path);
    // EXPECT and not ASSERT, because the fatal macros work only in functions that return void. A
    // test with a faulty source is marked as failed but goes on with what was parsed.
    EXPECT_THAT(parsed.errors, testing::IsEmpty());
    return parsed.sprites;
}

// The program name is the base name of both the text source and the built .spr file; the size is
// in bytes.
struct BuiltFile {
    const char* program;
    size_t size;
};

class BuiltSpriteFile : public testing::TestWithParam<BuiltFile> {};

TEST_P(BuiltSpriteFile, HasItsSizeAndMatchesItsSource)
{
    std::string built = read_file(std::string(SPRITE_BIN_DIR) + "/" + GetParam().program + ".spr");
    // 4296 is four EGA cells of 912 bytes, four large CGA cells of 132 and four small ones of 30:
    // 3648 + 528 + 120. The 400 of skarn is 20 tiles of 20 bytes.
    EXPECT_EQ(built.size(), GetParam().size);
    // Packs the source again in the test, so a built file that has fallen behind its source fails
    // here.
    std::vector<uint8_t> expected = sprc::pack_sprite_file(data_source(GetParam().program));
    EXPECT_EQ(std::vector<uint8_t>(built.begin(), built.end()), expected);
}

INSTANTIATE_TEST_SUITE_P(Programs, BuiltSpriteFile,
                         testing::Values(BuiltFile{"kelda", 4296}, BuiltFile{"lorim", 4296},
                                         BuiltFile{"skarn", 400}),
                         [](const testing::TestParamInfo<BuiltFile>& param_info) {
                             // The name becomes part of the test's name, so it must be unique in
                             // the list and hold only letters, digits and underscores.
                             return param_info.param.program;
                         });

// The board pictures in every size the programs show: the three stored
// forms and the shrunk EGA form.
std::vector<std::pair<std::string, std::vector<sprc::Picture>>> board_sizes(const sprc::SpriteSet& sprites)
{
    std::vector<std::pair<std::string, std::vector<sprc::Picture>>> sizes;
    for (Form form : sprc::forms_of(FileKind::board)) {
        std::vector<sprc::Picture> cells;
        for (int cell = 0; cell < 4; ++cell) {
            // find gives a null pointer for an absent picture, so this relies on a source with all
            // four cells in each form.
            cells.push_back(*sprites.find(form, cell));
        }
        sizes.push_back({sprc::form_layout(form).name, cells});
    }
    std::vector<sprc::Picture> shrunk;
    // Relies on forms_of listing the EGA form first, since only that one can be shrunk.
    for (const sprc::Picture& cell : sizes[0].second) {
        shrunk.push_back(sprc::shrink_ega_picture(cell));
    }
    sizes.push_back({"shrunk ega", shrunk});
    return sizes;
}

// Both pictures must have the same size, because the pixel count of the first one bounds the loop.
// Each comparison adds 0 or 1.
int count_differences(const sprc::Picture& a, const sprc::Picture& b)
{
    int count = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        count += a.pixels[i] != b.pixels[i];
    }
    return count;
}

// At every size the four cells must tell apart at a glance: an eighth of the
// cell at least between any two of them.
TEST(BoardPictures, CellsDifferClearlyAtEverySize)
{
    for (const char* program : {"kelda", "lorim"}) {
        for (const auto& [size, cells] : board_sizes(data_source(program))) {
            // An EGA cell has 48 x 38 = 1824 pixels, so more than 228 of them must differ. A small
            // CGA cell has 24 x 10 = 240, which asks for more than 30.
            int area = cells[0].width * cells[0].height;
            for (int a = 0; a < 4; ++a) {
                // Starting at a + 1 takes each pair once and does not compare a cell with itself,
                // which makes six pairs.
                for (int b = a + 1; b < 4; ++b) {
                    EXPECT_GT(count_differences(cells[a], cells[b]), area / 8)
                        << program << " " << size << ": cells " << a << " and " << b;
                }
            }
        }
    }
}

// Square grid of kelda: a line along the top row (dotted on CGA) and the
// right column of every empty square, so that squares side by side form a
// grid.
TEST(BoardPictures, KeldaEmptySquaresFormAGridAtEverySize)
{
    for (const auto& [size, cells] : board_sizes(data_source("kelda"))) {
        const sprc::Picture& empty = cells[0];
        // The top right corner belongs to both lines, so it gives the line colour, and the centre
        // gives the felt. In the EGA form these are the pixels 47,0 and 24,19.
        uint8_t line = empty.at(empty.width - 1, 0);
        uint8_t felt = empty.at(empty.width / 2, empty.height / 2);
        EXPECT_NE(line, felt) << size;
        // Looks at the pixels two at a time and asks for one in line colour. A dotted line passes,
        // while a gap that covers a whole pair fails.
        for (int x = 0; x + 1 < empty.width; x += 2) {
            EXPECT_TRUE(empty.at(x, 0) == line || empty.at(x + 1, 0) == line) << size << " top row, x " << x;
        }
        for (int y = 0; y < empty.height; ++y) {
            // The right column gets no such allowance: each pixel must have the line colour, on
            // CGA too.
            EXPECT_EQ(empty.at(empty.width - 1, y), line) << size << " right column, y " << y;
        }
    }
}

// Go board of lorim: the lines of an empty point reach all four edges of
// the cell, so neighbours join, and the stones keep the lines' ends.
TEST(BoardPictures, LorimPointsJoinIntoLinesAtEverySize)
{
    for (const auto& [size, cells] : board_sizes(data_source("lorim"))) {
        const sprc::Picture& empty = cells[0];
        // The corner serves as the background colour, which holds as long as the lines meet the
        // edges away from it.
        uint8_t wood = empty.at(0, 0);
        int line_row = -1;
        int line_column = -1;
        // Walks down the left edge to the first pixel that is not wood, which is where the
        // horizontal line leaves the cell. The value stays -1 until one is found, and that also
        // ends the loop.
        for (int y = 0; y < empty.height && line_row < 0; ++y) {
            line_row = empty.at(0, y) != wood ? y : -1;
        }
        for (int x = 0; x < empty.width && line_column < 0; ++x) {
            line_column = empty.at(x, 0) != wood ? x : -1;
        }
        // Stops here if no line was found, since -1 would otherwise be used as a coordinate below.
        ASSERT_GE(line_row, 0) << size;
        ASSERT_GE(line_column, 0) << size;
        uint8_t line = empty.at(line_column, line_row);
        // Cell 0 is the empty point itself. Cells 1 and 2 must show the line at the same four
        // places, or a gap would appear next to a stone. Cell 3 is left out of this rule.
        for (int cell = 0; cell < 3; ++cell) {
            const sprc::Picture& p = cells[cell];
            EXPECT_EQ(p.at(0, line_row), line) << size << " cell " << cell << " left end";
            EXPECT_EQ(p.at(p.width - 1, line_row), line) << size << " cell " << cell << " right end";
            EXPECT_EQ(p.at(line_column, 0), line) << size << " cell " << cell << " top end";
            EXPECT_EQ(p.at(line_column, p.height - 1), line) << size << " cell " << cell << " bottom end";
        }
    }
}

// Packs each pixel as 0xRRGGBB, the form in which the icon cases list their colours, and keeps
// each colour once.
std::set<uint32_t> colours_of(const sprc::Canvas& canvas)
{
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 2 < canvas.rgb.size(); i += 3) {
        colours.insert(uint32_t(canvas.rgb[i]) << 16 | uint32_t(canvas.rgb[i + 1]) << 8 | canvas.rgb[i + 2]);
    }
    return colours;
}

struct IconCase {
    const char* program;
    std::set<uint32_t> must_show;  // the pieces or Kiro, and what they stand on
};

class ProgramIcon : public testing::TestWithParam<IconCase> {};

// Drawn without smoothing: at every size an icon shows only colours of the
// largest one, which are screen colours, and the largest shows what it is
// meant to.
TEST_P(ProgramIcon, IsSquareAndUnblurredAtEverySize)
{
    const sprc::SpriteSet sprites = data_source(GetParam().program);
    const std::set<uint32_t> largest = colours_of(sprc::render_icon(sprites, 256));
    for (uint32_t colour : GetParam().must_show) {
        EXPECT_EQ(largest.count(colour), 1u) << std::hex << colour;
    }
    // Smoothing would add blends along the edges, so a small number of colours shows that there
    // are none.
    EXPECT_LE(largest.size(), 6u);
    for (int size : {16, 32, 48, 64, 128}) {
        const sprc::Canvas icon = sprc::render_icon(sprites, size);
        // The size is settled first with assertions, as a wrong one would make the colour check
        // below meaningless.
        ASSERT_EQ(icon.width, size);
        ASSERT_EQ(icon.height, size);
        ASSERT_EQ(icon.rgb.size(), size_t(size) * size * 3);
        // A blend of two neighbouring pixels would be a colour that the largest icon does not
        // have, so averaging while scaling down fails here.
        for (uint32_t colour : colours_of(icon)) {
            EXPECT_EQ(largest.count(colour), 1u)
                << GetParam().program << " " << size << ": " << std::hex << colour;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramIcon,
                         testing::Values(IconCase{"kelda", {0xFFFFFF, 0x000000, 0x00AA00}},
                                         IconCase{"lorim", {0xFFFFFF, 0x000000, 0xAA5500}},
                                         IconCase{"skarn", {0xFFFFFF, 0x000000}}),
                         [](const testing::TestParamInfo<IconCase>& param) { return param.param.program; });

// Sends the error output of the command to a file. The shell empties that file at each run, so it
// holds the messages of the latest run only.
std::string sprc_command(const std::string& arguments, const std::string& error_file)
{
    return std::string(SPRC_PATH) + " " + arguments + " 2>" + error_file;
}

int exit_status(int system_result)
{
    // std::system returns a wait status and not the exit code itself. The -1 for an abnormal end
    // cannot be mistaken for one of the codes the tests expect.
    return WIFEXITED(system_result) ? WEXITSTATUS(system_result) : -1;
}

TEST(SprcCommand, ErrorsExitOneWithMessagesAndWriteNothing)
{
    std::string dir = testing::TempDir();
    std::string source = dir + "sprc_bad.txt";
    std::string output = dir + "sprc_bad.spr";
    std::string errors = dir + "sprc_bad.err";
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // sprc reads it. The short row is its third line.
    std::ofstream(source) << "sprites tiles\npicture tile 0\n...\n";
    // Removes what an earlier run may have left, since the last check takes an existing file as
    // output of this one.
    std::remove(output.c_str());
    EXPECT_EQ(exit_status(std::system(sprc_command(source + " -o " + output, errors).c_str())), 1);
    EXPECT_THAT(read_file(errors),
                testing::HasSubstr(source + ":3: row is 3 pixels wide; picture tile 0 needs 16"));
    EXPECT_FALSE(std::ifstream(output).good());
}

TEST(SprcCommand, MissingSourceAndBadCommandLines)
{
    std::string errors = testing::TempDir() + "sprc_usage.err";
    // The exit status tells two failures apart: 1 for a source that cannot be read or has errors,
    // 2 for a command line that is not understood.
    EXPECT_EQ(
        exit_status(std::system(sprc_command(testing::TempDir() + "no_such_source.txt", errors).c_str())), 1);
    EXPECT_THAT(read_file(errors), testing::HasSubstr("cannot read"));
    EXPECT_EQ(exit_status(std::system(sprc_command("", errors).c_str())), 2);
    EXPECT_EQ(exit_status(std::system(sprc_command("a.txt -o", errors).c_str())), 2);
    EXPECT_EQ(exit_status(std::system(sprc_command("a.txt --frobnicate", errors).c_str())), 2);
    // In turn: the file name is missing, the size is too small, too large, and not entirely a
    // number.
    for (const char* icon : {"--icon 16", "--icon 0 i.png", "--icon 1025 i.png", "--icon 3x i.png"}) {
        EXPECT_EQ(exit_status(std::system(sprc_command(std::string("a.txt ") + icon, errors).c_str())), 2)
            << icon;
    }
    EXPECT_THAT(read_file(errors), testing::HasSubstr("usage: sprc"));
}

TEST(SprcCommand, CompilesADataSourceAndDrawsItsPreview)
{
    std::string dir = testing::TempDir();
    std::string output = dir + "sprc_skarn.spr";
    std::string sheet = dir + "sprc_skarn.png";
    std::string icon = dir + "sprc_skarn_icon.png";
    std::string command = std::string(DATA_SOURCE_DIR) + "/skarn.txt -o " + output + " --preview " + sheet +
                          " --icon 48 " + icon;
    // Asks for all three outputs in one run, and ends the test if the command fails, as there
    // would be nothing to read below.
    ASSERT_EQ(exit_status(std::system(sprc_command(command, dir + "sprc_skarn.err").c_str())), 0);
    EXPECT_EQ(read_file(output).size(), 400u);
    // A PNG file begins with one byte that is not text, followed by the letters PNG.
    EXPECT_EQ(read_file(sheet).substr(1, 3), "PNG");
    EXPECT_EQ(read_file(icon).substr(1, 3), "PNG");
    std::remove(output.c_str());
    std::remove(sheet.c_str());
    std::remove(icon.c_str());
}

}  // namespace
