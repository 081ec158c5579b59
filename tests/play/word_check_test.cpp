// word_check_test.cpp: the verdicts of typed words, the found-word slots and the counters.
#include <gtest/gtest.h>

#include <climits>

#include "platform/utf.h"
#include "level_fixture.h"

namespace lumeno {
namespace {

using play::GeralApi;
using play_test::Session;
using state::PlayerData;

const char* const kLabels[] = {"Certo", "Errado", "InadequadoText", "JaFoi"};

// Main word casa; lists: a = asa/as/asas/ar/"as a", c = casa/caso, s = saca/saco,
// inappropriate = saco/bobo.
TEST(WordCheck, VerdictsOfTheEdgeCases) {
  struct Case {
    const char* name;
    std::vector<std::u16string> before;  // typed and judged first
    std::u16string typed;
    const char* label;  // the one feedback label shown, or "" for no verdict
    int scoreDelta;
    int lettersDelta;
  } cases[] = {
      {"free letters, in the list", {}, u"asa", "Certo", 0, 3},
      {"a letter the main word lacks", {}, u"caso", "Errado", 1, 0},
      {"letters left over spell a word", {}, u"asaz", "Errado", 1, 0},
      {"a letter used twice", {}, u"asas", "Errado", 1, 0},
      {"the main word first", {}, u"casa", "Errado", 1, 0},
      {"the main word in capitals", {}, u"CASA", "Errado", 1, 0},
      {"the main word after another word", {u"caso"}, u"casa", "Errado", 1, 0},
      {"spelled but not in the list", {}, u"sac", "Errado", 1, 0},
      {"a trailing space", {}, u"asa ", "Errado", 1, 0},
      {"a space takes a used position", {}, u"as a", "Certo", 0, 4},
      {"inappropriate beats the dictionary", {}, u"saco", "InadequadoText", 0, 0},
      {"inappropriate in capitals", {}, u"BOBO", "InadequadoText", 0, 0},
      {"already found", {u"asa"}, u"asa", "JaFoi", 0, 0},
      {"already found, other case", {u"asa"}, u"AsA", "JaFoi", 0, 0},
      {"each of three found words", {u"asa", u"as", u"saca"}, u"as", "JaFoi", 0, 0},
      {"empty", {}, u"", "", 0, 0},
      {"starts with a digit", {}, u"1asa", "", 0, 0},
      {"starts with a space", {}, u" asa", "", 0, 0},
      {"a slash", {}, u"/", "", 0, 0},
      {"a dot", {}, u".", "", 0, 0},
      {"a backslash", {}, u"\\", "", 0, 0},
      {"a letter without a list", {}, u"xa", "", 0, 0},
      {"starts with an emoji", {}, u"\U0001F600asa", "", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    s.openLevel(11);
    for (const auto& w : c.before) s.submit(w);
    s.h.advance(1.5);  // earlier labels close
    const int score = s.niveis().score;
    const int letters = s.niveis().numberLetters;
    const int pressSounds = s.sound("LevelControl").playCount;
    std::map<std::string, int> labelSounds;
    for (const char* label : kLabels) labelSounds[label] = s.sound(label).playCount;

    s.submit(c.typed);
    for (const char* label : kLabels) {
      bool expected = std::string(label) == c.label;
      EXPECT_EQ(s.h.visible(label), expected) << label;
      EXPECT_EQ(s.sound(label).playCount - labelSounds[label], expected ? 1 : 0) << label;
    }
    EXPECT_EQ(s.niveis().score - score, c.scoreDelta);
    EXPECT_EQ(s.niveis().numberLetters - letters, c.lettersDelta);
    EXPECT_EQ(s.sound("LevelControl").playCount, pressSounds + 1);  // the press sound, always

    // Whatever the verdict, the press leaves its flags as it found them.
    GeralApi& g = s.check();
    EXPECT_EQ(g.Tr, u"Not");
    EXPECT_EQ(g.TT, u"Not");
    EXPECT_EQ(g.Ph, u"Not");
    EXPECT_EQ(g.SoTravaJaFoi, u"Yes");
    EXPECT_TRUE(g.WordSpellChecker.empty());
    EXPECT_EQ(g.Letras.find_first_not_of(u'\0'), std::u16string::npos);
    EXPECT_EQ(g.LetrasPrincipais.find_first_not_of(u'\0'), std::u16string::npos);
    EXPECT_EQ(s.h.text("Entrada"), c.typed);  // the input keeps what was typed
  }
}

TEST(WordCheck, MainWordSkipsTheDictionaryOnlyUntilAnotherWordReachesTheTest) {
  Session s;
  s.openLevel(1);
  GeralApi& g = s.check();
  s.submit(u"casa");
  EXPECT_EQ(g.Tr2, u"Not");
  EXPECT_EQ(g.OneWord, u'c');
  s.submit(u"saco");  // inappropriate: stops before the test
  EXPECT_EQ(g.Tr2, u"Not");
  s.submit(u"1x");  // reaches it, though no list exists for 1
  EXPECT_EQ(g.Tr2, u"Yes");
  s.submit(u"casa");
  EXPECT_EQ(g.Tr2, u"Yes");
  EXPECT_EQ(s.niveis().score, 2);
}

TEST(WordCheck, CapitalsShowInTheSlotWhileTheFoundListHoldsLowerCase) {
  Session s;
  s.openLevel(11);
  s.submit(u"ASA");
  EXPECT_TRUE(s.h.visible("Slot0"));
  EXPECT_EQ(s.h.text("Slot0"), u"ASA");
  EXPECT_EQ(s.check().ClearWord[0], u"asa");
  EXPECT_EQ(s.check().SoGuarda, u"asa");
  EXPECT_EQ(s.niveis().numberLetters, 3);
  EXPECT_EQ(s.check().NumberActiveText, 1);

  s.submit(u"aS");
  EXPECT_EQ(s.h.text("Slot1"), u"aS");
  EXPECT_EQ(s.check().ClearWord[1], u"as");
  EXPECT_FALSE(s.h.visible("Slot2"));
}

TEST(WordCheck, RefusalsFillNoSlot) {
  Session s;
  s.openLevel(11);
  s.submit(u"caso");
  s.submit(u"saco");
  s.submit(u"asa");
  s.submit(u"asa");
  EXPECT_EQ(s.h.text("Slot0"), u"asa");
  EXPECT_FALSE(s.h.visible("Slot1"));
  EXPECT_EQ(s.check().NumberActiveText, 1);
}

TEST(WordCheck, EveryEqualEntryRepeatsItsActions) {
  auto lists = play_test::portugueseLists();
  lists["ArquivoTxt/Portuguese/Letras/a"] = "asa/as/asa";
  lists["ArquivoTxt/Portuguese/Inaq/Inadequado"] = "bobo/saco/bobo";
  Session s(lists);
  s.openLevel(11);
  s.submit(u"asa");
  EXPECT_EQ(s.niveis().numberLetters, 6);
  EXPECT_EQ(s.check().ClearWord[0], u"asa");
  EXPECT_EQ(s.check().ClearWord[1], u"asa");
  EXPECT_EQ(s.sound("Certo").playCount, 2);
  EXPECT_EQ(s.pendingNamed("EventCertoOpen"), 2);
  EXPECT_TRUE(s.h.visible("Slot0"));
  EXPECT_FALSE(s.h.visible("Slot1"));  // one slot for the word
  EXPECT_EQ(s.check().NumberActiveText, 1);

  s.submit(u"bobo");
  EXPECT_EQ(s.sound("InadequadoText").playCount, 2);
  EXPECT_EQ(s.pendingNamed("EventInadequadoText"), 2);

  s.submit(u"asa");  // remembered twice, so found twice
  EXPECT_EQ(s.sound("JaFoi").playCount, 2);
  EXPECT_EQ(s.pendingNamed("EventJaFoi"), 2);
  EXPECT_EQ(s.niveis().score, 0);
}

// The 36 entries of ClearWord hold the first acceptances; a level remembers
// every later one too, so no word is paid twice however many came before.
TEST(WordCheck, FoundWordsAreRememberedPastTheThirtySixEntries) {
  auto lists = play_test::portugueseLists();
  // One word listed 36 times fills the found list in one press.
  lists["ArquivoTxt/Portuguese/Letras/a"] = play_test::repeated("asa", 36) + "/as";
  Session s(lists);
  s.openLevel(11);
  s.submit(u"asa");
  for (const auto& slot : s.check().ClearWord) EXPECT_EQ(slot, u"asa");
  EXPECT_TRUE(s.check().ClearWordBeyond.empty());
  EXPECT_EQ(s.niveis().numberLetters, 36 * 3);

  s.submit(u"as");
  EXPECT_TRUE(s.h.visible("Slot1"));
  EXPECT_EQ(s.check().ClearWordBeyond, std::vector<std::u16string>{u"as"});
  s.h.advance(1.5);
  s.submit(u"AS");
  EXPECT_TRUE(s.h.visible("JaFoi"));
  EXPECT_FALSE(s.h.visible("Certo"));
  EXPECT_FALSE(s.h.visible("Slot2"));
  EXPECT_EQ(s.niveis().numberLetters, 36 * 3 + 2);
  EXPECT_EQ(s.niveis().score, 0);

  s.h.advance(1.5);
  s.submit(u"asa");
  EXPECT_EQ(s.pendingNamed("EventJaFoi"), 36);
}

TEST(WordCheck, DictionaryListsAreLoadedAfreshAtEveryPress) {
  auto lists = play_test::portugueseLists();
  Session s(lists);
  s.openLevel(11);
  s.submit(u"ar");  // r: not in casa
  EXPECT_TRUE(s.h.visible("Errado"));
  // The press reads whatever the pack holds now.
  s.pack().put("ArquivoTxt/Portuguese/Letras/a", "sa");
  s.h.advance(1.5);
  s.submit(u"asa");
  EXPECT_TRUE(s.h.visible("Errado"));
  EXPECT_EQ(s.niveis().score, 2);
}

TEST(WordCheck, AguardeHidesWheneverADictionaryListLoads) {
  Session s;
  s.openLevel(11);
  s.h.element("Aguarde").setActive(true);
  s.submit(u"casa");  // the main word before any other: no list is read
  EXPECT_TRUE(s.h.visible("Aguarde"));
  s.submit(u"1asa");  // no list for 1
  EXPECT_TRUE(s.h.visible("Aguarde"));
  s.submit(u"caso");
  EXPECT_FALSE(s.h.visible("Aguarde"));
}

TEST(WordCheck, MusicOffSilencesEverySoundOfThePress) {
  Session s;
  s.openLevel(1, [](PlayerData& p) { p.Music_Br = u"Off"; });
  s.submit(u"caso");
  s.submit(u"saco");
  s.submit(u"asa");
  s.submit(u"asa");
  for (const char* label : kLabels) {
    EXPECT_EQ(s.sound(label).playCount, 0) << label;
    EXPECT_TRUE(s.h.visible(label)) << label;
  }
  EXPECT_EQ(s.sound("LevelControl").playCount, 0);
}

TEST(WordCheck, OnlyOnCountsAsMusicOn) {
  struct Case {
    const char* name;
    state::Text flag;
    bool sounds;
  } cases[] = {{"On", u"On", true}, {"on", u"on", false}, {"empty", u"", false}, {"unset", std::nullopt, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Session s;
    s.openLevel(11);
    s.data().Music_Br = c.flag;
    s.submit(u"asa");
    EXPECT_EQ(s.sound("Certo").playCount, c.sounds ? 1 : 0);
    EXPECT_EQ(s.sound("LevelControl").playCount, c.sounds ? 1 : 0);
  }
}

TEST(WordCheck, LettersAddedToSavedSizedCountersHoldAtTheLimit) {
  Session s;
  s.openLevel(1);
  s.niveis().numberLetters = INT32_MAX - 1;
  s.submit(u"asa");
  EXPECT_EQ(s.niveis().numberLetters, INT32_MAX);
  s.h.advance(1.9);
  EXPECT_EQ(s.h.text("GeralApi.TextMedal"), u"x2147483647");
}

TEST(WordCheck, MissingInappropriateListLeavesTheCheckWorking) {
  auto lists = play_test::portugueseLists();
  lists.erase("ArquivoTxt/Portuguese/Inaq/Inadequado");
  Session s(lists);
  s.openLevel(11);
  EXPECT_TRUE(s.check().words.empty());
  EXPECT_EQ(s.logLinesWith("ArquivoTxt/Portuguese/Inaq/Inadequado"), 1);
  s.submit(u"saco");  // judged on its letters now
  EXPECT_TRUE(s.h.visible("Errado"));
  s.submit(u"asa");
  EXPECT_TRUE(s.h.visible("Certo"));
  EXPECT_EQ(s.h.text("Slot0"), u"asa");
}

TEST(WordCheck, InappropriateEmptyEntryCatchesTheEmptyWord) {
  auto lists = play_test::portugueseLists();
  lists["ArquivoTxt/Portuguese/Inaq/Inadequado"] = "saco/bobo/";
  Session s(lists);
  s.openLevel(11);
  s.submit(u"");
  EXPECT_TRUE(s.h.visible("InadequadoText"));
  EXPECT_EQ(s.niveis().score, 0);
}

TEST(WordCheck, OkRunsExactlyOneJudgementPerPress) {
  Session s;
  s.openLevel(11);
  EXPECT_EQ(s.h.element("Ok").pressHandlers().size(), 1u);
  s.submit(u"caso");
  EXPECT_EQ(s.niveis().score, 1);
}

}  // namespace
}  // namespace lumeno
