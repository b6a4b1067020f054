// The type-ahead buffer: order, extended keys, 16 keys at most.
#include <gtest/gtest.h>

#include <vector>

#include "frontend/core/type_ahead.h"

namespace frontcore {
namespace {

// Empties the buffer through next_code, which hands out one code per call, and gives the tests a
// list to compare. The tests push whole keys and read codes back, so they can tell the limit of 16
// keys from the number of codes, which is larger when extended keys are held.
std::vector<int> drain(TypeAheadBuffer& buffer)
{
    std::vector<int> codes;
    // Only -1 ends the loop; 0 is a real code, the first half of an extended key.
    for (int code = buffer.next_code(); code != -1; code = buffer.next_code()) {
        codes.push_back(code);
    }
    return codes;
}

TEST(TypeAheadBuffer, HandsOutKeysInOrderWithExtendedKeysAsTwoCodes)
{
    TypeAheadBuffer buffer;
    EXPECT_EQ(buffer.next_code(), -1);
    buffer.push(PcKey::character('a'));
    buffer.push(PcKey::extended(72));
    buffer.push(PcKey::character(13));
    EXPECT_EQ(drain(buffer), (std::vector<int>{'a', 0, 72, 13}));
    EXPECT_FALSE(buffer.has_code());
}

TEST(TypeAheadBuffer, KeepsSixteenKeysAndDropsTheSeventeenth)
{
    TypeAheadBuffer buffer;
    for (int i = 0; i < 16; ++i) {
        EXPECT_TRUE(buffer.push(PcKey::character(static_cast<uint8_t>('a' + i))));
    }
    EXPECT_FALSE(buffer.push(PcKey::character('z')));
    const std::vector<int> codes = drain(buffer);
    ASSERT_EQ(codes.size(), 16u);
    EXPECT_EQ(codes.front(), 'a');
    // The last code is the sixteenth key, 'p', so the refused 'z' replaced nothing.
    EXPECT_EQ(codes.back(), 'a' + 15);
}

TEST(TypeAheadBuffer, AnExtendedKeyFreesItsPlaceWhenItsFirstCodeIsRead)
{
    TypeAheadBuffer buffer;
    for (int i = 0; i < 16; ++i) {
        buffer.push(PcKey::extended(80));
    }
    EXPECT_EQ(buffer.next_code(), 0);
    EXPECT_TRUE(buffer.push(PcKey::character('x')));
    EXPECT_EQ(buffer.next_code(), 80);  // the second half still comes next
    // The ring wraps around: 15 more Down keys, then the x.
    std::vector<int> codes = drain(buffer);
    // 15 extended keys at two codes each, plus one for the x, make 31.
    ASSERT_EQ(codes.size(), 31u);
    EXPECT_EQ(codes.back(), 'x');
}

}  // namespace
}  // namespace frontcore
