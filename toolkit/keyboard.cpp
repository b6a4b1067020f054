#include "toolkit/keyboard.h"

#include "platform/pc.h"

const int16_t direction_dx[20] = {-1, 0, 1, -1, 1, -1, 0, 1};
const int16_t direction_dy[20] = {1, 1, 1, 0, 0, -1, -1, -1};

// DOS direct console input: returns at once, without echo, and does not
// check for Ctrl-C, which arrives as an ordinary code 3.
int16_t read_key()
{
    pc_in.ah = 0x06;
    pc_in.dl = 0xFF;
    pc_int21(nullptr);
    // AL is 0 when no key is waiting, so callers poll.
    return pc_out.al;
}

int16_t char_index(const char* s, int16_t c)
{
    char wanted = static_cast<char>(c & 0xFF);
    // The loop stops at the closing zero, so code 0 is never found and gives -1.
    for (int16_t i = 0; s[i] != 0; ++i) {
        if (s[i] == wanted) {
            return i;
        }
    }
    return -1;
}

int16_t direction_index(int16_t position)
{
    // Positions 8 to 15 repeat directions 0 to 7: 10 becomes 2.
    return position > 7 ? static_cast<int16_t>(position - 8) : position;
}

void step_cursor(int16_t& x, int16_t& y, int16_t direction, int16_t columns, int16_t rows)
{
    int16_t new_x = static_cast<int16_t>(x + direction_dx[direction]);
    int16_t new_y = static_cast<int16_t>(y + direction_dy[direction]);
    // Both coordinates change or neither does: a diagonal step from x 1 to x 0 leaves y alone too.
    if (new_x >= 1 && new_x <= columns && new_y >= 1 && new_y <= rows) {
        x = new_x;
        y = new_y;
    }
}
