// level_content_test.cpp: words to form, the main word, the header labels and the coming-soon case.
#include <gtest/gtest.h>

#include "platform/utf.h"
#include "play/level_rules.h"
#include "play/word_list.h"
#include "level_fixture.h"

namespace lumeno {
namespace {

using level::Niveis;
using level::Niveis2;
using play_test::Session;
using state::PlayerData;

TEST(LevelContent, WordsToFormAtEachRangeEdge) {
  struct Case {
    std::int32_t level;
    std::int32_t numberWords;
    const char* forme;  // the layout's text stays for one-word levels
    bool comingSoon;
  } cases[] = {
      {1, 0, "Forme 1 palavra com:", false},      {10, 0, "Forme 1 palavra com:", false},
      {11, 1, "Forme 2 palavras com:", false},    {30, 1, "Forme 2 palavras com:", false},
      {31, 2, "Forme 3 palavras com:", false},    {50, 2, "Forme 3 palavras com:", false},
      {51, 3, "Forme 4 palavras com:", false},    {100, 3, "Forme 4 palavras com:", false},
      {101, 4, "Forme 5 palavras com:", false},   {150, 4, "Forme 5 palavras com:", false},
      {151, 5, "Forme 6 palavras com:", false},   {200, 5, "Forme 6 palavras com:", false},
      {201, 6, "Forme 7 palavras com:", false},   {250, 6, "Forme 7 palavras com:", false},
      {251, 7, "Forme 8 palavras com:", false},   {300, 7, "Forme 8 palavras com:", false},
      {301, 8, "Forme 9 palavras com:", false},   {350, 8, "Forme 9 palavras com:", false},
      {351, 9, "Forme 10 palavras com:", false},  {400, 9, "Forme 10 palavras com:", false},
      {401, 10, "Forme 11 palavras com:", false}, {450, 10, "Forme 11 palavras com:", false},
      {451, 11, "Forme 12 palavras com:", false}, {500, 11, "Forme 12 palavras com:", false},
      {501, 12, "Forme 13 palavras com:", false}, {550, 12, "Forme 13 palavras com:", false},
      {551, 13, "Forme 14 palavras com:", false}, {600, 13, "Forme 14 palavras com:", false},
      {601, 0, "Forme 1 palavra com:", true},     {0, 0, "Forme 1 palavra com:", true},
      {-3, 0, "Forme 1 palavra com:", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Session s;
    s.openLevel(c.level);
    EXPECT_EQ(s.niveis().numberWords, c.numberWords);
    EXPECT_EQ(platform::u8(s.h.text("TextForme")), c.forme);
    EXPECT_EQ(s.h.visible("ImageEmBreve"), c.comingSoon);
    s.h.advance(0.1);
    EXPECT_EQ(s.ticker().updateEnabled(), !c.comingSoon);
    EXPECT_EQ(s.ticker().frames > 0, !c.comingSoon);
  }
}

TEST(LevelContent, EnglishTwinWritesItsOwnTexts) {
  struct Case {
    std::int32_t level;
    const char* forme;
    const char* header;
  } cases[] = {
      {1, "Form 1 word with:", "level:1"},
      {11, "Form 2 words with:", "level:11"},
      {600, "Form 14 words with:", "level:600"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Session s(play_test::englishLists());
    // The Portuguese level must not leak into the English screen.
    s.open("English", [&](PlayerData& p) {
      p.Level_Eua = c.level;
      p.Level_Br = 700;
      p.Medal_Eua = 42;
      p.Medal_Br = 7;
    });
    EXPECT_EQ(platform::u8(s.h.text("TextForme")), c.forme);
    EXPECT_EQ(platform::u8(s.h.text("TextGeral")), c.header);
    EXPECT_EQ(s.h.text("Niveis2.TextMedal"), u"x42");
    EXPECT_FALSE(s.h.visible("ImageEmBreve"));
    EXPECT_EQ(s.h.text("TextWordActive"), u"Generations");
  }
}

TEST(LevelContent, MainWordIsShownAsStoredAndPublishedInLowerCase) {
  Session s;
  s.openLevel(3, [](PlayerData& p) { p.Medal_Br = 250; });
  EXPECT_EQ(s.h.text("TextWordActive"), u"Janela");
  EXPECT_EQ(Niveis::PassaPalavra(s.h.engine()), u"janela");
  EXPECT_EQ(s.h.text("TextGeral"), u"nivel:3");
  EXPECT_EQ(s.h.text("Niveis.TextMedal"), u"x250");
  EXPECT_EQ(s.niveis().Palavras.size(), 600u);
}

TEST(LevelContent, EntriesAreTakenExactlyAsTheyStandBetweenSeparators) {
  auto lists = play_test::portugueseLists();
  // Level 2 is the empty entry; spaces and a line break belong to level 4's word.
  lists["ArquivoTxt/Portuguese/Palavras/Pl"] = "Casa//Janela/ Sol \n/ÁGUA/";
  struct Case {
    std::int32_t level;
    std::u16string shown;
    std::u16string published;
  } cases[] = {
      {2, u"", u""}, {3, u"Janela", u"janela"}, {4, u" Sol \n", u" sol \n"}, {5, u"ÁGUA", u"água"},
      {6, u"", u""},  // the trailing separator makes an empty level 6
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Session s(lists);
    Niveis::PassaPalavra(s.h.engine()) = u"before";
    s.openLevel(c.level);
    EXPECT_EQ(s.h.text("TextWordActive"), c.shown);
    EXPECT_EQ(Niveis::PassaPalavra(s.h.engine()), c.published);
    EXPECT_FALSE(s.h.visible("ImageEmBreve"));
  }
}

TEST(LevelContent, MedalFontShrinksFromTenThousand) {
  struct Case {
    std::int32_t medals;
    int fontSize;
    const char16_t* text;
  } cases[] = {{9999, 40, u"x9999"}, {10000, 33, u"x10000"}, {0, 40, u"x0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.medals);
    Session s;
    s.openLevel(1, [&](PlayerData& p) { p.Medal_Br = c.medals; });
    EXPECT_EQ(s.h.fontSize("Niveis.TextMedal"), c.fontSize);
    EXPECT_EQ(s.h.text("Niveis.TextMedal"), c.text);
  }
}

TEST(LevelContent, ThemePicksTheDayOrNightBackground) {
  for (bool day : {true, false}) {
    SCOPED_TRACE(day ? "day" : "night");
    Session s;
    s.openLevel(1, [&](PlayerData& p) { p.mode = day; });
    EXPECT_EQ(s.h.visible("ImageFundo1"), day);
    EXPECT_EQ(s.h.visible("ImageFundo2"), !day);
    EXPECT_FALSE(s.h.visible("ImageFundoEmBreve1"));
    EXPECT_FALSE(s.h.visible("ImageFundoEmBreve2"));

    s.openLevel(601, [&](PlayerData& p) { p.mode = day; });
    EXPECT_TRUE(s.h.visible("ImageEmBreve"));
    EXPECT_EQ(s.h.visible("ImageFundoEmBreve1"), day);
    EXPECT_EQ(s.h.visible("ImageFundoEmBreve2"), !day);
  }
}

TEST(LevelContent, ComingSoonKeepsThePreviousMainWordAndTheHeader) {
  Session s;
  s.openLevel(3);
  ASSERT_EQ(Niveis::PassaPalavra(s.h.engine()), u"janela");
  s.openLevel(601, [](PlayerData& p) { p.Medal_Br = 12; });
  EXPECT_TRUE(s.h.visible("ImageEmBreve"));
  EXPECT_EQ(Niveis::PassaPalavra(s.h.engine()), u"janela");
  EXPECT_EQ(s.h.text("TextWordActive"), u"");  // the layout's
  EXPECT_EQ(s.h.text("TextGeral"), u"nivel:601");
  EXPECT_EQ(s.h.text("Niveis.TextMedal"), u"x12");
  EXPECT_EQ(s.logLinesWith("Palavras"), 0);  // beyond the game's levels: nothing to report
}

TEST(LevelContent, AnotherGameInTheSameProcessStartsWithoutAMainWord) {
  Session first;
  first.openLevel(3);
  ASSERT_EQ(Niveis::PassaPalavra(first.h.engine()), u"janela");
  Session second;
  EXPECT_EQ(Niveis::PassaPalavra(second.h.engine()), u"");
  EXPECT_EQ(Niveis::PassaPalavra(first.h.engine()), u"janela");
}

TEST(LevelContent, EachTwinKeepsItsOwnMainWordAcrossScreens) {
  auto lists = play_test::portugueseLists();
  for (const auto& [name, text] : play_test::englishLists()) lists[name] = text;
  Session s(lists);
  s.openLevel(3);
  s.open("English", [](PlayerData& p) { p.Level_Eua = 1; });
  EXPECT_EQ(Niveis2::PassaPalavra(s.h.engine()), u"generations");
  EXPECT_EQ(Niveis::PassaPalavra(s.h.engine()), u"janela");
  s.h.open("Elsewhere");
  EXPECT_EQ(Niveis::PassaPalavra(s.h.engine()), u"janela");
  EXPECT_EQ(Niveis2::PassaPalavra(s.h.engine()), u"generations");
}

// A level of the game beyond the end of a short (or missing) list shows the
// coming-soon panel instead of judging against the previous main word.
TEST(LevelContent, LevelMissingFromTheListShowsComingSoonAndSaysWhy) {
  struct Case {
    const char* name;
    bool hasList;
    std::int32_t level;
    bool comingSoon;
  } cases[] = {
      {"last entry of a short list", true, 5, false},
      {"one past the end", true, 6, true},
      {"well past the end", true, 600, true},
      {"no level list at all", false, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto lists = play_test::portugueseLists();
    lists["ArquivoTxt/Portuguese/Palavras/Pl"] = "Casa/Casa/Janela/Casa/Sol";
    if (!c.hasList) lists.erase("ArquivoTxt/Portuguese/Palavras/Pl");
    Session s(lists);
    Niveis::PassaPalavra(s.h.engine()) = u"before";
    s.openLevel(c.level, [](PlayerData& p) { p.mode = true; });
    s.h.advance(0.1);
    EXPECT_EQ(s.h.visible("ImageEmBreve"), c.comingSoon);
    EXPECT_EQ(s.h.visible("ImageFundoEmBreve1"), c.comingSoon);
    EXPECT_EQ(s.ticker().frames > 0, !c.comingSoon);
    EXPECT_EQ(s.logLinesWith("ArquivoTxt/Portuguese/Palavras/Pl"), c.comingSoon ? 1 : 0);
    if (c.comingSoon) {
      EXPECT_EQ(s.logLinesWith("level " + std::to_string(c.level) + " "), 1);
      EXPECT_EQ(s.h.text("TextWordActive"), u"");
      EXPECT_EQ(Niveis::PassaPalavra(s.h.engine()), u"before");
      // The count of words to form is the level's all the same.
      EXPECT_EQ(s.niveis().numberWords, *play::wordsToForm(c.level));
    } else {
      EXPECT_EQ(s.h.text("TextWordActive"), u"Sol");
    }
  }
}

TEST(LevelContent, CountersStartFromZeroOnEveryLoad) {
  Session s;
  s.openLevel(1);
  s.submit(u"asa");
  s.submit(u"caso");
  ASSERT_EQ(s.niveis().numberLetters, 3);
  ASSERT_EQ(s.niveis().score, 1);
  s.openLevel(1);
  EXPECT_EQ(s.niveis().numberLetters, 0);
  EXPECT_EQ(s.niveis().score, 0);
  EXPECT_FALSE(s.h.visible("Slot0"));
}

TEST(WordList, SplitsOnSlashAloneKeepingEverything) {
  struct Case {
    std::u16string text;
    std::vector<std::u16string> entries;
  } cases[] = {
      {u"", {u""}},
      {u"/", {u"", u""}},
      {u"a//b/", {u"a", u"", u"b", u""}},
      {u" a \n/b\\c.d", {u" a \n", u"b\\c.d"}},
      {u"casa", {u"casa"}},
  };
  for (const auto& c : cases) EXPECT_EQ(play::splitWordList(c.text), c.entries) << platform::u8(c.text);
}

TEST(LevelRules, GradeTable) {
  const std::pair<std::int32_t, const char16_t*> cases[] = {
      {0, u"S+"}, {1, u"S-"}, {2, u"A+"}, {3, u"A-"},  {4, u"B+"},  {5, u"B-"},  {6, u"C+"},
      {7, u"C-"}, {8, u"D+"}, {9, u"D-"}, {10, u"E+"}, {11, u"E-"}, {40, u"E-"}, {INT32_MAX, u"E-"}};
  for (const auto& [score, grade] : cases) EXPECT_EQ(play::gradeFor(score), grade) << score;
}

}  // namespace
}  // namespace lumeno
