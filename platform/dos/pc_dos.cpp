// The PC platform seam on the real machine: BIOS and DOS requests through
// INT 10h and INT 21h, port I/O, far stores into video memory and the BIOS
// tick count. Built with g++ -m16 for a tiny-model .COM program, where every
// near pointer is an offset in the one segment that CS, DS, ES and SS share.
#include "platform/pc.h"

// 0 builds the backend without the halts of an idle poll and a tick wait,
// to measure what they save.
#ifndef DOS_HALT_WHEN_IDLE
#define DOS_HALT_WHEN_IDLE 1
#endif

PcRegisters pc_in;
PcAnswer pc_out;

namespace {

uint16_t pair(uint8_t low, uint8_t high)
{
    return static_cast<uint16_t>(low | (high << 8));
}

struct Words {
    uint16_t ax, bx, cx, dx, si, di;
    bool carry;
};

Words inputs()
{
    return Words{pair(pc_in.al, pc_in.ah),
                 pair(pc_in.bl, pc_in.bh),
                 pair(pc_in.cl, pc_in.ch),
                 pair(pc_in.dl, pc_in.dh),
                 pc_in.si,
                 pc_in.di,
                 false};
}

void answer(const Words& w)
{
    pc_out.al = static_cast<uint8_t>(w.ax);
    pc_out.ah = static_cast<uint8_t>(w.ax >> 8);
    pc_out.bl = static_cast<uint8_t>(w.bx);
    pc_out.bh = static_cast<uint8_t>(w.bx >> 8);
    pc_out.cl = static_cast<uint8_t>(w.cx);
    pc_out.ch = static_cast<uint8_t>(w.cx >> 8);
    pc_out.dl = static_cast<uint8_t>(w.dx);
    pc_out.dh = static_cast<uint8_t>(w.dx >> 8);
    pc_out.si = w.si;
    pc_out.di = w.di;
    pc_out.carry = w.carry ? 1 : 0;
}

// Some BIOSes change BP in their video services, so it is saved around
// every request.
void interrupt_10(Words& w)
{
    asm volatile("push %%bp\n\tint $0x10\n\tpop %%bp"
                 : "+a"(w.ax), "+b"(w.bx), "+c"(w.cx), "+d"(w.dx), "+S"(w.si), "+D"(w.di)
                 :
                 : "cc", "memory");
}

void interrupt_21(Words& w)
{
    bool carry;
    asm volatile("push %%bp\n\tint $0x21\n\tpop %%bp"
                 : "+a"(w.ax), "+b"(w.bx), "+c"(w.cx), "+d"(w.dx), "+S"(w.si), "+D"(w.di), "=@ccc"(carry)
                 :
                 : "memory");
    w.carry = carry;
}

constexpr uint8_t iret_opcode = 0xCF;

// A mouse driver is installed when interrupt 33h's vector is set and does
// not point at a bare IRET, which DOS leaves there on many PCs without one.
bool mouse_driver_installed()
{
    uint16_t offset, segment;
    uint8_t first_byte = iret_opcode;
    asm volatile("pushw %%es\n\txor %%ax, %%ax\n\tmov %%ax, %%es\n\t"
                 "mov %%es:0xcc, %0\n\tmov %%es:0xce, %1\n\tpopw %%es"
                 : "=r"(offset), "=r"(segment)
                 :
                 : "ax", "memory");
    if (offset == 0 && segment == 0) {
        return false;
    }
    asm volatile("pushw %%es\n\tmov %w1, %%es\n\tmovb %%es:(%w2), %0\n\tpopw %%es"
                 : "=q"(first_byte)
                 : "r"(segment), "b"(offset)
                 : "memory");
    return first_byte != iret_opcode;
}

// Drivers keep the registers they do not answer in, but not all keep BP,
// SI, DI or ES.
void interrupt_33(PcMouseRegisters& r)
{
    asm volatile("pushw %%es\n\tpush %%bp\n\tint $0x33\n\tpop %%bp\n\tpopw %%es"
                 : "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx)
                 :
                 : "si", "di", "cc", "memory");
}

bool is_console_poll(const Words& request)
{
    return (request.ax >> 8) == 0x06 && (request.dx & 0xFF) == 0xFF;
}

// Where standard input comes from, asked of DOS at the first console poll
// (IOCTL 4400h: bit 7 of DX is set for a device such as the keyboard).
enum class Input : uint8_t { not_asked, device, file };
Input input_source = Input::not_asked;

bool input_is_file()
{
    if (input_source == Input::not_asked) {
        Words w{0x4400, 0, 0, 0, 0, 0, false};
        interrupt_21(w);
        input_source = !w.carry && (w.dx & 0x80) == 0 ? Input::file : Input::device;
    }
    return input_source == Input::file;
}

// IOCTL 4406h: AL is 0 once a file handle stands at its end.
bool input_at_end()
{
    Words w{0x4406, 0, 0, 0, 0, 0, false};
    interrupt_21(w);
    return !w.carry && (w.ax & 0xFF) == 0;
}

// Keys redirected from a file: past its end DOSBox hands out an undefined
// code at every console poll, where DOS reports no character. So a poll at
// the end of the file answers "no key", and the program waits on as it
// would at a keyboard.
bool no_more_input(const Words& request)
{
    return is_console_poll(request) && input_is_file() && input_at_end();
}

uint32_t last_idle_tick = 0xFFFFFFFFu;

// Both halves are read with interrupts off, so they come from the same tick.
uint32_t read_bios_tick_count()
{
    uint16_t low, high;
    asm volatile(
        "pushw %%es\n\tmov $0x40, %%ax\n\tmov %%ax, %%es\n\tcli\n\t"
        "mov %%es:0x6c, %0\n\tmov %%es:0x6e, %1\n\tsti\n\tpopw %%es"
        : "=r"(low), "=r"(high)
        :
        : "ax", "memory");
    return static_cast<uint32_t>(low) | (static_cast<uint32_t>(high) << 16);
}

void halt_until_interrupt()
{
    asm volatile("sti\n\thlt");
}

// Tick reads in a row that found the tick of the read before them, with no
// other request between: a program that reads the tick count again and
// again and asks for nothing else is waiting for the next tick (a delay, a
// tone, a blink), and nothing it could see changes before an interrupt.
// A few such reads are let through first, so that a program that reads the
// count around a short computation is not held up.
constexpr uint8_t busy_wait_reads = 8;
uint8_t same_tick_reads = 0;
uint32_t last_tick_read = 0xFFFFFFFFu;

void note_other_request()
{
    same_tick_reads = 0;
}

// A poll that finds no key while the tick count stands still halts the
// processor until the next interrupt (the timer or the keyboard), so a
// waiting screen does not keep the CPU busy; the program sees the same keys
// and ticks as without it.
void rest_if_idle(const Words& request, const Words& result)
{
    if (!is_console_poll(request) || (result.ax & 0xFF) != 0) {
        last_idle_tick = 0xFFFFFFFFu;
        return;
    }
    uint32_t now = read_bios_tick_count();
    if (DOS_HALT_WHEN_IDLE && now == last_idle_tick) {
        halt_until_interrupt();
    }
    last_idle_tick = now;
}

}  // namespace

void pc_int10()
{
    note_other_request();
    Words w = inputs();
    interrupt_10(w);
    answer(w);
}

void pc_int21(void* ds_dx)
{
    note_other_request();
    Words request = inputs();
    if (ds_dx != nullptr) {
        request.dx = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(ds_dx));
    }
    Words w = request;
    if (no_more_input(request)) {
        w.ax &= 0xFF00;  // AL = 0: no key
    } else {
        interrupt_21(w);
    }
    rest_if_idle(request, w);
    answer(w);
}

PcMouseRegisters pc_int33(PcMouseRegisters request)
{
    note_other_request();
    if (mouse_driver_installed()) {
        interrupt_33(request);
    }
    return request;
}

void pc_out8(uint16_t port, uint8_t value)
{
    note_other_request();
    asm volatile("outb %0, %1" : : "a"(value), "Nd"(port));
}

void pc_out16(uint16_t port, uint16_t value)
{
    note_other_request();
    asm volatile("outw %0, %1" : : "a"(value), "Nd"(port));
}

uint8_t pc_in8(uint16_t port)
{
    note_other_request();
    uint8_t value;
    asm volatile("inb %1, %0" : "=a"(value) : "Nd"(port));
    return value;
}

void pc_store_video(uint16_t segment, uint16_t offset, const uint8_t* bytes, uint16_t count)
{
    note_other_request();
    uint16_t source = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(bytes));
    asm volatile("pushw %%es\n\tmov %w3, %%es\n\tcld\n\trep movsb\n\tpopw %%es"
                 : "+S"(source), "+D"(offset), "+c"(count)
                 : "r"(segment)
                 : "memory");
}

void pc_store_video_rows(uint16_t segment, uint16_t offset, uint16_t pitch, const uint8_t* bytes, uint16_t count,
                         uint16_t rows)
{
    for (uint16_t r = 0; r < rows; ++r) {
        pc_store_video(segment, offset, bytes, count);
        offset = static_cast<uint16_t>(offset + pitch);
        bytes += count;
    }
}

// A busy wait for the next tick halts until the next interrupt and reads
// again: the timer's interrupt is what moves the count, so the wait still
// ends at its tick (a key's interrupt only wakes it for the next read to
// halt again).
uint32_t pc_read_tick_count()
{
    uint32_t now = read_bios_tick_count();
    if (now != last_tick_read) {
        same_tick_reads = 0;
    } else if (same_tick_reads < busy_wait_reads) {
        ++same_tick_reads;
    } else if (DOS_HALT_WHEN_IDLE) {
        halt_until_interrupt();
        now = read_bios_tick_count();
        if (now != last_tick_read) {
            same_tick_reads = 0;
        }
    }
    last_tick_read = now;
    return now;
}

// A hint for a host that offers on-screen keys; a PC has its keyboard.
void pc_hint_screen(uint8_t)
{
}

// A hint for a host that sleeps between its own events; the real PC halts
// at the idle polls and tick reads themselves (rest_if_idle and
// pc_read_tick_count above), which wakes it at every interrupt.
void pc_hint_idle(uint16_t)
{
}
