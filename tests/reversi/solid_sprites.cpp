/*
 * The pictures built and the colours tests expect come from the same constant table, so they
 * cannot disagree.
 */
#include "solid_sprites.h"

namespace kelda_test {

int solid_sprite_colour(int n)
{
    return solid_pictures.ega_colour[n];
}

void build_solid_sprites(uint8_t* buffer)
{
    test_support::fill_solid_pictures(solid_pictures, buffer);
}

}  // namespace kelda_test
