// learn_test.cpp: the found counter, the words a level could also have taken,
// and the word book, on the real level screens over small word lists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "level_fixture.h"
#include "platform/utf.h"
#include "play/learn.h"
#include "state/word_book_file.h"

namespace lumeno::play_test {
namespace {

using play::missedAnswers;
using play::rankedAnswersOf;

// Every Portuguese level's main word is Casa; levels 1 and 2 have ranked answers.
const platform::ResourcePack& learnPack() {
  static const platform::ResourcePack pack = [] {
    platform::ResourcePack p = gamePack();
    p.put("ArquivoTxt/Portuguese/Comuns/Cm", "saca/asa/casas/as/caso/acaso/sacas/asas\nasa/as\n");
    return p;
  }();
  return pack;
}

state::LoadedBook bookIn(const Game& g, const char* file = state::kBookPortugues) {
  return state::loadBook(g.h.dataFolder() + file, [](const std::string&) {});
}

std::vector<std::u16string> bookWords(const Game& g) {
  const state::LoadedBook loaded = bookIn(g);
  std::vector<std::u16string> words;
  for (const auto& e : loaded.book.entries()) words.push_back(e.word);
  return words;
}

TEST(RankedAnswers, ALevelIsItsLineOfTheList) {
  const std::u16string list = u"um/dois\ntrês\n\ncinco/seis";
  EXPECT_EQ(rankedAnswersOf(list, 1), (std::vector<std::u16string>{u"um", u"dois"}));
  EXPECT_EQ(rankedAnswersOf(list, 2), std::vector<std::u16string>{u"três"});
  EXPECT_TRUE(rankedAnswersOf(list, 3).empty());
  EXPECT_EQ(rankedAnswersOf(list, 4), (std::vector<std::u16string>{u"cinco", u"seis"}));
  EXPECT_TRUE(rankedAnswersOf(list, 5).empty());
  EXPECT_TRUE(rankedAnswersOf(list, 0).empty());
  EXPECT_TRUE(rankedAnswersOf(u"", 1).empty());
}

TEST(RankedAnswers, MissedAreTheMostCommonNotFoundInRankOrder) {
  const std::vector<std::u16string> ranked = {u"a", u"b", u"c", u"", u"b", u"d", u"e", u"f", u"g", u"h"};
  EXPECT_EQ(missedAnswers(ranked, {u"b", u"e"}, 4), (std::vector<std::u16string>{u"a", u"c", u"d", u"f"}));
  EXPECT_EQ(missedAnswers(ranked, {}, 2), (std::vector<std::u16string>{u"a", u"b"}));
  EXPECT_TRUE(missedAnswers({u"a"}, {u"a"}, 6).empty());
  // A word ranked twice is offered once, and its second place goes to the next word.
  EXPECT_EQ(missedAnswers(ranked, {}, 4), (std::vector<std::u16string>{u"a", u"b", u"c", u"d"}));
  EXPECT_EQ(missedAnswers({u"x", u"x", u"x"}, {}, 6), (std::vector<std::u16string>{u"x"}));
}

TEST(FoundCounter, CountsAcceptedWordsUpToTheNumberAsked) {
  Game g(learnPack());
  g.openPortuguese([](state::PlayerData& d) { d.Level_Br = 31; });  // three words
  EXPECT_EQ(g.h.text("FoundCounter"), u"0/3");
  const std::vector<std::pair<std::u16string, std::u16string>> presses = {
      {u"asa", u"1/3"}, {u"xyz", u"1/3"}, {u"asa", u"1/3"}, {u"AS", u"2/3"}, {u"saca", u"3/3"}};
  for (const auto& [word, counter] : presses) {
    g.h.type("Entrada", word);
    g.h.press("Ok");
    g.h.advance(0.05);
    EXPECT_EQ(g.h.text("FoundCounter"), counter) << platform::u8(word);
  }
  EXPECT_TRUE(g.h.visible("FoundCounter"));
}

TEST(FoundCounter, EnglishToo) {
  Game g(learnPack());
  g.openEnglish([](state::PlayerData& d) { d.Level_Eua = 11; });  // two words
  EXPECT_EQ(g.h.text("FoundCounter"), u"0/2");
  g.h.type("Entrada", u"gear");
  g.h.press("Ok");
  g.h.advance(0.05);
  EXPECT_EQ(g.h.text("FoundCounter"), u"1/2");
}

TEST(MissedWords, TheNextLevelPanelShowsTheCommonestAnswersNotTyped) {
  Game g(learnPack());
  g.openPortuguese([](state::PlayerData& d) { d.Level_Br = 1; });
  g.h.type("Entrada", u"Asa");  // typed in capitals, found all the same
  g.h.press("Ok");
  g.h.advance(1.9);
  ASSERT_TRUE(g.h.visible("ImgNextLevel"));
  EXPECT_TRUE(g.h.visible("MissedTitle"));
  EXPECT_EQ(g.h.text("MissedTitle"), u"Você também podia formar:");
  EXPECT_EQ(g.h.text("MissedWords"), u"saca   casas   as\ncaso   acaso   sacas");
}

TEST(MissedWords, NoneWhenEveryRankedAnswerWasFound) {
  Game g(learnPack());
  g.openPortuguese([](state::PlayerData& d) { d.Level_Br = 2; });
  g.h.type("Entrada", u"asa");
  g.h.press("Ok");
  g.h.advance(0.5);
  g.h.type("Entrada", u"as");
  g.h.press("Ok");  // after the level is won: still a found word
  g.h.advance(1.9);
  ASSERT_TRUE(g.h.visible("ImgNextLevel"));
  EXPECT_FALSE(g.h.visible("MissedTitle"));
  EXPECT_FALSE(g.h.visible("MissedWords"));
}

TEST(MissedWords, NoneAfterASkippedLevel) {
  Game g(learnPack());
  g.h.ads().nextLoads[platform::AdKind::Rewarded].push_back(platform::FakeAds::Outcome::Loaded);
  g.openPortuguese([](state::PlayerData& d) { d.Level_Br = 1; });
  g.h.advance(90.5);
  g.h.press("ButtonPular");
  g.h.ads().earnReward();
  g.h.advance(0.1);
  ASSERT_TRUE(g.h.visible("ImgNextLevel"));
  EXPECT_EQ(g.h.text("TextNota"), u"n/d");
  EXPECT_FALSE(g.h.visible("MissedTitle"));
  EXPECT_FALSE(g.h.visible("MissedWords"));
}

TEST(WordBookOnScreen, KeepsEveryAcceptedWordWithItsFirstLevelAcrossLevelsAndRuns) {
  Game g(learnPack());
  g.openPortuguese([](state::PlayerData& d) { d.Level_Br = 11; });  // two words
  g.completeLevel();                                                // asa, as
  g.h.press("ButtonNextLevel");
  g.h.open("Portugues");  // level 12
  for (const char16_t* w : {u"as", u"saca"}) {
    g.h.type("Entrada", w);
    g.h.press("Ok");
    g.h.advance(0.05);
  }
  g.restartGame();
  state::LoadedBook book = bookIn(g);
  ASSERT_EQ(book.book.size(), 3u);
  EXPECT_EQ(book.book.entries()[0].word, u"as");
  EXPECT_EQ(book.book.entries()[0].level, 11);
  EXPECT_EQ(book.book.entries()[2].word, u"saca");
  EXPECT_EQ(book.book.entries()[2].level, 12);
  EXPECT_TRUE(bookIn(g, state::kBookEnglish).book.entries().empty());

  g.openPortuguese();
  g.h.press("ButtonEngrenagem");
  g.h.press("ButtonBook");
  ASSERT_TRUE(g.h.visible("BookPanel"));
  EXPECT_EQ(g.h.text("BookCount"), u"3 palavras");
  EXPECT_EQ(g.h.text("BookLine0"), u"as · nível 11");
  EXPECT_EQ(g.h.text("BookLine1"), u"asa · nível 11");
  EXPECT_EQ(g.h.text("BookLine2"), u"saca · nível 12");
  EXPECT_EQ(g.h.text("BookLine3"), u"");
  EXPECT_FALSE(g.h.visible("BookDown"));
  g.h.press("BookClose");
  EXPECT_FALSE(g.h.visible("BookPanel"));
}

TEST(WordBookOnScreen, PagesThroughALongBook) {
  Game g(learnPack());
  state::WordBook book;
  for (int i = 0; i < 30; ++i) book.add(u"w" + platform::u16(std::to_string(100 + i)), 1 + i);
  ASSERT_TRUE(state::saveBook(g.h.dataFolder() + state::kBookEnglish, book, [](const std::string&) {}));
  g.restartGame();  // the book is read once, when a run starts
  g.openEnglish();
  g.h.press("ButtonEngrenagem");
  g.h.press("ButtonBook");
  EXPECT_EQ(g.h.text("BookCount"), u"30 words");
  EXPECT_EQ(g.h.text("BookLine0"), u"w100 · level 1");
  EXPECT_FALSE(g.h.visible("BookUp"));
  g.h.press("BookDown");
  g.h.press("BookDown");
  EXPECT_EQ(g.h.text("BookLine0"), u"w124 · level 25");
  EXPECT_EQ(g.h.text("BookLine5"), u"w129 · level 30");
  EXPECT_EQ(g.h.text("BookLine6"), u"");
  EXPECT_FALSE(g.h.visible("BookDown"));
  g.h.press("BookUp");
  EXPECT_EQ(g.h.text("BookLine0"), u"w112 · level 13");
}

TEST(WordBookOnScreen, AnEmptyBookSaysSo) {
  Game g(learnPack());
  g.openEnglish();
  g.h.press("ButtonEngrenagem");
  g.h.press("ButtonBook");
  EXPECT_EQ(g.h.text("BookCount"), u"0 words");
  EXPECT_EQ(g.h.text("BookLine0"), u"The words you make show up here.");
}

TEST(WordBookOnScreen, ADamagedBookIsKeptAsideAndTheLevelPlaysOn) {
  Game g(learnPack());
  const std::string path = g.h.dataFolder() + state::kBookPortugues;
  std::ofstream(path) << "garbage";
  g.restartGame();
  g.openPortuguese([](state::PlayerData& d) { d.Level_Br = 1; });
  EXPECT_TRUE(std::filesystem::exists(path + ".unreadable-1"));
  g.h.type("Entrada", u"asa");
  g.h.press("Ok");
  g.h.advance(0.05);
  EXPECT_EQ(bookWords(g), std::vector<std::u16string>{u"asa"});
}

TEST(WordBookOnScreen, TheResetButtonEmptiesBothBooks) {
  Game g(learnPack());
  state::WordBook book;
  book.add(u"casa", 3);
  for (const char* file : {state::kBookPortugues, state::kBookEnglish})
    ASSERT_TRUE(state::saveBook(g.h.dataFolder() + file, book, [](const std::string&) {}));
  g.restartGame();
  g.h.system().debug = true;
  g.h.open("EscolhaOIdioma");
  g.h.press("Test");
  for (const char* file : {state::kBookPortugues, state::kBookEnglish}) {
    state::LoadedBook after = bookIn(g, file);
    EXPECT_TRUE(after.book.entries().empty()) << file;
    EXPECT_TRUE(std::filesystem::exists(g.h.dataFolder() + file)) << file;
  }
}

}  // namespace
}  // namespace lumeno::play_test
