#include "solid_sprites.h"

namespace kelda_test {

int solid_sprite_colour(int n)
{
    const int colours[5] = {8, 1, 2, 4, 15};
    return colours[n];
}

void build_solid_sprites(uint8_t* buffer)
{
    const uint8_t cga[4] = {0x00, 0x0F, 0xF0, 0x3C};
    for (int i = 0; i < sprite_file_length; ++i) {
        buffer[i] = 0;
    }
    for (int n = 0; n < 4; ++n) {
        for (int p = 0; p < 4; ++p) {
            uint8_t fill = (solid_sprite_colour(n) >> p & 1) ? 0xFF : 0x00;
            for (int i = 0; i < 228; ++i) {
                buffer[n * 912 + p * 228 + i] = fill;
            }
        }
        for (int i = 0; i < 132; ++i) {
            buffer[3648 + n * 132 + i] = cga[n];
        }
        for (int i = 0; i < 30; ++i) {
            buffer[4176 + n * 30 + i] = cga[n];
        }
    }
}

}  // namespace kelda_test
