// level_controls_test.cpp: the level screen's ring of controls: the button
// wiring, the press sound, the music switch, the rules and settings panels,
// the rate-us prompt and the links.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ads/ad_placements.h"
#include "game/game.h"
#include "level_fixture.h"
#include "platform/utf.h"

namespace lumeno {
namespace {

using level::webAddress;
using level::WebPage;
using platform::SoundState;
using play_test::Game;
using play_test::kEnglish;
using play_test::kPortuguese;

const char* const kWiredButtons[] = {"ButtonPularPerdeu",
                                     "ButtonContinue",
                                     "ButtonPular",
                                     "ButtonTwiterEmbreve",
                                     "ButtonInstagramEmbreve",
                                     "ButtonFacebookEmbreve",
                                     "ButtonOn",
                                     "ButtonOff",
                                     "ButtonRegras",
                                     "ButtonRegrasOk",
                                     "ButtonEngrenagem",
                                     "ButtonEnableEngrenagem",
                                     "ButtonInstagram",
                                     "ButtonFacebook",
                                     "ButtonTwiter",
                                     "ButtonPolicyPrivacy",
                                     "ButtonAvaliar",
                                     "ButtonRateNow",
                                     "ButtonNotNow",
                                     "ButtonNextLevel",
                                     "ButtonShop"};

// Gives every level button a handler of its own before the level controller
// starts, as a layout or an earlier controller could.
class Intruder : public platform::Controller {
 public:
  static inline int presses = 0;
  void onCreate() override {
    for (const char* name : kWiredButtons)
      if (platform::Element* e = engine().find(name)) e->addPressHandler([] { ++presses; });
  }
};

platform::ResourcePack packWithIntruder() {
  platform::ResourcePack pack = play_test::gamePack();
  for (const char* screen : {"screens/Portugues", "screens/English"}) {
    auto layout = nlohmann::json::parse(*pack.find(screen));
    auto& elements = layout["elements"];
    nlohmann::json intruder = {{"name", "Intruder"}, {"controllers", {{{"type", "Intruder"}}}}};
    elements.insert(elements.begin(), intruder);
    pack.put(screen, layout.dump());
  }
  return pack;
}

void registerWithIntruder(platform::ControllerRegistry& r) {
  game::registerGame(r);
  r.add<Intruder>("Intruder");
}

state::Text& musicFlag(state::PlayerData& d, int language) {
  return language == kPortuguese ? d.Music_Br : d.Music_Eua;
}
state::Text& rulesFlag(state::PlayerData& d, int language) {
  return language == kPortuguese ? d.Rules_Br : d.Rules_Eua;
}
std::int32_t& rateUs(state::PlayerData& d, int language) {
  return language == kPortuguese ? d.RateUs_Br : d.RateUs_Eua;
}

TEST(LevelControls, EachButtonRunsItsOneHandlerAndLayoutHandlersAreDropped) {
  struct Case {
    const char* button;
    std::function<void(Game&, int)> before;  // after the screen has started
    std::function<void(Game&, int)> check;
    int pressSounds;  // -1: the button leaves the screen, its sound goes with it
  };
  auto none = [](Game&, int) {};
  auto reward = [](const char16_t* code) {
    return [code](Game&, int) { EXPECT_EQ(ads::ShowReward::gameControl->cod, code); };
  };
  auto page = [](WebPage p) { return [p](Game& g, int) { EXPECT_EQ(g.lastUrl(), webAddress(p)); }; };
  auto comingSoon = [](Game& g, int) { g.reveal("ImageEmBreve"); };
  const Case cases[] = {
      {"ButtonPularPerdeu", none, reward(u"cod1"), 1},
      {"ButtonContinue", none, reward(u"cod2"), 1},
      {"ButtonPular", none, reward(u"cod1"), 1},
      {"ButtonTwiterEmbreve", comingSoon, page(WebPage::Twitter), 1},
      {"ButtonInstagramEmbreve", comingSoon, page(WebPage::Instagram), 1},
      {"ButtonFacebookEmbreve", comingSoon, page(WebPage::Facebook), 1},
      {"ButtonOn", none,
       [](Game& g, int l) {
         EXPECT_EQ(musicFlag(g.data(), l), u"Off");
         EXPECT_EQ(g.music().state, SoundState::Paused);
         EXPECT_FALSE(g.h.element("ButtonOn").active());
         EXPECT_TRUE(g.h.element("ButtonOff").active());
       },
       0},
      {"ButtonOff",
       [](Game& g, int l) {
         musicFlag(g.data(), l) = u"Off";
         g.music().pause();
       },
       [](Game& g, int l) {
         EXPECT_EQ(musicFlag(g.data(), l), u"On");
         EXPECT_EQ(g.music().state, SoundState::Playing);
         EXPECT_TRUE(g.h.element("ButtonOn").active());
         EXPECT_FALSE(g.h.element("ButtonOff").active());
       },
       2},
      {"ButtonRegras", [](Game& g, int) { g.h.element("ImageRegras").setActive(false); },
       [](Game& g, int) { EXPECT_TRUE(g.h.visible("ImageRegras")); }, 1},
      {"ButtonRegrasOk", none,
       [](Game& g, int l) {
         EXPECT_FALSE(g.h.visible("ImageRegras"));
         EXPECT_EQ(rulesFlag(g.data(), l), u"Closed");
       },
       1},
      {"ButtonEngrenagem", none, [](Game& g, int) { EXPECT_TRUE(g.h.visible("ButtonEnableEngrenagem")); }, 1},
      {"ButtonEnableEngrenagem", none, [](Game& g, int) { EXPECT_FALSE(g.h.visible("ButtonEnableEngrenagem")); }, 1},
      {"ButtonInstagram", none, page(WebPage::Instagram), 1},
      {"ButtonFacebook", none, page(WebPage::Facebook), 1},
      {"ButtonTwiter", none, page(WebPage::Twitter), 1},
      {"ButtonPolicyPrivacy", none, page(WebPage::Privacy), 1},
      {"ButtonAvaliar", none, page(WebPage::Store), 1},
      {"ButtonRateNow", [](Game& g, int) { g.reveal("ImageRateUs"); },
       [](Game& g, int l) {
         EXPECT_EQ(g.lastUrl(), webAddress(WebPage::Store));
         EXPECT_TRUE(g.h.visible("ImageRateUs"));
         EXPECT_EQ(rateUs(g.data(), l), 13);
       },
       1},
      {"ButtonNotNow", [](Game& g, int) { g.reveal("ImageRateUs"); },
       [](Game& g, int l) {
         EXPECT_FALSE(g.h.visible("ImageRateUs"));
         EXPECT_EQ(rateUs(g.data(), l), 0);
       },
       1},
      {"ButtonNextLevel", none,
       [](Game& g, int l) {
         EXPECT_EQ(g.h.screenName(), "freeLuck");
         EXPECT_EQ(l == kPortuguese ? g.data().Level_Br : g.data().Level_Eua, 8);
       },
       -1},
      {"ButtonShop", none, [](Game& g, int) { EXPECT_EQ(g.h.screenName(), "Shop"); }, -1},
  };
  static_assert(std::size(cases) == std::size(kWiredButtons));

  const platform::ResourcePack pack = packWithIntruder();
  for (int language : {kPortuguese, kEnglish}) {
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      const Case& c = cases[i];
      SCOPED_TRACE(std::string(c.button) + (language == kPortuguese ? " Portugues" : " English"));
      ASSERT_STREQ(c.button, kWiredButtons[i]);  // the table's order
      Game g(pack, registerWithIntruder);
      g.open(language, [&](state::PlayerData& d) {
        (language == kPortuguese ? d.Level_Br : d.Level_Eua) = 7;
        rateUs(d, language) = 13;
      });
      Intruder::presses = 0;
      c.before(g, language);
      g.reveal(c.button);
      ASSERT_EQ(g.h.element(c.button).pressHandlers().size(), 1u);
      const int sounds = g.pressSounds();
      g.h.press(c.button);
      EXPECT_EQ(Intruder::presses, 0);
      if (c.pressSounds >= 0) {
        EXPECT_EQ(g.pressSounds() - sounds, c.pressSounds);
      }
      c.check(g, language);
    }
  }
}

TEST(LevelControls, LinkButtonsOpenTheirPageAndNothingElse) {
  Game g;
  g.openPortuguese();
  g.reveal("ButtonEnableEngrenagem");
  const std::pair<const char*, WebPage> links[] = {{"ButtonInstagram", WebPage::Instagram},
                                                   {"ButtonFacebook", WebPage::Facebook},
                                                   {"ButtonTwiter", WebPage::Twitter},
                                                   {"ButtonPolicyPrivacy", WebPage::Privacy},
                                                   {"ButtonAvaliar", WebPage::Store}};
  std::size_t opened = 0;
  for (const auto& [button, page] : links) {
    g.h.press(button);
    ASSERT_EQ(g.h.system().openedUrls.size(), ++opened) << button;
    EXPECT_EQ(g.lastUrl(), webAddress(page)) << button;
  }
  // Every page has an address of its own that the desktop is willing to open.
  for (WebPage a : level::kWebPages) {
    EXPECT_TRUE(platform::isWebAddress(webAddress(a)));
    for (WebPage b : level::kWebPages) {
      if (a != b) {
        EXPECT_NE(webAddress(a), webAddress(b));
      }
    }
  }
  EXPECT_TRUE(g.h.system().refusedUrls.empty());
  EXPECT_EQ(g.h.screenName(), "Portugues");
}

TEST(LevelControls, PanelsDueOnEntryFollowTheLanguagesFlags) {
  struct Case {
    int language;
    std::int32_t rateUs;
    state::Text rules;
    bool prompt;
    bool rulesPanel;
  } cases[] = {
      {kPortuguese, 12, u"Open", false, true},       {kPortuguese, 13, u"Closed", true, false},
      {kPortuguese, 14, std::nullopt, false, false}, {kPortuguese, 0, u"", false, false},
      {kPortuguese, 40, u"open", false, false},      {kEnglish, 13, u"Open", true, true},
      {kEnglish, 26, u"Closed", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.language) + " rate-us " + std::to_string(c.rateUs));
    Game g;
    g.open(c.language, [&](state::PlayerData& d) {
      rateUs(d, c.language) = c.rateUs;
      rulesFlag(d, c.language) = c.rules;
      // The other language's flags must not count.
      rateUs(d, c.language == kPortuguese ? kEnglish : kPortuguese) = 13;
      rulesFlag(d, c.language == kPortuguese ? kEnglish : kPortuguese) = u"Open";
    });
    EXPECT_EQ(g.h.visible("ImageRateUs"), c.prompt);
    EXPECT_EQ(g.h.visible("ImageRegras"), c.rulesPanel);
    // The settings panel never opens by itself.
    EXPECT_FALSE(g.h.visible("ButtonEnableEngrenagem"));
  }
}

TEST(LevelControls, MusicOffOnEntryStopsTheMusicAndLeavesTheLayoutsButton) {
  for (int language : {kPortuguese, kEnglish}) {
    SCOPED_TRACE(language);
    Game g;
    g.open(language, [&](state::PlayerData& d) { musicFlag(d, language) = u"Off"; });
    EXPECT_EQ(g.music().state, SoundState::Stopped);
    g.h.press("ButtonEngrenagem");  // no sound: the flag is off
    EXPECT_TRUE(g.h.visible("ButtonOn"));
    EXPECT_FALSE(g.h.visible("ButtonOff"));

    // The first press of the shown button leaves the music off...
    g.h.press("ButtonOn");
    EXPECT_EQ(g.music().state, SoundState::Stopped);
    EXPECT_EQ(musicFlag(g.data(), language), u"Off");
    EXPECT_TRUE(g.h.visible("ButtonOff"));
    // ...the second turns it on.
    g.h.press("ButtonOff");
    EXPECT_EQ(g.music().state, SoundState::Playing);
    EXPECT_EQ(musicFlag(g.data(), language), u"On");
    EXPECT_TRUE(g.h.visible("ButtonOn"));
  }
}

TEST(LevelControls, MusicOnOnEntryLeavesTheLayoutsMusicPlaying) {
  {
    Game g;
    g.openPortuguese([](state::PlayerData& d) { d.Music_Br = u"On"; });
    EXPECT_EQ(g.music().state, SoundState::Playing);
    EXPECT_EQ(g.music().playCount, 1);  // the layout's start, nothing more
  }
  // Anything but "On" is off, unset and empty included.
  for (const state::Text& flag : {state::Text(std::nullopt), state::Text(u""), state::Text(u"on")}) {
    Game g;
    g.openPortuguese([&](state::PlayerData& d) { d.Music_Br = flag; });
    EXPECT_EQ(g.music().state, SoundState::Stopped);
  }
}

TEST(LevelControls, WithMusicOffOnlyTurningItOnPlaysThePressSound) {
  Game g;
  g.openPortuguese([](state::PlayerData& d) {
    d.Music_Br = u"Off";
    d.RateUs_Br = 13;
  });
  const char* quiet[] = {"ButtonRegras",          "ButtonRegrasOk",         "ButtonEngrenagem",
                         "ButtonInstagram",       "ButtonFacebook",         "ButtonTwiter",
                         "ButtonPolicyPrivacy",   "ButtonAvaliar",          "ButtonRateNow",
                         "ButtonNotNow",          "ButtonContinue",         "ButtonPular",
                         "ButtonPularPerdeu",     "ButtonTwiterEmbreve",    "ButtonInstagramEmbreve",
                         "ButtonFacebookEmbreve", "ButtonEnableEngrenagem", "ButtonOn"};
  for (const char* button : quiet) {
    g.reveal(button);
    g.h.press(button);
    EXPECT_EQ(g.pressSounds(), 0) << button;
  }
  // The skip button's own appearance is quiet too.
  g.h.advance(91);
  EXPECT_TRUE(g.h.visible("ButtonPular"));
  EXPECT_EQ(g.pressSounds(), 0);

  g.reveal("ButtonOff");
  g.h.press("ButtonOff");
  // Once directly, once more through the switched-on flag.
  EXPECT_EQ(g.pressSounds(), 2);
  EXPECT_EQ(g.h.element("LevelControl").sound->state, SoundState::Playing);
  EXPECT_EQ(g.data().Music_Br, u"On");
  g.h.press("ButtonRegras");
  EXPECT_EQ(g.pressSounds(), 3);
}

TEST(LevelControls, PanelsOpenTogetherAndCloseOnlyByTheirOwnButton) {
  Game g;
  g.openPortuguese([](state::PlayerData& d) { d.RateUs_Br = 13; });
  g.h.press("ButtonEngrenagem");
  EXPECT_TRUE(g.h.visible("ImageRegras") && g.h.visible("ImageRateUs") && g.h.visible("ButtonEnableEngrenagem"));
  g.h.press("ButtonEnableEngrenagem");
  EXPECT_TRUE(g.h.visible("ImageRegras") && g.h.visible("ImageRateUs"));
  EXPECT_FALSE(g.h.visible("ButtonEnableEngrenagem"));
  g.h.press("ButtonRegrasOk");
  EXPECT_TRUE(g.h.visible("ImageRateUs"));
  EXPECT_FALSE(g.h.visible("ImageRegras"));
  g.h.press("ButtonNotNow");
  EXPECT_FALSE(g.h.visible("ImageRateUs"));
  // Reopening the rules does not touch the flag the OK button wrote.
  g.h.press("ButtonRegras");
  EXPECT_TRUE(g.h.visible("ImageRegras"));
  EXPECT_EQ(g.data().Rules_Br, u"Closed");
}

TEST(LevelControls, SwitchesAndPanelsReachTheFileOnlyWithTheNextSave) {
  Game g;
  g.openPortuguese([](state::PlayerData& d) {
    d.RateUs_Br = 13;
    d.SaveDataPortugues();
  });
  const int writes = g.saves(state::kFilePortugues);
  g.h.press("ButtonNotNow");
  g.h.press("ButtonRegrasOk");
  g.h.press("ButtonEngrenagem");
  g.h.press("ButtonOn");
  EXPECT_EQ(g.saves(state::kFilePortugues), writes);
  state::ProgressRecord file = g.savedPortuguese();
  EXPECT_EQ(file.rateUs, 13);
  EXPECT_EQ(file.rules, u"Open");
  EXPECT_EQ(file.music, u"On");

  // The game ends before any save: everything comes back.
  g.restartGame();
  g.openPortuguese();
  EXPECT_TRUE(g.h.visible("ImageRateUs"));
  EXPECT_TRUE(g.h.visible("ImageRegras"));
  EXPECT_EQ(g.music().state, SoundState::Playing);

  // This time a level is completed, which saves all three together.
  g.h.press("ButtonNotNow");
  g.h.press("ButtonRegrasOk");
  g.h.press("ButtonEngrenagem");
  g.h.press("ButtonOn");
  g.h.press("ButtonEnableEngrenagem");
  g.completeLevel();
  g.h.press("ButtonNextLevel");
  file = g.savedPortuguese();
  EXPECT_EQ(file.rateUs, 1);
  EXPECT_EQ(file.rules, u"Closed");
  EXPECT_EQ(file.music, u"Off");
  g.restartGame();
  g.openPortuguese();
  EXPECT_FALSE(g.h.visible("ImageRateUs"));
  EXPECT_FALSE(g.h.visible("ImageRegras"));
  EXPECT_EQ(g.music().state, SoundState::Stopped);
}

TEST(RateUs, ShowsOnEveryEntryAtThirteenUntilALevelIsCompleted) {
  Game g;
  g.openPortuguese([](state::PlayerData& d) { d.RateUs_Br = 13; });
  EXPECT_TRUE(g.h.visible("ImageRateUs"));
  // Rating now keeps the prompt and the counter.
  g.h.press("ButtonRateNow");
  EXPECT_TRUE(g.h.visible("ImageRateUs"));
  // Leaving without a level: through the shop and back.
  g.h.press("ButtonShop");
  g.h.press("ButtonReturn");
  ASSERT_EQ(g.h.screenName(), "Portugues");
  EXPECT_TRUE(g.h.visible("ImageRateUs"));
  // Ignoring the prompt and completing the level moves past it for good.
  g.passLevel();
  EXPECT_EQ(g.data().RateUs_Br, 14);
  EXPECT_FALSE(g.h.visible("ImageRateUs"));
  for (int i = 0; i < 20; ++i) g.passLevel();
  EXPECT_EQ(g.data().RateUs_Br, 34);
  EXPECT_FALSE(g.h.visible("ImageRateUs"));
}

TEST(RateUs, NotNowBringsThePromptBackAfterThirteenMoreLevels) {
  Game g;
  g.openPortuguese([](state::PlayerData& d) { d.RateUs_Br = 13; });
  g.h.press("ButtonNotNow");
  EXPECT_EQ(g.data().RateUs_Br, 0);
  for (int level = 1; level <= 13; ++level) {
    EXPECT_FALSE(g.h.visible("ImageRateUs")) << "after " << level - 1 << " levels";
    g.passLevel();
  }
  EXPECT_EQ(g.data().RateUs_Br, 13);
  EXPECT_TRUE(g.h.visible("ImageRateUs"));
  EXPECT_EQ(g.savedPortuguese().rateUs, 13);
}

TEST(RateUs, EachLanguageCountsItsOwnLevels) {
  Game g;
  g.openEnglish([](state::PlayerData& d) {
    d.RateUs_Eua = 12;
    d.RateUs_Br = 12;
  });
  g.passLevel();
  EXPECT_TRUE(g.h.visible("ImageRateUs"));
  EXPECT_EQ(g.data().RateUs_Br, 12);
  g.openPortuguese();
  EXPECT_FALSE(g.h.visible("ImageRateUs"));
}

}  // namespace
}  // namespace lumeno
