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
#include "level/perdeu.h"
#include "platform/utf.h"
#include "support/game_fixture.h"

namespace lumeno::level_test {

using test_support::kEnglish;
using test_support::kPortuguese;

class LevelGame : public test_support::GameFixture {
 public:
  using Setup = std::function<void(state::PlayerData&)>;

  explicit LevelGame(const platform::ResourcePack& pack = test_support::realPack()) : GameFixture(pack) {
    h.start();
    h.advance(3.5);
  }

  // Picks the language and the theme as a player would; setup runs just
  // before the level screen loads.
  void enter(int language = kPortuguese, bool day = true, const Setup& setup = {}) {
    h.press(language == kPortuguese ? "Portuguese" : "English");
    if (setup) setup(data());
    if (language == kPortuguese) h.press(day ? "buttonDia" : "buttonNoite");
    else h.press(day ? "buttonDay" : "buttonNight");
    const char* screen = language == kPortuguese ? "Portugues" : "English";
    if (h.screenName() != screen) throw std::logic_error("not on the level screen: " + h.screenName());
  }

  // One frame of 1/fps, as the driver runs them.
  void frame(int fps) { h.engine().frame(static_cast<float>(1.0 / fps)); }

  level::Perdeu& perdeu() { return *level::Perdeu::gameControl.get(); }
  ads::ShowInterticial& interstitial() { return *ads::ShowInterticial::gameControl.get(); }
  ads::ShowReward& reward() { return *ads::ShowReward::gameControl.get(); }
  platform::FakeAds& ads() { return h.ads(); }

  std::string text(const std::string& element) { return platform::u8(h.text(element)); }
};

}  // namespace lumeno::level_test
