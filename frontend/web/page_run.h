// The runs of the program that the page asks for: a new game; the stored
// game continued, its record replayed at full speed (nothing drawn or
// sounded) and live from the call where the page closed; or a film, a
// record or key script played back in the program's time, which may be
// paused, sped up, wound back and forth and taken over live.
//
// A replay is the headless runner's (pcfiles::ScriptRunner), call for call
// as `--script` replays a recording. Where the record ends (or the player
// takes over), the page's live host goes on from the runner's clock
// (PacedHost::start_clock), and what the record played stays the game's
// record, which the live host goes on writing.
#pragma once

#include <cstdint>
#include <optional>

#include "frontend/files/script.h"
#include "frontend/files/script_runner.h"
#include "frontend/web/web_host.h"
#include "platform/emu/machine.h"

namespace pcweb {

// As page.js (records.js) numbers them.
enum class RunKind : int { new_game = 0, resume = 1, film = 2 };

struct Run {
    RunKind kind = RunKind::new_game;
    pcfiles::ParsedScript script;
    uint64_t seek_to = 0;  // a film: played at full speed, not drawn, up to this time
    bool again = false;    // the film on view, started again to wind it back
};

// Waits for the page to ask for a run (at the start, and when the program
// has ended) and reads it; a script that cannot be played is reported on
// the page and gives a new game.
void wait_for_run(Run& run);
// While a run goes on: when the page asks for another (a new game, a record
// opened) whose script can be played, stops the program so that main
// starts it; one that cannot be played is reported and the game goes on.
void take_new_run_if_asked();
// After the program stopped: true with the run to start when a new one is
// due.
bool restart_due(Run& run);
// Tells the page the run starts; a new game's record begins.
void start_run(const Run& run, uint32_t start_ticks);

// The machine's host for one run: the replay's runner while it plays, then
// the page's live host.
class RunHost : public emu::Host {
public:
    RunHost(WebHost& live, const Run& run);

    double elapsed_ticks() override;
    int next_key() override;
    void speaker_changed(double freq_hz) override;
    void screen_kind_changed(uint8_t kind) override;
    void idle_hinted(uint16_t ticks) override;

private:
    // Everything a replayed call does first: the page's controls, frames,
    // the film's pace; the live host takes over where the replay ends.
    void before_call(bool keyboard_read);
    void serve();
    void read_controls();
    void report_place();
    void pace();
    // The film has played to its end: it waits there for a take over (or a
    // wind back, which starts it again).
    void stay_at_end();
    void go_live();
    [[noreturn]] void wind_back(uint64_t to);
    bool drawing() const;
    void sound(bool on);

    WebHost& live_;
    const Run& run_;
    std::optional<pcfiles::ScriptRunner> runner_;
    uint64_t length_ = 0;  // the script's last time, 0 when it has none
    uint64_t seek_to_ = 0;
    double speed_ = 1;     // film speed, 0 as fast as it goes
    bool paused_ = false;
    bool take_over_ = false;
    bool ended_ = false;
    double film_units_ = 0;  // how far in program time the film may have got
    double paced_ms_ = 0;    // when film_units_ was brought up to date
    double served_ms_ = -1;
    double yielded_ms_ = 0;
    double speaker_hz_ = 0;
    bool sounding_ = true;  // the program's tones reach the page
};

}  // namespace pcweb
