// language_mode.h: what the reward screens share: which language is played, how the
// screen is named, and the way back.
#pragma once

#include "platform/controller.h"
#include "platform/engine.h"
#include "state/language.h"

namespace lumeno::rewards {

// The level screen of the language being played; every way back leads there.
inline const char* levelScreen(const state::PlayerData& data) {
  return state::inLanguagePlayed(data, [](auto lang) { return decltype(lang)::levelScreen; });
}

// Names a reward screen for a person in the language being played: `title`
// picks the name from that language's profile.
template <class Title>
void describeScreen(platform::Controller& c, Title title) {
  state::inLanguagePlayed(state::runningPlayerData(c),
                          [&](auto lang) { c.engine().describeScreen(title(lang), decltype(lang)::code); });
}

}  // namespace lumeno::rewards
