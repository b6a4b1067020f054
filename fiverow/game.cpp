#include "fiverow/game.h"

namespace fiverow {

Game game;

}  // namespace fiverow
