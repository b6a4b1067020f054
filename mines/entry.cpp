/*
 * Starts the game from the global entry point, through mines::run().
 */
#include "mines/program.h"

void program_main()
{
    mines::run();
}
