// game_fixture.h: what every test that plays the real game reads back: the
// running player state, its save files, its pending calls; and the games the
// level, ads and reward tests play, each starting its own way.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

#include "ads/ad_placements.h"
#include "driver/headless.h"
#include "level/perdeu.h"
#include "platform/atomic_file.h"
#include "platform/utf.h"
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

// LevelGame: the real game, played from its first screen onto a level screen.
//
// For the countdown and the ad placements: everything the level screen holds
// is the shipped layout, every service a fake the test drives.
class LevelGame : public GameFixture {
 public:
  using Setup = std::function<void(state::PlayerData&)>;

  explicit LevelGame(const platform::ResourcePack& pack = realPack()) : GameFixture(pack) {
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

// RewardGame: the real reward screens over a game that has just started.
//
// The level screens are replaced by empty ones, so these tests stand on the
// reward screens alone and a way back simply lands on "Portugues" or "English".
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
