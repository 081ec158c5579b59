// level_screen_support.h: the real level screens, with everything they carry
// (countdown, ads, quests), over small word lists, for the tests of the
// controls and of the ways out of a level.
//
// The pack is the shipped one with a boot screen for the player state and the
// fixture lists of play_support.h on top, every Portuguese level's main word
// being Casa. Ads and clock are the driver's fakes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "level/level_controller.h"
#include "play_support.h"
#include "rewards/quest.h"
#include "support/game_fixture.h"

namespace lumeno::level_test {

using test_support::kEnglish;
using test_support::kPortuguese;

inline platform::ResourcePack gamePack() {
  platform::ResourcePack pack;
  const platform::ResourcePack& real = test_support::realPack();
  for (const auto& name : real.names()) pack.put(name, std::string(*real.find(name)));
  pack.put("screens/Boot", R"({"elements": [{"name": "Data", "controllers": [{"type": "PlayerData"}]}]})");
  auto lists = play_test::portugueseLists();
  lists["ArquivoTxt/Portuguese/Palavras/Pl"] = play_test::repeated("Casa", 600);
  for (const auto& [name, text] : lists) pack.put(name, text);
  for (const auto& [name, text] : play_test::englishLists()) pack.put(name, text);
  return pack;
}

inline const platform::ResourcePack& sharedPack() {
  static const platform::ResourcePack pack = gamePack();
  return pack;
}

// Words the fixture lists accept, in the order a level takes them.
inline const std::vector<std::u16string>& acceptedWords(int language) {
  static const std::vector<std::u16string> portuguese = {u"asa", u"as", u"saca"};
  static const std::vector<std::u16string> english = {u"gear", u"sing", u"generation"};
  return language == kPortuguese ? portuguese : english;
}

// A run of the game: the player state from the boot screen, then level screens.
class Game : public test_support::GameFixture {
 public:
  using Setup = std::function<void(state::PlayerData&)>;
  using Register = std::function<void(platform::ControllerRegistry&)>;

  explicit Game(const platform::ResourcePack& pack = sharedPack(), Register reg = {})
      : GameFixture(pack, std::string(), std::move(reg)) {
    boot();
  }

  // The first screen of a run: first-run saves, then one fixed step so the
  // player state has seen the (fake) network.
  void boot() {
    h.open("Boot");
    h.advance(0.05);
  }
  // Ends the run; the next one loads what the files hold.
  void restartGame() {
    h.restart();
    boot();
  }

  // Sets up the player state, then opens the level screen of that language.
  void open(int language, const Setup& setup = {}) {
    language_ = language;
    data().typeLanguage = language;
    if (setup) setup(data());
    h.open(language == kPortuguese ? "Portugues" : "English");
  }
  void openPortuguese(const Setup& setup = {}) { open(kPortuguese, setup); }
  void openEnglish(const Setup& setup = {}) { open(kEnglish, setup); }

  // Types as many accepted words as the level asks for and waits for the next-level panel.
  void completeLevel() {
    const auto& words = acceptedWords(language_);
    std::int32_t needed =
        language_ == kPortuguese ? level::Niveis::gameControl->numberWords : level::Niveis2::gameControl->numberWords;
    for (std::int32_t i = 0; i <= needed; ++i) {
      h.type("Entrada", words.at(static_cast<std::size_t>(i)));
      h.press("Ok");
    }
    h.advance(1.9);
  }
  // Completes the level, presses next level, and comes back to the level screen.
  void passLevel() {
    completeLevel();
    h.press("ButtonNextLevel");
    h.open(language_ == kPortuguese ? "Portugues" : "English");
  }

  state::ProgressRecord savedPortuguese() const { return saved(state::kFilePortugues); }
  state::ProgressRecord savedEnglish() const { return saved(state::kFileEnglish); }

  // The level controller's own element carries the press sound.
  int pressSounds() { return h.element("LevelControl").sound->playCount; }
  platform::SoundSource& music() { return *h.element("CameraAudio").sound; }
  rewards::Quest& quest() { return *rewards::Quest::gameControl.get(); }
  std::string lastUrl() { return h.system().openedUrls.empty() ? std::string() : h.system().openedUrls.back(); }
  // Shows an element and every panel above it, as the screen would before a press.
  void reveal(const std::string& name) {
    for (platform::Element* e = &h.element(name); e; e = e->parent()) e->setActive(true);
  }

 private:
  int language_ = kPortuguese;
};

}  // namespace lumeno::level_test
