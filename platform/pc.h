// The PC platform seam: everything the toolkit and the games may ask of the
// machine. Two backends implement these functions: the emulated PC of the
// host build (platform/emu) and the real machine of the DOS build
// (platform/dos). The choice is made at link time; there are no virtual
// calls, and this header names no host type, so it compiles freestanding.
#pragma once

#include <stdint.h>

// Register values for a BIOS (interrupt 10h) or DOS (interrupt 21h) request.
// The block persists from one request to the next: each caller writes only
// the registers its service reads and leaves the others as they were. The
// BL byte doubles as the teletype colour, so whatever was last put there is
// the colour of the text that follows.
struct PcRegisters {
    uint8_t al, ah;  // AX
    uint8_t bl, bh;  // BX
    uint8_t cl, ch;  // CX
    uint8_t dl, dh;  // DX
    uint16_t si, di;
};

// What a request answers; a separate block, so that answers never disturb
// the persistent inputs.
struct PcAnswer {
    uint8_t al, ah;
    uint8_t bl, bh;
    uint8_t cl, ch;
    uint8_t dl, dh;
    uint16_t si, di;
    uint8_t carry;  // carry flag after the request: 1 = DOS reports failure
};

extern PcRegisters pc_in;
extern PcAnswer pc_out;

// Issues interrupt 10h with pc_in and stores the answer in pc_out.
void pc_int10();

// Issues interrupt 21h with pc_in and stores the answer in pc_out. ds_dx is
// the DS:DX buffer of the services that take one (3Dh: the file name, 3Fh:
// the destination) and null for the others; in the DOS build it is a near
// address in the program's one segment, loaded into DX. Service 4Ch (end
// the program) does not return.
void pc_int21(void* ds_dx);

// The mouse driver's registers for interrupt 33h, in a block of their own:
// a mouse request must not disturb pc_in, whose BL is the text colour.
struct PcMouseRegisters {
    uint16_t ax, bx, cx, dx;
};

// Issues interrupt 33h, the mouse driver, with request and returns what the
// driver leaves in the same four registers. Where no driver is installed
// (the vector is null or points at an IRET, as on a PC without a mouse)
// nothing is called and the request comes back as it went, so the reset
// (AX = 0) answers AX = 0: no driver.
PcMouseRegisters pc_int33(PcMouseRegisters request);

// I/O ports: the timer (42h, 43h), the speaker control (61h), the EGA
// sequencer (3C4h) and graphics controller (3CEh). A 16-bit write puts the
// low byte at the port and the high byte at the port + 1, as OUT DX, AX does.
void pc_out8(uint16_t port, uint8_t value);
void pc_out16(uint16_t port, uint16_t value);
uint8_t pc_in8(uint16_t port);

// Stores count bytes into video memory at segment:offset, one after another
// (a CPU byte store each, so the EGA write logic applies to every byte).
void pc_store_video(uint16_t segment, uint16_t offset, const uint8_t* bytes, uint16_t count);

// Stores rows runs of count bytes, taken one after another from bytes: the
// first at segment:offset, each next one pitch bytes further on, as that
// many pc_store_video calls would. A picture drawn row by row takes one call.
void pc_store_video_rows(uint16_t segment, uint16_t offset, uint16_t pitch, const uint8_t* bytes, uint16_t count,
                         uint16_t rows);

// The BIOS tick count at 0040:006C, both halves from the same tick. The
// timer interrupt counts it up 18.2 times a second; at pc_ticks_per_day
// (midnight) the BIOS starts it again from 0.
uint32_t pc_read_tick_count();
constexpr uint32_t pc_ticks_per_day = 0x1800B0;

// What the screen on view waits for, told to the host for a player without
// a keyboard (a page that offers on-screen keys for it). A hint only: the
// program reads, shows and sounds the same whatever the host makes of it,
// and the real PC ignores it. Sent each time a screen starts waiting.
enum PcScreenKind : uint8_t {
    pc_screen_none = 0,      // nothing said yet
    pc_screen_question = 1,  // the adapter question: c, e or v
    pc_screen_continue = 2,  // a screen that waits for SPACE to go on
    pc_screen_form = 3,      // the order form: typed text, ESC or '!'
    pc_screen_title = 4,     // a title screen with its option keys
    pc_screen_play = 5,      // a game in play: the directions and its commands
};
void pc_hint_screen(uint8_t kind);

// Until `ticks` ticks after the tick count it read last, the program only
// polls the keyboard and the mouse and reads the tick count, and nothing it
// shows or sounds changes unless a key or a click comes: a host may let its
// next keyboard poll or tick read sleep until then, or until input comes.
// A hint only, as pc_hint_screen: it holds for that next poll or read, 0
// says nothing, and the real PC ignores it.
void pc_hint_idle(uint16_t ticks);
