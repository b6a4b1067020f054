#include "reversi/game.h"

void program_main()
{
    reversi::run();
}
