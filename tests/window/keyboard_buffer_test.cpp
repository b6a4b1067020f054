// The type-ahead buffer (order, extended keys, 16 keys at most) and the PC
// typematic repeat of a held key.
#include <gtest/gtest.h>

#include "frontend/core/type_ahead.h"
#include "frontend/window/key_repeat.h"

namespace pcwindow {
namespace {

using frontcore::TypeAheadBuffer;

// Reads until next_code() gives -1, its answer for an empty buffer. A 0 must not end the loop,
// since it is the first code of an extended key.
std::vector<int> drain(TypeAheadBuffer& buffer)
{
    std::vector<int> codes;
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
    // Must be an ASSERT: front() and back() on an empty vector are undefined.
    ASSERT_EQ(codes.size(), 16u);
    EXPECT_EQ(codes.front(), 'a');
    EXPECT_EQ(codes.back(), 'a' + 15);
}

TEST(TypeAheadBuffer, AnExtendedKeyFreesItsPlaceWhenItsFirstCodeIsRead)
{
    TypeAheadBuffer buffer;
    for (int i = 0; i < 16; ++i) {
        buffer.push(PcKey::extended(80));
    }
    // The limit counts keys, not codes: sixteen extended keys hold 32 codes, and reading just the
    // first 0 makes room for one more key.
    EXPECT_EQ(buffer.next_code(), 0);
    EXPECT_TRUE(buffer.push(PcKey::character('x')));
    EXPECT_EQ(buffer.next_code(), 80);  // the second half still comes next
    // The ring wraps around: 15 more Down keys, then the x.
    std::vector<int> codes = drain(buffer);
    // 15 extended keys of two codes each and the x: 15 * 2 + 1 = 31.
    ASSERT_EQ(codes.size(), 31u);
    EXPECT_EQ(codes.back(), 'x');
}

TEST(KeyRepeat, RepeatsAfterTheDelayAtThePcRateUntilReleased)
{
    KeyRepeat repeat;
    // The first argument identifies the held key and the second is the time in milliseconds. The
    // repeat starts only once set_key() says what the press types.
    repeat.press(7, 1000);
    repeat.set_key(PcKey::extended(72));
    EXPECT_EQ(repeat.take_due(1000 + KeyRepeat::delay_ms - 1), 0);
    EXPECT_EQ(repeat.take_due(1000 + KeyRepeat::delay_ms), 1);
    EXPECT_EQ(repeat.key(), PcKey::extended(72));
    // One second later about eleven more.
    EXPECT_EQ(repeat.take_due(2000 + KeyRepeat::delay_ms), 10);
    uint32_t due = 0;
    ASSERT_TRUE(repeat.next_due(due));
    // The repeats owed so far have been taken, so the next one must lie in the future.
    EXPECT_GT(due, 2000 + KeyRepeat::delay_ms);
    repeat.release(7);
    EXPECT_EQ(repeat.take_due(10000), 0);
    EXPECT_FALSE(repeat.next_due(due));
}

TEST(KeyRepeat, ANewKeyEndsTheRepeatAndAKeyWithoutCodeNeverRepeats)
{
    KeyRepeat repeat;
    repeat.press(7, 0);
    repeat.set_key(PcKey::character('a'));
    // With no set_key() after it, this press must also forget the 'a', or that would go on
    // repeating.
    repeat.press(8, 100);  // Shift, say: gives no key
    EXPECT_EQ(repeat.take_due(5000), 0);
    repeat.release(7);  // releasing the first key changes nothing now
    repeat.press(9, 6000);
    repeat.set_key(PcKey::character('b'));
    // Key 9 is the held one now, so a late release of key 7 must not stop its repeat.
    repeat.release(7);
    EXPECT_EQ(repeat.take_due(6000 + KeyRepeat::delay_ms), 1);
    EXPECT_EQ(repeat.key(), PcKey::character('b'));
}

TEST(KeyRepeat, WorksAcrossTheWrapOfTheMillisecondCounter)
{
    KeyRepeat repeat;
    // This is 256 ms before the 32-bit counter wraps to 0, so the due time lies past the wrap as
    // long as delay_ms is at least 256. Times must be compared by their difference, because the
    // due time is then the smaller number.
    repeat.press(1, 0xFFFFFF00u);
    repeat.set_key(PcKey::character('a'));
    EXPECT_EQ(repeat.take_due(0xFFFFFF00u + KeyRepeat::delay_ms), 1);
}

}  // namespace
}  // namespace pcwindow
