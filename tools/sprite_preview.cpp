#include "tools/sprite_preview.h"

#include "tools/sprite_pack.h"

#include <algorithm>
#include <cmath>
#include <png.h>

namespace sprc {

namespace {

// Height of one pixel over its width on a 4:3 display.
constexpr double ega_pixel_aspect = (3.0 / 350) / (4.0 / 640);
constexpr double cga_pixel_aspect = (3.0 / 200) / (4.0 / 640);

constexpr int white = 15;
constexpr int gap = 16;
constexpr int frame = 8;  // black screen shown around sample boards
constexpr uint8_t background[3] = {96, 96, 96};

// The default palette of the sixteen-colour modes.
constexpr uint8_t ega_palette[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// skarn's tile colour values; a cell's set pixels show colour 15 minus the
// value, and the wall of even levels uses 10 instead of 9.
constexpr int tile_colour_value[11] = {0, 0, 9, 13, 9, 12, 9, 11, 0, 9, 11};
constexpr int tile_wall = 4;
constexpr int even_level_wall_value = 10;

// Sample boards: cell codes, 4 being the solid cursor block. Large cells
// use the top left 6 x 4 corner.
// clang-format off
const std::vector<std::string> board_layout = {
    "0000000000",
    "0120300030",
    "0211200000",
    "0012140020",
    "0000000110",
    "0003000000",
};
const std::vector<std::string> field_layout = {
    "444444444444",
    "4....2.....4",
    "4..3.....3.4",
    "4.2..1..a..4",
    "4....5...3.4",
    "4.3..6.7.9.4",
    "4......8...4",
    "444444444444",
};
// clang-format on

// A picture to place on the sheet, drawn with each pixel scale wide and
// scale * aspect tall.
struct Item {
    Picture picture;
    int scale;
    double aspect;
    bool on_screen;  // framed in black, as on the monitor

    int width() const { return picture.width * scale + (on_screen ? 2 * frame : 0); }
    int height() const
    {
        return int(std::lround(picture.height * scale * aspect)) + (on_screen ? 2 * frame : 0);
    }
};

using Band = std::vector<Item>;

// A copy in colour numbers: one-bit pictures take ink for their set pixels.
Picture inked(const Picture& picture, int ink)
{
    Picture out = picture;
    if (ink >= 0) {
        for (uint8_t& p : out.pixels) {
            p = p != 0 ? uint8_t(ink) : 0;
        }
    }
    return out;
}

int code_of(char c)
{
    if (c == '.') {
        return 0;
    }
    return c >= 'a' ? c - 'a' + 10 : c - '0';
}

// Cells side by side as a program draws them, following a layout of codes.
Picture compose(const std::vector<Picture>& cells, const std::vector<std::string>& layout, int columns,
                int rows)
{
    int cw = cells[0].width;
    int ch = cells[0].height;
    Picture out(columns * cw, rows * ch);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const Picture& cell = cells[code_of(layout[row][column])];
            for (int y = 0; y < ch; ++y) {
                for (int x = 0; x < cw; ++x) {
                    out.set(column * cw + x, row * ch + y, cell.at(x, y));
                }
            }
        }
    }
    return out;
}

// One board band: the four cells enlarged, then a sample board.
Band board_band(std::vector<Picture> cells, double aspect, bool small, int ink)
{
    Band band;
    for (Picture& cell : cells) {
        cell = inked(cell, ink);
        band.push_back({cell, small ? 8 : 4, aspect, false});
    }
    cells.push_back(Picture(cells[0].width, cells[0].height, white));
    int columns = small ? 10 : 6;
    int rows = small ? 6 : 4;
    band.push_back({compose(cells, board_layout, columns, rows), 2, aspect, true});
    return band;
}

std::vector<Picture> board_cells(const SpriteSet& sprites, Form form)
{
    std::vector<Picture> cells;
    for (int cell = 0; cell < cells_per_form(sprites.kind); ++cell) {
        const Picture* picture = sprites.find(form, cell);
        cells.push_back(picture != nullptr ? *picture
                                           : Picture(form_layout(form).width, form_layout(form).height));
    }
    return cells;
}

std::vector<Band> board_bands(const SpriteSet& sprites)
{
    std::vector<Picture> ega = board_cells(sprites, Form::ega);
    std::vector<Picture> shrunk;
    for (const Picture& cell : ega) {
        shrunk.push_back(shrink_ega_picture(cell));
    }
    return {
        board_band(ega, ega_pixel_aspect, false, -1),
        board_band(shrunk, ega_pixel_aspect, true, -1),
        board_band(board_cells(sprites, Form::cga), cga_pixel_aspect, false, white),
        board_band(board_cells(sprites, Form::cga_small), cga_pixel_aspect, true, white),
    };
}

// The tiles as skarn shows them, in EGA colours or all white (CGA).
std::vector<Picture> tile_looks(const SpriteSet& sprites, bool ega)
{
    std::vector<Picture> looks;
    for (int code = 0; code < required_cells(FileKind::tiles); ++code) {
        const Picture* tile = sprites.find(Form::tile, code);
        Picture picture = tile != nullptr ? *tile : Picture(16, 10);
        looks.push_back(inked(picture, ega ? white - tile_colour_value[code] : white));
    }
    return looks;
}

std::vector<Band> tile_bands(const SpriteSet& sprites)
{
    std::vector<Picture> ega = tile_looks(sprites, true);
    std::vector<Picture> cga = tile_looks(sprites, false);
    Band ega_tiles;
    Band cga_tiles;
    for (size_t code = 0; code < ega.size(); ++code) {
        ega_tiles.push_back({ega[code], 6, cga_pixel_aspect, true});
        cga_tiles.push_back({cga[code], 6, cga_pixel_aspect, true});
    }
    const Picture* wall = sprites.find(Form::tile, tile_wall);
    if (wall != nullptr) {
        ega_tiles.push_back({inked(*wall, white - even_level_wall_value), 6, cga_pixel_aspect, true});
    }
    int columns = int(field_layout[0].size());
    int rows = int(field_layout.size());
    Band fields = {
        {compose(ega, field_layout, columns, rows), 3, cga_pixel_aspect, true},
        {compose(cga, field_layout, columns, rows), 3, cga_pixel_aspect, true},
    };
    return {ega_tiles, cga_tiles, fields};
}

class Painter {
public:
    explicit Painter(Canvas& canvas) : canvas_(canvas) {}

    void fill(int x0, int y0, int w, int h, const uint8_t* colour)
    {
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                std::copy(colour, colour + 3, &canvas_.rgb[(size_t(y) * canvas_.width + x) * 3]);
            }
        }
    }

    void draw(const Item& item, int x0, int y0)
    {
        if (item.on_screen) {
            fill(x0, y0, item.width(), item.height(), ega_palette[0]);
            x0 += frame;
            y0 += frame;
        }
        int w = item.picture.width * item.scale;
        int h = item.height() - (item.on_screen ? 2 * frame : 0);
        for (int y = 0; y < h; ++y) {
            int source_y = std::min(item.picture.height - 1, y * item.picture.height / h);
            for (int x = 0; x < w; ++x) {
                fill(x0 + x, y0 + y, 1, 1, ega_palette[item.picture.at(x / item.scale, source_y) & 15]);
            }
        }
    }

private:
    Canvas& canvas_;
};

Canvas lay_out(const std::vector<Band>& bands)
{
    Canvas canvas;
    canvas.width = gap;
    canvas.height = gap;
    for (const Band& band : bands) {
        int width = gap;
        int height = 0;
        for (const Item& item : band) {
            width += item.width() + gap;
            height = std::max(height, item.height());
        }
        canvas.width = std::max(canvas.width, width);
        canvas.height += height + gap;
    }
    canvas.rgb.assign(size_t(canvas.width) * canvas.height * 3, 0);
    Painter painter(canvas);
    painter.fill(0, 0, canvas.width, canvas.height, background);
    int y = gap;
    for (const Band& band : bands) {
        int x = gap;
        int height = 0;
        for (const Item& item : band) {
            painter.draw(item, x, y);
            x += item.width() + gap;
            height = std::max(height, item.height());
        }
        y += height + gap;
    }
    return canvas;
}

// The icon's picture: the opening of a game, two by two squares or points
// with two pieces or stones of each colour, or Kiro alone on the black
// field; and the height of one of its pixels over its width on screen.
Item icon_item(const SpriteSet& sprites)
{
    if (sprites.kind == FileKind::board) {
        return {compose(board_cells(sprites, Form::ega), {"12", "21"}, 2, 2), 1, ega_pixel_aspect, false};
    }
    return {tile_looks(sprites, true)[1], 1, cga_pixel_aspect, false};
}

}  // namespace

Canvas render_icon(const SpriteSet& sprites, int size)
{
    Canvas canvas;
    canvas.width = size;
    canvas.height = size;
    canvas.rgb.assign(size_t(size) * size * 3, 0);
    const Item item = icon_item(sprites);
    const Picture& picture = item.picture;
    // The largest picture of the screen's shape that fits, centred on black;
    // each icon pixel shows the screen pixel under its centre.
    const double shown_height = picture.height * item.aspect;
    const double scale = size / std::max(double(picture.width), shown_height);
    const int w = std::max(1, int(std::lround(picture.width * scale)));
    const int h = std::max(1, int(std::lround(shown_height * scale)));
    const int x0 = (size - w) / 2;
    const int y0 = (size - h) / 2;
    Painter painter(canvas);
    for (int y = 0; y < h; ++y) {
        const int source_y = std::min(picture.height - 1, int((y + 0.5) * picture.height / h));
        for (int x = 0; x < w; ++x) {
            const int source_x = std::min(picture.width - 1, int((x + 0.5) * picture.width / w));
            painter.fill(x0 + x, y0 + y, 1, 1, ega_palette[picture.at(source_x, source_y) & 15]);
        }
    }
    return canvas;
}

Canvas render_preview(const SpriteSet& sprites)
{
    return lay_out(sprites.kind == FileKind::board ? board_bands(sprites) : tile_bands(sprites));
}

bool write_png(const Canvas& canvas, const std::string& path, std::string& error)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(canvas.width);
    image.height = png_uint_32(canvas.height);
    image.format = PNG_FORMAT_RGB;
    if (png_image_write_to_file(&image, path.c_str(), 0, canvas.rgb.data(), 0, nullptr) == 0) {
        error = image.message;
        return false;
    }
    return true;
}

}  // namespace sprc
