#include "mines/game.h"

void program_main()
{
    mines::run();
}
