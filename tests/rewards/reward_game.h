// reward_game.h: the real reward screens over a game that has just started.
//
// The level screens are replaced by empty ones, so these tests stand on the
// reward screens alone and a way back simply lands on "Portugues" or "English".
#pragma once

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "driver/headless.h"
#include "platform/atomic_file.h"
#include "state/player_data.h"
#include "state/save_format.h"
#include "support/fixture_pack.h"

namespace lumeno::testing {

inline const platform::ResourcePack& rewardPack() {
  static const platform::ResourcePack pack = [] {
    platform::ResourcePack p = realPack();
    p.put("screens/Portugues", R"({"elements": [{"name": "LevelPortugues"}]})");
    p.put("screens/English", R"({"elements": [{"name": "LevelEnglish"}]})");
    return p;
  }();
  return pack;
}

inline constexpr int kPortuguese = 1;
inline constexpr int kEnglish = 2;

struct RewardGame {
  // Started on the splash screen (first-run saves done), in the given language mode.
  explicit RewardGame(int typeLanguage) {
    h.start();
    data().typeLanguage = typeLanguage;
  }
  state::PlayerData& data() { return *state::PlayerData::gameControl.get(); }
  int saves(const char* file) const { return state::PlayerData::gameControl->savesOf(h.dataFolder() + file); }
  // The progress record a save file holds now.
  state::ProgressRecord saved(const char* file) const {
    auto bytes = platform::readFile(h.dataFolder() + file);
    EXPECT_TRUE(bytes) << file;
    if (!bytes) return {};
    auto d = state::decode(std::span<const std::uint8_t>(*bytes));
    EXPECT_TRUE(d) << file;
    if (!d) return {};
    if (auto* p = std::get_if<state::DataPortugues>(&*d)) return *p;
    return std::get<state::DataEnglish>(*d);
  }
  template <class T>
  T& controller(const char* type) {
    auto* c = dynamic_cast<T*>(h.engine().findController(type));
    if (!c) throw std::runtime_error(std::string("no controller ") + type + " on " + h.screenName());
    return *c;
  }

  driver::Headless h{rewardPack()};
};

}  // namespace lumeno::testing
