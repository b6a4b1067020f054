// Fuzz input bytes as a key stream with waits for the headless runner, and
// back. The encoding keeps plain text readable: a byte below 80h is the key
// code itself, so "e  " answers the graphics question and passes two SPACE
// prompts.
//
//   00h..7Fh        the key code (an extended key is 00h, then its scan code)
//   80h..BFh        wait 1 to 64 ticks
//   C0h..FEh        wait 64 to 4032 ticks, in steps of 64
//   FFh, c          the key code c (how codes 80h..FFh are typed)
//
// Waits add up to at most a given number of ticks per input; the rest of a
// long wait is dropped, so that every input runs for a bounded time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/files/script.h"

namespace fuzz {

// The events of the input, waits cut down to max_wait_ticks in all.
std::vector<pcfiles::ScriptEvent> decode_key_stream(const uint8_t* data, size_t size,
                                                    uint32_t max_wait_ticks);

// The bytes that decode to the key and wait events of a script (snap lines
// are left out, an end stops the stream). Each wait is written as the
// fewest wait bytes that add up to it.
std::vector<uint8_t> encode_key_stream(const std::vector<pcfiles::ScriptEvent>& events);

// A key script of the events, one `code` or `wait` line each, so that a
// stream can be run by the real program with --script.
std::string key_stream_script(const std::vector<pcfiles::ScriptEvent>& events);

}  // namespace fuzz
