/*
 * Starts the Reversi game by handing control to reversi::run.
 */
#include "reversi/program.h"

void program_main()
{
    reversi::run();
}
