// Output of the DOS benchmarks through DOS (interrupt 21h, AH = 02h), so
// that it can be redirected to a file.
#pragma once

#include <stdint.h>

namespace dos_bench {

void write_char(char c);
void write_text(const char* text);
// n in decimal, right-aligned in width characters.
void write_number(int32_t n, int16_t width = 0);

}  // namespace dos_bench
