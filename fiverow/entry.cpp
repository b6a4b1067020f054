/*
 * Passes control from the global entry point to the game's shell.
 */
#include "fiverow/program.h"

void program_main()
{
    fiverow::run();
}
