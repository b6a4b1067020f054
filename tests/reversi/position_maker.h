// Random positions for the search tests and the benchmark.
#pragma once

#include <cstdint>
#include <random>

namespace kelda_test {

enum class PositionKind {
    played,     // random legal moves from the start, any length
    late,       // random legal moves until few squares are left
    scattered,  // every playable square empty, White or Black at random
};

// Sets up reversi::game for the size and pattern and makes a position of
// the kind; weights change as in play (a played square's negative weight
// becomes 0) and are sometimes flattened as late in a game.
void make_random_position(std::mt19937& random, int16_t size, int16_t pattern, PositionKind kind);

// Plays one random legal move for side_to_move, or passes; false when
// neither side can move. Switches side_to_move either way.
bool play_random_move(std::mt19937& random);

}  // namespace kelda_test
