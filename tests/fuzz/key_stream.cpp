/*
 * Turns fuzz input bytes into key and wait events, turns such events back into bytes, and writes
 * them as lines of a key script. Decoder and encoder share the byte limits below and have to
 * change together, or an encoded script would no longer decode to the same stream. The decoder
 * holds a running total of the waits against the caller's budget. No state is kept between calls.
 */
#include "tests/fuzz/key_stream.h"

#include <algorithm>

namespace fuzz {

namespace {

constexpr uint8_t first_short_wait = 0x80;
constexpr uint8_t first_long_wait = 0xC0;
constexpr uint8_t raw_code = 0xFF;
constexpr uint32_t long_wait_step = 64;  // C0h..FEh: 64..4032 ticks
// FFh is taken by raw codes, so the longest wait of one byte is FEh: 63 steps of 64, or 4032
// ticks.
constexpr uint32_t longest_long_wait = (raw_code - first_long_wait) * long_wait_step;

pcfiles::ScriptEvent key(uint8_t code)
{
    pcfiles::ScriptEvent event;
    event.kind = pcfiles::EventKind::key;
    event.code = code;
    return event;
}

pcfiles::ScriptEvent wait(uint32_t ticks)
{
    pcfiles::ScriptEvent event;
    event.kind = pcfiles::EventKind::wait;
    event.ticks = ticks;
    return event;
}

// Expects a wait byte, 80h to FEh; a smaller one would wrap round to a huge number. 64 ticks can
// be written both as BFh and as C0h.
uint32_t wait_ticks_of(uint8_t byte)
{
    if (byte < first_long_wait) {
        return static_cast<uint32_t>(byte - first_short_wait + 1);
    }
    return static_cast<uint32_t>(byte - first_long_wait + 1) * long_wait_step;
}

void append_wait(std::vector<uint8_t>& bytes, uint32_t ticks)
{
    while (ticks >= long_wait_step) {
        // Rounds down to whole steps of 64, then caps at one byte's worth. 5000 gives 4032 (FEh),
        // then 960 (CEh), and the 8 left over become 87h below. A wait of 0 writes nothing.
        const uint32_t step = std::min(ticks / long_wait_step * long_wait_step, longest_long_wait);
        bytes.push_back(static_cast<uint8_t>(first_long_wait + step / long_wait_step - 1));
        ticks -= step;
    }
    if (ticks > 0) {
        bytes.push_back(static_cast<uint8_t>(first_short_wait + ticks - 1));
    }
}

}  // namespace

std::vector<pcfiles::ScriptEvent> decode_key_stream(const uint8_t* data, size_t size, uint32_t max_wait_ticks)
{
    std::vector<pcfiles::ScriptEvent> events;
    uint32_t waited = 0;
    for (size_t i = 0; i < size; ++i) {
        const uint8_t byte = data[i];
        if (byte < first_short_wait) {
            events.push_back(key(byte));
        } else if (byte == raw_code) {
            if (i + 1 < size) {
                // Moves i past the code byte, so that it is not decoded a second time as a key or
                // wait of its own.
                events.push_back(key(data[++i]));
            }
        } else {
            // waited never exceeds max_wait_ticks, as each wait is cut to what is left, so the
            // subtraction cannot wrap below zero.
            const uint32_t ticks = std::min(wait_ticks_of(byte), max_wait_ticks - waited);
            if (ticks > 0) {
                events.push_back(wait(ticks));
                waited += ticks;
            }
        }
    }
    return events;
}

std::vector<uint8_t> encode_key_stream(const std::vector<pcfiles::ScriptEvent>& events)
{
    std::vector<uint8_t> bytes;
    for (const pcfiles::ScriptEvent& event : events) {
        switch (event.kind) {
        case pcfiles::EventKind::key:
            // Without the FFh in front, a code from 80h up would be read back as a wait.
            if (event.code >= first_short_wait) {
                bytes.push_back(raw_code);
            }
            bytes.push_back(event.code);
            break;
        case pcfiles::EventKind::wait: append_wait(bytes, event.ticks); break;
        case pcfiles::EventKind::snap: break;
        case pcfiles::EventKind::keys: break;  // the caller spells them out (one_event_per_code)
        case pcfiles::EventKind::move:
        case pcfiles::EventKind::press:
        case pcfiles::EventKind::release:
        case pcfiles::EventKind::click: break;  // the key stream holds keys only
        case pcfiles::EventKind::end: return bytes;
        // A stream has no program time of its own: a recording's times are
        // left out, its keys kept in order.
        case pcfiles::EventKind::clock:
        case pcfiles::EventKind::closed: break;
        }
    }
    return bytes;
}

std::string key_stream_script(const std::vector<pcfiles::ScriptEvent>& events)
{
    std::string script;
    bool in_code_line = false;
    for (const pcfiles::ScriptEvent& event : events) {
        if (event.kind == pcfiles::EventKind::key) {
            script += (in_code_line ? " " : "code ") + std::to_string(event.code);
            in_code_line = true;
            continue;
        }
        // Any other event ends an open code line, even one that writes nothing itself.
        if (in_code_line) {
            script += "\n";
            in_code_line = false;
        }
        if (event.kind == pcfiles::EventKind::wait) {
            script += "wait " + std::to_string(event.ticks) + "\n";
        }
    }
    // Closes the line when the stream ends with a key.
    if (in_code_line) {
        script += "\n";
    }
    return script;
}

}  // namespace fuzz
