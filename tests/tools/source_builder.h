// Builds complete, valid sprite sources in memory: every required picture
// blank, with single pixels set where a test needs them.
#pragma once

#include "tools/sprite_source.h"

#include <map>
#include <string>
#include <vector>

// Pictures are kept as rows of characters in a map, so text() writes them in key order however
// they were added. The changing methods return the builder and can be chained.
class SourceBuilder {
public:
    explicit SourceBuilder(sprc::FileKind kind) : kind_(kind)
    {
        for (sprc::Form form : sprc::forms_of(kind)) {
            for (int cell = 0; cell < sprc::required_cells(kind); ++cell) {
                add_picture(form, cell);
            }
        }
    }

    // Adds a blank picture the kind does not require (tiles 11..19).
    SourceBuilder& add_picture(sprc::Form form, int cell)
    {
        const sprc::FormLayout& layout = sprc::form_layout(form);
        // Adding a picture that is already there makes it blank again.
        rows_[{form, cell}] =
            std::vector<std::string>(size_t(layout.height), std::string(size_t(layout.width), '.'));
        return *this;
    }

    SourceBuilder& pixel(sprc::Form form, int cell, int x, int y, char c)
    {
        // The at() calls throw std::out_of_range for a picture that was not added or a position
        // outside it, so a mistake in a test shows at once.
        rows_.at({form, cell}).at(size_t(y)).at(size_t(x)) = c;
        return *this;
    }

    SourceBuilder& row(sprc::Form form, int cell, int y, const std::string& text)
    {
        // The length of the text is not checked here; a test has to pass a full row.
        rows_.at({form, cell}).at(size_t(y)) = text;
        return *this;
    }

    // line_end follows each line, the last one included, so tests can append further lines
    // directly or pass blanks and a carriage return with it.
    std::string text(const std::string& line_end = "\n") const
    {
        std::string out =
            std::string("sprites ") + (kind_ == sprc::FileKind::board ? "board" : "tiles") + line_end;
        for (const auto& [key, rows] : rows_) {
            out += line_end + "picture " + sprc::form_layout(key.form).name + " " + std::to_string(key.cell) +
                   line_end;
            for (const std::string& r : rows) {
                out += r + line_end;
            }
        }
        return out;
    }

private:
    sprc::FileKind kind_;
    std::map<sprc::PictureKey, std::vector<std::string>> rows_;
};
