#include "mines/game.h"

namespace mines {

Game game;

}  // namespace mines
