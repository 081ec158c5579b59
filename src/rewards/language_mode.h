// language_mode.h: what the reward screens share: which language is played and the way back.
#pragma once

#include "platform/controller.h"
#include "state/player_data.h"

namespace lumeno::rewards {

// Only 1 is Portuguese; 2, and 0 before a language is chosen, play in English.
inline bool portugueseMode(const state::PlayerData& data) { return data.typeLanguage == 1; }

// The level screen of the language being played; every way back leads there.
inline const char* levelScreen(const state::PlayerData& data) {
  return portugueseMode(data) ? "Portugues" : "English";
}

// The running PlayerData. It lives on the first screen, so a reward screen
// opened without it is a broken setup, reported by the screen's type name.
state::PlayerData& runningPlayerData(const platform::Controller& screen);

}  // namespace lumeno::rewards
