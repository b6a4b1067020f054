/*
 * Prints characters, strings and decimal numbers through DOS, with write_char making the one
 * interrupt call the others rely on.
 */
#include "bench/dos/dos_output.h"

#include "platform/pc.h"

namespace dos_bench {

void write_char(char c)
{
    pc_in.ah = 0x02;
    pc_in.dl = static_cast<uint8_t>(c);
    pc_int21(nullptr);
}

void write_text(const char* text)
{
    while (*text != 0) {
        write_char(*text++);
    }
}

void write_number(int32_t n, int16_t width)
{
    char digits[12];
    int16_t count = 0;
    uint32_t u = static_cast<uint32_t>(n < 0 ? -n : n);
    // Digits come lowest first, so -45 is stored as 5, 4, - and printed backwards; 0 still gets
    // one digit.
    do {
        digits[count++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u > 0);
    if (n < 0) {
        digits[count++] = '-';
    }
    for (int16_t pad = static_cast<int16_t>(width - count); pad > 0; --pad) {
        write_char(' ');
    }
    while (count > 0) {
        write_char(digits[--count]);
    }
}

}  // namespace dos_bench
