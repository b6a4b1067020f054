// lorim's own texts fit the rows the shell and the title screen give them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fiverow/texts.h"

using namespace fiverow;

namespace {

// The rows a text covers when written from column 1 of row 1.
std::vector<std::string> rows_of(const char* text)
{
    // Starting with one row means n line feeds give n + 1 rows, and a text ending in a line feed
    // has an empty last row: "a\nb\n" becomes "a", "b" and "".
    std::vector<std::string> rows(1);
    for (const char* c = text; *c != 0; ++c) {
        if (*c == '\n') {
            rows.emplace_back();
        } else {
            rows.back() += *c;
        }
    }
    return rows;
}

bool blank(const std::string& row)
{
    // An empty row counts as blank too, since nothing is found in it. Only spaces are skipped; a
    // tab would not be blank.
    return row.find_first_not_of(' ') == std::string::npos;
}

void expect_rows_fit(const std::vector<std::string>& rows)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_LE(rows[i].size(), 78u) << "row " << i + 1;
        for (char c : rows[i]) {
            // Printable ASCII only. Codes above 127 fail whether char is signed, where they are
            // negative, or unsigned.
            EXPECT_TRUE(c >= 32 && c < 127) << "row " << i + 1 << " holds code " << int(c);
        }
    }
}

}  // namespace

TEST(FiverowTexts, NoticeLeavesRows15And16BlankAndEndsOnRow17)
{
    std::vector<std::string> rows = rows_of(notice_text);
    // Fatal, because the fixed indexes below would run past the end of a shorter text.
    ASSERT_EQ(rows.size(), 17u);  // 16 line feeds
    expect_rows_fit(rows);
    EXPECT_TRUE(blank(rows[14]));
    EXPECT_TRUE(blank(rows[15]));
    EXPECT_EQ(rows[16], "");  // the question starts at column 1 of row 17
    EXPECT_NE(std::string(notice_text).find("lorim"), std::string::npos);
}

TEST(FiverowTexts, AdvertisementFillsRows1To24AndEndsWithALineFeed)
{
    std::vector<std::string> rows = rows_of(advertisement_text);
    // Twenty-four line feeds make 25 entries, the last being the row the prompt is written on.
    ASSERT_EQ(rows.size(), 25u);
    expect_rows_fit(rows);
    EXPECT_EQ(rows[24], "");  // the SPACE prompt goes at column 1 of row 25
    EXPECT_NE(std::string(advertisement_text).find("$"), std::string::npos);
    EXPECT_NE(std::string(advertisement_text).find("Postage"), std::string::npos);
}

TEST(FiverowTexts, OrderFormPutsCaptionFieldsAndLabelOnTheirRows)
{
    std::vector<std::string> rows = rows_of(order_form_text);
    ASSERT_EQ(rows.size(), 25u);  // 24 line feeds, none after row 25
    expect_rows_fit(rows);
    EXPECT_FALSE(blank(rows[24]));
    EXPECT_NE(rows[7].find("Name and address"), std::string::npos);
    // Screen rows count from 1 and the vector from 0, hence row - 1. What the customer types goes
    // here; the headless run finds its typed lines on rows 10 and 11.
    for (int row = 9; row <= 17; ++row) {
        EXPECT_TRUE(blank(rows[row - 1])) << "typing row " << row;
    }
    // Rows 18 and 19 are joined so that a field may stand on either of them.
    std::string fields = rows[17] + rows[18];
    for (const char* field : {"Signed", "Disk size", "Packs", "Total"}) {
        EXPECT_NE(fields.find(field), std::string::npos) << field;
    }
    for (int row = 22; row <= 25; ++row) {
        EXPECT_FALSE(blank(rows[row - 1])) << "label row " << row;
    }
    EXPECT_NE(rows[21].find("The PC Games Project"), std::string::npos);
    // Rows 3 to 6 together, so the hints may move between these lines but not off them.
    std::string howto = rows[2] + rows[3] + rows[4] + rows[5];
    for (const char* hint : {"Print Screen", "ESC", "'!'"}) {
        EXPECT_NE(howto.find(hint), std::string::npos) << hint;
    }
}

TEST(FiverowTexts, CreditNamesProgramAndProjectWithinRow24)
{
    std::string credit = credit_text;
    // Column 22 leaves 80 - 21 = 59 characters before the row would wrap.
    EXPECT_LE(credit.size(), 80u - 21u);  // written from column 22
    EXPECT_EQ(credit.find('\n'), std::string::npos);
    EXPECT_NE(credit.find("lorim"), std::string::npos);
    EXPECT_NE(credit.find("The PC Games Project"), std::string::npos);
}
