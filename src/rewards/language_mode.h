// language_mode.h: what the reward screens share: which language is played and the way back.
#pragma once

#include "state/language.h"

namespace lumeno::rewards {

// The level screen of the language being played; every way back leads there.
inline const char* levelScreen(const state::PlayerData& data) {
  return state::playsPortuguese(data) ? "Portugues" : "English";
}

}  // namespace lumeno::rewards
