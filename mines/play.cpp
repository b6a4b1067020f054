// One game: the poll with the blinking character and the timed falls, the
// moves with their pick-ups, the dynamite blast and the death animation.
#include "mines/play.h"

#include "mines/display.h"
#include "mines/field.h"
#include "mines/game.h"
#include "platform/pc.h"
#include "toolkit/keyboard.h"
#include "toolkit/pointer.h"
#include "toolkit/state.h"
#include "toolkit/timer.h"

namespace mines {

namespace {

// The movement keys, then dynamite.
constexpr char play_keys[] = MOVE_KEYS "d";
constexpr int16_t key_dynamite = 'd';
constexpr int16_t no_key = -1;

constexpr int16_t blast_rounds = 60;
// A pause of one tick after the flash half of every eighth round and after
// the mine half four rounds later, so that the flashing can be seen: about
// fifteen ticks for the whole blast.
constexpr int16_t blast_pace_rounds = 8;
constexpr int16_t death_rounds = 8;

constexpr uint32_t fall_window_ticks = 16;
constexpr uint32_t fall_window_mask = ~(fall_window_ticks - 1);
constexpr uint32_t blink_bit = 4;

uint32_t sooner(uint32_t a, uint32_t b)
{
    return a < b ? a : b;
}

// The character's frame changes every 4 ticks. Returns the tick count read.
uint32_t draw_hero()
{
    const uint32_t now = read_ticks();
    int16_t frame = (now & blink_bit) != 0 ? tile_hero : tile_hero_blink;
    set_tile(game.hero_x, game.hero_y, frame);
    return now;
}

// Fires once each time the tick count enters a new block of 16 ticks; only
// the each-second mode without wipers drops mines then. Returns the tick
// count of the block.
uint32_t test_timed_fall()
{
    const uint32_t now = read_ticks();
    if ((now & fall_window_mask) == game.fall_window) {
        return now;
    }
    const uint32_t entered = read_ticks();
    game.fall_window = entered & fall_window_mask;
    if (game.mines_each_second != 0 && game.wipers == 0) {
        drop_mines();
    }
    return entered;
}

// The key the pointer stands for: the second button is dynamite; the first,
// pressed and held on the field, the keypad direction toward it.
int16_t pointer_key()
{
    int16_t x, y;
    if (take_presses(pointer_right, x, y) > 0) {
        return key_dynamite;
    }
    const int16_t direction = take_held_step(tile_area(game.hero_x, game.hero_y));
    return direction >= 0 ? static_cast<int16_t>(play_keys[direction]) : 0;
}

// Polls until a key of play_keys arrives and returns its position, or
// no_key for ESC.
int16_t wait_for_play_key()
{
    pc_hint_screen(pc_screen_play);
    // Once the character and the falls are as the tick count had them, the
    // next frame, fall or step of a held press is the next thing due.
    bool looked = false;
    uint32_t hero_tick = 0;
    uint32_t fall_tick = 0;
    for (;;) {
        if (looked) {
            const uint32_t frame = ticks_left(hero_tick, ticks_to_multiple(hero_tick, blink_bit));
            const uint32_t fall = ticks_left(fall_tick, ticks_to_multiple(fall_tick, fall_window_ticks));
            const uint32_t step = ticks_to_held_step();
            hint_idle(sooner(sooner(frame, fall), step));
        }
        toolkit.last_key = read_player_key();
        if (toolkit.last_key == 0) {
            toolkit.last_key = pointer_key();
        }
        if (toolkit.last_key == key_escape) {
            return no_key;
        }
        hero_tick = draw_hero();
        fall_tick = test_timed_fall();
        looked = true;
        int16_t position = char_index(play_keys, toolkit.last_key);
        if (position >= 0) {
            return position;
        }
    }
}

void pause_blast_flash(int16_t round, int16_t phase)
{
    if (round % blast_pace_rounds == phase) {
        wait_ticks(1);
    }
}

// A move that was not stopped by a wall, a mine or a completed level: a
// held wiper wipes mines away, otherwise the each-move mode drops them.
void end_move()
{
    if (game.wipers > 0) {
        wipe_mines();
        --game.wipers;
    } else if (game.mines_each_second == 0) {
        drop_mines();
    }
    draw_status();
}

void add_score(int16_t points)
{
    game.score = static_cast<int16_t>(game.score + points);
}

// Applies what the character stepped on. Returns 0 when the game is over.
int16_t take_stepped_tile(int16_t dx, int16_t dy)
{
    int16_t tile = game.stepped_tile;
    if (tile == tile_mine) {
        play_death();
        return 0;
    }
    if (tile == tile_dynamite) {
        blast();
        ++game.dynamite;
        ++game.wipers;
        add_score(game.level);
        draw_status();
    }
    if (tile == tile_wiper) {
        beep(200, 1);
        game.wipers = static_cast<int16_t>(game.wipers + 5);
        add_score(game.level);
    }
    if (tile == tile_wall) {
        game.hero_x = static_cast<int16_t>(game.hero_x - dx);
        game.hero_y = static_cast<int16_t>(game.hero_y - dy);
        return 1;
    }
    if (tile == tile_heart) {
        beep(400, 1);
        ++game.hearts_collected;
        ++game.wipers;
        add_score(static_cast<int16_t>(10 * game.level));
        if (game.hearts_collected == game.hearts_per_level - 1) {
            start_level();
            return 1;
        }
    }
    end_move();
    return 1;
}

// Carries out the key at `position` of play_keys. Returns 0 when the game
// is over.
int16_t carry_out_key(int16_t position)
{
    if (toolkit.last_key == key_dynamite && game.dynamite > 0) {
        blast();
        --game.dynamite;
        draw_status();
        return 1;
    }
    int16_t direction = direction_index(position);
    int16_t dx = direction_dx[direction];
    int16_t dy = direction_dy[direction];
    // The new square keeps showing what it held until the next poll draws
    // the character there.
    set_tile(game.hero_x, game.hero_y, tile_empty);
    game.hero_x = static_cast<int16_t>(game.hero_x + dx);
    game.hero_y = static_cast<int16_t>(game.hero_y + dy);
    game.stepped_tile = get_tile(game.hero_x, game.hero_y);
    return take_stepped_tile(dx, dy);
}

}  // namespace

void play_game()
{
    new_game();
    start_level();
    play_moves();
}

void play_moves()
{
    for (;;) {
        toolkit.last_key = 0;
        int16_t position = wait_for_play_key();
        if (position == no_key || carry_out_key(position) == 0) {
            return;
        }
    }
}

void drop_mines()
{
    for (int16_t i = 1; i <= game.fall_rate; ++i) {
        place_random(tile_mine);
    }
}

void wipe_mines()
{
    for (int16_t i = 1; i < game.fall_rate / 2; ++i) {
        remove_random_mine();
    }
}

void blast()
{
    for (int16_t round = 0; round < blast_rounds; ++round) {
        replace_around(game.hero_x, game.hero_y, tile_mine, tile_blast);
        pause_blast_flash(round, 0);
        replace_around(game.hero_x, game.hero_y, tile_blast, tile_mine);
        pause_blast_flash(round, blast_pace_rounds / 2);
    }
    beep(300, 1);
    replace_around(game.hero_x, game.hero_y, tile_mine, tile_empty);
}

// On the mine's square; it is left showing the second death frame.
void play_death()
{
    for (int16_t round = 0; round < death_rounds; ++round) {
        beep(500, 1);
        set_tile(game.hero_x, game.hero_y, tile_death_a);
        beep(1000, 1);
        set_tile(game.hero_x, game.hero_y, tile_death_b);
    }
}

}  // namespace mines
