// main() of every game page: runs the game's entry on the emulated PC, one
// run after another as the page asks (a new game, the stored game
// continued, a film), with the page as its host. At a program's end it
// leaves on the page what the text screen still shows, as DOS leaves it on
// the console (so a page that could not load its pictures says so).
#include <emscripten.h>

#include <string>

#include "frontend/core/session.h"
#include "frontend/web/page_run.h"
#include "frontend/web/program_state.h"
#include "frontend/web/web_host.h"
#include "platform/emu/machine.h"
#include "platform/pc.h"
#include "toolkit/state.h"

// The program's entry, defined by each game.
void program_main();

EM_JS(void, page_ended, (const char* text), { PcPage.ended(UTF8ToString(text)); });

namespace pcweb {

void reset_program_state()
{
    pc_in = PcRegisters{};
    pc_out = PcAnswer{};
    toolkit = ToolkitState{};
    reset_game();
}

}  // namespace pcweb

int main()
{
    pcweb::Run run;
    pcweb::wait_for_run(run);
    for (;;) {
        pcweb::reset_program_state();
        const uint32_t start_ticks =
            run.kind == pcweb::RunKind::new_game ? frontcore::time_of_day_ticks() : run.script.start_ticks;
        pcweb::start_run(run, start_ticks);
        pcweb::WebHost live;
        pcweb::RunHost host(live, run);
        frontcore::run_on_host(host, start_ticks, program_main);
        if (pcweb::restart_due(run)) {
            continue;
        }
        live.present_if_changed();
        page_ended(frontcore::console_leftovers(emu::machine()).c_str());
        pcweb::wait_for_run(run);
    }
}
