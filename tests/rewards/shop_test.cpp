// shop_test.cpp: a spin for 50 medals of the language being played, or the notice.
#include <gtest/gtest.h>

#include "platform/utf.h"
#include "support/game_fixture.h"

namespace lumeno {
namespace {

using test_support::kEnglish;
using test_support::kPortuguese;
using test_support::RewardGame;

TEST(Shop, BuyingSpendsFiftyOfTheLanguageBeingPlayedOrShowsTheNotice) {
  struct Case {
    const char* what;
    int language;
    int medalsBr, medalsEua;
    const char16_t* shown;
    bool bought;
    int afterBr, afterEua;
    const char16_t* notice;
  };
  const Case cases[] = {
      {"exactly fifty", kPortuguese, 50, 0, u"50", true, 0, 0, nullptr},
      {"English only counts English medals", kEnglish, 0, 120, u"120", true, 0, 70, nullptr},
      {"one short", kPortuguese, 49, 900, u"49", false, 49, 900, u"Sem medalhas!"},
      {"rich in the other language", kEnglish, 500, 10, u"10", false, 500, 10, u"No medals!"},
      {"no language chosen plays English", 0, 80, 60, u"60", true, 80, 10, nullptr},
      {"a negative balance from a save file", kEnglish, 0, -7, u"-7", false, 0, -7, u"No medals!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RewardGame g(c.language);
    g.data().Medal_Br = c.medalsBr;
    g.data().Medal_Eua = c.medalsEua;
    const bool pt = c.language == kPortuguese;
    const char* file = pt ? state::kFilePortugues : state::kFileEnglish;
    const char* other = pt ? state::kFileEnglish : state::kFilePortugues;
    const int saves = g.saves(file), otherSaves = g.saves(other);

    g.h.open("Shop");
    EXPECT_EQ(g.h.text("TextMedal"), c.shown);
    EXPECT_FALSE(g.h.visible("TextNotMedal"));
    g.h.press("ButtonBuy");

    EXPECT_EQ(g.data().Medal_Br, c.afterBr);
    EXPECT_EQ(g.data().Medal_Eua, c.afterEua);
    EXPECT_EQ(g.saves(other), otherSaves);
    if (c.bought) {
      EXPECT_EQ(g.h.screenName(), "luck");
      EXPECT_EQ(g.saves(file), saves + 1);
      EXPECT_EQ(g.saved(file).medal, pt ? c.afterBr : c.afterEua);
    } else {
      EXPECT_EQ(g.h.screenName(), "Shop");
      EXPECT_EQ(g.saves(file), saves);
      EXPECT_TRUE(g.h.visible("TextNotMedal"));
      EXPECT_EQ(g.h.text("TextNotMedal"), c.notice);
      EXPECT_EQ(g.h.text("TextMedal"), c.shown);
    }
  }
}

TEST(Shop, TheNoticeGoesTwoSecondsAfterTheFirstOfSeveralPresses) {
  RewardGame g(kPortuguese);
  g.data().Medal_Br = 10;
  g.h.open("Shop");
  for (int i = 0; i < 3; ++i) {
    g.h.press("ButtonBuy");
    g.h.advance(0.5);
  }
  // 1.5 s after the first press.
  EXPECT_TRUE(g.h.visible("TextNotMedal"));
  g.h.advance(0.4);
  EXPECT_TRUE(g.h.visible("TextNotMedal"));
  g.h.advance(0.2);
  EXPECT_FALSE(g.h.visible("TextNotMedal"));
  g.h.advance(2);
  EXPECT_FALSE(g.h.visible("TextNotMedal"));
  EXPECT_EQ(g.data().Medal_Br, 10);
  // A later refusal shows it again, for its own two seconds.
  g.h.press("ButtonBuy");
  EXPECT_TRUE(g.h.visible("TextNotMedal"));
  g.h.advance(1.9);
  EXPECT_TRUE(g.h.visible("TextNotMedal"));
  g.h.advance(0.2);
  EXPECT_FALSE(g.h.visible("TextNotMedal"));
}

TEST(Shop, ReturnGoesBackToTheLevelAndSpendsNothing) {
  for (int language : {kPortuguese, kEnglish}) {
    RewardGame g(language);
    g.data().Medal_Br = g.data().Medal_Eua = 75;
    const int pt = g.saves(state::kFilePortugues), en = g.saves(state::kFileEnglish);
    g.h.open("Shop");
    g.h.press("ButtonReturn");
    EXPECT_EQ(g.h.screenName(), language == kPortuguese ? "Portugues" : "English");
    EXPECT_EQ(g.data().Medal_Br, 75);
    EXPECT_EQ(g.data().Medal_Eua, 75);
    EXPECT_EQ(g.saves(state::kFilePortugues), pt);
    EXPECT_EQ(g.saves(state::kFileEnglish), en);
  }
}

}  // namespace
}  // namespace lumeno
