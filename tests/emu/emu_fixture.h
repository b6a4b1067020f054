// A fresh emulated PC for each test, with a host whose clock, keys and
// speaker the test controls, and short forms of the BIOS requests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/emu/machine.h"

struct FakeHost : emu::Host {
    double now = 0;
    std::deque<int> keys;
    std::vector<double> tones;  // every speaker change, Hz or 0

    double elapsed_ticks() override { return now; }
    int next_key() override
    {
        if (keys.empty()) {
            return -1;
        }
        int key = keys.front();
        keys.pop_front();
        return key;
    }
    void speaker_changed(double hz) override { tones.push_back(hz); }
};

class EmuTest : public ::testing::Test {
protected:
    // Held on the heap: a machine carries all of its video memory.
    std::unique_ptr<emu::Machine> owned = std::make_unique<emu::Machine>();
    emu::Machine& pc = *owned;
    FakeHost host;
    PcRegisters in{};
    PcAnswer out{};

    EmuTest() { pc.set_host(&host); }

    void bios(uint8_t ah, uint8_t al = 0)
    {
        in.ah = ah;
        in.al = al;
        pc.int10(in, out);
    }
    void set_mode(uint8_t mode) { bios(0x00, mode); }
    void set_cursor(int row, int column)
    {
        in.bh = 0;
        in.dh = static_cast<uint8_t>(row);
        in.dl = static_cast<uint8_t>(column);
        bios(0x02);
    }
    void put(uint8_t ch, uint8_t colour = 15)
    {
        in.bl = colour;
        bios(0x0E, ch);
    }
    void put_text(const char* text, uint8_t colour = 15)
    {
        for (; *text != '\0'; ++text) {
            put(static_cast<uint8_t>(*text), colour);
        }
    }
    void out16(uint16_t port, uint8_t index, uint8_t value)
    {
        pc.out8(port, index);
        pc.out8(static_cast<uint16_t>(port + 1), value);
    }
    void store(uint16_t segment, uint16_t offset, std::vector<uint8_t> bytes)
    {
        pc.store_video(segment, offset, bytes.data(), static_cast<uint16_t>(bytes.size()));
    }
    // Byte offset within vram_dump() of plane p at (pixel row y, byte column x).
    size_t plane_offset(int plane, int y, int x) const
    {
        return static_cast<size_t>(plane * 80 * pc.screen_height() + y * 80 + x);
    }
    static size_t cga_offset(int y, int x) { return static_cast<size_t>((y / 2) * 80 + (y % 2) * 8192 + x); }
    std::vector<std::string> snapshot_lines() const
    {
        std::vector<std::string> lines;
        std::string text = pc.text_snapshot();
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            lines.push_back(text.substr(start, end - start));
        }
        return lines;
    }
};
