// KGAME.COM: a whole game of kelda played by the computer for both sides at
// IQ 4, every move's search timed with the BIOS tick count (18.2 a second),
// with the game's search, the plain search of the tests, or both on each
// position. One line a move and a summary go to standard output.
//
//   KGAME [SIZE [PATTERN [SEARCHES [FIRST [LAST]]]]]
//     SIZE      board size, 4..19 (default 19)
//     PATTERN   grid pattern, 0..9 (default 0)
//     SEARCHES  F the game's search, P the plain one, FP both (default FP)
//     FIRST     the first move timed; the moves before it are played with
//               the game's search untimed (default 1)
//     LAST      the last move timed (default the game's end)
//
// The game goes as under auto-play: the panel update of the play loop, the
// computer's own panel update (which flattens the weights late in the game),
// the search, then the chosen move is made without drawing, or the side
// passes. The plain search must choose the same square with the same value;
// a line that says DIFFERENT shows where it did not.
#include "bench/dos/dos_output.h"
#include "bench/dos/kelda_bench_position.h"
#include "platform/pc.h"
#include "reversi/board.h"
#include "reversi/computer.h"
#include "reversi/display.h"
#include "reversi/game.h"
#include "tests/reversi/plain_search.h"
#include "toolkit/timer.h"

namespace {

using dos_bench::write_char;
using dos_bench::write_number;
using dos_bench::write_text;
using reversi::game;

// Ticks as seconds with one decimal, then the ticks themselves.
void write_time(uint32_t ticks)
{
    uint32_t tenths = (ticks * 5493 + 5000) / 10000;  // a tick is 54.93 ms
    write_number(static_cast<int32_t>(tenths / 10), 5);
    write_char('.');
    write_char(static_cast<char>('0' + tenths % 10));
    write_text(" s (");
    write_number(static_cast<int32_t>(ticks));
    write_text(" ticks)");
}

void write_square(int16_t x, int16_t y)
{
    if (x <= 0) {
        write_text("pass");
        return;
    }
    write_char(static_cast<char>('A' + x - 1));
    write_number(game.board_size + 1 - y);
    if (game.board_size + 1 - y < 10) {
        write_char(' ');
    }
}

// --- The command line, from the program's PSP at offset 80h.

struct Options {
    int16_t size = reversi::max_board_size;
    int16_t pattern = 0;
    bool fast = true;
    bool plain = true;
    int16_t first = 1;
    int16_t last = 32767;
};

char tail[128];

void read_command_tail()
{
    uintptr_t psp_tail = 0x80;
    asm("" : "+r"(psp_tail));  // an address the compiler must not reason about
    const volatile char* t = reinterpret_cast<const volatile char*>(psp_tail);
    int16_t length = static_cast<uint8_t>(t[0]);
    for (int16_t i = 0; i < length && i < 126; ++i) {
        tail[i] = t[1 + i];
    }
}

const char* skip_spaces(const char* p)
{
    while (*p == ' ' || *p == '\t') {
        ++p;
    }
    return p;
}

// The decimal number at p, or keep when there is none.
const char* read_number(const char* p, int16_t& value)
{
    p = skip_spaces(p);
    if (*p < '0' || *p > '9') {
        return p;
    }
    value = 0;
    while (*p >= '0' && *p <= '9') {
        value = static_cast<int16_t>(value * 10 + (*p++ - '0'));
    }
    return p;
}

const char* read_searches(const char* p, Options& o)
{
    p = skip_spaces(p);
    if (*p == 0) {
        return p;
    }
    o.fast = o.plain = false;
    for (; *p != 0 && *p != ' '; ++p) {
        o.fast = o.fast || *p == 'F' || *p == 'f';
        o.plain = o.plain || *p == 'P' || *p == 'p';
    }
    return p;
}

bool read_options(Options& o)
{
    read_command_tail();
    const char* p = read_number(tail, o.size);
    p = read_number(p, o.pattern);
    p = read_searches(p, o);
    p = read_number(p, o.first);
    p = read_number(p, o.last);
    if (*skip_spaces(p) != 0 || o.size < reversi::min_board_size || o.size > reversi::max_board_size ||
        o.pattern < 0 || o.pattern > 9 || !(o.fast || o.plain)) {
        write_text("usage: KGAME [SIZE 4..19 [PATTERN 0..9 [F|P|FP [FIRST [LAST]]]]]\r\n");
        return false;
    }
    return true;
}

// --- Timing.

uint32_t ticks_since(uint32_t start)
{
    uint32_t now = read_ticks();
    return now >= start ? now - start : now + pc_ticks_per_day - start;
}

// Waits for a fresh tick, so that a search's count is short by less than
// one tick, and returns it.
uint32_t fresh_tick()
{
    uint32_t start = read_ticks();
    while (read_ticks() == start) {
    }
    return read_ticks();
}

struct Worst {
    uint32_t ticks = 0;
    int16_t move = 0;
    uint32_t total = 0;

    void add(uint32_t t, int16_t m)
    {
        total += t;
        if (t > ticks) {
            ticks = t;
            move = m;
        }
    }
};

Worst worst_fast, worst_plain;

// --- The game.

bool game_over()
{
    return game.white_count + game.black_count >= game.playable_squares || game.pass_count >= 2;
}

struct Choice {
    int16_t x, y, value;
};

Choice fast_choice()
{
    return {game.ply_best_x[1], game.ply_best_y[1], game.ply_best_value[1]};
}

Choice plain_choice()
{
    return {plain::state.ply_best_x[1], plain::state.ply_best_y[1], plain::state.ply_best_value[1]};
}

void write_choice(const Choice& c)
{
    write_square(c.x, c.y);
    if (c.x > 0) {
        write_text(" =");
        write_number(c.value, 5);
    } else {
        write_text("        ");
    }
}

// Times the searches chosen on the position and leaves the choice in
// ply_best_x/y[1] for the move to be made.
void time_move(const Options& o, int16_t number)
{
    write_number(number, 4);
    write_text(game.side_to_move == reversi::white ? " White " : " Black ");
    uint32_t fast_ticks = 0, plain_ticks = 0;
    if (o.fast) {
        uint32_t start = fresh_tick();
        reversi::start_search();
        fast_ticks = ticks_since(start);
        worst_fast.add(fast_ticks, number);
    }
    if (o.plain) {
        uint32_t start = fresh_tick();
        plain::start_search();
        plain_ticks = ticks_since(start);
        worst_plain.add(plain_ticks, number);
    }
    Choice chosen = o.fast ? fast_choice() : plain_choice();
    write_choice(chosen);
    if (o.fast) {
        write_text("  fast");
        write_time(fast_ticks);
    }
    if (o.plain) {
        write_text("  plain");
        write_time(plain_ticks);
        Choice p = plain_choice();
        if (o.fast && (p.x != chosen.x || p.y != chosen.y || p.value != chosen.value)) {
            write_text("  DIFFERENT: plain ");
            write_choice(p);
        }
    }
    write_text("\r\n");
    game.ply_best_x[1] = chosen.x;
    game.ply_best_y[1] = chosen.y;
}

void write_summary(const char* name, const Worst& w)
{
    write_text(name);
    write_text(": slowest move ");
    write_number(w.move);
    write_text(",");
    write_time(w.ticks);
    write_text("; all timed moves");
    write_time(w.total);
    write_text("\r\n");
}

}  // namespace

void program_main()
{
    Options o;
    if (!read_options(o)) {
        return;
    }
    game.board_size = o.size;
    game.stride = static_cast<int16_t>(o.size + 2);
    game.grid_pattern = o.pattern;
    game.iq_level = reversi::max_iq_level;
    reversi::setup_board();
    game.side_to_move = reversi::black;
    write_text("kelda IQ 4, ");
    write_number(o.size);
    write_text(" x ");
    write_number(o.size);
    write_text(", pattern ");
    write_number(o.pattern);
    write_text("\r\n");
    int16_t number = 0;
    for (;;) {
        reversi::show_status();
        if (game_over() || number >= o.last) {
            break;
        }
        ++number;
        reversi::show_status();
        if (number >= o.first) {
            time_move(o, number);
        } else {
            reversi::start_search();
        }
        kelda_bench::make_chosen_move();
        game.side_to_move = static_cast<int16_t>(3 - game.side_to_move);
    }
    write_text(game_over() ? "game over after " : "stopped after ");
    write_number(number);
    write_text(" moves: White ");
    write_number(game.white_count);
    write_text(", Black ");
    write_number(game.black_count);
    write_text("\r\n");
    if (o.fast) {
        write_summary("fast ", worst_fast);
    }
    if (o.plain) {
        write_summary("plain", worst_plain);
    }
}
