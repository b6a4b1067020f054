// The platform seam of the host build: every request goes to emu::machine().

#include "platform/emu/machine.h"
#include "platform/pc.h"

PcRegisters pc_in{};
PcAnswer pc_out{};

namespace {

// Looked up once rather than at every request: the program draws through
// these functions a few bytes at a time.
emu::Machine& pc = emu::machine();

}  // namespace

void pc_int10()
{
    pc.int10(pc_in, pc_out);
}

void pc_int21(void* ds_dx)
{
    pc.int21(pc_in, pc_out, ds_dx);
}

void pc_out8(uint16_t port, uint8_t value)
{
    pc.out8(port, value);
}

void pc_out16(uint16_t port, uint16_t value)
{
    pc.out16(port, value);
}

uint8_t pc_in8(uint16_t port)
{
    return pc.in8(port);
}

void pc_store_video(uint16_t segment, uint16_t offset, const uint8_t* bytes, uint16_t count)
{
    pc.store_video(segment, offset, bytes, count);
}

void pc_store_video_rows(uint16_t segment, uint16_t offset, uint16_t pitch, const uint8_t* bytes, uint16_t count,
                         uint16_t rows)
{
    pc.store_video_rows(segment, offset, pitch, bytes, count, rows);
}

uint32_t pc_read_tick_count()
{
    return pc.read_tick_count();
}

void pc_hint_screen(uint8_t kind)
{
    pc.hint_screen(kind);
}

void pc_hint_idle(uint16_t ticks)
{
    pc.hint_idle(ticks);
}

PcMouseRegisters pc_int33(PcMouseRegisters request)
{
    return pc.int33(request);
}
