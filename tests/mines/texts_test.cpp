// The texts of the shell's screens keep their rows: each is written on a
// cleared text screen and the rows it relies on are read back.
#include <gtest/gtest.h>

#include <sstream>

#include "mines/texts.h"
#include "tests/mines/skarn_pc.h"
#include "toolkit/screen.h"

using namespace mines;
using namespace skarn_test;

namespace {

class TextsTest : public ::testing::Test {
protected:
    void SetUp() override { fresh_pc(host, 1); }

    // Starts from a cleared screen so that rows follow from line feeds alone.
    void show(const char* text)
    {
        clear_text_screen();
        put_text(text);
    }

    SkarnHost host;
};

int line_feeds(const char* text)
{
    // Counts separators, not lines: a text without a final line feed has one line more than this
    // returns.
    int n = 0;
    for (; *text != 0; ++text) {
        n += *text == '\n' ? 1 : 0;
    }
    return n;
}

size_t longest_line(const char* text)
{
    std::istringstream lines(text);
    size_t longest = 0;
    // getline drops the line feed, so only the characters that take up columns are counted.
    for (std::string line; std::getline(lines, line);) {
        longest = std::max(longest, line.size());
    }
    return longest;
}

}  // namespace

TEST_F(TextsTest, EveryLineFitsTheScreen)
{
    for (const char* text : {notice_text, advertisement_text, order_form_text, title_text}) {
        // With at most 78 of the 80 columns used, no line can wrap and add a row that line_feeds
        // would miss.
        EXPECT_LE(longest_line(text), 78u) << text;
    }
}

TEST_F(TextsTest, NoticeEndsWithTwoBlankRowsAndTheCursorOnRow17)
{
    EXPECT_EQ(line_feeds(notice_text), 16);
    show(notice_text);
    EXPECT_NE(text_row(1).find("skarn"), std::string::npos);
    EXPECT_EQ(text_row(15), "");
    EXPECT_EQ(text_row(16), "");
    // The cursor counts from 0 and text_row from 1, so 16 line feeds lead to cursor row 16, which
    // is text row 17.
    EXPECT_EQ(emu::machine().cursor_row(), 16);
    EXPECT_EQ(emu::machine().cursor_column(), 0);
}

TEST_F(TextsTest, AdvertisementEndsWithALineFeedOnRow25)
{
    // From row 1, 24 line feeds reach row 25, the last; one more would scroll the first row away.
    EXPECT_EQ(line_feeds(advertisement_text), 24);
    show(advertisement_text);
    EXPECT_NE(text_row(1), "");
    EXPECT_EQ(emu::machine().cursor_row(), 24);
    EXPECT_EQ(emu::machine().cursor_column(), 0);
}

TEST_F(TextsTest, OrderFormKeepsItsRows)
{
    EXPECT_EQ(line_feeds(order_form_text), 24);
    show(order_form_text);
    EXPECT_NE(text_row(1), "");  // nothing scrolled away
    EXPECT_NE(text_row(8).find("name and address"), std::string::npos);
    for (int row = 9; row <= 17; ++row) {
        EXPECT_EQ(text_row(row), "") << row;
    }
    EXPECT_NE(text_row(18).find("Signature"), std::string::npos);
    EXPECT_NE(text_row(18).find("Disk size"), std::string::npos);
    EXPECT_NE(text_row(19).find("Packs required"), std::string::npos);
    EXPECT_NE(text_row(19).find("Total"), std::string::npos);
    EXPECT_NE(text_row(22).find("The PC Games Project"), std::string::npos);
    for (int row = 22; row <= 25; ++row) {
        EXPECT_NE(text_row(row), "") << row;
    }
    EXPECT_EQ(emu::machine().cursor_row(), 24);
    // text_row drops trailing spaces, so this equality holds only if the text ends right after its
    // last visible character, with neither a space nor a line feed behind it.
    EXPECT_EQ(static_cast<size_t>(emu::machine().cursor_column()), text_row(25).size());
}

TEST(Credit, NamesTheProgramAndTheProjectIn48Characters)
{
    std::string credit = credit_text;
    // The title screen writes the credit from column 20, so 48 characters end in column 67, within
    // the row.
    EXPECT_EQ(credit.size(), 48u);
    EXPECT_NE(credit.find("skarn"), std::string::npos);
    EXPECT_NE(credit.find("The PC Games Project"), std::string::npos);
}
