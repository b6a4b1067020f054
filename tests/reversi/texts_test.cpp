// The shape of kelda's own texts: line counts, rows and widths that the
// screens rely on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reversi/game.h"
#include "reversi/texts.h"

namespace {

std::vector<std::string> lines_of(const char* text)
{
    std::vector<std::string> lines(1);
    for (const char* p = text; *p != 0; ++p) {
        if (*p == '\n') {
            lines.emplace_back();
        } else {
            lines.back() += *p;
        }
    }
    return lines;
}

size_t line_feeds(const char* text)
{
    return lines_of(text).size() - 1;
}

TEST(Texts, ShellScreensHaveTheirLineCountsAndFitTheScreen)
{
    EXPECT_EQ(line_feeds(reversi::notice_text), 16u);
    EXPECT_EQ(line_feeds(reversi::advertisement_text), 24u);
    EXPECT_EQ(line_feeds(reversi::order_form_text), 24u);
    for (const char* text : {reversi::notice_text, reversi::advertisement_text, reversi::order_form_text}) {
        for (const std::string& line : lines_of(text)) {
            EXPECT_LE(line.size(), 78u) << line;
        }
    }
}

TEST(Texts, NoticeNamesTheProgramAndLeavesRowsFifteenAndSixteenBlank)
{
    std::vector<std::string> rows = lines_of(reversi::notice_text);
    EXPECT_NE(rows[0].find("KELDA"), std::string::npos);
    EXPECT_EQ(rows[14], "");
    EXPECT_EQ(rows[15], "");
    EXPECT_EQ(rows[16], "");  // the cursor ends at column 1 of row 17
}

TEST(Texts, AdvertisementEndsWithALineFeed)
{
    std::string ad = reversi::advertisement_text;
    EXPECT_EQ(ad.back(), '\n');
}

// The pack prices end their lines and stand in one column.
TEST(Texts, AdvertisementPricesStandInOneColumn)
{
    std::vector<size_t> price_columns;
    for (const std::string& line : lines_of(reversi::advertisement_text)) {
        const size_t space = line.rfind(' ');
        const std::string last_word = line.substr(space + 1);
        if (space != std::string::npos && last_word.size() == 4 && last_word[1] == '.') {
            price_columns.push_back(space + 1);
        }
    }
    ASSERT_EQ(price_columns.size(), 4u);
    for (const size_t column : price_columns) {
        EXPECT_EQ(column, price_columns[0]);
    }
}

TEST(Texts, OrderFormKeepsItsRows)
{
    std::vector<std::string> rows = lines_of(reversi::order_form_text);
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_NE(rows[7].find("NAME AND ADDRESS"), std::string::npos);
    for (int row = 9; row <= 17; ++row) {
        EXPECT_EQ(rows[static_cast<size_t>(row - 1)], "") << "row " << row;
    }
    EXPECT_NE(rows[17].find("Signature"), std::string::npos);
    EXPECT_NE(rows[17].find("Disk size"), std::string::npos);
    EXPECT_NE(rows[18].find("Packs required"), std::string::npos);
    EXPECT_NE(rows[18].find("Total amount"), std::string::npos);
    EXPECT_NE(rows[21].find("The PC Games Project"), std::string::npos);
    EXPECT_NE(rows[24], "");  // the address ends the form, with no line feed after it
}

// The help and title pages are framed by a border of cells over text
// columns 2 to 4 and 77 to 79 and rows 1, 2, 24 and 25.
TEST(Texts, PagesStayInsideTheBorder)
{
    std::vector<std::string> rules = lines_of(reversi::rules_text);
    EXPECT_EQ(line_feeds(reversi::rules_text), 18u);
    for (const char* text : {reversi::rules_text, reversi::title_text, reversi::play_keys_text}) {
        for (const std::string& line : lines_of(text)) {
            EXPECT_LE(line.size(), 76u) << line;
            if (!line.empty() && text != reversi::title_text) {
                EXPECT_GE(line.find_first_not_of(' '), 5u) << line;
            }
        }
    }
    // Paragraphs open with eight spaces, their other lines have six.
    for (const std::string& line : rules) {
        if (!line.empty()) {
            size_t indent = line.find_first_not_of(' ');
            EXPECT_TRUE(indent == 6 || indent == 8) << line;
        }
    }
    EXPECT_LE(std::string(reversi::author_credit).size(), 55u);  // from column 22 of row 4
}

}  // namespace
