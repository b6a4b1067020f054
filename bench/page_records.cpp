// Makes the records of two long games as the page records them, for the
// page's figures (tests/web/web_figures.py --records): the program runs on
// the front-end core's PacedHost against a fake real-time clock that moves
// by a small cost at each call and by the sleeps, with keys pressed at a
// player's pace, and every key taken and jump of the clock is written as
// the page writes it.
//
//   page_records SPRITE_DIR OUT_DIR
//
// skarn.keys: thirty minutes of skarn, a key every quarter to four fifths
// of a second (mostly steps, now and then dynamite or SPACE past a screen
// that waits for it). kelda.keys: kelda on its largest board, played to the
// end by auto-play.
#include <cstdio>
#include <functional>
#include <random>
#include <string>

#include "frontend/core/paced_host.h"
#include "frontend/core/session.h"
#include "frontend/files/record_lines.h"
#include "mines/game.h"
#include "mines/program.h"
#include "platform/emu/machine.h"
#include "platform/pc.h"
#include "reversi/game.h"
#include "reversi/program.h"
#include "tests/support/fake_clock.h"
#include "toolkit/state.h"

namespace {

using frontcore::PcKey;

constexpr double call_cost_ms = 0.002;

class RecordingHost : public test_support::FakeClock, public frontcore::PacedHost {
public:
    RecordingHost(std::string program, double end_ms)
        : frontcore::PacedHost(static_cast<test_support::FakeClock&>(*this), false),
          record_(frontwindow_header(program)), end_ms_(end_ms)
    {}

    double elapsed_ticks() override
    {
        call();
        return frontcore::PacedHost::elapsed_ticks();
    }
    int next_key() override
    {
        call();
        return frontcore::PacedHost::next_key();
    }
    // The record ends two seconds after over() first says the game is.
    void stop_when(std::function<bool()> over) { over_ = std::move(over); }
    const std::string& record() const { return record_; }

private:
    static std::string frontwindow_header(const std::string& program)
    {
        return pcfiles::recording_header(program, 0);
    }
    void call()
    {
        advance(call_cost_ms);
        if (over_ && over_()) {
            over_ = nullptr;
            end_ms_ = now_ms() + 2000;
        }
        if (now_ms() >= end_ms_) {
            finish();
        }
    }
    [[noreturn]] void finish()
    {
        record_ += pcfiles::closed_line(call_time());
        emu::stop_program(0);
    }

    void service() override {}
    uint32_t ms_until_service() override { return frontcore::TickClock::never; }
    void play_speaker(double) override {}
    void key_taken(uint64_t at, PcKey key) override { record_ += pcfiles::key_taken_line(at, key); }
    void clock_jumped(uint64_t from, uint64_t to) override
    {
        record_ += pcfiles::clock_jumped_line(from, to);
    }

    std::string record_;
    double end_ms_;
    std::function<bool()> over_;
};

PcKey typed(char c)
{
    return PcKey{static_cast<uint8_t>(c), 0};
}

void write(const std::string& path, const std::string& text)
{
    FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fclose(file) != 0) {
        std::fprintf(stderr, "page_records: cannot write %s\n", path.c_str());
    }
}

void fresh_state()
{
    pc_in = PcRegisters{};
    pc_out = PcAnswer{};
    toolkit = ToolkitState{};
}

std::string skarn_record()
{
    constexpr double thirty_minutes_ms = 30 * 60 * 1000.0;
    RecordingHost host("skarn", thirty_minutes_ms);
    std::mt19937 random(23);
    auto below = [&random](unsigned n) { return static_cast<unsigned>(random() % n); };
    host.at(1000, [&] { host.queue_key(typed('e')); });
    host.at(2500, [&] { host.queue_key(typed(' ')); });
    host.at(4000, [&] { host.queue_key(typed(' ')); });
    const char steps[] = "12346789";
    for (double at = 5000; at < thirty_minutes_ms; at += 250 + below(550)) {
        const unsigned pick = below(100);
        const char key = pick < 4 ? 'd' : pick < 8 ? ' ' : steps[below(8)];
        host.at(at, [&host, key] { host.queue_key(typed(key)); });
    }
    fresh_state();
    mines::game = mines::Game{};
    host.start_clock();
    frontcore::run_on_host(host, 0, mines::run);
    return host.record();
}

std::string kelda_record()
{
    RecordingHost host("kelda", 4 * 60 * 60 * 1000.0);
    host.at(1000, [&] { host.queue_key(typed('e')); });
    host.at(2500, [&] { host.queue_key(typed(' ')); });
    for (int i = 0; i < 12; ++i) {
        host.at(4000 + 300 * i, [&] { host.queue_key(typed('+')); });
    }
    host.at(9000, [&] { host.queue_key(typed(' ')); });
    host.at(11000, [&] { host.queue_key(PcKey{0, 61}); });  // F3: auto-play
    host.stop_when([] {
        const reversi::Game& g = reversi::game;
        return g.board_size == reversi::max_board_size &&
               (g.white_count + g.black_count == reversi::max_squares || g.pass_count >= 2);
    });
    fresh_state();
    reversi::game = reversi::Game{};
    host.start_clock();
    frontcore::run_on_host(host, 0, reversi::run);
    return host.record();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: page_records SPRITE_DIR OUT_DIR\n");
        return 2;
    }
    emu::machine().set_file_search_dirs({argv[1]});
    const std::string out = argv[2];
    write(out + "/skarn.keys", skarn_record());
    write(out + "/kelda.keys", kelda_record());
    return 0;
}
