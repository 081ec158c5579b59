// word_verdict_test.cpp: every verdict on a typed word, and which one wins
// when a word qualifies for two.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/utf.h"
#include "play/letter_check.h"
#include "play/word_verdict.h"

namespace lumeno {
namespace {

using play::Judgement;
using play::LevelWords;
using play::Verdict;

const char* nameOf(Verdict v) {
  switch (v) {
    case Verdict::Inappropriate: return "Inappropriate";
    case Verdict::AlreadyFound: return "AlreadyFound";
    case Verdict::None: return "None";
    case Verdict::Letters: return "Letters";
    case Verdict::MainWord: return "MainWord";
    case Verdict::NotAWord: return "NotAWord";
    case Verdict::Accepted: return "Accepted";
  }
  return "?";
}

// Main word casa. "as" stands twice in its list, "bobo" twice in the inappropriate one.
const std::map<char16_t, std::string> kLists = {
    {u'a', "asa/as/asas/ar/as"},
    {u'c', "casa/caso"},
    {u's', "saca/saco/sac a"},
};

TEST(WordVerdict, JudgesInTheGameOrder) {
  const std::vector<std::u16string> kInappropriate = {u"saco", u"bobo", u"bobo"};
  struct Case {
    const char* name;
    std::u16string word;
    Verdict verdict;
    std::size_t times = 0;
    bool opens = false;  // opensDictionary
    bool read = false;   // dictionaryRead
    std::vector<std::u16string> found = {};
    std::vector<std::u16string> beyond = {};
    bool dictionaryOpen = true;
    std::vector<std::u16string> inappropriate = {};  // added to kInappropriate
  } cases[] = {
      // One of each.
      {"accepted", u"asa", Verdict::Accepted, 1, true, true},
      {"inappropriate", u"saco", Verdict::Inappropriate, 1},
      {"already found", u"asa", Verdict::AlreadyFound, 1, false, false, {u"as", u"asa"}},
      {"letters", u"ar", Verdict::Letters, 0, true, true},
      {"main word", u"casa", Verdict::MainWord, 0, false, true},
      {"not a word", u"sac", Verdict::NotAWord, 0, true, true},
      {"empty: no verdict", u"", Verdict::None},
      {"no list for the first letter: no verdict", u"1asa", Verdict::None, 0, true, false},
      // The repeats behind a verdict.
      {"listed twice: paid twice", u"as", Verdict::Accepted, 2, true, true},
      {"inappropriate twice", u"bobo", Verdict::Inappropriate, 2},
      {"accepted twice before: found twice", u"as", Verdict::AlreadyFound, 2, false, false, {u"as", u"as"}},
      {"found past the first list", u"as", Verdict::AlreadyFound, 1, false, false, {u"asa"}, {u"sa", u"as"}},
      {"found in both lists", u"as", Verdict::AlreadyFound, 2, false, false, {u"as"}, {u"as"}},
      // The order between two verdicts a word qualifies for.
      {"inappropriate before found", u"saco", Verdict::Inappropriate, 1, false, false, {u"saco"}},
      {"inappropriate before empty", u"", Verdict::Inappropriate, 1, false, false, {}, {}, true, {u""}},
      {"found before letters", u"caso", Verdict::AlreadyFound, 1, false, false, {u"caso"}},
      {"empty slots never match the empty word", u"", Verdict::None, 0, false, false, {u"", u""}},
      {"no list before letters", u"xa", Verdict::None, 0, true, false},
      {"letters before the list's entries", u"caso", Verdict::Letters, 0, true, true},
      {"letters: one letter used twice", u"asas", Verdict::Letters, 0, true, true},
      {"main word before the list's entries", u"casa", Verdict::MainWord, 0, false, true},
      {"main word unread while the dictionary is closed", u"casa", Verdict::MainWord, 0, false, false, {}, {}, false},
      {"another word opens the dictionary", u"asa", Verdict::Accepted, 1, true, true, {}, {}, false},
      {"a trailing space takes a used position", u"asa ", Verdict::NotAWord, 0, true, true},
      {"a space inside takes a used position", u"sac a", Verdict::Accepted, 1, true, true},
  };
  // Each case with the plain walk over the list and with the search by halving.
  for (const bool halving : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (halving ? ", by halving" : ""));
      play::ListSearch search;
      std::vector<std::u16string> inappropriate = kInappropriate;
      inappropriate.insert(inappropriate.end(), c.inappropriate.begin(), c.inappropriate.end());
      std::sort(inappropriate.begin(), inappropriate.end());  // as the word check keeps it
      std::vector<char16_t> asked;
      LevelWords level{
          u"casa",
          u"casa",
          inappropriate,
          c.found,
          c.beyond,
          c.dictionaryOpen,
          [&](char16_t first) -> std::optional<std::string_view> {
            asked.push_back(first);
            auto it = kLists.find(first);
            if (it == kLists.end()) return std::nullopt;
            return std::string_view(it->second);
          },
          halving ? &search : nullptr,
      };
      const Judgement j = play::judgeWord(c.word, level);
      EXPECT_STREQ(nameOf(j.verdict), nameOf(c.verdict));
      EXPECT_EQ(j.times, c.times);
      EXPECT_EQ(j.opensDictionary, c.opens);
      EXPECT_EQ(j.dictionaryRead, c.read);
      // A list is looked up only for a word that goes as far as the dictionary.
      const bool looksUp = c.opens || (c.dictionaryOpen && c.word == u"casa");
      EXPECT_EQ(asked, looksUp ? std::vector<char16_t>{c.word.front()} : std::vector<char16_t>{});
    }
}

TEST(WordVerdict, LettersAreCheckedAsTheWalkTakesThem) {
  // A main word past the stack's 32 positions takes the other path; both must
  // agree with the walk that names the units found.
  const std::u16string longMain = std::u16string(40, u'x') + u"casa";
  struct Case {
    std::u16string_view main, typed;
    bool spelt;
  } const cases[] = {
      {u"casa", u"asa", true},  {u"casa", u"casas", false}, {u"casa", u"", true},        {u"casa", u"cas a", true},
      {u"casa", u"  ", false},  {u"casa", u"     ", false}, {u"", u"a", false},          {u"ação", u"ção", true},
      {u"ação", u"cao", false}, {longMain, u"asa", true},   {longMain, u"sacos", false}, {longMain, u"xxxx a", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::u8(std::u16string(c.typed)));
    EXPECT_EQ(play::canSpell(c.main, c.typed), c.spelt);
    EXPECT_EQ(play::spellCheck(c.main, c.typed) == c.typed, c.spelt);
  }
}

}  // namespace
}  // namespace lumeno
