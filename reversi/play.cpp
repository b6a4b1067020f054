// One game between the player and the computer: the cursor, the commands,
// passes and the verdict.
#include "reversi/play.h"

#include "reversi/board.h"
#include "reversi/computer.h"
#include "reversi/display.h"
#include "reversi/game.h"
#include "reversi/moves.h"
#include "reversi/title.h"
#include "toolkit/board_play.h"
#include "toolkit/keyboard.h"
#include "toolkit/pointer.h"
#include "toolkit/screen.h"
#include "toolkit/shell.h"
#include "toolkit/state.h"
#include "toolkit/timer.h"

namespace reversi {

namespace {

// The movement keys, then the command keys: d g a i p, F1 to F4, F9, F10
// and Enter.
constexpr char play_keys[] = MOVE_KEYS "dgaip;<=>CD\r";

constexpr int16_t key_auto_play = 'a';
constexpr int16_t key_trace = 'd';
constexpr int16_t key_computer_move = 'g';
constexpr int16_t key_iq = 'i';
constexpr int16_t key_pass = 'p';

constexpr int16_t marker_cell = 4;
constexpr int16_t hint_colour = 12;
constexpr int16_t message_colour = 14;

void draw_cursor(bool shown)
{
    draw_square(game.cursor_x, game.cursor_y, shown ? marker_cell : -1);
}

// Returns the key's position in play_keys, -1 under auto-play or for ESC.
int16_t wait_for_play_key()
{
    return poll_play_key({play_keys, draw_cursor, &game.auto_play, &game.blink_phase, &game.cursor_x,
                          &game.cursor_y, game.board_size, game.board_size});
}

// The computer answers for the other colour; the player keeps his.
void computer_replies()
{
    game.side_to_move = other_side(game.side_to_move);
    computer_move();
    game.side_to_move = other_side(game.side_to_move);
}

void place_player_piece()
{
    if (game.board[square_index(game.cursor_x, game.cursor_y)] != empty) {
        return;
    }
    if (!play_move(game.cursor_x, game.cursor_y, game.side_to_move)) {
        return;
    }
    draw_square(game.cursor_x, game.cursor_y, -1);
    computer_replies();
}

// Hints, or the player's pass when there is nothing to show.
void show_moves_or_pass()
{
    if (show_hints() == 0) {
        ++game.pass_count;
        computer_replies();
    }
}

// The computer makes the player's move; the player plays the other colour
// from here on.
void take_players_go()
{
    computer_move();
    game.side_to_move = other_side(game.side_to_move);
}

void carry_out_command()
{
    int16_t key = toolkit.last_key;
    if (key == key_enter) {
        place_player_piece();
    }
    if (key == key_pass || key == key_f1) {
        show_moves_or_pass();
    }
    if (key == key_f4 || key == key_iq) {
        game.iq_level = static_cast<int16_t>(game.iq_level % 4 + 1);
    }
    if (key == key_trace) {
        game.search_trace = static_cast<int16_t>(1 - game.search_trace);
    }
    if (key == key_f3 || key == key_auto_play) {
        game.auto_play = 1;
    }
    if (game.auto_play != 0) {
        toolkit.last_key = key = key_f2;
    }
    if (key == key_f2 || key == key_computer_move) {
        take_players_go();
    }
    if (key == key_f9) {
        show_weight_dump();
    }
    if (key == key_f10) {
        show_help();
        enter_graphics();
        draw_board();
    }
}

bool game_over()
{
    return game.white_count + game.black_count >= game.playable_squares || game.pass_count >= 2;
}

}  // namespace

void play_game()
{
    setup_board();
    game.cursor_x = static_cast<int16_t>(game.board_size / 2);
    game.cursor_y = static_cast<int16_t>(game.board_size / 2);
    game.side_to_move = black;
    enter_graphics();
    draw_board();
    set_text_colour(message_colour);
    for (;;) {
        show_status();
        if (game_over()) {
            show_verdict();
            return;
        }
        draw_square(game.cursor_x, game.cursor_y, marker_cell);
        show_cursor_square();
        int16_t pos = wait_for_play_key();
        if (toolkit.last_key == key_escape) {
            return;
        }
        pos = direction_index(pos);
        draw_square(game.cursor_x, game.cursor_y, -1);
        if (pos < 8 && game.auto_play == 0) {
            step_cursor(game.cursor_x, game.cursor_y, pos, game.board_size, game.board_size);
            continue;
        }
        carry_out_command();
    }
}

void show_verdict()
{
    int16_t d = static_cast<int16_t>(game.white_count - game.black_count);
    if (game.play_to_lose != 0) {
        d = static_cast<int16_t>(-d);
    }
    goto_text(60, 7);
    put_text(d > 0 ? "White wins!" : d < 0 ? "Black wins!" : "Its a draw!");
    put_panel_text("Hit SPACE..", 8);
    play_sweep();
    wait_for_space();
}

int16_t show_hints()
{
    int16_t count = 0;
    for (int16_t y = 1; y <= game.board_size; ++y) {
        for (int16_t x = 1; x <= game.board_size; ++x) {
            if (game.board[square_index(x, y)] != empty) {
                continue;
            }
            if (test_move(x, y, game.side_to_move, Captures::counted).legal) {
                ++count;
                draw_square(x, y, marker_cell);
            }
        }
    }
    if (count > 0) {
        play_sweep();
        set_text_colour(hint_colour);
        put_panel_text("Try THESE! Hit SPACE.", 5);
        wait_for_space();
        put_panel_text("                     ", 5);
        draw_board();
    }
    return count;
}

// Every square's weight at column 4x of row y, then the move test of the
// cursor square whatever it holds.
void show_weight_dump()
{
    enter_graphics();
    for (int16_t y = 1; y <= game.board_size; ++y) {
        for (int16_t x = 1; x <= game.board_size; ++x) {
            goto_text(static_cast<int16_t>(4 * x), y);
            put_number(get_weight(x, y));
        }
    }
    const MoveTest move = test_move(game.cursor_x, game.cursor_y, game.side_to_move, Captures::counted);
    put_text_number("\n\nLegal = ", move.legal ? 1 : 0);
    put_text_number(", Val = ", move.value);
    put_text("\n\n");
    wait_space();
    enter_graphics();
    draw_board();
}

}  // namespace reversi
