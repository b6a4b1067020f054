#include "frontend/web/page_run.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "frontend/core/program_clock.h"
#include "frontend/files/record_lines.h"
#include "frontend/web/program_state.h"

// The page's side (records.js): each call goes to the PcRecords object.
// clang-format off
EM_ASYNC_JS(int, page_next_run, (), { return await PcRecords.nextRun(); });
EM_JS(int, page_run_asked, (), { return PcRecords.runAsked(); });
EM_JS(int, page_run_length, (), { return PcRecords.runLength(); });
EM_JS(int, page_take_run, (char* text, int size), { return PcRecords.takeRun(text, size); });
EM_JS(void, page_bad_run, (int line, const char* what), { PcRecords.badRun(line, UTF8ToString(what)); });
EM_JS(void, page_run_starts, (int kind, int again), { PcRecords.runStarts(kind, again !== 0); });
EM_JS(void, page_record_start, (const char* header), { PcRecords.recordStart(UTF8ToString(header)); });
EM_JS(void, page_progress, (double done, double total), { PcRecords.progress(done, total); });
EM_JS(void, page_film_at, (double at, double length, int ended), { PcRecords.filmAt(at, length, ended); });
EM_JS(void, page_film_control, (double* values), { PcRecords.filmControl(values); });
EM_JS(void, page_gone_live, (int next_line, int missed), { PcRecords.goneLive(next_line, missed !== 0); });
// clang-format on

namespace pcweb {
namespace {

using frontcore::ProgramClock;

constexpr double units_per_ms = ProgramClock::units_per_tick * 18.2065 / 1000;
// The longest the replay keeps the page from its events (its controls, the
// progress bar) when it computes without waiting.
constexpr double max_busy_ms = 50;
// A film that falls behind (the program computing) goes on from where it
// is rather than racing to catch up.
constexpr double most_behind_units = ProgramClock::units_per_tick / 4.0;
constexpr uint32_t idle_wait_ms = 1000;

Run next_run;
bool restart = false;

// Reads the run the page has ready into run. False, with the page told
// why, when its script cannot be played.
bool read_page_run(int kind, Run& run)
{
    std::string text(static_cast<size_t>(page_run_length()) + 1, '\0');
    page_take_run(text.data(), static_cast<int>(text.size()));
    run = Run{};
    run.kind = static_cast<RunKind>(kind);
    if (run.kind == RunKind::new_game) {
        return true;
    }
    text.pop_back();
    run.script = pcfiles::parse_script(text);
    if (!run.script.ok()) {
        page_bad_run(run.script.error_line, run.script.error.c_str());
        run = Run{};
        return false;
    }
    return true;
}

// Whether the page asks for a run that can be played; it is read then.
bool new_run_ready()
{
    const int asked = page_run_asked();
    return asked != 0 && read_page_run(asked - 1, next_run);
}

// The time of the script's last `at` line.
uint64_t last_time(const pcfiles::ParsedScript& script)
{
    uint64_t last = 0;
    for (const pcfiles::ScriptEvent& event : script.events) {
        if (event.timed) {
            last = std::max(last, event.at);
        }
    }
    return last;
}

}  // namespace

void wait_for_run(Run& run)
{
    read_page_run(page_next_run(), run);
}

void take_new_run_if_asked()
{
    if (new_run_ready()) {
        restart = true;
        emu::stop_program(0);
    }
}

bool restart_due(Run& run)
{
    if (!restart) {
        return false;
    }
    restart = false;
    run = std::move(next_run);
    next_run = Run{};
    return true;
}

void start_run(const Run& run, uint32_t start_ticks)
{
    page_run_starts(static_cast<int>(run.kind), run.again ? 1 : 0);
    if (run.kind == RunKind::new_game) {
        page_record_start(pcfiles::recording_header(program_name, start_ticks).c_str());
    }
}

RunHost::RunHost(WebHost& live, const Run& run) : live_(live), run_(run)
{
    if (run.kind == RunKind::new_game) {
        live_.start_clock();
        return;
    }
    pcfiles::RunnerSettings settings;
    settings.program_name = program_name;
    settings.start_ticks = run.script.start_ticks;
    runner_.emplace(run.script, settings);
    length_ = last_time(run.script);
    seek_to_ = run.kind == RunKind::resume ? UINT64_MAX : run.seek_to;
    sounding_ = run.kind == RunKind::film && seek_to_ == 0;
    paced_ms_ = emscripten_get_now();
    yielded_ms_ = paced_ms_;
}

double RunHost::elapsed_ticks()
{
    before_call(false);
    return runner_ ? runner_->elapsed_ticks() : live_.elapsed_ticks();
}

int RunHost::next_key()
{
    before_call(true);
    return runner_ ? runner_->next_key() : live_.next_key();
}

void RunHost::speaker_changed(double freq_hz)
{
    if (!runner_) {
        static_cast<emu::Host&>(live_).speaker_changed(freq_hz);
        return;
    }
    speaker_hz_ = freq_hz;
    if (sounding_) {
        static_cast<emu::Host&>(live_).speaker_changed(freq_hz);
    }
}

void RunHost::screen_kind_changed(uint8_t kind)
{
    static_cast<emu::Host&>(live_).screen_kind_changed(kind);
}

// The hint moves the replay's clock as it moved the recorded one, and the
// live host's as in any game.
void RunHost::idle_hinted(uint16_t ticks)
{
    if (runner_) {
        runner_->idle_hinted(ticks);
    } else {
        static_cast<emu::Host&>(live_).idle_hinted(ticks);
    }
}

// The film's tones sound while it plays at its own speed, drawn.
void RunHost::sound(bool on)
{
    if (on != sounding_) {
        sounding_ = on;
        static_cast<emu::Host&>(live_).speaker_changed(on ? speaker_hz_ : 0);
    }
}

bool RunHost::drawing() const
{
    return run_.kind == RunKind::film && runner_->clock().now() >= seek_to_;
}

void RunHost::before_call(bool keyboard_read)
{
    if (!runner_) {
        return;
    }
    serve();
    if (take_over_ && runner_->between_keys()) {
        go_live();
        return;
    }
    if (runner_->ends_at_call(keyboard_read)) {
        if (run_.kind == RunKind::resume) {
            go_live();
        } else {
            stay_at_end();
        }
        return;
    }
    pace();
}

// Once a millisecond: the page's controls and another run, a frame of the
// film when one is due, and a turn for the browser every max_busy_ms.
void RunHost::serve()
{
    const double now = std::floor(emscripten_get_now());
    if (now == served_ms_) {
        return;
    }
    served_ms_ = now;
    take_new_run_if_asked();
    if (run_.kind == RunKind::film) {
        read_controls();
    }
    if (drawing()) {
        live_.present_when_due();
    }
    if (now - yielded_ms_ >= max_busy_ms) {
        report_place();
        live_.wait_ms(0);
        yielded_ms_ = emscripten_get_now();
    }
}

void RunHost::read_controls()
{
    double control[4] = {1, 0, -1, 0};
    page_film_control(control);
    speed_ = control[0];
    paused_ = control[1] != 0;
    if (control[2] >= 0) {
        const auto to = static_cast<uint64_t>(control[2]);
        if (to < runner_->clock().now()) {
            wind_back(to);
        }
        seek_to_ = to;
    }
    take_over_ = take_over_ || control[3] != 0;
    sound(drawing() && speed_ == 1 && !paused_);
}

void RunHost::report_place()
{
    const auto at = static_cast<double>(runner_->clock().now());
    if (run_.kind == RunKind::film) {
        page_film_at(at, static_cast<double>(length_), ended_ ? 1 : 0);
    } else {
        page_progress(at, static_cast<double>(length_));
    }
}

// A film plays in the program's time, at its speed: a call the film has not
// reached yet waits for it, drawing the frames meanwhile. Winding forward
// and "fast" play through without waiting (winding draws nothing).
void RunHost::pace()
{
    if (run_.kind != RunKind::film) {
        return;
    }
    for (;;) {
        const double now = emscripten_get_now();
        const auto at = static_cast<double>(runner_->clock().now());
        if (!paused_) {
            film_units_ += (now - paced_ms_) * speed_ * units_per_ms;
        }
        paced_ms_ = now;
        if (!drawing() || speed_ == 0) {
            film_units_ = at;
            return;
        }
        film_units_ = std::min(film_units_, at + most_behind_units);
        if (!paused_ && at <= film_units_) {
            return;
        }
        report_place();
        uint32_t wait = idle_wait_ms;
        if (!paused_) {
            wait = static_cast<uint32_t>(std::ceil((at - film_units_) / (speed_ * units_per_ms)));
        }
        live_.present_when_due();
        live_.wait_ms(std::min(wait, live_.ms_until_frame()));
        yielded_ms_ = emscripten_get_now();
        serve();
    }
}

void RunHost::stay_at_end()
{
    ended_ = true;
    sound(false);
    report_place();
    for (;;) {
        serve();
        if (take_over_) {
            go_live();
            return;
        }
        live_.present_when_due();
        live_.wait_ms(std::min(idle_wait_ms, live_.ms_until_frame()));
        yielded_ms_ = emscripten_get_now();
    }
}

// The live host goes on from the runner's clock, with the tone that sounds.
// Its real time starts last, once the screen is drawn, so that the handover
// costs the program none of it.
void RunHost::go_live()
{
    page_gone_live(runner_->next_line(), runner_->missed() ? 1 : 0);
    live_.present_if_changed();
    live_.start_clock(runner_->clock());
    runner_.reset();
    static_cast<emu::Host&>(live_).speaker_changed(speaker_hz_);
}

// Back in the film: it starts again and plays at full speed to there (a
// run is the same every time).
void RunHost::wind_back(uint64_t to)
{
    next_run = run_;
    next_run.seek_to = to;
    next_run.again = true;
    restart = true;
    emu::stop_program(0);
}

}  // namespace pcweb
