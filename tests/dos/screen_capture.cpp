// The screen test build of the DOS programs: the real game, toolkit and DOS
// backend, with three of the seam's functions wrapped at link time
// (--wrap), so that the program in DOSBox runs exactly as the headless
// runner runs it from the same key script and can be compared screen for
// screen:
//
// - the tick count is the headless runner's virtual clock, in 1/1024 tick:
//   a tick read costs 1/16 tick, a console poll that hands out a key 1/16,
//   one that finds none 1/2;
// - the console poll takes its keys from standard input, redirected from
//   the walk's key file, in which FF 01 stands for a snapshot, FF 02 LO HI
//   for a wait of that many ticks and FF FF for the code FF (dos_keys
//   --screens writes them). A snapshot writes the video memory as the
//   emulated PC dumps it to S001.SCR, S002.SCR, ... in the current folder;
//   a wait holds the keys back until the tick count has gone on its ticks
//   from the tick of the event before it, as the headless runner does;
// - after every mode set the BIOS draws its characters with the emulated
//   PC's fonts (interrupt vectors 43h and 1Fh);
// - a snapshot leaves out the mouse driver's pointer.
#include <stdint.h>

#include "platform/emu/fonts.h"
#include "platform/pc.h"

extern "C" {
void __real__Z8pc_int10v();
void __real__Z8pc_int21Pv(void* ds_dx);
void __wrap__Z8pc_int10v();
void __wrap__Z8pc_int21Pv(void* ds_dx);
uint32_t __wrap__Z18pc_read_tick_countv();
}

namespace {

constexpr uint32_t units_per_tick = 1024;
constexpr uint32_t tick_read_cost = units_per_tick / 16;
constexpr uint32_t idle_poll_cost = units_per_tick / 2;
constexpr uint32_t key_poll_cost = units_per_tick / 16;

uint32_t clock_units = 0;
uint32_t reached_at = 0;  // when the event before the next one was taken

enum class Kind : uint8_t { none, key, snapshot, wait };
struct Event {
    Kind kind;
    uint8_t code;
    uint16_t ticks;
};
Event next_event = {Kind::none, 0, 0};

// A DOS request of this file's own; the program's register blocks stay as
// they were.
uint16_t dos(uint8_t ah, uint8_t al, uint16_t bx, uint16_t cx, void* ds_dx)
{
    const PcRegisters program_in = pc_in;
    const PcAnswer program_out = pc_out;
    pc_in.ah = ah;
    pc_in.al = al;
    pc_in.bl = static_cast<uint8_t>(bx);
    pc_in.bh = static_cast<uint8_t>(bx >> 8);
    pc_in.cl = static_cast<uint8_t>(cx);
    pc_in.ch = static_cast<uint8_t>(cx >> 8);
    __real__Z8pc_int21Pv(ds_dx);
    uint16_t ax = static_cast<uint16_t>(pc_out.al | (pc_out.ah << 8));
    pc_in = program_in;
    pc_out = program_out;
    return ax;
}

// The next byte of standard input, -1 at its end.
int read_input_byte()
{
    uint8_t byte = 0;
    return dos(0x3F, 0, 0, 1, &byte) == 1 ? byte : -1;
}

bool fetch_event()
{
    if (next_event.kind != Kind::none) {
        return true;
    }
    int byte = read_input_byte();
    if (byte < 0) {
        return false;
    }
    next_event = {Kind::key, static_cast<uint8_t>(byte), 0};
    if (byte != 0xFF) {
        return true;
    }
    int kind = read_input_byte();
    if (kind == 1) {
        next_event.kind = Kind::snapshot;
    } else if (kind == 2) {
        int low = read_input_byte();
        int high = read_input_byte();
        next_event = {Kind::wait, 0, static_cast<uint16_t>((low & 0xFF) | ((high & 0xFF) << 8))};
    }
    return true;
}

void far_read(uint16_t segment, uint16_t offset, uint8_t* to, uint16_t count)
{
    uint16_t destination = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(to));
    asm volatile("pushw %%ds\n\tmov %w3, %%ds\n\tcld\n\trep movsb\n\tpopw %%ds"
                 : "+S"(offset), "+D"(destination), "+c"(count)
                 : "r"(segment)
                 : "memory");
}

uint8_t buffer[1024];
uint16_t snapshots = 0;

// The video memory of the mode in use, laid out as the emulated PC dumps
// it: the text page, the CGA memory with both banks, or the four planes one
// after another. The mouse driver's pointer, which it draws into video
// memory, is hidden meanwhile (the emulated PC draws none).
void write_snapshot()
{
    pc_int33(PcMouseRegisters{2, 0, 0, 0});
    uint8_t mode = 0;
    far_read(0x40, 0x49, &mode, 1);
    uint16_t segment = 0xB800;
    uint16_t size = 16384;
    int planes = 1;
    if (mode == 3) {
        size = 80 * 25 * 2;
    } else if (mode == 0x0E || mode == 0x10) {
        segment = 0xA000;
        size = mode == 0x0E ? 80 * 200 : 80 * 350;
        planes = 4;
    }
    ++snapshots;
    char name[] = "S000.SCR";
    name[1] = static_cast<char>('0' + snapshots / 100 % 10);
    name[2] = static_cast<char>('0' + snapshots / 10 % 10);
    name[3] = static_cast<char>('0' + snapshots % 10);
    uint16_t handle = dos(0x3C, 0, 0, 0, name);
    for (int plane = 0; plane < planes; ++plane) {
        if (planes > 1) {
            pc_out16(0x3CE, static_cast<uint16_t>(plane << 8 | 4));  // read map select
        }
        for (uint16_t offset = 0; offset < size; offset = static_cast<uint16_t>(offset + sizeof buffer)) {
            uint16_t left = static_cast<uint16_t>(size - offset);
            uint16_t count = left < sizeof buffer ? left : static_cast<uint16_t>(sizeof buffer);
            far_read(segment, offset, buffer, count);
            dos(0x40, 0, handle, count, buffer);
        }
    }
    if (planes > 1) {
        pc_out16(0x3CE, 0x0004);
    }
    dos(0x3E, 0, handle, 0, nullptr);
    pc_int33(PcMouseRegisters{1, 0, 0, 0});
}

// The console poll as the headless runner answers it: the events before
// the next key are dealt with, then the key is handed out, or none.
int poll_key()
{
    while (fetch_event()) {
        switch (next_event.kind) {
        case Kind::key: {
            uint8_t code = next_event.code;
            next_event.kind = Kind::none;
            reached_at = clock_units;
            clock_units += key_poll_cost;
            return code;
        }
        case Kind::wait:
            if (clock_units / units_per_tick < reached_at / units_per_tick + next_event.ticks) {
                clock_units += idle_poll_cost;
                return -1;
            }
            break;
        case Kind::snapshot: write_snapshot(); break;
        case Kind::none: break;
        }
        next_event.kind = Kind::none;
        reached_at = clock_units;
    }
    clock_units += idle_poll_cost;  // the keys are used up: the program waits on
    return -1;
}

void set_vector(uint8_t vector, const void* handler)
{
    dos(0x25, vector, 0, 0, const_cast<void*>(handler));
}

}  // namespace

void __wrap__Z8pc_int10v()
{
    const bool mode_set = pc_in.ah == 0x00;
    const uint8_t mode = pc_in.al & 0x7F;
    __real__Z8pc_int10v();
    if (mode_set && mode != 3) {
        // The CGA mode takes its upper 128 characters from vector 1Fh.
        set_vector(0x43, mode == 0x10 ? &emu::font_8x14[0][0] : &emu::font_8x8[0][0]);
        set_vector(0x1F, &emu::font_8x8[128][0]);
    }
}

void __wrap__Z8pc_int21Pv(void* ds_dx)
{
    if (pc_in.ah != 0x06 || pc_in.dl != 0xFF) {
        __real__Z8pc_int21Pv(ds_dx);
        return;
    }
    int key = poll_key();
    pc_out = PcAnswer{};
    pc_out.ah = 0x06;
    pc_out.dl = 0xFF;
    pc_out.al = key < 0 ? 0 : static_cast<uint8_t>(key);
}

uint32_t __wrap__Z18pc_read_tick_countv()
{
    clock_units += tick_read_cost;
    return clock_units / units_per_tick;
}
