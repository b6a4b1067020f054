// The mouse, through its driver (interrupt 33h) when one is installed:
// a click or tap goes on from a screen that waits for SPACE, picks a board
// square, or, held, walks toward the pointer. Without a driver, or without
// a press, every screen reads its keys as it does without a mouse.
#pragma once

#include <stdint.h>

constexpr int16_t pointer_left = 0;
constexpr int16_t pointer_right = 1;

// Resets the driver at the program's start and notes whether one answered.
void detect_pointer();
// After a mode set: the pointer's range is the whole screen of the mode,
// 640 x 350 in mode 10h, 640 x 200 in the others (text mode included).
void fit_pointer_to_mode(int16_t mode);
// The driver draws its pointer into video memory, so it is hidden before
// anything is drawn and shown again only while a screen waits for the
// player, at its key poll.
void hide_pointer();
// The key poll of a screen that takes the pointer: shows it, then reads
// the next key code (0 for none).
int16_t read_player_key();

// The presses of button since the last look (0 without a driver), with the
// place of the last one in the driver's coordinates.
int16_t take_presses(int16_t button, int16_t& x, int16_t& y);
// The next key code, or SPACE for a press of either button when no key
// waits: the poll of every screen that waits for SPACE. A press taken here
// also ends a held press.
int16_t read_key_or_click();
// Polls until SPACE or a click; every other key is dropped. Tells the host
// that the screen waits for SPACE to go on.
void wait_for_space();

// The square under the last press of the first button since the last
// look, on the board that draw_cell draws (columns x rows squares counted
// from 1): true with the square in x, y. A press beside the board, and a
// press of the second button, count for nothing.
bool take_square_click(int16_t columns, int16_t rows, int16_t& x, int16_t& y);

// A pixel area of the screen: what the pointer's bearing is measured from.
struct PointerArea {
    int16_t left, top, width, height;
};

// The step of a press of the first button held on: the direction 0..7 (as
// direction_dx and direction_dy number them) nearest the pointer's bearing
// from the middle of `from`, as it looks on a 4:3 screen, when a step is
// due; -1 when none is, or the pointer is on `from`. The press steps at
// once, and held on it repeats as a held key does: after 9 ticks, then 3
// steps every 5 ticks, each toward where the pointer is then.
int16_t take_held_step(const PointerArea& from);
// The ticks from the tick count last read until the press held on takes
// its next step; idle_until_input while none is held.
uint32_t ticks_to_held_step();
