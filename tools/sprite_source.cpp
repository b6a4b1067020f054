/*
 * Turns the text of a sprite source into pictures of colour numbers, or into a list of error
 * messages that carry file and line. A parser object lives for one call: it reads line by line,
 * takes the file kind from the first line that counts, and from then on treats each line as a
 * picture header or as a pixel row of the open picture. Most errors are collected while reading
 * goes on, so one run can report many of them, and they are sorted by line at the end. The layout
 * table and the small functions by file kind supply the sizes, names and cell ranges that the
 * parser checks against.
 */
#include "tools/sprite_source.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace sprc {

namespace {

// form_layout() indexes this table by the enum's value, so the rows must stay in the order of
// Form: cga_small has value 2 and must be the third row.
const FormLayout form_table[] = {
    {Form::ega, "ega", 48, 38, true},
    {Form::cga, "cga", 48, 22, false},
    {Form::cga_small, "cga-small", 24, 10, false},
    {Form::tile, "tile", 16, 10, false},
};

const char* kind_name(FileKind kind)
{
    return kind == FileKind::board ? "board" : "tiles";
}

std::string form_list(FileKind kind)
{
    std::string list;
    for (Form form : forms_of(kind)) {
        list += list.empty() ? "" : ", ";
        list += form_layout(form).name;
    }
    return list;
}

std::string picture_name(PictureKey key)
{
    return std::string(form_layout(key.form).name) + " " + std::to_string(key.cell);
}

// Colour number of a pixel character, or -1 when the form has no such colour.
int pixel_value(char c, bool sixteen_colours)
{
    // A dot is colour 0 in both kinds of picture. The digit '0' is not accepted as another
    // spelling and ends in -1.
    if (c == '.') {
        return 0;
    }
    if (!sixteen_colours) {
        return c == '#' ? 1 : -1;
    }
    if (c >= '1' && c <= '9') {
        return c - '0';
    }
    // Letters follow on from the digits: 'a' gives 10 and 'f' gives 15. Capitals are refused.
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

std::string describe_char(char c)
{
    // std::isprint is undefined for negative values other than EOF, and a plain char above 0x7F
    // may be negative, so it is converted first.
    unsigned char u = static_cast<unsigned char>(c);
    if (std::isprint(u)) {
        return std::string("'") + c + "'";
    }
    std::ostringstream out;
    out << "byte 0x" << std::hex << int(u);
    return out.str();
}

std::string strip_line_end(const std::string& line)
{
    // Dropping '\r' lets files with CRLF line ends parse alike. Trailing blanks go too and never
    // count towards a row's width, while leading ones stay, so columns still match the source.
    size_t end = line.find_last_not_of(" \t\r");
    return end == std::string::npos ? std::string() : line.substr(0, end + 1);
}

bool is_blank_or_comment(const std::string& line)
{
    size_t first = line.find_first_not_of(" \t");
    return first == std::string::npos || line[first] == ';';
}

std::string first_word(const std::string& line)
{
    // An indented line yields an empty word here, so an indented "picture" is taken for a pixel
    // row, not a header.
    return line.substr(0, line.find_first_of(" \t"));
}

std::vector<std::string> split_words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

bool parse_cell_number(const std::string& word, int& cell)
{
    // At most three digits reach std::stoi, so it cannot overflow. Leading zeros pass: "007" is
    // cell 7.
    if (word.empty() || word.size() > 3) {
        return false;
    }
    for (char c : word) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    cell = std::stoi(word);
    return true;
}

class SourceParser {
public:
    explicit SourceParser(const std::string& file_name) : file_name_(file_name) {}

    ParseResult parse(const std::string& text)
    {
        std::istringstream in(text);
        int line_number = 0;
        bool kind_known = false;
        for (std::string raw; std::getline(in, raw);) {
            ++line_number;
            std::string line = strip_line_end(raw);
            if (is_blank_or_comment(line)) {
                continue;
            }
            if (!kind_known) {
                if (!read_kind_line(line_number, line)) {
                    // Without a kind, neither the forms nor the cell range can be checked, so this
                    // error ends the parse at once.
                    return finish();
                }
                kind_known = true;
                continue;
            }
            read_line(line_number, line);
        }
        if (!kind_known) {
            error(line_number == 0 ? 1 : line_number, "expected 'sprites board' or 'sprites tiles'");
            return finish();
        }
        // No further header follows the last picture, so its row count must be checked here.
        finish_picture();
        report_missing(line_number);
        return finish();
    }

private:
    // The picture whose rows are being read.
    struct OpenPicture {
        bool active = false;
        bool accepting = false;  // false after a bad header: its rows are skipped
        PictureKey key{Form::ega, 0};
        int header_line = 0;
        int rows = 0;
        bool overflow_reported = false;
    };

    void error(int line, const std::string& message)
    {
        // The line number is kept beside the text for sorting, since as text ":10:" would come
        // before ":9:".
        errors_.push_back({line, file_name_ + ":" + std::to_string(line) + ": " + message});
    }

    void error(int line, size_t column, const std::string& message)
    {
        // Columns come in counted from 0 and are printed from 1.
        errors_.push_back({line, file_name_ + ":" + std::to_string(line) + ":" + std::to_string(column + 1) +
                                     ": " + message});
    }

    // A picture's row count is known only at its end, so messages are
    // collected and put in line order last.
    ParseResult finish()
    {
        std::stable_sort(errors_.begin(), errors_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& entry : errors_) {
            result_.errors.push_back(std::move(entry.second));
        }
        // The result is moved out, so a parser can be used for one parse only.
        return std::move(result_);
    }

    bool read_kind_line(int line_number, const std::string& line)
    {
        std::vector<std::string> words = split_words(line);
        // Exactly two words are required, so nothing may follow the kind, not even a ';' remark.
        if (words.size() == 2 && words[0] == "sprites" && (words[1] == "board" || words[1] == "tiles")) {
            result_.sprites.kind = words[1] == "board" ? FileKind::board : FileKind::tiles;
            return true;
        }
        error(line_number, "expected 'sprites board' or 'sprites tiles' as the first line");
        return false;
    }

    void read_line(int line_number, const std::string& line)
    {
        std::string word = first_word(line);
        if (word == "picture") {
            // This must come before start_picture(), which overwrites the open picture and its row
            // count.
            finish_picture();
            start_picture(line_number, line);
        } else if (word == "sprites") {
            error(line_number, "'sprites' may appear only once, on the first line");
        } else {
            add_row(line_number, line);
        }
    }

    void start_picture(int line_number, const std::string& line)
    {
        open_ = OpenPicture{};
        // Set before the header is checked, so that rows under a bad header are skipped silently
        // instead of each being reported as outside a picture.
        open_.active = true;
        open_.header_line = line_number;
        std::vector<std::string> words = split_words(line);
        if (words.size() < 3) {
            error(line_number, "expected 'picture FORM CELL [label]'");
            return;
        }
        FileKind kind = result_.sprites.kind;
        const FormLayout* layout = find_form(kind, words[1]);
        if (layout == nullptr) {
            error(line_number,
                  "unknown form '" + words[1] + "'; " + kind_name(kind) + " files have " + form_list(kind));
            return;
        }
        int cell = 0;
        if (!parse_cell_number(words[2], cell) || cell >= cells_per_form(kind)) {
            error(line_number,
                  "cell '" + words[2] + "' is not one of 0.." + std::to_string(cells_per_form(kind) - 1));
            return;
        }
        PictureKey key{layout->form, cell};
        auto seen = header_lines_.find(key);
        // The first picture of a cell is kept; the rows of a later one are skipped.
        if (seen != header_lines_.end()) {
            error(line_number, "duplicate picture " + picture_name(key) + " (first at line " +
                                   std::to_string(seen->second) + ")");
            return;
        }
        // Noted at the header, so a picture with faulty rows is not also reported as missing.
        header_lines_[key] = line_number;
        open_.key = key;
        open_.accepting = true;
        // Starts at full size and all zero, so pixels that are never read stay colour 0.
        result_.sprites.pictures[key] = Picture(layout->width, layout->height);
    }

    void add_row(int line_number, const std::string& line)
    {
        if (!open_.active) {
            error(line_number, "pixel row outside a picture (a 'picture FORM CELL' line must come first)");
            return;
        }
        if (!open_.accepting) {
            return;
        }
        const FormLayout& layout = form_layout(open_.key.form);
        // The row is counted before its content is checked. A faulty row thus keeps its place:
        // later rows land at the right height, and the picture is not called short as well.
        int row = open_.rows++;
        if (row >= layout.height) {
            if (!open_.overflow_reported) {
                error(line_number, "picture " + picture_name(open_.key) + " has more than " +
                                       std::to_string(layout.height) + " rows");
                open_.overflow_reported = true;
            }
            return;
        }
        // Together with the height check above, this keeps Picture::set(), which checks no bounds,
        // inside the pixel array.
        if (int(line.size()) != layout.width) {
            error(line_number, "row is " + std::to_string(line.size()) + " pixels wide; picture " +
                                   picture_name(open_.key) + " needs " + std::to_string(layout.width));
            return;
        }
        Picture& picture = result_.sprites.pictures[open_.key];
        for (size_t x = 0; x < line.size(); ++x) {
            int value = pixel_value(line[x], layout.sixteen_colours);
            if (value < 0) {
                error(line_number, x,
                      "unknown character " + describe_char(line[x]) +
                          (layout.sixteen_colours ? " in a 16-colour picture (use . 1-9 a-f)"
                                                  : " in a one-bit picture (use . #)"));
                // One message per row is enough; pixels to the left of the bad character are
                // already stored.
                return;
            }
            picture.set(int(x), row, uint8_t(value));
        }
    }

    void finish_picture()
    {
        // False before the first header and after a bad one, so the call does nothing but reset
        // then. An ega picture with 37 rows is reported at its header as needing 38.
        if (open_.accepting) {
            int height = form_layout(open_.key.form).height;
            if (open_.rows < height) {
                error(open_.header_line,
                      "picture " + picture_name(open_.key) + " has " + std::to_string(open_.rows) +
                          (open_.rows == 1 ? " row" : " rows") + "; it needs " + std::to_string(height));
            }
        }
        open_ = OpenPicture{};
    }

    void report_missing(int last_line)
    {
        FileKind kind = result_.sprites.kind;
        for (Form form : forms_of(kind)) {
            for (int cell = 0; cell < required_cells(kind); ++cell) {
                PictureKey key{form, cell};
                if (header_lines_.count(key) == 0) {
                    // A missing picture has no line of its own, so the last line read stands in
                    // for it.
                    error(last_line, "missing picture " + picture_name(key));
                }
            }
        }
    }

    static const FormLayout* find_form(FileKind kind, const std::string& name)
    {
        // Only the forms of this kind are searched, so "tile" is unknown in a board file.
        for (Form form : forms_of(kind)) {
            if (name == form_layout(form).name) {
                return &form_layout(form);
            }
        }
        return nullptr;
    }

    std::string file_name_;
    std::vector<std::pair<int, std::string>> errors_;
    ParseResult result_;
    OpenPicture open_;
    std::map<PictureKey, int> header_lines_;
};

}  // namespace

const FormLayout& form_layout(Form form)
{
    // The index is not checked; each Form needs its row in the table.
    return form_table[static_cast<int>(form)];
}

const std::vector<Form>& forms_of(FileKind kind)
{
    static const std::vector<Form> board_forms = {Form::ega, Form::cga, Form::cga_small};
    static const std::vector<Form> tile_forms = {Form::tile};
    return kind == FileKind::board ? board_forms : tile_forms;
}

int cells_per_form(FileKind kind)
{
    // This is the range a header may name, while required_cells() is what must be present: a tiles
    // file may draw cell 15 or leave it out, but cell 20 is an error.
    return kind == FileKind::board ? 4 : 20;
}

int required_cells(FileKind kind)
{
    // skarn draws tiles 0 to 10 only; its cells 11 to 19 exist in the file
    // but are never shown.
    return kind == FileKind::board ? 4 : 11;
}

const Picture* SpriteSet::find(Form form, int cell) const
{
    auto it = pictures.find(PictureKey{form, cell});
    // The pointer leads into the map itself, so it is valid only while the set keeps that entry.
    return it == pictures.end() ? nullptr : &it->second;
}

ParseResult parse_sprite_source(const std::string& text, const std::string& file_name)
{
    return SourceParser(file_name).parse(text);
}

}  // namespace sprc
