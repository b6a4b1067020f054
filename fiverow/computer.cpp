#include "fiverow/computer.h"

#include "fiverow/board.h"
#include "fiverow/display.h"
#include "fiverow/game.h"
#include "platform/pc.h"
#include "toolkit/board_play.h"
#include "toolkit/keyboard.h"
#include "toolkit/pointer.h"
#include "toolkit/random.h"
#include "toolkit/screen.h"
#include "toolkit/state.h"
#include "toolkit/timer.h"

namespace fiverow {

namespace {

constexpr int16_t text_column = 60;
constexpr int16_t move_line_row = 5;
constexpr int16_t result_line_row = 7;
constexpr int16_t prompt_line_row = 8;

// Candidates worth more than this are shown on the move line while the
// computer thinks.
constexpr int16_t shown_candidate_value = 10;
constexpr int16_t computer_beep_hz = 300;
constexpr int16_t win_blink_ticks = 8;
constexpr int16_t key_g = 'g';

// The centre bonus goes to points more than five from every edge.
bool in_centre(int16_t x, int16_t y)
{
    return x > 5 && x < game.board_size - 5 && y > 5 && y < game.row_count - 5;
}

void show_move_line(int16_t x, int16_t y, int16_t value)
{
    goto_text(text_column, move_line_row);
    put_square_name(x, y, game.row_count);
    put_text_number(" = ", value);
    put_text("   ");  // wipes the end of a longer earlier entry
}

// A better point is always taken; an equal one at random, one time in four.
void consider(int16_t x, int16_t y, int16_t value)
{
    bool take = value > game.best_value || (value == game.best_value && random_next() % 4 == 0);
    if (take) {
        game.best_x = x;
        game.best_y = y;
        game.best_value = value;
    }
}

void draw_index(int16_t index, int16_t picture)
{
    draw_point(static_cast<int16_t>(index % game.board_stride),
               static_cast<int16_t>(index / game.board_stride), picture);
}

void draw_run(int16_t start, int16_t step, int16_t picture)
{
    for (int16_t k = 0; k < line_target(); ++k) {
        draw_index(static_cast<int16_t>(start + k * step), picture);
    }
}

// The first stone of the run through p, at its -step end.
int16_t run_start(int16_t p, int16_t step, int16_t colour)
{
    int16_t s = p;
    while (point_value(s) == colour) {
        s = static_cast<int16_t>(s - step);
    }
    return static_cast<int16_t>(s + step);
}

int16_t run_length_from(int16_t s, int16_t step, int16_t colour)
{
    int16_t count = 0;
    while (point_value(static_cast<int16_t>(s + count * step)) == colour) {
        ++count;
    }
    return count;
}

// In the lose variant the colour that completed the line loses, so the
// other one is named.
void announce_winner(int16_t colour)
{
    goto_text(text_column, result_line_row);
    put_text(colour == game.lose_variant + 1 ? "White wins!" : "Black wins!");
    goto_text(text_column, prompt_line_row);
    put_text("Hit SPACE..");
}

// g keys are thrown away at once, without costing a blink cycle; a click
// reads as SPACE.
int16_t read_key_skipping_g()
{
    do {
        toolkit.last_key = read_key_or_click();
    } while (toolkit.last_key == key_g);
    return toolkit.last_key;
}

}  // namespace

// The opponent's score counts half, or an eighth in the lose variant; the
// shift is arithmetic, rounding towards minus infinity.
int16_t point_worth(int16_t x, int16_t y)
{
    int16_t colour = game.side_to_move;
    evaluate_point(x, y);
    int16_t own = game.point_score;
    game.side_to_move = opponent(colour);
    evaluate_point(x, y);
    int16_t other = game.point_score;
    game.side_to_move = colour;
    int16_t shift = game.lose_variant == 0 ? 1 : 3;
    int16_t value = static_cast<int16_t>(own + (other >> shift));
    if (in_centre(x, y)) {
        ++value;
    }
    return value;
}

void choose_move()
{
    game.best_x = 0;
    game.best_y = 0;
    game.best_value = no_move_value;
    for (int16_t y = 1; y <= game.row_count; ++y) {
        for (int16_t x = 1; x <= game.board_size; ++x) {
            if (point_value(board_index(x, y)) != 0) {
                continue;
            }
            int16_t value = point_worth(x, y);
            if (value > shown_candidate_value) {
                show_move_line(x, y, value);
            }
            consider(x, y, value);
        }
    }
}

void computer_move()
{
    choose_move();
    int16_t x = game.best_x;
    int16_t y = game.best_y;
    if (x <= 0 || y <= 0) {
        goto_text(text_column, result_line_row);
        put_text("Drawn ! Hit ESC..");
        return;
    }
    evaluate_point(x, y);
    game.board[board_index(x, y)] = static_cast<uint8_t>(game.side_to_move);
    draw_point(x, y, picture_content);
    for (int16_t blink = 0; blink < 2; ++blink) {
        // Auto-play blinks silently.
        if (game.auto_play) {
            wait_ticks(1);
        } else {
            beep(computer_beep_hz, 1);
        }
        draw_point(x, y, picture_empty);
        wait_ticks(1);
        draw_point(x, y, picture_content);
    }
    show_move_line(x, y, game.best_value);
    game.cursor_x = x;
    game.cursor_y = y;
    if (game.line_made >= line_target()) {
        play_jingle();
        show_win(x, y);
    }
}

void show_win(int16_t x, int16_t y)
{
    int16_t p = board_index(x, y);
    for (int16_t line = 0; line < 4; ++line) {
        if (check_line(p, line_step(line))) {
            return;
        }
    }
}

int16_t check_line(int16_t p, int16_t step)
{
    int16_t colour = game.side_to_move;
    int16_t s = run_start(p, step, colour);
    if (run_length_from(s, step, colour) < line_target()) {
        return 0;
    }
    play_jingle();
    announce_winner(colour);
    pc_hint_screen(pc_screen_continue);
    // Only the first line_target() stones from s blink, even in a longer run.
    do {
        draw_run(s, step, picture_empty);
        wait_ticks(win_blink_ticks);
        draw_run(s, step, picture_content);
        wait_ticks(win_blink_ticks);
    } while (read_key_skipping_g() != key_space);
    return 1;
}

}  // namespace fiverow
