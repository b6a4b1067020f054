/*
 * Sends mode changes and text to the video BIOS, all through video_request, which hides the mouse
 * pointer first. Registers set in pc_in carry over from one request to the next, so the order of
 * calls matters.
 */
#include "toolkit/screen.h"

#include "platform/pc.h"
#include "toolkit/pointer.h"
#include "toolkit/sprites.h"
#include "toolkit/state.h"

namespace {

constexpr uint16_t cga_segment = 0xB800;
constexpr uint16_t ega_segment = 0xA000;
constexpr uint8_t cga_mode = 6;
constexpr uint8_t normal_text_attribute = 0x07;

void video_request(uint8_t ah, uint8_t al)
{
    hide_pointer();
    pc_in.ah = ah;
    pc_in.al = al;
    pc_int10();
}

}  // namespace

void set_video_mode(int16_t mode)
{
    video_request(0x00, static_cast<uint8_t>(mode));
    fit_pointer_to_mode(mode);
}

void enter_graphics()
{
    if (toolkit.adapter == 0) {
        toolkit.screen_base = cga_segment;
        set_video_mode(cga_mode);
        return;
    }
    toolkit.screen_base = ega_segment;
    set_video_mode(toolkit.program->ega_mode);
    // Until this call BL may still hold the file handle left by load_sprite_file.
    set_text_colour(15);
}

// The colour stays in BL, where every later teletype request reads it; the
// palette-register read is issued only for its harmless use of BL.
void set_text_colour(int16_t colour)
{
    if (toolkit.adapter == 0) {
        return;
    }
    pc_in.bl = static_cast<uint8_t>(colour);
    video_request(0x10, 0x07);
}

void goto_text(int16_t column, int16_t row)
{
    // Page 0; later teletype requests read BH too.
    pc_in.bh = 0;
    pc_in.dl = static_cast<uint8_t>(column - 1);
    pc_in.dh = static_cast<uint8_t>(row - 1);
    video_request(0x02, 0);
}

void put_char(int16_t c)
{
    video_request(0x0E, static_cast<uint8_t>(c));
}

void put_text(const char* s)
{
    for (; *s != 0; ++s) {
        put_char(static_cast<uint8_t>(*s));
        if (*s == 10) {
            // A line feed only moves down, so the carriage return brings the cursor back to the
            // left edge.
            put_char(13);
        }
    }
}

void put_number(int16_t n)
{
    if (n == 0) {
        put_char('0');
        return;
    }
    // Wider than n, since -32768 has no positive counterpart in 16 bits.
    int32_t magnitude = n;
    if (magnitude < 0) {
        put_char('-');
        magnitude = -magnitude;
    }
    int16_t count = 0;
    while (magnitude > 0) {
        // Digits come out lowest first: 305 is stored as 5, 0, 3 and printed from the end.
        toolkit.digit_buffer[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    while (count > 0) {
        put_char(toolkit.digit_buffer[--count]);
    }
}

void put_text_number(const char* s, int16_t n)
{
    put_text(s);
    put_number(n);
}

void clear_text_screen()
{
    pc_in.bh = normal_text_attribute;
    pc_in.ch = 0;
    pc_in.cl = 0;
    pc_in.dh = 24;
    pc_in.dl = 79;
    video_request(0x06, 0);  // AL = 0 blanks the whole window
    // Also puts BH back to page 0 after its use as the blanking attribute.
    goto_text(1, 1);
}
