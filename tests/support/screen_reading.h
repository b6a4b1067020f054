// Readings of the emulated PC's screen that the game suites share: text rows
// of the text snapshot and the colours of pixels and cells in video memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

// Row r (1..25) of the text screen, trailing spaces removed; empty past the
// last row.
std::string text_row(int r);
// The text from column c (1..80) of row r to the end of the row.
std::string text_from(int c, int r);
// The same two readings of a text snapshot (lines ending in line feeds).
std::string row_of(const std::string& snapshot, int r);
std::string from_of(const std::string& snapshot, int c, int r);

// Where byte column `column` of pixel row `row` lies in CGA memory (two
// interleaved banks of 8 KB).
size_t cga_offset(int row, int column);

// The EGA colour of the byte at byte column `column` of pixel row `row` in
// a four-plane dump: each plane whose byte is fully set gives its bit.
int solid_byte_colour(const std::vector<uint8_t>& vram, int row, int column);
// The EGA colour of pixel (x, y) in a four-plane dump.
int pixel_colour(const std::vector<uint8_t>& vram, int x, int y);
// The colour of the text in cell (c, r) of the 640 x 350 mode (8 x 14
// cells; 8 x 8 in the 640 x 200 mode): that of its first lit pixel, 0 if
// none.
int text_colour(const std::vector<uint8_t>& vram, int c, int r, int cell_height = 14);
// The colours in which row r shows text from column first to last of a
// graphics dump: the text_colour of each cell with a lit pixel, each colour
// once in the order met, apart by spaces ("14", "10 14"); "" for none.
std::string row_colours(const std::vector<uint8_t>& vram, int r, int first, int last, int cell_height = 14);

// row_colours of each row from first_row to last_row, over columns first
// to last.
std::vector<std::string> rows_colours(const std::vector<uint8_t>& vram, int first_row, int last_row, int first,
                                      int last, int cell_height = 14);
// What rows_colours should give for rows first_row to last_row: the
// colours of each band of rows listed, "" for the rows of no band.
struct RowBand {
    int first_row, last_row;
    const char* colours;
};
std::vector<std::string> banded_rows(int first_row, int last_row, const std::vector<RowBand>& bands);

// The attributes of row r (1..25) of a text-mode dump (the 4000 bytes of
// characters and attributes), as runs of one attribute in hex:
// "07x80", "07x9 1Ex71".
std::string attribute_runs(const std::vector<uint8_t>& text_page, int r);

}  // namespace test_support
