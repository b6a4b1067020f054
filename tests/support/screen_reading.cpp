/*
 * Turns the emulated screen into strings and colour numbers that a test can compare. The text
 * readings cut lines out of a snapshot, and text_row and text_from take that snapshot from the
 * machine at the moment of the call. The graphics readings work on a dump passed in and build on
 * each other, from pixel to cell to row to block of rows. banded_rows builds the expected list in
 * the same shape.
 */
#include "tests/support/screen_reading.h"

#include <algorithm>
#include <cstdio>

#include "platform/emu/machine.h"

namespace test_support {

namespace {

constexpr int bytes_per_row = 80;
constexpr int cga_bank_bytes = 8192;
constexpr int planes = 4;
constexpr int text_cell_width = 8;
constexpr int text_columns = 80;

// The planes lie one after another in equal parts, so the dump's own length gives their size: in
// 112000 bytes, plane 2 starts at 56000.
size_t plane_offset(const std::vector<uint8_t>& vram, int plane)
{
    return static_cast<size_t>(plane) * (vram.size() / planes);
}

}  // namespace

std::string row_of(const std::string& snapshot, int r)
{
    size_t start = 0;
    // Skips r - 1 line feeds; once one is missing, start stays npos and the row reads as empty.
    for (int i = 1; i < r && start != std::string::npos; ++i) {
        start = snapshot.find('\n', start);
        start = start == std::string::npos ? start : start + 1;
    }
    if (start == std::string::npos || start >= snapshot.size()) {
        return "";
    }
    // On a last line without a line feed find gives npos, and the huge count is cut to what is
    // left.
    return snapshot.substr(start, snapshot.find('\n', start) - start);
}

std::string from_of(const std::string& snapshot, int c, int r)
{
    std::string row = row_of(snapshot, r);
    return row.size() < static_cast<size_t>(c) ? "" : row.substr(static_cast<size_t>(c - 1));
}

std::string text_row(int r)
{
    return row_of(emu::machine().text_snapshot(), r);
}

std::string text_from(int c, int r)
{
    return from_of(emu::machine().text_snapshot(), c, r);
}

size_t cga_offset(int row, int column)
{
    // Odd rows lie in the second bank: row 3, column 5 is 80 + 8192 + 5 = 8277.
    return static_cast<size_t>((row / 2) * bytes_per_row + (row % 2) * cga_bank_bytes + column);
}

int solid_byte_colour(const std::vector<uint8_t>& vram, int row, int column)
{
    int colour = 0;
    for (int p = 0; p < planes; ++p) {
        // A partly set byte counts as clear, so 0 can also mean a pattern.
        if (vram[plane_offset(vram, p) + static_cast<size_t>(row * bytes_per_row + column)] == 0xFF) {
            colour |= 1 << p;
        }
    }
    return colour;
}

int pixel_colour(const std::vector<uint8_t>& vram, int x, int y)
{
    size_t offset = static_cast<size_t>(y * bytes_per_row + x / 8);
    int colour = 0;
    for (int p = 0; p < planes; ++p) {
        // Bit 7 is the leftmost pixel: x = 10 reads bit 5 of byte 1.
        colour |= (vram[plane_offset(vram, p) + offset] >> (7 - x % 8) & 1) << p;
    }
    return colour;
}

int text_colour(const std::vector<uint8_t>& vram, int c, int r, int cell_height)
{
    // Scans from the top, left to right; the background must be colour 0, or it would be taken for
    // text.
    for (int y = (r - 1) * cell_height; y < r * cell_height; ++y) {
        for (int x = (c - 1) * text_cell_width; x < c * text_cell_width; ++x) {
            if (int colour = pixel_colour(vram, x, y); colour != 0) {
                return colour;
            }
        }
    }
    return 0;
}

std::string row_colours(const std::vector<uint8_t>& vram, int r, int first, int last, int cell_height)
{
    std::string colours;
    std::vector<int> seen;
    for (int c = first; c <= last; ++c) {
        const int colour = text_colour(vram, c, r, cell_height);
        if (colour == 0 || std::find(seen.begin(), seen.end(), colour) != seen.end()) {
            continue;
        }
        seen.push_back(colour);
        colours += (colours.empty() ? "" : " ") + std::to_string(colour);
    }
    return colours;
}

std::vector<std::string> rows_colours(const std::vector<uint8_t>& vram, int first_row, int last_row, int first,
                                      int last, int cell_height)
{
    std::vector<std::string> rows;
    for (int r = first_row; r <= last_row; ++r) {
        rows.push_back(row_colours(vram, r, first, last, cell_height));
    }
    return rows;
}

std::vector<std::string> banded_rows(int first_row, int last_row, const std::vector<RowBand>& bands)
{
    std::vector<std::string> rows(static_cast<size_t>(last_row - first_row + 1));
    for (const RowBand& band : bands) {
        for (int r = band.first_row; r <= band.last_row; ++r) {
            // Where bands overlap the later one wins; a row outside the range throws.
            rows.at(static_cast<size_t>(r - first_row)) = band.colours;
        }
    }
    return rows;
}

std::string attribute_runs(const std::vector<uint8_t>& text_page, int r)
{
    std::string runs;
    const size_t row_start = static_cast<size_t>((r - 1) * text_columns * 2);
    int run = 0;
    for (int c = 0; c < text_columns; ++c) {
        const uint8_t attribute = text_page.at(row_start + static_cast<size_t>(c) * 2 + 1);
        ++run;
        // The column test comes first, so a run never continues into the next row.
        if (c + 1 < text_columns && text_page.at(row_start + static_cast<size_t>(c + 1) * 2 + 1) == attribute) {
            continue;
        }
        char run_text[16];
        std::snprintf(run_text, sizeof run_text, "%s%02Xx%d", runs.empty() ? "" : " ", attribute, run);
        runs += run_text;
        run = 0;
    }
    return runs;
}

}  // namespace test_support
