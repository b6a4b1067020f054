// The title screen's border around the help pages: drawn at once when the
// title first shows, and after the help pages only at the next change of
// bit 4 of the tick count, since the border phase of the call carries on.
#include <cmath>
#include <string>
#include <vector>

#include "kelda_pc.h"
#include "reversi/title.h"
#include "tests/support/screen_reading.h"
#include "toolkit/keyboard.h"

namespace {

constexpr int esc = 27;
constexpr uint32_t border_bit = 16;

// What the player sees at one keyboard read of the title screen.
struct TitleRead {
    uint32_t tick;
    bool border;
};

class TitleBorder : public kelda_test::KeldaPc {
protected:
    // Runs the title: `before` idle polls (half a tick each), F10, each
    // help page held `held` idle polls after its prompt, SPACE, then 80
    // idle polls (40 ticks) on the title again and ESC. Returns the
    // title's reads before and after the help pages.
    void show(int before, int held)
    {
        host.idle(before);
        host.extended(key_f10);
        for (int page = 0; page < 2; ++page) {
            host.idle(held);
            host.keys.push_back(' ');
        }
        host.idle(80);
        host.keys.push_back(esc);
        bool help_seen = false;
        host.before_key = [&] {
            const bool on_title = text_row(3).find("V U R I V") != std::string::npos;
            help_seen = help_seen || !on_title;
            if (on_title) {
                // The corner square of the border, never black when drawn.
                const int corner = test_support::pixel_colour(emu::machine().vram_dump(), 8, 2);
                (help_seen ? after : first).push_back(
                    {static_cast<uint32_t>(std::floor(host.now)), corner != 0});
            }
        };
        run([] { reversi::title_screen(); });
        host.before_key = nullptr;
    }

    std::vector<TitleRead> first;
    std::vector<TitleRead> after;
};

}  // namespace

TEST_F(TitleBorder, AfterTheHelpPagesItComesBackAtTheNextChangeOfBitFour)
{
    // The help pages held for another number of ticks each time, so that
    // the title comes back in either half of the border's 32-tick cycle.
    int returns_within_the_same_phase = 0;
    for (int held = 0; held <= 64; held += 4) {
        SCOPED_TRACE("each page held " + std::to_string(held / 2) + " ticks");
        SetUp();
        first.clear();
        after.clear();
        show(4, held);
        ASSERT_FALSE(first.empty());
        ASSERT_FALSE(after.empty());
        EXPECT_TRUE(first.front().border) << "the border is drawn at once when the title first shows";
        // The phase is bit 4 at the title's last poll before F10 (the read
        // of F10's scan code). The redrawn title shows no border until bit
        // 4 differs from it, then one.
        const uint32_t phase = first.back().tick & border_bit;
        size_t due = 0;
        while (due < after.size() && (after[due].tick & border_bit) == phase) {
            ++due;
        }
        ASSERT_LT(due, after.size()) << "bit 4 changed within the 40 ticks";
        size_t shown = 0;
        while (shown < after.size() && !after[shown].border) {
            ++shown;
        }
        EXPECT_EQ(shown, due) << "the border shows from tick " << (shown < after.size() ? after[shown].tick : 0)
                              << ", bit 4 changed at tick " << after[due].tick;
        for (size_t i = shown; i < after.size(); ++i) {
            EXPECT_TRUE(after[i].border) << "at tick " << after[i].tick;
        }
        returns_within_the_same_phase += due > 0;
    }
    EXPECT_GT(returns_within_the_same_phase, 0);
}
