// level_game.h: the real game, played from its first screen onto a level screen.
//
// For the countdown and the ad placements: everything the level screen holds
// is the shipped layout, every service a fake the test drives.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "ads/ad_placements.h"
#include "driver/headless.h"
#include "level/perdeu.h"
#include "platform/atomic_file.h"
#include "platform/utf.h"
#include "state/player_data.h"
#include "state/save_format.h"
#include "support/fixture_pack.h"

namespace lumeno::level_test {

inline constexpr int kPortuguese = 1;
inline constexpr int kEnglish = 2;

class LevelGame {
 public:
  using Setup = std::function<void(state::PlayerData&)>;

  explicit LevelGame(const platform::ResourcePack& pack = testing::realPack()) : h(pack) {
    h.start();
    h.advance(3.5);
  }

  // Picks the language and the theme as a player would; setup runs just
  // before the level screen loads.
  void enter(int language = kPortuguese, bool day = true, const Setup& setup = {}) {
    h.press(language == kPortuguese ? "Portuguese" : "English");
    if (setup) setup(data());
    if (language == kPortuguese)
      h.press(day ? "buttonDia" : "buttonNoite");
    else
      h.press(day ? "buttonDay" : "buttonNight");
    const char* screen = language == kPortuguese ? "Portugues" : "English";
    if (h.screenName() != screen) throw std::logic_error("not on the level screen: " + h.screenName());
  }

  // One frame of 1/fps, as the driver runs them.
  void frame(int fps) { h.engine().frame(static_cast<float>(1.0 / fps)); }

  state::PlayerData& data() { return *state::PlayerData::gameControl.get(); }
  level::Perdeu& perdeu() { return *level::Perdeu::gameControl.get(); }
  ads::ShowInterticial& interstitial() { return *ads::ShowInterticial::gameControl.get(); }
  ads::ShowReward& reward() { return *ads::ShowReward::gameControl.get(); }
  platform::FakeAds& ads() { return h.ads(); }

  std::string text(const std::string& element) { return platform::u8(h.text(element)); }
  int saves(const char* file) const { return state::PlayerData::gameControl->savesOf(h.dataFolder() + file); }
  int pendingNamed(const std::string& name) const {
    int n = 0;
    for (const auto& p : h.pending()) n += p.name == name;
    return n;
  }
  // Ad_Interstitial as the ads file holds it.
  std::int32_t savedAdCounter() const {
    auto bytes = platform::readFile(h.dataFolder() + state::kFileAds);
    if (!bytes) return INT32_MIN;
    auto record = state::decode(std::span<const std::uint8_t>(*bytes));
    if (!record || !std::holds_alternative<state::Ad>(*record)) return INT32_MIN;
    return std::get<state::Ad>(*record).ad;
  }

  driver::Headless h;
};

}  // namespace lumeno::level_test
