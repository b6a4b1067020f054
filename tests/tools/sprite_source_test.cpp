/*
 * Feeds source texts to the parser and checks the pictures and messages that come back. Valid
 * texts come from SourceBuilder; faulty ones are mostly made by replacing the first tile, by
 * adding lines after a complete board or by cutting a text short. The parser returns its errors as
 * a list, so a test can check a single message, their number or their order. Line numbers in the
 * expected messages depend on how the helpers below lay out the text.
 */
#include "tools/sprite_source.h"

#include "source_builder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

using sprc::FileKind;
using sprc::Form;
using testing::Contains;
using testing::IsEmpty;

namespace {

std::vector<std::string> errors_of(const std::string& text)
{
    return sprc::parse_sprite_source(text, "t.txt").errors;
}

// A tiles source whose first picture is written out by the test; the
// other required tiles follow it complete.
std::string tiles_with_first(const std::string& first_picture)
{
    std::string rest = SourceBuilder(FileKind::tiles).text();
    // Drops the kind line and tile 0. The line feed belongs to the search text, as "picture tile
    // 1" alone would also match the header of tile 10.
    rest = rest.substr(rest.find("picture tile 1\n"));
    return "sprites tiles\npicture tile 0\n" + first_picture + "\n" + rest;
}

const std::string blank_row(16, '.');

// Puts line feeds between the rows but not after the last one, so the caller adds what follows. A
// count of 0 gives an empty string.
std::string rows(int count, const std::string& row = blank_row)
{
    std::string out;
    for (int i = 0; i < count; ++i) {
        out += (i == 0 ? "" : "\n") + row;
    }
    return out;
}

TEST(SpriteSource, CompleteSourcesParseWithoutErrors)
{
    EXPECT_THAT(errors_of(SourceBuilder(FileKind::board).text()), IsEmpty());
    EXPECT_THAT(errors_of(SourceBuilder(FileKind::tiles).text()), IsEmpty());
    EXPECT_THAT(errors_of(tiles_with_first(rows(10))), IsEmpty());
}

TEST(SpriteSource, ReadsColoursAndBitsByLegend)
{
    SourceBuilder source(FileKind::board);
    // The 16 colour characters and 32 dots fill the 48 columns of an EGA row. The characters stand
    // in order of value, so column x must hold colour x.
    source.row(Form::ega, 2, 5, ".123456789abcdef" + std::string(32, '.'));
    source.row(Form::cga, 1, 0, "#." + std::string(46, '#'));
    sprc::ParseResult parsed = sprc::parse_sprite_source(source.text(), "b.txt");
    ASSERT_THAT(parsed.errors, IsEmpty());
    const sprc::Picture* ega = parsed.sprites.find(Form::ega, 2);
    ASSERT_NE(ega, nullptr);
    for (int colour = 0; colour < 16; ++colour) {
        EXPECT_EQ(ega->at(colour, 5), colour);
    }
    const sprc::Picture* cga = parsed.sprites.find(Form::cga, 1);
    // In a one-bit picture '#' is read as 1 and '.' as 0.
    EXPECT_EQ(cga->at(0, 0), 1);
    EXPECT_EQ(cga->at(1, 0), 0);
    EXPECT_EQ(cga->at(47, 0), 1);
}

TEST(SpriteSource, AcceptsCrLfTrailingBlanksCommentsAndBlankLines)
{
    std::string plain = SourceBuilder(FileKind::tiles).pixel(Form::tile, 3, 4, 2, '#').text();
    // Each line ends in a space, a tab and a carriage return, so the blank lines between pictures
    // are not empty either.
    std::string dos = SourceBuilder(FileKind::tiles).pixel(Form::tile, 3, 4, 2, '#').text(" \t\r\n");
    // The comment and the blank line come before the kind line, which therefore need not be the
    // first line of the text, only the first one that counts.
    std::string commented = "; tiles for a test\n\n" + plain + "\n; end\n";
    for (const std::string& text : {dos, commented}) {
        sprc::ParseResult parsed = sprc::parse_sprite_source(text, "t.txt");
        ASSERT_THAT(parsed.errors, IsEmpty());
        // Both variants must give the same pixels as the plain text, so nothing of the line ends
        // may get into a row.
        EXPECT_EQ(parsed.sprites.find(Form::tile, 3)->pixels,
                  sprc::parse_sprite_source(plain, "t.txt").sprites.find(Form::tile, 3)->pixels);
    }
}

// The first field only names the test. The message is the complete text of one error, with file
// and line.
struct ErrorCase {
    const char* what;
    std::string text;
    std::string message;
};

class SpriteSourceErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(SpriteSourceErrors, NamesFileAndLine)
{
    // Other errors may be present: many of these texts stop early, so the pictures they lack are
    // reported as well. The expected message must match one entry exactly.
    EXPECT_THAT(errors_of(GetParam().text), Contains(GetParam().message));
}

// Kept as one constant, because the appended text and the line number from after_board must belong
// to the same source.
const std::string complete_board = SourceBuilder(FileKind::board).text();

std::string board_with_extra(const std::string& extra)
{
    return complete_board + extra;
}

// "t.txt:N:" for the first line after the complete board source.
std::string after_board()
{
    // The source ends with a line feed, so the number of line feeds is the number of its lines,
    // and the next line is one more.
    return "t.txt:" + std::to_string(std::count(complete_board.begin(), complete_board.end(), '\n') + 1) +
           ":";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteSourceErrors,
    testing::Values(
        ErrorCase{"narrow row", tiles_with_first(rows(3) + "\n" + std::string(15, '.') + "\n" + rows(6)),
                  "t.txt:6: row is 15 pixels wide; picture tile 0 needs 16"},
        ErrorCase{"wide row", tiles_with_first(std::string(17, '#') + "\n" + rows(9)),
                  "t.txt:3: row is 17 pixels wide; picture tile 0 needs 16"},
        ErrorCase{"too few rows", tiles_with_first(rows(9)),
                  "t.txt:2: picture tile 0 has 9 rows; it needs 10"},
        ErrorCase{"too many rows", tiles_with_first(rows(12)),
                  "t.txt:13: picture tile 0 has more than 10 rows"},
        ErrorCase{"colour digit in a one-bit picture",
                  tiles_with_first("..1" + std::string(13, '.') + "\n" + rows(9)),
                  "t.txt:3:3: unknown character '1' in a one-bit picture (use . #)"},
        ErrorCase{"tab in a row", tiles_with_first("\t" + std::string(15, '.') + "\n" + rows(9)),
                  "t.txt:3:1: unknown character byte 0x9 in a one-bit picture (use . #)"},
        ErrorCase{"capital colour letter", "sprites board\npicture ega 0\n" + std::string(47, '.') + "A\n",
                  "t.txt:3:48: unknown character 'A' in a 16-colour picture (use . 1-9 a-f)"},
        ErrorCase{"hash in a 16-colour picture",
                  "sprites board\npicture ega 0\n#" + std::string(47, '.') + "\n",
                  "t.txt:3:1: unknown character '#' in a 16-colour picture (use . 1-9 a-f)"},
        ErrorCase{"duplicate picture", tiles_with_first(rows(10) + "\npicture tile 0 again\n" + rows(10)),
                  "t.txt:13: duplicate picture tile 0 (first at line 2)"},
        ErrorCase{"missing picture", "sprites tiles\npicture tile 0\n" + rows(10) + "\n",
                  "t.txt:12: missing picture tile 1"},
        ErrorCase{"missing board form", "sprites board\n", "t.txt:1: missing picture cga-small 3"},
        ErrorCase{"form of the other kind", board_with_extra("picture tile 0\n"),
                  after_board() + " unknown form 'tile'; board files have ega, cga, cga-small"},
        ErrorCase{"board cell out of range", "sprites board\npicture cga 4 cursor\n",
                  "t.txt:2: cell '4' is not one of 0..3"},
        ErrorCase{"tile cell out of range", "sprites tiles\npicture tile 20\n",
                  "t.txt:2: cell '20' is not one of 0..19"},
        ErrorCase{"cell not a number", "sprites tiles\npicture tile -1\n",
                  "t.txt:2: cell '-1' is not one of 0..19"},
        ErrorCase{"header without a cell", "sprites tiles\npicture tile\n",
                  "t.txt:2: expected 'picture FORM CELL [label]'"},
        ErrorCase{"row before any picture", "sprites tiles\n" + blank_row + "\n",
                  "t.txt:2: pixel row outside a picture (a 'picture FORM CELL' line must come first)"},
        ErrorCase{"no kind line", "picture tile 0\n",
                  "t.txt:1: expected 'sprites board' or 'sprites tiles' as the first line"},
        ErrorCase{"unknown kind", "; pictures\nsprites fonts\n",
                  "t.txt:2: expected 'sprites board' or 'sprites tiles' as the first line"},
        ErrorCase{"empty file", "", "t.txt:1: expected 'sprites board' or 'sprites tiles'"},
        ErrorCase{"second kind line", board_with_extra("sprites tiles\n"),
                  after_board() + " 'sprites' may appear only once, on the first line"}),
    [](const testing::TestParamInfo<ErrorCase>& param_info) {
        std::string name;
        for (const char* c = param_info.param.what; *c != '\0'; ++c) {
            // Test names may hold only letters, digits and underscores, so blanks and hyphens are
            // replaced. The cast is needed because std::isalnum is undefined for negative values,
            // which a plain char can have.
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        }
        return name;
    });

TEST(SpriteSource, SkipsTheRowsOfABadHeaderInsteadOfReportingEachOne)
{
    // Each of the ten rows after the repeated header has the wrong width and unknown characters,
    // so reading them as pixels would add many errors.
    std::string text = tiles_with_first(rows(10)) + "picture tile 0\n" + rows(10, std::string(3, 'x')) + "\n";
    std::vector<std::string> errors = errors_of(text);
    // Exactly one error is allowed, the one for the header itself.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], testing::HasSubstr("duplicate picture tile 0"));
}

// A short picture is noticed only at the next header, after the errors
// of its own rows; the messages still come in line order.
TEST(SpriteSource, ReportsInLineOrder)
{
    std::vector<std::string> errors = errors_of("sprites tiles\npicture tile 0\n....\npicture tile 1\n");
    // More errors follow for the tiles that are absent altogether; only the first three are
    // compared.
    ASSERT_GE(errors.size(), 3u);
    EXPECT_EQ(errors[0], "t.txt:2: picture tile 0 has 1 row; it needs 10");
    EXPECT_EQ(errors[1], "t.txt:3: row is 4 pixels wide; picture tile 0 needs 16");
    // No further header comes after tile 1, so its missing rows are noticed at the end of the
    // text.
    EXPECT_EQ(errors[2], "t.txt:4: picture tile 1 has 0 rows; it needs 10");
}

TEST(SpriteSource, ReportsOneUnknownCharacterPerRow)
{
    // The rows have the right width, so the unknown characters are the only fault: 160 of them,
    // but one message for each of the ten rows.
    std::vector<std::string> errors = errors_of(tiles_with_first(rows(10, std::string(16, '?'))));
    EXPECT_EQ(errors.size(), 10u);
}

// Cutting a valid source anywhere must give messages, never a crash, and
// an error unless the cut falls after the last row.
TEST(SpriteSource, EveryTruncationOfAValidSourceIsReportedCleanly)
{
    std::string full = SourceBuilder(FileKind::board).text();
    // Tries every eleventh length, starting with the empty text. The condition leaves out the full
    // text and the one that lacks only the final line feed, because both still hold all rows.
    for (size_t length = 0; length + 1 < full.size(); length += 11) {
        EXPECT_THAT(errors_of(full.substr(0, length)), testing::Not(IsEmpty())) << "cut at " << length;
    }
}

TEST(SpriteSource, OptionalTilesAreKeptAndOthersAbsent)
{
    SourceBuilder source(FileKind::tiles);
    // Tile 19 is not among the required ones, so it has to be added before pixel() can find it.
    source.add_picture(Form::tile, 19).pixel(Form::tile, 19, 0, 0, '#');
    sprc::ParseResult parsed = sprc::parse_sprite_source(source.text(), "t.txt");
    ASSERT_THAT(parsed.errors, IsEmpty());
    EXPECT_EQ(parsed.sprites.find(Form::tile, 19)->at(0, 0), 1);
    // A tile the source does not have gives a null pointer, not a blank picture, so callers can
    // tell the two apart.
    EXPECT_EQ(parsed.sprites.find(Form::tile, 11), nullptr);
}

}  // namespace
