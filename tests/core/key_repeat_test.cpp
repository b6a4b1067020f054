// The PC typematic repeat of a held key.
#include <gtest/gtest.h>

#include "frontend/core/key_repeat.h"

namespace frontcore {
namespace {

TEST(KeyRepeat, RepeatsAfterTheDelayAtThePcRateUntilReleased)
{
    KeyRepeat repeat;
    repeat.press(7, 1000);
    repeat.set_key(PcKey::extended(72));
    EXPECT_EQ(repeat.take_due(1000 + KeyRepeat::delay_ms - 1), 0);
    EXPECT_EQ(repeat.take_due(1000 + KeyRepeat::delay_ms), 1);
    EXPECT_EQ(repeat.key(), PcKey::extended(72));
    // One second later about eleven more.
    EXPECT_EQ(repeat.take_due(2000 + KeyRepeat::delay_ms), 10);
    uint32_t due = 0;
    ASSERT_TRUE(repeat.next_due(due));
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
    repeat.press(8, 100);  // Shift, say: gives no key
    EXPECT_EQ(repeat.take_due(5000), 0);
    repeat.release(7);  // releasing the first key changes nothing now
    repeat.press(9, 6000);
    repeat.set_key(PcKey::character('b'));
    repeat.release(7);
    EXPECT_EQ(repeat.take_due(6000 + KeyRepeat::delay_ms), 1);
    EXPECT_EQ(repeat.key(), PcKey::character('b'));
}

TEST(KeyRepeat, WorksAcrossTheWrapOfTheMillisecondCounter)
{
    KeyRepeat repeat;
    repeat.press(1, 0xFFFFFF00u);
    repeat.set_key(PcKey::character('a'));
    EXPECT_EQ(repeat.take_due(0xFFFFFF00u + KeyRepeat::delay_ms), 1);
}

}  // namespace
}  // namespace frontcore
