// quest_test.cpp: the level quests on the real level screens: the panel and
// its labels, counting passed levels, the payouts and the weekday marker.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "platform/utf.h"
#include "play/level_fixture.h"
#include "rewards/quest.h"

namespace lumeno {
namespace {

using play_test::Game;
using play_test::kEnglish;
using play_test::kPortuguese;

// The fake clock's days: 2026-01-05 is a Monday.
const platform::LocalDateTime kTuesday{2026, 1, 6, 9, 30, 0};
const platform::LocalDateTime kWednesday{2026, 1, 7, 23, 59, 0};
const platform::LocalDateTime kNextTuesday{2026, 1, 13, 8, 0, 0};

struct Keys {
  const char* counter;
  const char* marker;
  const char16_t* open;
};
Keys keysOf(int language) {
  return language == kPortuguese ? Keys{"valorBr", "br", u"livre"} : Keys{"valorEua", "eua", u"free"};
}

std::int32_t medals(Game& g, int language) { return language == kPortuguese ? g.data().Medal_Br : g.data().Medal_Eua; }
// Letters of the fixture words a one-word level takes: asa, or gear.
std::int32_t oneWordLetters(int language) { return language == kPortuguese ? 3 : 4; }

std::string key(Game& g, const char* name) {
  auto& store = g.h.store();
  if (!store.hasKey(name)) return "(absent)";
  std::int32_t a = store.getInt(name, 0), b = store.getInt(name, 1);
  return a == b ? std::to_string(a) : platform::u8(store.getString(name, u""));
}

TEST(Quest, FirstRunOpensTheFirstGoalAndPaysItOnTheFirstLevel) {
  Game g;
  g.openPortuguese();
  EXPECT_EQ(key(g, "br"), "(absent)");
  EXPECT_EQ(key(g, "valorBr"), "(absent)");
  // The start handler writes no label; only opening the panel does.
  EXPECT_EQ(g.h.text("Quest.TextState"), u"");
  EXPECT_FALSE(g.h.visible("ImageFundoQuest"));

  const int sounds = g.pressSounds();
  g.h.press("ButtonQuest");
  EXPECT_TRUE(g.h.visible("ImageFundoQuest"));
  EXPECT_TRUE(g.h.visible("Quest.obj"));
  EXPECT_FALSE(g.h.visible("TextNotQuest"));
  EXPECT_EQ(key(g, "br"), "livre");
  EXPECT_EQ(key(g, "valorBr"), "(absent)");
  EXPECT_EQ(g.h.text("Quest.TextState"), u"Passe 1 nível: 0/1");
  EXPECT_EQ(g.h.text("TextMedalWin"), u"25");
  g.h.press("ButtonQuestDisable");
  EXPECT_FALSE(g.h.visible("ImageFundoQuest"));
  EXPECT_EQ(g.pressSounds(), sounds);  // neither quest button plays a sound

  g.completeLevel();
  EXPECT_TRUE(g.h.visible("ImageCompletedQuest"));
  g.h.press("ButtonNextLevel");
  EXPECT_EQ(key(g, "valorBr"), "1");
  EXPECT_EQ(g.data().Medal_Br, 3 + 25);
  EXPECT_EQ(g.savedPortuguese().medal, 3 + 25);
}

TEST(Quest, PanelShowsTheGoalOfTheCounterInTheScreensLanguage) {
  struct Case {
    int language;
    std::int32_t counter;
    const char16_t* goal;
    const char16_t* prize;
  } cases[] = {
      {kPortuguese, 0, u"Passe 1 nível: 0/1", u"25"},   {kPortuguese, -2, u"Passe 1 nível: -2/1", u"25"},
      {kPortuguese, 1, u"Passe 3 níveis: 1/3", u"75"},  {kPortuguese, 2, u"Passe 3 níveis: 2/3", u"75"},
      {kPortuguese, 3, u"Passe 5 níveis: 3/5", u"250"}, {kPortuguese, 4, u"Passe 5 níveis: 4/5", u"250"},
      {kEnglish, 0, u"Pass 1 level: 0/1", u"25"},       {kEnglish, 1, u"Pass 3 levels: 1/3", u"75"},
      {kEnglish, 2, u"Pass 3 levels: 2/3", u"75"},      {kEnglish, 3, u"Pass 5 levels: 3/5", u"250"},
      {kEnglish, 4, u"Pass 5 levels: 4/5", u"250"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(platform::u8(c.goal));
    Game g;
    const Keys k = keysOf(c.language);
    g.h.store().setInt(k.counter, c.counter);
    g.h.store().setString(k.marker, k.open);
    g.open(c.language);
    EXPECT_EQ(g.quest().questValor, c.counter);
    g.h.press("ButtonQuest");
    EXPECT_EQ(g.h.text("Quest.TextState"), c.goal);
    EXPECT_EQ(g.h.text("TextMedalWin"), c.prize);
    EXPECT_EQ(key(g, k.counter), std::to_string(c.counter));
  }
}

TEST(Quest, LabelRoutinesLeaveAPaidCycleAsItIs) {
  Game g;
  g.openPortuguese();
  g.h.element("Quest.TextState").text = u"kept";
  g.h.element("TextMedalWin").text = u"kept too";
  for (std::int32_t counter : {5, 6, 40}) {
    g.quest().questValor = counter;
    g.quest().AttTextQuestPortugues();
    g.quest().AttTextQuestIngles();
    EXPECT_EQ(g.h.text("Quest.TextState"), u"kept");
    EXPECT_EQ(g.h.text("TextMedalWin"), u"kept too");
  }
}

TEST(Quest, FifthLevelOnATuesdayPaysAndClosesTheQuestsForTheDay) {
  for (int language : {kPortuguese, kEnglish}) {
    SCOPED_TRACE(language);
    Game g;
    const Keys k = keysOf(language);
    g.h.system().clock = kTuesday;
    g.h.store().setInt(k.counter, 4);
    g.h.store().setString(k.marker, k.open);
    g.open(language);
    g.completeLevel();
    EXPECT_TRUE(g.h.visible("ImageCompletedQuest"));
    std::int32_t before = medals(g, language);
    g.passLevel();
    EXPECT_EQ(medals(g, language), before + oneWordLetters(language) + 250);
    EXPECT_EQ(key(g, k.marker), "Tuesday");
    EXPECT_EQ(key(g, k.counter), "5");
    EXPECT_EQ(language == kPortuguese ? g.quest().wardBr : g.quest().wardEua, u"Tuesday");

    // The same day the panel shows the quests closed.
    g.h.press("ButtonQuest");
    EXPECT_FALSE(g.h.visible("Quest.obj"));
    EXPECT_TRUE(g.h.visible("TextNotQuest"));
    EXPECT_EQ(key(g, k.marker), "Tuesday");
    EXPECT_EQ(key(g, k.counter), "5");

    // Sixth and seventh: counted, unpaid, no badge.
    for (int counter : {6, 7}) {
      g.completeLevel();
      EXPECT_FALSE(g.h.visible("ImageCompletedQuest"));
      before = medals(g, language);
      g.passLevel();
      EXPECT_EQ(medals(g, language), before + oneWordLetters(language));
      EXPECT_EQ(key(g, k.counter), std::to_string(counter));
    }
  }
}

TEST(Quest, AnotherWeekdayReopensAPaidCycleFromZero) {
  struct Case {
    const char* name;
    platform::LocalDateTime today;
    std::int32_t counter;
    const char* marker;
    bool reopens;
    const char16_t* goal;      // when it reopens
    const char* counterAfter;  // when it reopens
  } cases[] = {
      {"Wednesday after a Tuesday cycle", kWednesday, 7, "Tuesday", true, u"Passe 1 nível: 0/1", "0"},
      {"exactly five", kWednesday, 5, "Tuesday", true, u"Passe 1 nível: 0/1", "0"},
      {"carried over", kWednesday, 3, "livre", true, u"Passe 5 níveis: 3/5", "3"},
      {"four carried over from a paid day", kWednesday, 4, "Monday", true, u"Passe 5 níveis: 4/5", "4"},
      {"the same weekday a week later", kNextTuesday, 7, "Tuesday", false, nullptr, nullptr},
      {"the same day", kTuesday, 9, "Tuesday", false, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Game g;
    g.h.system().clock = c.today;
    g.h.store().setInt("valorBr", c.counter);
    g.h.store().setString("br", platform::u16(c.marker));
    g.openPortuguese();
    const int writes = g.h.storeWrites();
    g.h.press("ButtonQuest");
    if (c.reopens) {
      EXPECT_EQ(key(g, "br"), "livre");
      EXPECT_EQ(key(g, "valorBr"), c.counterAfter);
      EXPECT_EQ(g.quest().questValor, std::stoi(c.counterAfter));
      EXPECT_EQ(g.h.text("Quest.TextState"), c.goal);
      EXPECT_TRUE(g.h.visible("Quest.obj"));
      // The marker is written again even when it already reads "livre".
      EXPECT_EQ(g.h.storeWrites() - writes, c.counter > 4 ? 2 : 1);
    } else {
      EXPECT_EQ(key(g, "br"), c.marker);
      EXPECT_EQ(key(g, "valorBr"), std::to_string(c.counter));
      EXPECT_FALSE(g.h.visible("Quest.obj"));
      EXPECT_TRUE(g.h.visible("TextNotQuest"));
      EXPECT_EQ(g.h.storeWrites(), writes);
    }
  }
}

TEST(Quest, ReopenedCyclePaysTheFirstGoalOnTheNextLevel) {
  Game g;
  g.h.system().clock = kWednesday;
  g.h.store().setInt("valorBr", 7);
  g.h.store().setString("br", u"Tuesday");
  g.openPortuguese([](state::PlayerData& d) { d.Medal_Br = 1000; });
  // Not opened yet: the cycle is still closed, so no badge and no pay.
  g.completeLevel();
  EXPECT_FALSE(g.h.visible("ImageCompletedQuest"));
  g.passLevel();
  EXPECT_EQ(g.data().Medal_Br, 1000 + 3);
  EXPECT_EQ(key(g, "valorBr"), "8");

  g.h.press("ButtonQuest");
  g.h.press("ButtonQuestDisable");
  g.completeLevel();
  EXPECT_TRUE(g.h.visible("ImageCompletedQuest"));
  g.passLevel();
  EXPECT_EQ(g.data().Medal_Br, 1000 + 3 + 3 + 25);
  EXPECT_EQ(key(g, "valorBr"), "1");
  g.h.press("ButtonQuest");
  EXPECT_EQ(g.h.text("Quest.TextState"), u"Passe 3 níveis: 1/3");
}

TEST(Quest, ReopeningDoesNotShowTheGoalDisplayAgainUntilTheScreenReloads) {
  Game g;
  g.h.system().clock = kTuesday;
  g.h.store().setInt("valorBr", 5);
  g.h.store().setString("br", u"Tuesday");
  g.openPortuguese();
  g.h.press("ButtonQuest");
  ASSERT_FALSE(g.h.visible("Quest.obj"));
  g.h.press("ButtonQuestDisable");
  g.h.system().clock = kWednesday;  // midnight passes with the screen open
  g.h.press("ButtonQuest");
  EXPECT_EQ(key(g, "br"), "livre");
  EXPECT_EQ(g.h.text("Quest.TextState"), u"Passe 1 nível: 0/1");
  EXPECT_FALSE(g.h.visible("Quest.obj"));
  EXPECT_TRUE(g.h.visible("TextNotQuest"));
  g.openPortuguese();
  g.h.press("ButtonQuest");
  EXPECT_TRUE(g.h.visible("Quest.obj"));
  EXPECT_FALSE(g.h.visible("TextNotQuest"));
}

TEST(Quest, EachLanguageKeepsItsOwnKeysAndMedals) {
  for (int language : {kPortuguese, kEnglish}) {
    SCOPED_TRACE(language);
    const int other = language == kPortuguese ? kEnglish : kPortuguese;
    const Keys mine = keysOf(language), theirs = keysOf(other);
    Game g;
    g.h.store().setInt(theirs.counter, 2);
    g.h.store().setString(theirs.marker, u"Sunday");
    g.open(language, [](state::PlayerData& d) {
      d.Medal_Br = 500;
      d.Medal_Eua = 700;
    });
    g.h.press("ButtonQuest");
    EXPECT_EQ(key(g, mine.marker), platform::u8(mine.open));
    EXPECT_EQ(g.h.text("Quest.TextState"), language == kPortuguese ? u"Passe 1 nível: 0/1" : u"Pass 1 level: 0/1");
    for (int i = 0; i < 3; ++i) g.passLevel();
    EXPECT_EQ(key(g, mine.counter), "3");
    EXPECT_EQ(medals(g, language), (language == kPortuguese ? 500 : 700) + 3 * oneWordLetters(language) + 25 + 75);
    // The other language: keys and medals untouched.
    EXPECT_EQ(key(g, theirs.counter), "2");
    EXPECT_EQ(key(g, theirs.marker), "Sunday");
    EXPECT_EQ(medals(g, other), language == kPortuguese ? 700 : 500);
  }
}

TEST(Quest, BadgeOnTheNextLevelPanelMarksTheCountersThatPay) {
  const std::pair<std::int32_t, bool> cases[] = {{0, true}, {1, false}, {2, true}, {3, false},
                                                 {4, true}, {5, false}, {9, false}};
  for (const auto& [counter, badge] : cases) {
    SCOPED_TRACE(counter);
    Game g;
    g.h.store().setInt("valorBr", counter);
    g.openPortuguese();
    g.completeLevel();
    EXPECT_TRUE(g.h.visible("ImgNextLevel"));
    EXPECT_EQ(g.h.visible("ImageCompletedQuest"), badge);
  }
}

TEST(Quest, TypeLanguageAtStartPicksTheKeysAndAnythingButOneIsEnglish) {
  Game g;
  g.h.store().setInt("valorBr", 1);
  g.h.store().setInt("valorEua", 3);
  g.h.store().setString("eua", u"free");
  // A level screen reached before any language was chosen takes the English branch.
  g.openPortuguese([](state::PlayerData& d) { d.typeLanguage = 0; });
  EXPECT_EQ(g.quest().questValor, 3);
  EXPECT_EQ(g.quest().wardEua, u"free");
  EXPECT_EQ(g.quest().wardBr, u"");
  g.quest().VerifyQuest();
  EXPECT_EQ(key(g, "valorEua"), "4");
  EXPECT_EQ(key(g, "valorBr"), "1");
}

}  // namespace
}  // namespace lumeno
