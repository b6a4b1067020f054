// main() of every game page: runs the game's entry on the emulated PC with
// the page as its host, then leaves on the page what the text screen still
// shows, as DOS leaves it on the console (so a page that could not load its
// pictures says so).
#include <emscripten.h>

#include <string>

#include "frontend/core/session.h"
#include "frontend/web/web_host.h"
#include "platform/emu/machine.h"

// The program's entry, defined by each game.
void program_main();

EM_JS(void, page_ended, (const char* text), { PcPage.ended(UTF8ToString(text)); });

int main()
{
    pcweb::WebHost host;
    host.start_clock();
    frontcore::run_on_host(host, frontcore::time_of_day_ticks(), program_main);
    host.present_if_changed();
    page_ended(frontcore::console_leftovers(emu::machine()).c_str());
    return 0;
}
