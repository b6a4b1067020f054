#include "reversi/game.h"

namespace reversi {

Game game;

}  // namespace reversi
