/*
 * Makes words printable for messages and reads decimal numbers strictly, with no sign, space or
 * overflow let through.
 */
#include "frontend/files/words.h"

namespace words {

std::string quoted(const std::string& word, size_t shown_bytes)
{
    static const char hex[] = "0123456789abcdef";
    std::string text = "'";
    for (size_t i = 0; i < word.size() && i < shown_bytes; ++i) {
        const auto byte = static_cast<unsigned char>(word[i]);
        if (byte < 32 || byte > 126 || byte == '\'' || byte == '\\') {
            text += "\\x";
            text += hex[byte >> 4];
            text += hex[byte & 15];
        } else {
            text += static_cast<char>(byte);
        }
    }
    text += "'";
    if (word.size() > shown_bytes) {
        text += "... (" + std::to_string(word.size()) + " bytes)";
    }
    return text;
}

bool parse_decimal(const std::string& text, uint64_t max, uint64_t& value)
{
    if (text.empty()) {
        return false;
    }
    uint64_t number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        const auto digit = static_cast<uint64_t>(c - '0');
        // Tests before multiplying, so number cannot wrap; the first half keeps max - digit from
        // going below zero. With max 255 and number 25, a digit 5 passes (25 > 25 is false) and a
        // 6 fails (25 > 24).
        if (digit > max || number > (max - digit) / 10) {
            return false;
        }
        number = number * 10 + digit;
    }
    value = number;
    return true;
}

}  // namespace words
