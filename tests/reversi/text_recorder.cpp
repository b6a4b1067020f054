#include "text_recorder.h"

#include <cstdint>

namespace {

std::string* recording = nullptr;

}  // namespace

// The wrapped routines, under the names the linker gives them (the mangled
// C++ names of the toolkit's functions with __wrap_ or __real_ in front).
extern "C" {
void __real__Z8put_chars(int16_t c);
void __real__Z8put_textPKc(const char* s);
void __real__Z10put_numbers(int16_t n);
void __real__Z15put_text_numberPKcs(const char* s, int16_t n);
void __real__Z9goto_textss(int16_t column, int16_t row);
void __real__Z15set_text_colours(int16_t colour);

void __wrap__Z8put_chars(int16_t c)
{
    if (recording == nullptr) {
        __real__Z8put_chars(c);
        return;
    }
    *recording += static_cast<char>(c);
}

void __wrap__Z8put_textPKc(const char* s)
{
    if (recording == nullptr) {
        __real__Z8put_textPKc(s);
        return;
    }
    *recording += s;
}

void __wrap__Z10put_numbers(int16_t n)
{
    if (recording == nullptr) {
        __real__Z10put_numbers(n);
        return;
    }
    *recording += std::to_string(n);
}

void __wrap__Z15put_text_numberPKcs(const char* s, int16_t n)
{
    if (recording == nullptr) {
        __real__Z15put_text_numberPKcs(s, n);
        return;
    }
    *recording += s;
    *recording += std::to_string(n);
}

void __wrap__Z9goto_textss(int16_t column, int16_t row)
{
    if (recording == nullptr) {
        __real__Z9goto_textss(column, row);
        return;
    }
    *recording += "@" + std::to_string(column) + "," + std::to_string(row) + ";";
}

void __wrap__Z15set_text_colours(int16_t colour)
{
    if (recording == nullptr) {
        __real__Z15set_text_colours(colour);
        return;
    }
    *recording += "%" + std::to_string(colour) + ";";
}
}

namespace kelda_test {

// One recording at a time: a new one takes over until it ends.
TextRecording::TextRecording()
{
    recording = &text_;
}

TextRecording::~TextRecording()
{
    recording = nullptr;
}

}  // namespace kelda_test
