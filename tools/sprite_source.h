// Reading a sprite source: the text form in which the pictures of one
// sprite file are drawn, one character per pixel.
//
//   sprites board            ; first line: "board" (kelda, lorim) or "tiles" (skarn)
//   picture ega 1 White piece
//   ........11111111........   (one line per pixel row, top row first)
//
// Forms: ega (48 x 38, 16 colours), cga (48 x 22), cga-small (24 x 10)
// in board files; tile (16 x 10) in tile files. In 16-colour pictures '.'
// is colour 0 and '1'..'9', 'a'..'f' are colours 1 to 15; in one-bit
// pictures '.' is clear and '#' is set. Lines starting with ';' and blank
// lines are ignored everywhere.
#pragma once

#include <map>
#include <stdint.h>
#include <string>
#include <vector>

namespace sprc {

enum class FileKind { board, tiles };

enum class Form { ega, cga, cga_small, tile };

struct FormLayout {
    Form form;
    const char* name;
    int width;
    int height;
    bool sixteen_colours;  // otherwise one bit per pixel
};

const FormLayout& form_layout(Form form);

// The forms a file of this kind holds, in file order, and how many cells
// each has.
const std::vector<Form>& forms_of(FileKind kind);
int cells_per_form(FileKind kind);
// Cells that every source of this kind must draw; the rest are stored as zero.
int required_cells(FileKind kind);

// One picture as colour numbers (0..15, or 0..1 for one-bit forms), row by
// row from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    Picture() = default;
    Picture(int w, int h, uint8_t fill = 0) : width(w), height(h), pixels(size_t(w) * h, fill) {}
    uint8_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
    void set(int x, int y, uint8_t colour) { pixels[size_t(y) * width + x] = colour; }
};

struct PictureKey {
    Form form;
    int cell;
    bool operator<(const PictureKey& other) const
    {
        return form != other.form ? form < other.form : cell < other.cell;
    }
};

struct SpriteSet {
    FileKind kind = FileKind::board;
    std::map<PictureKey, Picture> pictures;

    // The picture of a cell, or nullptr when the source leaves it out.
    const Picture* find(Form form, int cell) const;
};

struct ParseResult {
    SpriteSet sprites;
    // "file:line: message" or "file:line:column: message", in line order;
    // the set is usable only when this is empty.
    std::vector<std::string> errors;
};

ParseResult parse_sprite_source(const std::string& text, const std::string& file_name);

}  // namespace sprc
