// generator_test.cpp: the content generator's own rules on small fixtures:
// affix expansion and the choice of levels, dictionary and blocked words.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "builder.h"
#include "sources.h"

namespace {

using namespace lumeno::content;

// Flags are multi-byte UTF-8 characters on purpose (Â, ç, ý): reading them
// byte by byte would mix up classes.
const char* const kAff =
    "\xEF\xBB\xBF"
    "SET UTF-8\n"
    "FLAG UTF-8\n"
    "FORBIDDENWORD ý\n"
    "NOSUGGEST Ý\n"
    "# a comment\n"
    "PFX Â Y 1\n"
    "PFX Â   0     des     .\n"
    "\n"
    "PFX À N 1\n"
    "PFX À   0     re      [^rs]\n"
    "\n"
    "SFX ç Y 4\n"
    "SFX ç   0     s       [^ã][aeo]\n"
    "SFX ç   0     es      r\n"
    "SFX ç   ão    ões     ão\n"
    "SFX ç   o     a       [^ã]o\n"
    "\n"
    "SFX B N 2\n"
    "SFX B   ar    ando    ar\n"
    "SFX B   ar    ado/Ý   ar\n";

const char* const kDic =
    "9\n"
    "casa/ç\n"
    "leão/ç\n"
    "bonito/çÂ\n"
    "flor/ç\n"
    "fazer/À\n"
    "mostrar/BÀ\n"
    "Brasil/ç\n"
    "abc./ç\n"
    "feio/Ýç\n"
    "bonitas/ý\n";

std::set<std::string> formsOf(const HunspellDictionary& d) { return {d.forms().begin(), d.forms().end()}; }

TEST(AffixExpansion, AppliesSuffixesByConditionAndStrip) {
  const HunspellDictionary d(kAff, kDic);
  const auto forms = formsOf(d);
  for (const char* expected : {"casa", "casas", "leão", "leões", "flor", "flores", "bonito", "bonitos", "bonita",
                               "mostrando"})
    EXPECT_TRUE(forms.count(expected)) << expected;
  // Conditions hold: no "flors", "leãos", no feminine of a word ending in -ão.
  for (const char* wrong : {"flors", "leãos", "leãa", "casaes", "casaa"}) EXPECT_FALSE(forms.count(wrong)) << wrong;
}

TEST(AffixExpansion, CombinesPrefixAndSuffixOnlyWhenBothAllowIt) {
  const HunspellDictionary d(kAff, kDic);
  const auto forms = formsOf(d);
  EXPECT_TRUE(forms.count("desbonito"));
  EXPECT_TRUE(forms.count("desbonitos"));  // both classes cross
  EXPECT_TRUE(forms.count("refazer"));
  EXPECT_TRUE(forms.count("remostrar"));
  EXPECT_FALSE(forms.count("remostrando"));  // neither class crosses
}

TEST(AffixExpansion, LeavesOutRejectedStemsFormsAndNonWords) {
  const HunspellDictionary d(kAff, kDic);
  const auto forms = formsOf(d);
  EXPECT_FALSE(forms.count("feio"));      // stem not to be suggested
  EXPECT_FALSE(forms.count("mostrado"));  // affix carries the reject flag
  EXPECT_FALSE(forms.count("bonitas"));   // forbidden outright, though bonito would give it
  EXPECT_FALSE(forms.count("brasil"));    // proper names stay out
  EXPECT_FALSE(forms.count("abc."));
  EXPECT_TRUE(std::is_sorted(d.forms().begin(), d.forms().end()));
  EXPECT_EQ(d.headwords().count("bonito"), 1u);
  EXPECT_EQ(d.headwords().count("bonita"), 0u);
}

TEST(AffixExpansion, KeepsANotSuggestedStemWhenAskedButNeverAsHeadword) {
  const HunspellDictionary d(kAff, kDic, {"feio", "bonitas"});
  const auto forms = formsOf(d);
  for (const char* expected : {"feio", "feios", "feia"}) EXPECT_TRUE(forms.count(expected)) << expected;
  EXPECT_FALSE(forms.count("bonitas"));  // forbidden stays forbidden
  EXPECT_EQ(d.headwords().count("feio"), 0u);
  EXPECT_EQ(d.suffixFormsOf("feio"), (std::vector<std::string>{"feia", "feio", "feios"}));
}

TEST(AffixExpansion, SuffixFormsOfAHeadwordCarryNoPrefix) {
  const HunspellDictionary d(kAff, kDic);
  EXPECT_EQ(d.suffixFormsOf("bonito"), (std::vector<std::string>{"bonita", "bonito", "bonitos"}));
  EXPECT_TRUE(d.suffixFormsOf("bonitos").empty());  // not a headword
}

TEST(AffixExpansion, RefusesMalformedRules) {
  EXPECT_THROW(AffixRules::parse("SFX A Y 2\nSFX A 0 s .\n"), std::runtime_error);           // short class
  EXPECT_THROW(AffixRules::parse("FLAG long\n"), std::runtime_error);                         // unsupported flags
  EXPECT_THROW(AffixRules::parse("SFX A Y 1\nSFX A 0 s [abc\n"), std::runtime_error);        // open set
}

// A tiny English-like language: the frequency list doubles as dictionary.
LanguageInput tinyLanguage() {
  LanguageInput in;
  in.profile = {"xx", "Test", "Test", "Words/L.txt", "Letters", "Bad/B.txt", u"abcdefghijklmnopqrstuvwxyz",
             u"abcdefghijklmnopqrstuvwxyz"};
  in.frequency = {"zebra", "stone", "tones", "stones", "notes", "stare", "honest", "note", "one", "ton",
                  "toe",   "set",   "ten",   "net",    "nest",  "hot",   "shot",   "star", "tsar", "rat",
                  "art",   "tar",   "arts",  "sat",    "tea",   "hat",   "ohm"};
  in.acceptance = in.frequency;
  in.acceptance.insert(in.acceptance.end(), {"snot", "drat", "xyst", "heck", "darnit", "damn", "damned", "damns"});
  in.mainEligible = {"zebra", "stone", "tones", "stones", "notes", "stare", "honest", "note", "star", "arts"};
  in.inappropriateSources = {{"list", {"damn", "Heck", "oh my", "d4mn", "drat", "snot"}}};
  in.allowInappropriate = {"drat"};
  in.extraInappropriate = {"darnit"};
  in.inflect = [](const std::string& w) {
    if (w == "damn") return std::vector<std::string>{"damned", "damns"};
    if (w == "drat") return std::vector<std::string>{"drats"};
    return std::vector<std::string>{};
  };
  return in;
}

Tuning tinyTuning(std::vector<LengthBand> schedule) {
  Tuning t;
  t.levels = schedule.back().last;
  t.rankFloorPerLevel = 0;
  t.schedule = std::move(schedule);
  return t;
}

std::vector<std::string> mainWords(const LanguageResult& r) {
  std::vector<std::string> out;
  for (const Level& lv : r.levels) out.push_back(lv.word);
  return out;
}

bool listed(const LanguageResult& r, const std::string& first, const std::string& word) {
  const auto& list = r.dictionary.at(first);
  return std::find(list.begin(), list.end(), word) != list.end();
}

TEST(LevelChoice, BlockListKeepsSingleWordsLetsOrdinaryOnesThroughAndAddsForms) {
  const LanguageResult r = buildLanguage(tinyLanguage(), tinyTuning({{1, 1, 5}}));
  EXPECT_EQ(r.inappropriate, (std::vector<std::string>{"damn", "damned", "damns", "darnit", "heck", "snot"}));
  // stone spells snot, but a blocked word is no dictionary word.
  EXPECT_FALSE(listed(r, "s", "snot"));
}

TEST(LevelChoice, SkipsWordsWithoutRoomAndAnagramsOfEarlierMainWords) {
  // zebra is the most frequent word but spells nothing; tones and notes are
  // anagrams of stone.
  const LanguageResult r = buildLanguage(tinyLanguage(), tinyTuning({{1, 2, 5}}));
  EXPECT_EQ(mainWords(r), (std::vector<std::string>{"stone", "stare"}));
  EXPECT_EQ(r.levels[0].upper, "STONE");
  EXPECT_EQ(r.levels[0].rank, 2);
  EXPECT_GE(r.levels[1].answers, answersNeededAt(2));
}

TEST(LevelChoice, SkipsThePluralOfAnEarlierMainWord) {
  const LanguageResult r = buildLanguage(tinyLanguage(), tinyTuning({{1, 1, 5}, {2, 2, 6}}));
  EXPECT_EQ(mainWords(r), (std::vector<std::string>{"stone", "honest"}));
}

TEST(LevelChoice, StopsWhenNoWordIsLeftForALevel) {
  EXPECT_THROW(buildLanguage(tinyLanguage(), tinyTuning({{1, 3, 5}})), std::runtime_error);
}

TEST(LevelChoice, PrunesTheDictionaryToWordsSomeMainWordSpells) {
  const LanguageResult r = buildLanguage(tinyLanguage(), tinyTuning({{1, 1, 5}}));  // stone
  EXPECT_TRUE(listed(r, "t", "tones"));
  EXPECT_TRUE(listed(r, "t", "toe"));
  EXPECT_TRUE(listed(r, "o", "one"));
  EXPECT_FALSE(listed(r, "t", "tar"));     // no a in stone
  EXPECT_FALSE(listed(r, "h", "hot"));     // no h either
  EXPECT_FALSE(listed(r, "s", "stones"));  // one s too many
  EXPECT_FALSE(listed(r, "s", "stone"));   // only the main word itself would spell it
  // First characters with nothing left keep an empty list.
  EXPECT_TRUE(r.dictionary.at("z").empty());
  EXPECT_TRUE(r.dictionary.at("x").empty());
  // Letters no word of the source starts with get no list: pruning changes no verdict.
  EXPECT_EQ(r.dictionary.count("q"), 0u);
  for (const auto& [first, list] : r.dictionary) EXPECT_TRUE(std::is_sorted(list.begin(), list.end())) << first;
}

TEST(LevelChoice, WordsAskedFollowTheLevelRanges) {
  const std::pair<int, int> cases[] = {{1, 1},   {10, 1},  {11, 2},  {30, 2},   {31, 3},   {50, 3},  {51, 4},
                                       {100, 4}, {101, 5}, {150, 5}, {151, 6},  {550, 13}, {551, 14}, {600, 14}};
  for (auto [level, words] : cases) EXPECT_EQ(wordsAskedAt(level), words) << "level " << level;
  EXPECT_EQ(answersNeededAt(1), 4);
  EXPECT_EQ(answersNeededAt(600), 28);
}

TEST(LevelChoice, UpperCaseIsPerCodePoint) {
  EXPECT_EQ(upperWord("ação"), "AÇÃO");
  EXPECT_EQ(lowerWord("ÉRAMOS"), "éramos");
}

}  // namespace
