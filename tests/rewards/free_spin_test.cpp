// free_spin_test.cpp: the gauge for each counter, its timeline, and the two ways out.
#include <gtest/gtest.h>

#include "platform/utf.h"
#include "rewards/free_spin.h"
#include "support/game_fixture.h"

namespace lumeno {
namespace {

using test_support::kEnglish;
using test_support::kPortuguese;
using test_support::RewardGame;

constexpr float kStep = 0.02f;  // one fixed step of fill

// The debug lines the screen wrote: "True" or "False".
std::vector<std::string> verdicts(const platform::FakeSystem& system) {
  std::vector<std::string> out;
  for (const auto& line : system.logLines)
    if (line == "True" || line == "False") out.push_back(line);
  return out;
}

TEST(FreeSpin, TheGaugeFillsOneFifthAndShowsOneButton) {
  struct Case {
    int language;
    int counter;
    float start;    // fill right after loading (the layout's 0 where the counter sets none)
    float further;  // added to the first 0.2 for the target
    bool freeSpin;
  };
  const Case cases[] = {
      {kEnglish, 1, 0.0f, 0.0f, false},
      {kPortuguese, 2, 0.2f, 0.2f, false},
      {kPortuguese, 3, 0.4f, 0.4f, false},
      {kEnglish, 4, 0.6f, 0.6f, false},
      {kEnglish, 5, 0.8f, 0.8f, true},
      {kPortuguese, 5, 0.8f, 0.8f, true},
      // Left while the get-free button was shown: still a full gauge.
      {kPortuguese, 6, 0.8f, 0.8f, true},
      {kEnglish, 9, 0.8f, 0.8f, true},
      // Never a spin below one level.
      {kEnglish, 0, 0.0f, 0.0f, false},
      {kPortuguese, -3, 0.0f, 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("language " + std::to_string(c.language) + ", counter " + std::to_string(c.counter));
    RewardGame g(c.language);
    (c.language == kPortuguese ? g.data().Free_LuckBr : g.data().Free_LuckEua) = c.counter;
    g.h.open("freeLuck");
    auto& screen = g.controller<rewards::winLuck>("winLuck");
    const float target = 0.2f + c.further;
    EXPECT_EQ(screen.valorFill, target);
    EXPECT_EQ(screen.typeButton, c.freeSpin);
    EXPECT_EQ(g.h.text("TextBrigadeiro"), c.language == kPortuguese
                                              ? u"Você sabia?\no brigadeiro é um doce típico do brasil!"
                                              : u"Did you know?\nbrigadeiro is a typical Brazilian sweet!");
    EXPECT_FLOAT_EQ(g.h.fill("ImageFillFree"), c.start);

    g.h.advance(1.95);
    EXPECT_FLOAT_EQ(g.h.fill("ImageFillFree"), c.start);
    g.h.advance(0.5);
    // Stops at the first step no longer below the target; the last step is not trimmed.
    const float filled = g.h.fill("ImageFillFree");
    EXPECT_GE(filled, target);
    EXPECT_LT(filled, target + kStep + 1e-6f);
    EXPECT_FALSE(g.h.visible("ButtonOk"));
    EXPECT_FALSE(g.h.visible("ButtonGetFree"));
    EXPECT_TRUE(verdicts(g.h.system()).empty());

    g.h.advance(2.0);
    EXPECT_EQ(g.h.visible("ButtonGetFree"), c.freeSpin);
    EXPECT_EQ(g.h.visible("ButtonOk"), !c.freeSpin);
    EXPECT_EQ(verdicts(g.h.system()), (std::vector<std::string>{c.freeSpin ? "True" : "False"}));
    EXPECT_EQ(g.h.fill("ImageFillFree"), filled);

    // Nothing more happens while the screen waits for the player.
    g.h.advance(10);
    EXPECT_EQ(verdicts(g.h.system()).size(), 1u);
  }
}

TEST(FreeSpin, TheFullGaugeIsExactlyOneInSinglePrecision) {
  RewardGame g(kEnglish);
  g.data().Free_LuckEua = 5;
  g.h.open("freeLuck");
  EXPECT_EQ(g.controller<rewards::winLuck>("winLuck").valorFill, 1.0f);
}

TEST(FreeSpin, TheGetFreeButtonEmptiesTheCounterSavesAndOpensTheDraw) {
  struct Case {
    int language;
    int counter;
  };
  for (const Case& c : {Case{kPortuguese, 5}, Case{kEnglish, 5}, Case{kEnglish, 9}}) {
    SCOPED_TRACE("language " + std::to_string(c.language) + ", counter " + std::to_string(c.counter));
    RewardGame g(c.language);
    const bool pt = c.language == kPortuguese;
    g.data().Free_LuckBr = g.data().Free_LuckEua = c.counter;
    const char* file = pt ? state::kFilePortugues : state::kFileEnglish;
    const char* other = pt ? state::kFileEnglish : state::kFilePortugues;
    const int saves = g.saves(file), otherSaves = g.saves(other);
    g.h.open("freeLuck");
    g.h.advance(5);
    g.h.press("ButtonGetFree");
    EXPECT_EQ(g.h.screenName(), "luck");
    EXPECT_EQ(pt ? g.data().Free_LuckBr : g.data().Free_LuckEua, 0);
    EXPECT_EQ(pt ? g.data().Free_LuckEua : g.data().Free_LuckBr, c.counter);
    EXPECT_EQ(g.saves(file), saves + 1);
    EXPECT_EQ(g.saved(file).freeLuck, 0);
    EXPECT_EQ(g.saves(other), otherSaves);
  }
}

TEST(FreeSpin, OkGoesBackToTheLevelAndStoresNothing) {
  for (int language : {kPortuguese, kEnglish, 0}) {
    SCOPED_TRACE("language " + std::to_string(language));
    RewardGame g(language);
    g.data().Free_LuckBr = g.data().Free_LuckEua = 3;
    const int pt = g.saves(state::kFilePortugues), en = g.saves(state::kFileEnglish);
    g.h.open("freeLuck");
    g.h.advance(5);
    g.h.press("ButtonOk");
    EXPECT_EQ(g.h.screenName(), language == kPortuguese ? "Portugues" : "English");
    EXPECT_EQ(g.data().Free_LuckBr, 3);
    EXPECT_EQ(g.data().Free_LuckEua, 3);
    EXPECT_EQ(g.saves(state::kFilePortugues), pt);
    EXPECT_EQ(g.saves(state::kFileEnglish), en);
  }
}

}  // namespace
}  // namespace lumeno
