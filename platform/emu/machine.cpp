// The emulated PC's power-on state, I/O ports, tick count and program runs.
// Video is in video.cpp, DOS services in dos.cpp.

#include "platform/emu/machine.h"
#include "platform/emu/internal.h"

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

namespace emu {

namespace {

// I/O ports.
constexpr uint16_t port_timer2 = 0x42;
constexpr uint16_t port_timer_control = 0x43;
constexpr uint16_t port_speaker = 0x61;
constexpr uint16_t port_sequencer_index = 0x3C4;
constexpr uint16_t port_sequencer_data = 0x3C5;
constexpr uint16_t port_gc_index = 0x3CE;
constexpr uint16_t port_gc_data = 0x3CF;

// Register indices.
constexpr uint8_t seq_map_mask = 2;
constexpr uint8_t gc_set_reset = 0;
constexpr uint8_t gc_enable_set_reset = 1;
constexpr uint8_t gc_data_rotate = 3;
constexpr uint8_t gc_bit_mask = 8;

// Port 61h: bit 0 gates timer channel 2, bit 1 connects it to the speaker.
constexpr uint8_t speaker_bits = 0x03;

// An unconnected port reads as all ones.
constexpr uint8_t open_bus = 0xFF;

struct RunContext {
    std::jmp_buf jump;
    RunResult result{EndReason::returned, 0};
};
RunContext* active_run = nullptr;

[[noreturn]] void end_run(EndReason reason, int code)
{
    if (active_run == nullptr) {
        // Nothing to return to: the program ends as it would under DOS.
        std::fprintf(stderr, "emu: program ended outside run_program (code %d)\n", code);
        std::exit(code);
    }
    active_run->result = RunResult{reason, code};
    std::longjmp(active_run->jump, 1);
}

}  // namespace

Machine::Machine()
{
    reset();
}

void Machine::reset(uint32_t start_ticks)
{
    start_ticks_ = start_ticks % ticks_per_day;
    set_mode(3);
    seq_index_ = 0;
    gc_index_ = 0;
    pit_divisor_ = 0;
    pit_access_ = 3;
    pit_low_next_ = true;
    pit_low_byte_ = 0;
    port61_ = 0;
    update_speaker();
    screen_kind_ = pc_screen_none;
    for (auto& file : files_) {
        file.reset();
    }
    mouse_ = Mouse{};
    reset_mouse_driver();
}

void Machine::out8(uint16_t port, uint8_t value)
{
    switch (port) {
    case port_timer2: write_timer2(value); break;
    case port_timer_control: write_timer_control(value); break;
    case port_speaker:
        port61_ = value;
        update_speaker();
        break;
    case port_sequencer_index: seq_index_ = value; break;
    case port_sequencer_data: write_sequencer(value); break;
    case port_gc_index: gc_index_ = value; break;
    case port_gc_data: write_graphics_controller(value); break;
    default: break;
    }
}

// An index and its register's value in one write, as the programs select
// a plane, without the two trips through out8.
void Machine::out16(uint16_t port, uint16_t value)
{
    const uint8_t low = static_cast<uint8_t>(value & 0xFF);
    const uint8_t high = static_cast<uint8_t>(value >> 8);
    if (port == port_sequencer_index) {
        seq_index_ = low;
        write_sequencer(high);
        return;
    }
    out8(port, low);
    out8(static_cast<uint16_t>(port + 1), high);
}

uint8_t Machine::in8(uint16_t port)
{
    switch (port) {
    case port_speaker: return port61_;
    case port_sequencer_index: return seq_index_;
    case port_sequencer_data: return seq_index_ == seq_map_mask ? ega_.map_mask : open_bus;
    case port_gc_index: return gc_index_;
    case port_gc_data:
        switch (gc_index_) {
        case gc_set_reset: return ega_.set_reset;
        case gc_enable_set_reset: return ega_.enable_set_reset;
        case gc_data_rotate: return ega_.data_rotate;
        case gc_bit_mask: return ega_.bit_mask;
        default: return open_bus;
        }
    default: return open_bus;
    }
}

void Machine::write_sequencer(uint8_t value)
{
    if (seq_index_ == seq_map_mask) {
        ega_.map_mask = value & 0x0F;
    }
}

void Machine::write_graphics_controller(uint8_t value)
{
    switch (gc_index_) {
    case gc_set_reset: ega_.set_reset = value & 0x0F; break;
    case gc_enable_set_reset: ega_.enable_set_reset = value & 0x0F; break;
    case gc_data_rotate: ega_.data_rotate = value & 0x1F; break;
    case gc_bit_mask: ega_.bit_mask = value; break;
    default: break;
    }
}

// Control word: bits 6-7 the channel, bits 4-5 how the count is written.
// Only channel 2 reaches the speaker; a latch command (access 0) changes
// nothing that is emulated.
void Machine::write_timer_control(uint8_t value)
{
    uint8_t channel = value >> 6;
    uint8_t access = (value >> 4) & 3;
    if (channel != 2 || access == 0) {
        return;
    }
    pit_access_ = access;
    pit_low_next_ = true;
}

// The new count takes effect once it is complete, so the low byte of a
// two-byte count alone never changes the tone.
void Machine::write_timer2(uint8_t value)
{
    switch (pit_access_) {
    case 1: pit_divisor_ = value; break;
    case 2: pit_divisor_ = static_cast<uint16_t>(value << 8); break;
    default:
        if (pit_low_next_) {
            pit_low_byte_ = value;
            pit_low_next_ = false;
            return;
        }
        pit_divisor_ = static_cast<uint16_t>(pit_low_byte_ | (value << 8));
        pit_low_next_ = true;
        break;
    }
    update_speaker();
}

void Machine::update_speaker()
{
    double hz = 0;
    if ((port61_ & speaker_bits) == speaker_bits) {
        hz = pit_clock_hz / (pit_divisor_ == 0 ? 65536.0 : pit_divisor_);
    }
    if (hz == speaker_hz_) {
        return;
    }
    speaker_hz_ = hz;
    if (host_ != nullptr) {
        host_->speaker_changed(hz);
    }
}

// The BIOS bell: channel 2 at divisor 0528h, sounded and silenced again.
// The BIOS would hold it for about a third of a second, but the emulated
// BIOS cannot wait without blocking the front end's clock, so the tone is
// reported as an on/off pair.
void Machine::beep()
{
    constexpr uint16_t bell_divisor = 0x0528;
    uint8_t saved = port61_;
    pit_divisor_ = bell_divisor;
    pit_access_ = 3;
    pit_low_next_ = true;
    port61_ = saved | speaker_bits;
    update_speaker();
    port61_ = saved;
    update_speaker();
}

uint32_t Machine::read_tick_count()
{
    double elapsed = 0;
    if (host_ != nullptr) {
        // Reduced first, so that any clock value stays in range.
        elapsed = std::floor(std::fmod(host_->elapsed_ticks(), double{ticks_per_day}));
        if (!(elapsed >= 0)) {
            elapsed = 0;
        }
    }
    return static_cast<uint32_t>((start_ticks_ + static_cast<uint64_t>(elapsed)) % ticks_per_day);
}

// The host hears only a change: the play loops say it at every poll of a
// move.
void Machine::hint_screen(uint8_t kind)
{
    if (kind == screen_kind_) {
        return;
    }
    screen_kind_ = kind;
    if (host_ != nullptr) {
        host_->screen_kind_changed(kind);
    }
}

void Machine::hint_idle(uint16_t ticks)
{
    if (host_ != nullptr && ticks > 0) {
        host_->idle_hinted(ticks);
    }
}

Machine& machine()
{
    static Machine the_machine;
    return the_machine;
}

RunResult run_program(void (*entry)())
{
    RunContext context;
    RunContext* const outer = active_run;
    active_run = &context;
    if (setjmp(context.jump) == 0) {
        entry();
        context.result = RunResult{EndReason::returned, 0};
    }
    active_run = outer;
    return context.result;
}

void stop_program(int code)
{
    end_run(EndReason::stopped, code);
}

void end_program(int code)
{
    end_run(EndReason::program_ended, code);
}

PcAnswer unchanged_registers(const PcRegisters& in)
{
    return PcAnswer{in.al, in.ah, in.bl, in.bh, in.cl, in.ch, in.dl, in.dh, in.si, in.di, 0};
}

}  // namespace emu
