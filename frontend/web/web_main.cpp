// main() of every game page: runs the game's entry on the emulated PC with
// the page as its host, then leaves on the page what the text screen still
// shows, as DOS leaves it on the console (so a page that could not load its
// pictures says so).
#include <emscripten.h>

#include <string>

#include "frontend/web/web_host.h"
#include "platform/emu/machine.h"

// The program's entry, defined by each game.
void program_main();

EM_JS(double, page_ticks_since_midnight, (), { return PcPage.ticksSinceMidnight(); });
EM_JS(void, page_ended, (const char* text), { PcPage.ended(UTF8ToString(text)); });

int main()
{
    emu::Machine& machine = emu::machine();
    const auto start = static_cast<uint32_t>(page_ticks_since_midnight());
    machine.reset(start < emu::ticks_per_day ? start : 0);
    pcweb::WebHost host;
    machine.set_host(&host);
    emu::run_program(program_main);
    machine.set_host(nullptr);
    host.present_if_changed();
    const std::string text = machine.video_mode() == 3 ? machine.text_snapshot() : std::string();
    page_ended(text.c_str());
    return 0;
}
