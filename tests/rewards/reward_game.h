// reward_game.h: the real reward screens over a game that has just started.
//
// The level screens are replaced by empty ones, so these tests stand on the
// reward screens alone and a way back simply lands on "Portugues" or "English".
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "support/game_fixture.h"

namespace lumeno::test_support {

inline const platform::ResourcePack& rewardPack() {
  static const platform::ResourcePack pack = [] {
    platform::ResourcePack p = realPack();
    p.put("screens/Portugues", R"({"elements": [{"name": "LevelPortugues"}]})");
    p.put("screens/English", R"({"elements": [{"name": "LevelEnglish"}]})");
    return p;
  }();
  return pack;
}

struct RewardGame : GameFixture {
  // Started on the splash screen (first-run saves done), in the given language mode.
  explicit RewardGame(int typeLanguage) : GameFixture(rewardPack()) {
    h.start();
    data().typeLanguage = typeLanguage;
  }
  template <class T>
  T& controller(const char* type) {
    auto* c = dynamic_cast<T*>(h.engine().findController(type));
    if (!c) throw std::runtime_error(std::string("no controller ") + type + " on " + h.screenName());
    return *c;
  }
};

}  // namespace lumeno::test_support
