// Screen modes and text output through the video BIOS.
#pragma once

#include <stdint.h>

void set_video_mode(int16_t mode);
// The graphics mode of the chosen adapter; sets screen_base.
void enter_graphics();
void set_text_colour(int16_t colour);
void goto_text(int16_t column, int16_t row);  // both from 1
void put_char(int16_t c);
void put_text(const char* s);
void put_number(int16_t n);
void put_text_number(const char* s, int16_t n);
// Blanks the 80 x 25 text screen and homes the cursor.
void clear_text_screen();
