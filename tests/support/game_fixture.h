// game_fixture.h: what every test that plays the real game reads back: the
// running player state, its save files, its pending calls. The fixtures of
// the level, play and reward tests build on it, each starting its own way.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "driver/headless.h"
#include "platform/atomic_file.h"
#include "state/language.h"
#include "state/player_data.h"
#include "state/save_format.h"
#include "support/fixture_pack.h"

namespace lumeno::test_support {

// typeLanguage as the game saves it.
inline constexpr int kPortuguese = static_cast<int>(state::Language::Portuguese);
inline constexpr int kEnglish = static_cast<int>(state::Language::English);

class GameFixture {
 public:
  template <class... Args>
  explicit GameFixture(Args&&... args) : h(std::forward<Args>(args)...) {}

  state::PlayerData& data() { return *state::PlayerData::gameControl.get(); }

  // Successful saves of the file (kFilePortugues, ...) since the game started.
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
    if (auto* e = std::get_if<state::DataEnglish>(&*d)) return *e;
    ADD_FAILURE() << file << " holds the ads record";
    return {};
  }
  // Ad_Interstitial as the ads file holds it; INT32_MIN when it cannot be read.
  std::int32_t savedAds() const {
    auto bytes = platform::readFile(h.dataFolder() + state::kFileAds);
    EXPECT_TRUE(bytes);
    if (!bytes) return INT32_MIN;
    auto d = state::decode(std::span<const std::uint8_t>(*bytes));
    const state::Ad* ad = d ? std::get_if<state::Ad>(&*d) : nullptr;
    EXPECT_TRUE(ad);
    return ad ? ad->ad : INT32_MIN;
  }
  int pendingNamed(const std::string& name) const {
    int n = 0;
    for (const auto& p : h.pending()) n += p.name == name;
    return n;
  }

  driver::Headless h;
};

}  // namespace lumeno::test_support
