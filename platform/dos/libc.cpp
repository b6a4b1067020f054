// The few C library routines that g++ may call for copies and clears of
// arrays and structs, even in freestanding code.
#include <stddef.h>

extern "C" {

void* memcpy(void* destination, const void* source, size_t count)
{
    unsigned char* d = static_cast<unsigned char*>(destination);
    const unsigned char* s = static_cast<const unsigned char*>(source);
    while (count-- > 0) {
        *d++ = *s++;
    }
    return destination;
}

void* memmove(void* destination, const void* source, size_t count)
{
    unsigned char* d = static_cast<unsigned char*>(destination);
    const unsigned char* s = static_cast<const unsigned char*>(source);
    // This relies on memcpy copying upward: with the destination lower, each source byte is read
    // before a write can reach it.
    if (d < s) {
        return memcpy(destination, source, count);
    }
    // Going down from the last byte protects an overlapping tail: 3 bytes moved up by one go in
    // the order 2, 1, 0.
    while (count-- > 0) {
        d[count] = s[count];
    }
    return destination;
}

void* memset(void* destination, int value, size_t count)
{
    unsigned char* d = static_cast<unsigned char*>(destination);
    while (count-- > 0) {
        *d++ = static_cast<unsigned char>(value);
    }
    return destination;
}

int memcmp(const void* a, const void* b, size_t count)
{
    const unsigned char* p = static_cast<const unsigned char*>(a);
    const unsigned char* q = static_cast<const unsigned char*>(b);
    for (; count > 0; --count, ++p, ++q) {
        // Bytes compare as unsigned, so 0x80 ranks above 0x7F; a count of 0 gives equal.
        if (*p != *q) {
            return *p - *q;
        }
    }
    return 0;
}
}
