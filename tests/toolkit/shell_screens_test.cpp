// The text-mode screens of the program shell: the graphics question, the
// SPACE wait, the order form, and the colours of them all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_pc.h"
#include "toolkit/screen.h"
#include "toolkit/shell.h"

namespace {

// Skips row - 1 line feeds, so row 1 starts at 0. The row asked for must be one the snapshot
// holds.
std::string row_text(int row)
{
    std::string text = emu::machine().text_snapshot();
    size_t start = 0;
    for (int r = 1; r < row; ++r) {
        start = text.find('\n', start) + 1;
    }
    return text.substr(start, text.find('\n', start) - start);
}

struct QuestionCase {
    std::vector<int> keys;
    int16_t adapter;
    // Codes still queued once the question is answered; they show which key was taken as the
    // answer.
    size_t keys_left;
};

TEST(GraphicsQuestion, FoldsCaseAndIgnoresOtherKeys)
{
    // A fresh toolkit already has adapter 0, so in the CGA cases it is the emptied queue that
    // shows the answer was read. In the last case 27 and 'q' are passed over, 'e' answers and 'v'
    // stays.
    const QuestionCase cases[] = {
        {{'e'}, 1, 0},
        {{'E'}, 1, 0},
        {{'V', 'c'}, 2, 1},
        {{'x', 13, 'C'}, 0, 0},
        {{0, 67}, 0, 0},  // F9: 0 is ignored, 67 folds to 'c'
        {{0, 86}, 2, 0},  // Shift-F3: 86 folds to 'v'
        {{27, 'q', 'e', 'v'}, 1, 1},
    };
    for (const QuestionCase& c : cases) {
        TestHost host;
        host.keys.assign(c.keys.begin(), c.keys.end());
        run_on_fresh_pc(host, [] {
            set_video_mode(3);
            show_notice(1);
        });
        EXPECT_EQ(toolkit.adapter, c.adapter) << c.keys[0];
        EXPECT_EQ(host.keys.size(), c.keys_left) << c.keys[0];
    }
}

TEST(GraphicsQuestion, StandsOnRowSeventeenAfterTheNotice)
{
    TestHost host;
    host.type("e");
    // A copy, so that the shared settings keep their short notice for the other tests.
    ProgramSettings settings = FakeProgram::settings;
    settings.notice_text = "Notice\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n";  // 16 line feeds
    run_on_fresh_pc(host, [&] {
        // This has to happen inside the body, because run_on_fresh_pc first points the toolkit at
        // the shared settings.
        toolkit.program = &settings;
        set_video_mode(3);
        show_notice(1);
    });
    EXPECT_EQ(row_text(1), "Notice");
    EXPECT_EQ(row_text(17), "  Do you want CGA, EGA or VGA Graphics (Type:- c,e or v) ?");
}

TEST(WaitSpace, DiscardsEveryKeyBeforeSpaceAndKeepsLastKey)
{
    TestHost host;
    host.type("ab\r");
    host.extended(59);
    host.type(" z");
    run_on_fresh_pc(host, [] {
        set_video_mode(3);
        // 42 is none of the queued codes, so finding it afterwards shows that no key read here was
        // recorded.
        toolkit.last_key = 42;
        wait_space();
    });
    EXPECT_EQ(toolkit.last_key, 42);
    EXPECT_EQ(host.keys.size(), 1u) << "the key after SPACE waits for the next screen";
    EXPECT_EQ(row_text(1), "                    Hit SPACE to Continue.");
}

TEST(WaitSpace, PausesAfterTheJingleBeforeThePrompt)
{
    // The accepted spans, 10 to 15 and 20 to 25 ticks, do not overlap, so no fixed pause could
    // pass both.
    for (int16_t pause : {int16_t{10}, int16_t{20}}) {
        TestHost host;
        host.type(" ");
        ProgramSettings settings = FakeProgram::settings;
        settings.wait_space_ticks = pause;
        run_on_fresh_pc(host, [&] {
            toolkit.program = &settings;
            set_video_mode(3);
            wait_space();
        });
        // Three one-tick notes (each at most a tick) and the pause.
        EXPECT_GE(host.now, pause + 0.0) << pause;
        EXPECT_LE(host.now, pause + 4.0 + 1.0) << pause;
    }
}

TEST(OrderForm, EchoesTypingWithEnterAndBackspaceAndEndsOnEscOrBang)
{
    TestHost host;
    // The backspace lets the second B take the place of the first; without it row 11 would read
    // "BBo".
    host.type("Ann\rB");
    host.keys.push_back(8);
    host.type("Bo\r");
    host.keys.push_back(8);  // at column 1: stays at column 1
    host.type("x");
    host.extended(72);  // the second code echoes as 'H'
    host.keys.push_back(27);
    // Neither of the form's answers, so the 0 below must come from order_form.
    int16_t answer = -1;
    run_on_fresh_pc(host, [&] {
        set_video_mode(3);
        answer = order_form();
    });
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(toolkit.last_key, 27);
    EXPECT_EQ(row_text(10), "Ann");
    EXPECT_EQ(row_text(11), "Bo");
    EXPECT_EQ(row_text(12), "xH\xe2\x86\x90");  // ESC is echoed too, as its glyph
}

TEST(OrderForm, BangAsksForTheScreensAgain)
{
    TestHost host;
    host.type("ab!");
    int16_t answer = -1;
    run_on_fresh_pc(host, [&] {
        set_video_mode(3);
        answer = order_form();
    });
    EXPECT_EQ(answer, 1);
    // Unlike ESC, the '!' that ends the form is not echoed.
    EXPECT_EQ(row_text(10), "ab");
}

// A screen text of full lines: `line_feeds` lines of 78 characters, each
// ended by a line feed, and one more line without.
std::string full_lines(int line_feeds)
{
    std::string text;
    for (int i = 0; i <= line_feeds; ++i) {
        text += std::string(78, static_cast<char>('A' + i % 26));
        if (i < line_feeds) {
            text += '\n';
        }
    }
    return text;
}

// Every text screen is blanked in the normal attribute, grey on black
// (07h), and text takes the attribute of the cell it is written on, so every
// cell of every screen is grey on black whatever the screen showed before;
// the rows that the order form's typing scrolls in as well.
TEST(TextScreens, AreGreyOnBlackInEveryCell)
{
    const std::string notice = full_lines(16);
    const std::string advertisement = full_lines(23) + "\n";  // 24 line feeds, the last at the very end
    const std::string order = full_lines(24);
    std::vector<int> typing;
    for (int row = 0; row < 20; ++row) {  // from row 10 on, past row 25
        typing.insert(typing.end(), {'N', 'o', ' ', 'm', 'o', 'r', 'e', 13});
    }
    typing.push_back(8);
    typing.push_back(27);
    const struct {
        const char* name;
        void (*show)();
        std::vector<int> keys;
    } screens[] = {
        {"the notice with the graphics question", [] { show_notice(1); }, {'e'}},
        {"the closing notice", [] { show_notice(0); }, {' '}},
        {"the advertisement", [] { show_ad(); }, {' '}},
        {"the order form, typed on past its last row", [] { order_form(); }, typing},
    };
    const std::vector<std::string> grey_on_black(25, "07x80");
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.name);
        TestHost host;
        host.keys.assign(screen.keys.begin(), screen.keys.end());
        ProgramSettings settings = FakeProgram::settings;
        settings.notice_text = notice.c_str();
        settings.advertisement_text = advertisement.c_str();
        settings.order_form_text = order.c_str();
        run_on_fresh_pc(host, [&] {
            toolkit.program = &settings;
            set_video_mode(3);
            paint_text_screen(0x4E);
            screen.show();
        });
        EXPECT_TRUE(host.keys.empty());
        EXPECT_EQ(screen_attributes(), grey_on_black);
    }
}

}  // namespace
