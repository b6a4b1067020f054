// A program whose bss alone, with the stack, leaves no room in its 64 KB
// segment: its link must fail.
#include <stdint.h>

uint8_t ballast[62 * 1024];

void program_main()
{
    ballast[0] = 1;
}
