// Words taken from the user (a command line, a script) and given back in
// messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace words {

// The word in single quotes as a terminal can show it: control bytes,
// bytes above 126, the quote and the backslash written as \xNN escapes, and
// a long word cut after its first shown_bytes bytes with its length said.
std::string quoted(const std::string& word, size_t shown_bytes = 60);

// How much of a path a message shows.
constexpr size_t path_bytes = 400;

// A decimal number from 0 to max, digits only; false if the text is not
// one or the number exceeds max, however many digits it has.
bool parse_decimal(const std::string& text, uint64_t max, uint64_t& value);

}  // namespace words
