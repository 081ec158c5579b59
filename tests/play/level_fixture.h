// level_fixture.h: level screens over small fixture lists, for the word-play
// tests, and the real level screens for the tests of the controls and the ways out.
//
// The packs carry the real level layouts (read from the source tree), a boot
// screen with the player state, and whatever lists a test gives. A stand-in
// countdown sits on ObjetoAds so a test can see when it is stopped.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "driver/headless.h"
#include "game/game.h"
#include "level/level_controller.h"
#include "platform/engine.h"
#include "play/word_check.h"
#include "rewards/quest.h"
#include "state/player_data.h"
#include "support/fixture_pack.h"
#include "support/game_fixture.h"

namespace lumeno::play_test {

// Counts its frames until its update is switched off, as the countdown would run.
class Ticker : public platform::Controller {
 public:
  static inline platform::GameControl<Ticker> gameControl;
  void onCreate() override { gameControl.registerIfEmpty(*this); }
  void update(float) override { ++frames; }
  int frames = 0;
};

inline std::string readSource(const std::string& relative) {
  std::ifstream in(std::string(LUMENO_SOURCE_DIR) + "/" + relative, std::ios::binary);
  if (!in) ADD_FAILURE() << "cannot read " << relative;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The real layout of a level screen with the stand-in countdown on ObjetoAds.
inline std::string levelLayout(const std::string& screen) {
  auto layout = nlohmann::json::parse(readSource("resources/screens/" + screen + ".json"));
  bool found = false;
  for (auto& e : layout["elements"]) {
    if (e.contains("name") && e["name"] == "ObjetoAds") {
      e["controllers"] = nlohmann::json::array({{{"type", "Ticker"}}});
      found = true;
    }
  }
  if (!found) ADD_FAILURE() << screen << " has no top-level ObjetoAds";
  return layout.dump();
}

// "w/w/.../w": one entry for each of `count` levels.
inline std::string repeated(const std::string& word, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += (i ? "/" : "") + word;
  return out;
}

// Lists of the Portuguese level screen: every level's main word is Casa but
// level 3's (Janela).
inline std::map<std::string, std::string> portugueseLists() {
  std::string levels = "Casa/Casa/Janela/" + repeated("Casa", 597);
  return {
      {"ArquivoTxt/Portuguese/Palavras/Pl", levels},
      {"ArquivoTxt/Portuguese/Inaq/Inadequado", "saco/bobo"},
      {"ArquivoTxt/Portuguese/Letras/a", "asa/as/asas/ar/as a"},
      {"ArquivoTxt/Portuguese/Letras/c", "casa/caso"},
      {"ArquivoTxt/Portuguese/Letras/s", "saca/saco"},
      // Decoys where a path-like look-up of "/", "." or "\" would land, and
      // where half of an emoji would land once made into text.
      {"ArquivoTxt/Portuguese/Letras", "./\\"},
      {"ArquivoTxt/Portuguese", "./\\"},
      {"ArquivoTxt/Portuguese/Letras/\uFFFD", "\uFFFD"},
  };
}

// Lists of the English level screen: every main word is Generations.
inline std::map<std::string, std::string> englishLists() {
  return {
      {"ArquivoTxt/English/Words/WD", repeated("Generations", 600)},
      {"ArquivoTxt/English/Inade/Inadequate", "snot"},
      {"ArquivoTxt/English/Letters/g", "generation/gear"},
      {"ArquivoTxt/English/Letters/s", "senator/sing"},
  };
}

inline platform::ResourcePack levelPack(const std::map<std::string, std::string>& lists) {
  platform::ResourcePack pack;
  pack.put("screens/Boot", R"({"elements": [{"name": "Data", "controllers": [{"type": "PlayerData"}]}]})");
  pack.put("screens/Elsewhere", R"({"elements": [{"name": "Nothing"}]})");
  pack.put("screens/Portugues", levelLayout("Portugues"));
  pack.put("screens/English", levelLayout("English"));
  for (const auto& [name, text] : lists) pack.put(name, text);
  // The level screens include shared parts.
  for (const auto& name : test_support::realPack().names())
    if (name.rfind("screens/parts/", 0) == 0) pack.put(name, std::string(*test_support::realPack().find(name)));
  return pack;
}

inline void registerWithTicker(platform::ControllerRegistry& r) {
  game::registerGame(r);
  r.add<Ticker>("Ticker");
}

// One run of the game on a fixture pack: the player state from the boot
// screen, then a level screen.
class Session {
 public:
  using Setup = std::function<void(state::PlayerData&)>;

  explicit Session(std::map<std::string, std::string> lists = portugueseLists())
      : pack_(levelPack(lists)), h(pack_, {}, registerWithTicker) {
    h.open("Boot");
  }

  state::PlayerData& data() { return *state::PlayerData::gameControl.get(); }

  // Sets up the player state, then opens the level screen.
  void open(const std::string& screen, const Setup& setup = {}) {
    if (setup) setup(data());
    h.open(screen);
  }
  void openLevel(std::int32_t level, const Setup& setup = {}) {
    open("Portugues", [&](state::PlayerData& p) {
      p.Level_Br = level;
      if (setup) setup(p);
    });
  }

  void submit(const std::u16string& word) {
    h.type("Entrada", word);
    h.press("Ok");
  }

  // The pack the engine reads; a test may change it between presses.
  platform::ResourcePack& pack() { return pack_; }
  level::Niveis& niveis() { return *level::Niveis::gameControl.get(); }
  level::Niveis2& niveis2() { return *level::Niveis2::gameControl.get(); }
  template <class Check = play::GeralApi>
  Check& check(const std::string& type = "GeralApi") {
    auto* c = dynamic_cast<Check*>(h.engine().findController(type));
    if (!c) throw std::logic_error("no " + type + " on the screen");
    return *c;
  }
  Ticker& ticker() { return *Ticker::gameControl.get(); }
  platform::SoundSource& sound(const std::string& element) { return *h.element(element).sound; }
  int pendingNamed(const std::string& name) const {
    int n = 0;
    for (const auto& p : h.pending()) n += p.name == name;
    return n;
  }
  int logLinesWith(const std::string& part) {
    int n = 0;
    for (const auto& line : h.system().logLines) n += line.find(part) != std::string::npos;
    return n;
  }

 private:
  platform::ResourcePack pack_;

 public:
  driver::Headless h;
};

// The real level screens, with everything they carry
// (countdown, ads, quests), over small word lists, for the tests of the
// controls and of the ways out of a level.
//
// The pack is the shipped one with a boot screen for the player state and the
// fixture lists above on top, every Portuguese level's main word
// being Casa. Ads and clock are the driver's fakes.
using test_support::kEnglish;
using test_support::kPortuguese;

inline platform::ResourcePack gamePack() {
  platform::ResourcePack pack;
  const platform::ResourcePack& real = test_support::realPack();
  for (const auto& name : real.names()) pack.put(name, std::string(*real.find(name)));
  pack.put("screens/Boot", R"({"elements": [{"name": "Data", "controllers": [{"type": "PlayerData"}]}]})");
  auto lists = portugueseLists();
  lists["ArquivoTxt/Portuguese/Palavras/Pl"] = repeated("Casa", 600);
  for (const auto& [name, text] : lists) pack.put(name, text);
  for (const auto& [name, text] : englishLists()) pack.put(name, text);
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

}  // namespace lumeno::play_test
