// screen_catalogue.h: every screen of the real pack in every state a player
// meets it in, in both themes and both languages, for the layout checks.
//
// Each scene is staged on the real game through the headless driver: the
// first screen starts the player state, its fields are set, the screen opens
// and the player's doings (presses, waits, draws) bring up the panel. Where a
// state comes from something slow to play for real (fourteen found words, a
// rare-quest line, a notice), the elements are shown and filled as the game
// would show and fill them. The long texts are in: level 600 ("Forme 14
// palavras com:", "nivel:600"), medal counts of five and six digits, and
// twelve-letter words in every slot.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "driver/headless.h"
#include "platform/utf.h"
#include "state/language.h"
#include "rewards/prize_draw.h"
#include "state/player_data.h"
#include "support/fixture_pack.h"

namespace lumeno::sdl_test {

inline constexpr int kPortuguese = 1;
inline constexpr int kEnglish = 2;

struct Scene {
  std::string screen;
  int language = kPortuguese;
  bool day = true;
  std::string state;  // what is open, see statesOf()

  std::string label() const {
    return screen + "/" + (language == kPortuguese ? "pt" : "en") + "/" + (day ? "day" : "night") + "/" + state;
  }
};

inline bool levelScreen(const std::string& screen) { return screen == "Portugues" || screen == "English"; }

// The panels and moments of each screen.
inline std::vector<std::string> statesOf(const std::string& screen) {
  if (levelScreen(screen))
    return {"first-level", "long-texts",    "Certo",      "Errado",     "InadequadoText", "JaFoi",
            "Aguarde",     "rare-quest",    "rules",      "settings",   "music-off",      "rate-us",
            "quest",       "quest-done",    "next-level", "skipped",    "coming-soon",    "loss-message",
            "loss",        "no-connection", "no-ads",     "loss-no-ads"};
  if (screen == "EscolhaOIdioma") return {"opening", "debug"};
  if (screen == "freeLuck") return {"filling", "ok", "free-spin"};
  if (screen == "luck") {
    std::vector<std::string> states = {"spin", "eating"};
    for (int display = 0; display < 9; ++display) states.push_back("prize" + std::to_string(display));
    return states;
  }
  if (screen == "Shop") return {"offer", "no-medals"};
  return {"opening"};
}

inline const std::vector<std::string>& allScreens() {
  static const std::vector<std::string> screens = {"Splash",  "EscolhaOIdioma", "nome", "name", "Portugues",
                                                   "English", "freeLuck",       "luck", "Shop"};
  return screens;
}

// Every screen, state, theme and language; a screen of one language only in that one.
inline std::vector<Scene> allScenes() {
  std::vector<Scene> out;
  for (const std::string& screen : allScreens()) {
    std::vector<int> languages = {kPortuguese, kEnglish};
    if (screen == "Portugues" || screen == "nome") languages = {kPortuguese};
    if (screen == "English" || screen == "name") languages = {kEnglish};
    for (int language : languages)
      for (bool day : {true, false})
        for (const std::string& state : statesOf(screen)) out.push_back({screen, language, day, state});
  }
  return out;
}

// Twelve-letter words, upper case as the tiles type them, among the widest
// the font draws.
inline const std::vector<std::u16string>& longWords(int language) {
  static const std::vector<std::u16string> portuguese = {
      u"COMEMORAÇÕES", u"DESEMPREGADO", u"MOVIMENTAÇÃO", u"NOMINALMENTE", u"COMPROMETIDO",
      u"DESCONFIANÇA", u"AMADURECIDOS", u"MANIFESTAÇÃO", u"MODERNIZADOS", u"COMEMORATIVO",
      u"DEMOCRATIZAR", u"MONOPOLIZADO", u"ACOMPANHANDO", u"DOCUMENTAÇÃO"};
  static const std::vector<std::u16string> english = {
      u"WORKMANSHIPS", u"MAINSTREAMED", u"EMBARRASSING", u"ACCOMPLISHED", u"DOWNLOADABLE",
      u"NEWSPAPERMAN", u"HANDWRITINGS", u"OVERWHELMING", u"MISDEMEANOUR", u"COMMANDMENTS",
      u"WHEELBARROWS", u"MARKSMANSHIP", u"WOODWORKINGS", u"MOUNTAINSIDE"};
  return language == kPortuguese ? portuguese : english;
}

class SceneStage {
 public:
  SceneStage() : h(test_support::realPack()) {}

  state::PlayerData& data() { return *state::PlayerData::gameControl.get(); }

  // Reveals the element and what holds it, as the game shows a panel.
  void reveal(const std::string& name) {
    for (platform::Element* e = &h.element(name); e; e = e->parent()) e->setActive(true);
  }

  void stage(const Scene& s) {
    const bool pt = s.language == kPortuguese;
    h.system().debug = s.state == "debug";
    h.start();
    h.advance(0.05);
    state::PlayerData& d = data();
    d.typeLanguage = s.language;
    d.mode = s.day;
    for (auto* rules : {&d.Rules_Br, &d.Rules_Eua}) *rules = u"Closed";
    std::int32_t& level = pt ? d.Level_Br : d.Level_Eua;
    std::int32_t& medals = pt ? d.Medal_Br : d.Medal_Eua;
    std::int32_t& freeLuck = pt ? d.Free_LuckBr : d.Free_LuckEua;
    const std::string& st = s.state;

    if (levelScreen(s.screen)) {
      level = st == "first-level" || st == "next-level" ? 1 : 600;
      medals = st == "first-level" ? 0 : 12345;
      if (st == "long-texts") medals = 123456;
      if (st == "rules") (pt ? d.Rules_Br : d.Rules_Eua) = u"Open";
      if (st == "rate-us") (pt ? d.RateUs_Br : d.RateUs_Eua) = 13;
      if (st == "coming-soon") level = 601;
      if (st == "no-connection") h.system().reach = platform::Reachability::NotReachable;
      if (st == "skipped") h.ads().nextLoads[platform::AdKind::Rewarded].push_back(platform::FakeAds::Outcome::Loaded);
    }
    if (s.screen == "freeLuck") freeLuck = st == "free-spin" ? 5 : 1;
    if (s.screen == "Shop") medals = st == "no-medals" ? 0 : 123456;

    h.open(s.screen);
    h.advance(0.1);

    if (levelScreen(s.screen)) stageLevel(s);
    if (s.screen == "freeLuck" && st != "filling") h.advance(6);
    if (s.screen == "luck" && st != "spin") {
      if (st.rfind("prize", 0) == 0) h.system().nextRandom.push_back(drawFor(std::stoi(st.substr(5))));
      h.press("ButtonpSpin");
      h.advance(st == "eating" ? 1 : 3.5);
    }
    if (s.screen == "Shop" && st == "no-medals") h.press("ButtonBuy");
  }

  driver::Headless h;

 private:
  void stageLevel(const Scene& s) {
    const bool pt = s.language == kPortuguese;
    const std::string& st = s.state;
    if (st == "long-texts") {
      const auto& words = longWords(s.language);
      for (int i = 0; i < 14; ++i) {
        platform::Element& slot = h.element("Slot" + std::to_string(i));
        slot.text = words[static_cast<std::size_t>(i)];
        slot.setActive(true);
      }
      h.type("Entrada", h.text("TextWordActive"));
      reveal("ButtonPular");  // shown 90 seconds into a level
    }
    if (st == "Certo" || st == "Errado" || st == "InadequadoText" || st == "JaFoi" || st == "Aguarde") reveal(st);
    if (st == "rare-quest") {
      platform::Element& line = h.element("RareQuest.TextState");
      line.text = (pt ? state::Portuguese::rareQuestGoal : state::English::rareQuestGoal) + std::u16string(u"9/10");
      reveal("RareQuest.TextState");
    }
    if (st == "settings" || st == "music-off") h.press("ButtonEngrenagem");
    if (st == "music-off") h.press("ButtonOn");
    if (st == "quest" || st == "quest-done") h.press("ButtonQuest");
    if (st == "quest-done") {
      // As the quest panel shows on a day whose quest is paid.
      h.element("Quest.obj").setActive(false);
      reveal("TextNotQuest");
    }
    if (st == "next-level") {
      h.type("Entrada", pt ? u"lago" : u"hits");
      h.press("Ok");
      h.advance(2.5);
      EXPECT_TRUE(h.visible("ImgNextLevel")) << s.label();
      // The longest title a level gets.
      h.element("TextNextLevel").text = pt ? state::Portuguese::completeText(600) : state::English::completeText(600);
    }
    if (st == "skipped") {
      // Out of time, the loss panel offers the skip; the advertisement watched to its end skips.
      h.advance(65);
      h.press("ButtonPularPerdeu");
      h.ads().earnReward();
      h.advance(0.1);
      EXPECT_TRUE(h.visible("ImgNextLevel")) << s.label();
    }
    if (st == "loss-message") h.advance(61.5);
    if (st == "loss" || st == "loss-no-ads") h.advance(65);
    if (st == "no-connection") {
      h.press("ButtonContinue");
      EXPECT_TRUE(h.visible("ImageNotConnection")) << s.label();
    }
    if (st == "no-ads" || st == "loss-no-ads") reveal("imageNotAds");
  }

  static int drawFor(int display) {
    for (int valor = 1; valor <= 44; ++valor)
      if (rewards::prizeFor(valor)->display == display) return valor;
    ADD_FAILURE() << "no draw shows display " << display;
    return 1;
  }
};

}  // namespace lumeno::sdl_test
