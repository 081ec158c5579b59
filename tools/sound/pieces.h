// pieces.h: the game's sound effects and music, as note data.
#pragma once

#include <vector>

#include "synth.h"

namespace lumeno::sound {

// Every clip the game plays, named as in the resource pack.
std::vector<Piece> pieces();

}  // namespace lumeno::sound
