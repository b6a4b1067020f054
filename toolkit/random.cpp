/*
 * Steps one linear congruential state; from the starting state 1 the first draw is 346.
 */
#include "toolkit/random.h"

#include "toolkit/state.h"

int16_t random_next()
{
    toolkit.random_state = toolkit.random_state * 22695477u + 1u;
    return static_cast<int16_t>((toolkit.random_state >> 16) & 0x7FFF);
}
