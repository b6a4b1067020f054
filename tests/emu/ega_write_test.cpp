// The word-at-a-time store of the common write mode against the byte-by-byte
// adapter logic, over random register settings, latches, planes and data.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/emu/ega_write.h"

namespace {

constexpr size_t plane_bytes = 96;

struct Planes {
    std::array<uint8_t, 4 * plane_bytes> bytes{};
    emu::PlanesAt at(int offset) { return emu::PlanesAt{&bytes[static_cast<size_t>(offset)], plane_bytes}; }
};

// Half the settings take the word-at-a-time path (no rotation or logical
// operation, Bit Mask FFh); the rest any value.
emu::EgaWriteState random_state(std::mt19937& random)
{
    auto byte = [&] { return static_cast<uint8_t>(random() & 0xFF); };
    emu::EgaWriteState state{byte(), byte(), byte(), 0, 0xFF, {byte(), byte(), byte(), byte()}};
    state.map_mask &= 0x0F;
    state.set_reset &= 0x0F;
    state.enable_set_reset &= 0x0F;
    if (random() % 2 == 0) {
        state.data_rotate = static_cast<uint8_t>(byte() & 0x1F);
        state.bit_mask = byte();
    }
    return state;
}

TEST(EgaWrite, TheFastStoreMatchesThePlainOneByteByByte)
{
    std::mt19937 random(15);
    int fast_cases = 0;
    for (int round = 0; round < 20000; ++round) {
        const emu::EgaWriteState state = random_state(random);
        const int count = static_cast<int>(random() % 40);  // short runs and runs past 8 and 16 bytes
        const int offset = static_cast<int>(random() % (plane_bytes - 40));
        std::vector<uint8_t> data(static_cast<size_t>(count));
        for (auto& b : data) {
            b = static_cast<uint8_t>(random());
        }
        Planes plain;
        for (auto& b : plain.bytes) {
            // Often equal to the data or all ones or zeros, so that runs
            // that change nothing, or one byte only, come up.
            const unsigned pick = random() % 4;
            b = pick == 0 ? 0x00 : pick == 1 ? 0xFF : static_cast<uint8_t>(random());
        }
        if (random() % 3 == 0) {
            for (int plane = 0; plane < 4; ++plane) {
                for (int i = 0; i < count; ++i) {
                    plain.bytes[static_cast<size_t>(plane) * plane_bytes + offset + i] = data[i];
                }
            }
        }
        Planes fast = plain;
        const bool plain_changed = emu::ega_store_plain(state, plain.at(offset), data.data(), count);
        const bool fast_changed = emu::ega_store(state, fast.at(offset), data.data(), count);
        ASSERT_EQ(fast.bytes, plain.bytes) << "round " << round;
        ASSERT_EQ(fast_changed, plain_changed) << "round " << round;
        fast_cases += state.data_rotate == 0 && state.bit_mask == 0xFF;
    }
    EXPECT_GT(fast_cases, 5000);
}

TEST(EgaWrite, AStoreOfWhatIsThereChangesNothing)
{
    Planes planes;
    const uint8_t data[3] = {0x12, 0x34, 0x56};
    const emu::EgaWriteState all_planes{0x0F, 0, 0, 0, 0xFF, {0, 0, 0, 0}};
    EXPECT_TRUE(emu::ega_store(all_planes, planes.at(5), data, 3));
    EXPECT_FALSE(emu::ega_store(all_planes, planes.at(5), data, 3));
    // Plane 1 alone, forced to ones by Set/Reset, then again.
    const emu::EgaWriteState set_reset{0x02, 0x0F, 0x0F, 0, 0xFF, {0, 0, 0, 0}};
    EXPECT_TRUE(emu::ega_store(set_reset, planes.at(5), data, 3));
    EXPECT_FALSE(emu::ega_store(set_reset, planes.at(5), data, 3));
    EXPECT_EQ(planes.bytes[plane_bytes + 6], 0xFF);
    EXPECT_EQ(planes.bytes[6], 0x34);
}

}  // namespace
