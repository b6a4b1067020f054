// What each game tells the host about the screen on view, which the page's
// on-screen keys follow: every game is played through its screens by the
// keys the screen it names takes, and each screen must name itself as soon
// as it waits (a screen left unnamed would keep the keys of the one before).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fiverow/program.h"
#include "mines/program.h"
#include "platform/emu/machine.h"
#include "platform/pc.h"
#include "reversi/program.h"
#include "tests/support/test_host.h"

namespace {

constexpr int escape = 27;
constexpr int f1 = 59;
constexpr int f10 = 68;

// A screen and the keys typed as soon as it names itself.
struct Step {
    uint8_t kind;
    std::vector<int> keys;  // codes; 0 and a scan code for an extended key
};

std::vector<int> typed(const std::string& text)
{
    return std::vector<int>(text.begin(), text.end());
}

std::vector<int> extended(int scan_code)
{
    return {0, scan_code};
}

// Answers each newly named screen with the keys of the next step, whatever
// kind it named; reads without a key in between.
struct ScreenDrivenHost : test_support::TestHost {
    explicit ScreenDrivenHost(const std::vector<Step>& steps)
        : steps_(steps)
    {
        before_key = [this] {
            if (!keys.empty() || !changed_) {
                return;
            }
            changed_ = false;
            if (next_ == steps_.size()) {
                emu::stop_program(1);  // named one screen more than expected
            }
            keys.insert(keys.end(), steps_[next_].keys.begin(), steps_[next_].keys.end());
            ++next_;
        };
    }

    void screen_kind_changed(uint8_t kind) override
    {
        named.push_back(kind);
        changed_ = true;
    }

    std::vector<int> named;  // the kinds, as numbers for the failure's message

private:
    const std::vector<Step>& steps_;
    size_t next_ = 0;
    bool changed_ = false;
};

struct Game {
    const char* name;
    const ProgramSettings* settings;
    void (*run)();
    std::vector<Step> steps;
};

const std::vector<Game> games = {
    {"kelda",
     &reversi::program_settings,
     reversi::run,
     {
         {pc_screen_question, typed("e")},
         {pc_screen_continue, typed(" ")},  // the advertisement
         {pc_screen_title, extended(f10)},
         {pc_screen_continue, typed("  ")},  // the two help pages
         {pc_screen_title, typed(" ")},
         {pc_screen_play, extended(f1)},
         {pc_screen_continue, typed(" ")},  // the legal moves shown
         {pc_screen_play, {escape}},
         {pc_screen_title, {escape}},
         {pc_screen_continue, typed("  ")},  // the notice and the advertisement
         {pc_screen_form, {escape}},
     }},
    {"lorim",
     &fiverow::program_settings,
     fiverow::run,
     {
         {pc_screen_question, typed("e")},
         {pc_screen_continue, typed(" ")},
         {pc_screen_title, typed(" ")},
         {pc_screen_play, typed("a")},       // auto-play to the end
         {pc_screen_continue, typed(" ")},  // the winning line blinks
         {pc_screen_title, {escape}},
         {pc_screen_continue, typed("  ")},
         {pc_screen_form, typed("!")},
         {pc_screen_continue, typed("  ")},  // '!': both notices again
         {pc_screen_form, {escape}},
     }},
    {"skarn",
     &mines::program_settings,
     mines::run,
     {
         {pc_screen_question, typed("v")},
         {pc_screen_continue, typed(" ")},
         {pc_screen_title, typed(" ")},
         {pc_screen_play, {escape}},
         {pc_screen_title, {escape}},
         {pc_screen_continue, typed("  ")},
         {pc_screen_form, {escape}},
     }},
};

TEST(ScreenKinds, EveryScreenNamesWhatItWaitsFor)
{
    for (const Game& game : games) {
        SCOPED_TRACE(game.name);
        ScreenDrivenHost host(game.steps);
        test_support::fresh_pc(host, game.settings, 0);
        emu::machine().set_file_search_dirs({SPRITE_DIR});
        const emu::RunResult result = test_support::run_as_program(game.run);
        std::vector<int> expected;
        for (const Step& step : game.steps) {
            expected.push_back(step.kind);
        }
        EXPECT_EQ(host.named, expected);
        EXPECT_EQ(result.reason, emu::EndReason::program_ended) << "stopped with " << result.code;
    }
}

}  // namespace
