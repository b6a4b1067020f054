#include "fiverow/play.h"

#include "fiverow/board.h"
#include "fiverow/computer.h"
#include "fiverow/display.h"
#include "fiverow/game.h"
#include "toolkit/board_play.h"
#include "toolkit/keyboard.h"
#include "toolkit/screen.h"
#include "toolkit/state.h"
#include "toolkit/timer.h"

namespace fiverow {

namespace {

// The movement keys, then the commands g, n, a and Enter.
constexpr char play_keys[] = MOVE_KEYS "gna\r";

constexpr int16_t key_auto_play = 'a';
constexpr int16_t key_computer_move = 'g';
constexpr int16_t key_new_game = 'n';
constexpr int16_t game_text_colour = 14;  // yellow

// A fresh board with White to move and the cursor near the centre. The text
// colour is left as entering graphics sets it.
void start_game()
{
    init_board();
    game.cursor_x = static_cast<int16_t>(game.board_size / 2);
    game.cursor_y = static_cast<int16_t>(game.row_count / 2);
    game.side_to_move = colour_white;
    enter_graphics();
    draw_board();
}

void hand_turn_over()
{
    game.side_to_move = opponent(game.side_to_move);
}

bool game_over()
{
    return game.line_made >= line_target();
}

void draw_cursor(bool shown)
{
    draw_point(game.cursor_x, game.cursor_y, shown ? picture_cursor : picture_content);
}

// Returns the key's position in play_keys, -1 for none.
int16_t wait_for_play_key()
{
    return poll_play_key({play_keys, draw_cursor, &game.auto_play, &game.blink_phase, &game.cursor_x,
                          &game.cursor_y, game.board_size, game.row_count});
}

// The computer plays for the side to move. True when its stone ended the game.
bool computer_takes_turn()
{
    computer_move();
    if (game_over()) {
        return true;
    }
    hand_turn_over();
    return false;
}

// The user's stone at the cursor, then the computer's reply. Occupied and
// blocked points are refused without a word. True when the game is over.
bool place_user_stone()
{
    int16_t x = game.cursor_x;
    int16_t y = game.cursor_y;
    int16_t p = board_index(x, y);
    if (point_value(p) != 0) {
        return false;
    }
    evaluate_point(x, y);
    game.board[p] = static_cast<uint8_t>(game.side_to_move);
    draw_point(x, y, picture_content);
    if (game_over()) {
        play_jingle();
        show_win(x, y);
        return true;
    }
    hand_turn_over();
    return computer_takes_turn();
}

}  // namespace

void show_cursor()
{
    show_cursor_square(10, game.cursor_x, game.cursor_y, game.row_count);
}

void play_game()
{
    start_game();
    set_text_colour(game_text_colour);
    for (;;) {
        toolkit.last_key = 0;
        draw_point(game.cursor_x, game.cursor_y, picture_cursor);
        show_cursor();
        int16_t direction = direction_index(wait_for_play_key());
        if (toolkit.last_key == key_escape) {
            return;
        }
        draw_point(game.cursor_x, game.cursor_y, picture_content);
        if (direction >= 0 && direction < 8 && !game.auto_play) {
            step_cursor(game.cursor_x, game.cursor_y, direction, game.board_size, game.row_count);
            continue;
        }
        int16_t key = toolkit.last_key;
        if (key == key_enter && place_user_stone()) {
            return;
        }
        if (key == key_auto_play) {
            game.auto_play = 1;
        }
        if (game.auto_play) {
            key = key_computer_move;
        }
        if (key == key_computer_move && computer_takes_turn()) {
            return;
        }
        if (key == key_new_game) {
            // Unlike the first game, the texts keep the colour that
            // entering graphics sets.
            start_game();
        }
    }
}

}  // namespace fiverow
