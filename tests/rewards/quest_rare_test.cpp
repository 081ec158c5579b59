// quest_rare_test.cpp: the rare quest held ready on the level screens: its
// layout value, its two keys, the count to ten and the one payout.
#include <gtest/gtest.h>

#include "platform/utf.h"
#include "play/level_fixture.h"
#include "rewards/rare_quest.h"

namespace lumeno {
namespace {

using play_test::Game;
using play_test::kEnglish;
using play_test::kPortuguese;

rewards::RareQuest& rare() { return *rewards::RareQuest::gameControl.get(); }

TEST(RareQuest, LayoutStartsItAndTheGameNeverCountsForIt) {
  for (int language : {kPortuguese, kEnglish}) {
    Game g;
    g.open(language);
    EXPECT_EQ(rare().questRare, 1);
    EXPECT_EQ(rare().questValor, 0);
    EXPECT_FALSE(g.h.visible("RareQuest.TextState"));
    for (int i = 0; i < 3; ++i) g.passLevel();
    EXPECT_FALSE(g.h.store().hasKey("rareValor"));
    EXPECT_FALSE(g.h.store().hasKey("rare"));
    EXPECT_EQ(rare().questValor, 0);
    EXPECT_FALSE(g.h.visible("RareQuest.TextState"));
  }
}

TEST(RareQuest, CountsToTenAndPaysTenThousandIntoTheCurrentLanguageOnce) {
  struct Case {
    int language;
    const char16_t* label;  // at nine
  } cases[] = {{kPortuguese, u"Passe 10 níveis:9/10"}, {kEnglish, u"Pass 10 levels:9/10"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    Game g;
    g.open(c.language, [](state::PlayerData& d) {
      d.Medal_Br = 100;
      d.Medal_Eua = 200;
    });
    const int portugueseSaves = g.saves(state::kFilePortugues);
    const int englishSaves = g.saves(state::kFileEnglish);
    for (int i = 1; i <= 9; ++i) {
      rare().VerifyQuest();
      EXPECT_EQ(g.h.store().getInt("rareValor", -1), i);
    }
    EXPECT_EQ(g.data().Medal_Br, 100);
    EXPECT_EQ(g.data().Medal_Eua, 200);
    rare().AttTextQuest();
    EXPECT_TRUE(g.h.visible("RareQuest.TextState"));
    EXPECT_EQ(g.h.text("RareQuest.TextState"), c.label);

    rare().VerifyQuest();  // the tenth
    const bool pt = c.language == kPortuguese;
    EXPECT_EQ(g.data().Medal_Br, pt ? 10100 : 100);
    EXPECT_EQ(g.data().Medal_Eua, pt ? 200 : 10200);
    EXPECT_EQ(rare().questRare, 0);
    EXPECT_EQ(rare().questValor, 0);
    EXPECT_EQ(g.h.store().getInt("rare", -1), 0);
    EXPECT_EQ(g.h.store().getInt("rareValor", -1), 0);
    // No save of its own: the caller writes the language's file.
    EXPECT_EQ(g.saves(state::kFilePortugues), portugueseSaves);
    EXPECT_EQ(g.saves(state::kFileEnglish), englishSaves);

    // Off for good, on this screen and on every later one (the run below
    // ends unsaved, so its medals are the files' again).
    g.h.element("RareQuest.TextState").text = u"as it was";
    for (int round = 0; round < 2; ++round) {
      const std::int32_t br = g.data().Medal_Br, eua = g.data().Medal_Eua;
      for (int i = 0; i < 12; ++i) rare().VerifyQuest();
      rare().AttTextQuest();
      EXPECT_EQ(rare().questValor, 0);
      EXPECT_EQ(g.h.store().getInt("rareValor", -1), 0);
      EXPECT_EQ(g.data().Medal_Br, br);
      EXPECT_EQ(g.data().Medal_Eua, eua);
      if (round == 0) {
        EXPECT_EQ(g.h.text("RareQuest.TextState"), u"as it was");
        g.restartGame();
        g.open(c.language);
        EXPECT_EQ(rare().questRare, 0);
        EXPECT_FALSE(g.h.visible("RareQuest.TextState"));
      }
    }
  }
}

TEST(RareQuest, StoredKeysTakeOverFromTheLayout) {
  struct Case {
    const char* name;
    std::optional<std::int32_t> rareKey;
    std::optional<std::int32_t> valorKey;
    std::int32_t valorAfterOneLevel;  // "rareValor" after one VerifyQuest; -1 for not written
    bool pays;
  } cases[] = {
      {"running at nine", std::nullopt, 9, 0, true},
      {"running past ten", std::nullopt, 10, 11, false},
      {"switched off", 0, 9, -1, false},
      {"any other value is off", 2, 9, -1, false},
      {"on from the key", 1, 3, 4, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Game g;
    if (c.rareKey) g.h.store().setInt("rare", *c.rareKey);
    if (c.valorKey) g.h.store().setInt("rareValor", *c.valorKey);
    g.openPortuguese([](state::PlayerData& d) { d.Medal_Br = 0; });
    rare().VerifyQuest();
    if (c.valorAfterOneLevel < 0) {
      EXPECT_EQ(g.h.store().getInt("rareValor", -1), *c.valorKey);
    } else {
      EXPECT_EQ(g.h.store().getInt("rareValor", -1), c.valorAfterOneLevel);
    }
    EXPECT_EQ(g.data().Medal_Br, c.pays ? 10000 : 0);
    // "rare" is never written with anything but 0.
    if (g.h.store().hasKey("rare") && !c.rareKey) {
      EXPECT_EQ(g.h.store().getInt("rare", -1), 0);
    }
  }
}

TEST(RareQuest, PaidMedalsReachTheFileWithTheLanguagesNextSave) {
  Game g;
  g.h.store().setInt("rareValor", 9);
  g.openPortuguese();
  rare().VerifyQuest();
  ASSERT_EQ(g.data().Medal_Br, 10000);
  EXPECT_EQ(g.savedPortuguese().medal, 0);
  g.completeLevel();
  g.h.press("ButtonNextLevel");
  EXPECT_EQ(g.savedPortuguese().medal, 10000 + 3 + 25);
}

}  // namespace
}  // namespace lumeno
