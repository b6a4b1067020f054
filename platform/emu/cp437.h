// Code page 437, the character set of the PC's text screens and fonts.
#pragma once

#include <cstdint>
#include <string>

namespace emu {

// The Unicode code point of the glyph that code page 437 shows for a
// character code. Code 0 gives U+0000: the PC shows it as a blank cell.
char32_t cp437_to_unicode(uint8_t code);

// Appends the UTF-8 form of cp437_to_unicode(code) to out.
void append_cp437_utf8(std::string& out, uint8_t code);

}  // namespace emu
