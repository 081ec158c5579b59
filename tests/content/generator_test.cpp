// generator_test.cpp: the content generator's own rules on small fixtures:
// affix expansion and the choice of levels, dictionary and blocked words.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "affix.h"
#include "builder.h"
#include "report.h"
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
  for (const char* expected :
       {"casa", "casas", "leão", "leões", "flor", "flores", "bonito", "bonitos", "bonita", "mostrando"})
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

TEST(AcceptanceByUse, KeepsEveryFormOfALemmaInUseAndDropsRareLemmas) {
  const HunspellDictionary d(kAff, kDic);
  // casa by its base, mostrar by one of its forms; flores is frequent, but
  // flor's other forms are not; bonito is not in use at all.
  const std::map<std::string, size_t> rank{{"casa", 0}, {"mostrando", 1}, {"flores", 2}, {"refazer", 9}};
  struct Case {
    UseRule rule;
    std::vector<std::string> accepted;
  };
  const Case cases[] = {
      {{5, 1, 5}, {"casa", "casas", "flor", "flores", "mostrando", "mostrar"}},
      {{5, 2, 5}, {"casa", "casas", "flores", "mostrando"}},  // one form is not enough: only frequent forms stay
      {{5, 2, 0}, {"casa", "casas"}},
      {{2, 1, 0}, {"casa", "casas", "mostrando", "mostrar"}},  // flores ranks past the depth
      {{10, 9, 0}, {"casa", "casas", "refazer"}},              // refazer is a lemma of its own, fazer's forms stay out
  };
  for (const Case& c : cases) {
    UseCounts counts;
    EXPECT_EQ(d.formsInUse(rank, c.rule, &counts), c.accepted)
        << c.rule.lemmaDepth << " " << c.rule.formsNeeded << " " << c.rule.formDepth;
    EXPECT_EQ(counts.forms, c.accepted.size());
  }
}

TEST(AcceptanceByUse, ADerivedWordIsALemmaOfItsOwn) {
  const char* aff =
      "SET UTF-8\n"
      "SFX D Y 3\n"
      "SFX D   a     inha    a\n"
      "SFX D   a     ão      a\n"
      "SFX D   0     s       a\n";
  const HunspellDictionary d(aff, "1\ncasa/D\n");
  const std::map<std::string, size_t> rank{{"casa", 0}};
  EXPECT_EQ(d.formsInUse(rank, {5, 1, 0}), (std::vector<std::string>{"casa", "casas"}));
  EXPECT_EQ(d.formsInUse({{"casa", 0}, {"casão", 1}}, {5, 1, 0}), (std::vector<std::string>{"casa", "casas", "casão"}));
  // Its lemma is still the headword, for the families of blocked words.
  EXPECT_EQ(d.lemmasOf("casinha"), (std::vector<std::string>{"casa"}));
  EXPECT_EQ(d.lemmasOf("casão"), (std::vector<std::string>{"casa"}));
}

TEST(AcceptanceByUse, LeavesOutTheVosFormsOfAVerbInUse) {
  const std::pair<const char*, bool> cases[] = {
      {"falais", true}, {"faleis", true}, {"falastes", true}, {"falardes", true}, {"falai", true}, {"comei", true},
      {"falei", false}, {"falas", false}, {"parti", false},   {"comi", false},    {"falar", false}};
  for (const auto& [form, vos] : cases) {
    const std::string w = form;
    const std::string base = w.rfind("com", 0) == 0 ? "comer" : w.rfind("part", 0) == 0 ? "partir" : "falar";
    EXPECT_EQ(isVosForm(base, w), vos) << w;
  }
  EXPECT_FALSE(isVosForm("papel", "papéis"));  // no verb: a plural
  // A verb form that ends as a noun does is no evidence for the verb.
  for (const char* form : {"coisa", "coisas", "coisado", "coise"}) EXPECT_TRUE(readsAsNoun("coisar", form)) << form;
  for (const char* form : {"coisou", "coisam", "coisar", "coisando"}) EXPECT_FALSE(readsAsNoun("coisar", form)) << form;
  EXPECT_FALSE(readsAsNoun("flor", "flores"));
  const char* aff =
      "SET UTF-8\n"
      "SFX V Y 3\n"
      "SFX V   r     is      ar\n"
      "SFX V   r     i       ar\n"
      "SFX V   ar    ou      ar\n";
  const HunspellDictionary d(aff, "1\nfalar/V\n");
  // falai is left out unless it is frequent itself.
  EXPECT_EQ(d.formsInUse({{"falar", 0}}, {5, 1, 0}), (std::vector<std::string>{"falar", "falou"}));
  EXPECT_EQ(d.formsInUse({{"falar", 0}, {"falai", 3}}, {5, 1, 5}),
            (std::vector<std::string>{"falai", "falar", "falou"}));
}

TEST(AffixExpansion, RefusesMalformedRules) {
  EXPECT_THROW(AffixRules::parse("SFX A Y 2\nSFX A 0 s .\n"), std::runtime_error);     // short class
  EXPECT_THROW(AffixRules::parse("FLAG long\n"), std::runtime_error);                  // unsupported flags
  EXPECT_THROW(AffixRules::parse("SFX A Y 1\nSFX A 0 s [abc\n"), std::runtime_error);  // open set
}

// Verb classes in the Brazilian dictionary's style: lower-case flags.
const char* const kVerbAff =
    "SET UTF-8\n"
    "FLAG UTF-8\n"
    "SFX a Y 6\n"
    "SFX a   ar    á       ar\n"
    "SFX a   ar    á       star\n"
    "SFX a   ar    o       ar\n"
    "SFX a   r     mos     [aei]r\n"
    "SFX a   r     mo      [aei]r\n"
    "SFX a   ar    adíssimo ar\n"
    "\n"
    "SFX h Y 1\n"
    "SFX h   ormir urmo    dormir\n";

TEST(AffixExpansion, LeavesOutFormsCutBeforeAHyphenatedPronoun) {
  const HunspellDictionary d(kVerbAff, "3\nlevar/a\nestar/a\ndormir/h\n");
  const auto forms = formsOf(d);
  // levá of levá-lo and levamo of levamo-nos exist only before the hyphen.
  for (const char* cut : {"levá", "levamo", "estamo"}) EXPECT_FALSE(forms.count(cut)) << cut;
  // A rule kept to named verbs makes a word of its own (está); durmo has no
  // -mos twin; a superlative in -íssimo is no cut form.
  for (const char* kept : {"levar", "levo", "levamos", "está", "estamos", "durmo", "levadíssimo"})
    EXPECT_TRUE(forms.count(kept)) << kept;
  EXPECT_EQ(d.cliticCuts(), 3u);
}

TEST(AffixExpansion, ReadsAPhraseEntryWholeAndMorphologyAsNoPartOfTheWord) {
  const auto entries = parseDic("3\nmea culpa\ncasa/B po:noun\nleva e traz\n");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].word, U"mea culpa");
  EXPECT_EQ(entries[1].word, U"casa");
  EXPECT_EQ(entries[1].flags, U"B");
  EXPECT_EQ(entries[2].word, U"leva e traz");
  // Half a phrase is no word of the dictionary.
  const HunspellDictionary d(kAff, "2\nmea culpa\ncasa/ç\n");
  EXPECT_FALSE(formsOf(d).count("mea"));
  EXPECT_TRUE(formsOf(d).count("casas"));
}

TEST(AffixExpansion, TellsAbbreviationsFromShortWords) {
  for (const char* abbreviation : {"abr", "atm", "csi", "sta", "ftp", "km", "http", "vldl"})
    EXPECT_TRUE(looksLikeAbbreviation(abbreviation)) << abbreviation;
  for (const char* word :
       {"casa", "sob", "gay", "show", "kit", "czar", "tsar", "flor", "mês", "gol", "trem", "psiu", "bíceps", "abdômen"})
    EXPECT_FALSE(looksLikeAbbreviation(word)) << word;
  // The dictionary leaves out the stem with its forms.
  const HunspellDictionary d(kAff, "2\nsta/ç\ncasa/ç\n");
  EXPECT_FALSE(formsOf(d).count("sta"));
  EXPECT_FALSE(formsOf(d).count("stas"));
  EXPECT_EQ(d.abbreviations(), (std::vector<std::string>{"sta"}));
}

class ScowlFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("lumeno-scowl-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::create_directories(dir_);
    write("english-words.10", "café\nhello\nHello\nit's\n");
    write("american-words.20", "color\n");
    write("british-words.60", "colour\n");
    write("english-words.70", "orca\nkat\n");
    write("english-words.95", "zyzzyva\n");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  void write(const char* name, const char* text) { std::ofstream(dir_ / name) << text; }
  std::filesystem::path dir_;
};

TEST_F(ScowlFixture, AcceptsUpToTheSizeGivenAndStripsAccents) {
  const ScowlDictionary d(dir_, {"english-words", "american-words", "british-words"}, 60, 95);
  EXPECT_EQ(d.forms(), (std::vector<std::string>{"cafe", "café", "color", "colour", "hello"}));
  EXPECT_EQ(d.accentStripped(), 1u);
  EXPECT_EQ(d.sizeOf("cafe"), 10);
  EXPECT_EQ(d.sizeOf("colour"), 60);
  // Rare sizes are read to tell how rare a word is, never accepted.
  EXPECT_EQ(d.sizeOf("orca"), 0);
  EXPECT_EQ(d.smallestSize("orca"), 70);
  EXPECT_EQ(d.smallestSize("zyzzyva"), 95);
  EXPECT_EQ(d.smallestSize("nosuchword"), 0);
}

TEST_F(ScowlFixture, FindsTheBaseOfATrueInflectionOnly) {
  write("english-words.20", "rap\nrapped\nrape\nraped\nraping\nhook\nhooker\nhooks\nstop\nstopping\nfly\nflies\n");
  const ScowlDictionary d(dir_, {"english-words"}, 60, 95);
  const std::pair<const char*, std::vector<std::string>> cases[] = {
      {"rapped", {"rap"}}, {"raped", {"rape"}},    {"raping", {"rape"}}, {"hooks", {"hook"}},
      {"hooker", {}},      {"stopping", {"stop"}}, {"flies", {"fly"}},   {"hook", {}}};
  for (const auto& [word, bases] : cases) EXPECT_EQ(d.baseFormsOf(word), bases) << word;
}

// A tiny English-like language: the frequency list doubles as dictionary.
LanguageInput tinyLanguage() {
  LanguageInput in;
  in.profile = {"xx",
                "Test",
                "Test",
                "Words/L.txt",
                "Letters",
                "Bad/B.txt",
                "Rank/R.txt",
                u"abcdefghijklmnopqrstuvwxyz",
                u"abcdefghijklmnopqrstuvwxyz"};
  in.frequency = {"zebra", "stone", "tones", "stones", "notes", "stare", "honest", "note", "one",
                  "ton",   "toe",   "set",   "ten",    "net",   "nest",  "hot",    "shot", "star",
                  "tsar",  "rat",   "art",   "tar",    "arts",  "sat",   "tea",    "hat",  "ohm"};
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

TEST(BlockList, InflectsOnlyLongEntriesAndLetsAllowedAndIdentityWordsThroughWithTheirForms) {
  LanguageInput in = tinyLanguage();
  in.inappropriateSources = {{"list", {"hos", "prick", "pricks", "gay", "gays", "slur", "damn"}}};
  in.allowInappropriate = {"prick"};
  in.identityWords = {"gay"};
  in.extraInappropriate = {"pricked"};
  in.inflect = [](const std::string& w) {
    if (w == "hos") return std::vector<std::string>{"hose", "hoses", "hosed"};
    if (w == "prick") return std::vector<std::string>{"pricks", "pricked", "pricking"};
    if (w == "gay") return std::vector<std::string>{"gays"};
    if (w == "slur") return std::vector<std::string>{"slurs", "slurred"};
    if (w == "damn") return std::vector<std::string>{"damned"};
    return std::vector<std::string>{};
  };
  const LanguageResult r = buildLanguage(in, tinyTuning({{1, 1, 5}}));
  // hos is too short to inflect into hose; pricks goes with prick, gays with
  // gay, though the source blocks them; a hand-blocked form stays blocked.
  EXPECT_EQ(r.inappropriate,
            (std::vector<std::string>{"damn", "damned", "hos", "pricked", "slur", "slurred", "slurs"}));
  EXPECT_EQ(r.counts.inappropriateNotInflected, 1u);
  EXPECT_EQ(r.counts.inappropriateAllowed, 1u);
  EXPECT_EQ(r.counts.inappropriateIdentity, 1u);
  EXPECT_EQ(r.counts.inappropriateAllowedForms, 2u);  // pricks, gays
}

TEST(BlockList, BlocksTheLemmaOfABlockedFormWithAllItsFormsUnlessTheLemmaIsLetThrough) {
  LanguageInput in = tinyLanguage();
  in.acceptance.insert(in.acceptance.end(), {"orgiar", "orgiou", "orgias", "picar", "picou", "pica", "picas"});
  in.inappropriateSources = {{"list", {"orgias", "picas"}}};
  in.allowInappropriate = {"picar"};
  in.extraInappropriate = {"pica"};
  in.inflect = [](const std::string& w) {
    if (w == "orgiar") return std::vector<std::string>{"orgias", "orgiou"};
    if (w == "picar") return std::vector<std::string>{"pica", "picas", "picou"};
    return std::vector<std::string>{};
  };
  in.lemmasOf = [](const std::string& w) {
    if (w == "orgias") return std::vector<std::string>{"orgiar"};
    if (w == "pica" || w == "picas") return std::vector<std::string>{"picar"};
    return std::vector<std::string>{};
  };
  const LanguageResult r = buildLanguage(in, tinyTuning({{1, 1, 5}}));
  // orgias takes orgiar and orgiou; picar is let through with picas, but the
  // hand-blocked pica stays blocked, and the split family is reported.
  EXPECT_EQ(r.inappropriate, (std::vector<std::string>{"orgiar", "orgias", "orgiou", "pica"}));
  EXPECT_EQ(r.counts.inappropriateLemmas, 2u);
  ASSERT_EQ(r.splitFamilies.size(), 1u);
  EXPECT_EQ(r.splitFamilies[0].lemma, "picar");
  EXPECT_EQ(r.splitFamilies[0].blocked, (std::vector<std::string>{"pica"}));
  EXPECT_EQ(r.splitFamilies[0].accepted, (std::vector<std::string>{"picar", "picas", "picou"}));
}

TEST(BlockList, RefusesAWordBothBlockedAndLetThroughByHand) {
  LanguageInput in = tinyLanguage();
  in.extraInappropriate = {"drat"};  // tinyLanguage allows drat
  EXPECT_THROW(buildLanguage(in, tinyTuning({{1, 1, 5}})), std::runtime_error);
  in = tinyLanguage();
  in.identityWords = {"darnit"};  // and blocks darnit by hand
  EXPECT_THROW(buildLanguage(in, tinyTuning({{1, 1, 5}})), std::runtime_error);
}

TEST(LevelChoice, AWordLetThroughTheBlockListsIsNoMainWord) {
  LanguageInput in = tinyLanguage();
  in.allowInappropriate.insert("stone");
  const LanguageResult r = buildLanguage(in, tinyTuning({{1, 1, 5}}));
  EXPECT_NE(r.levels[0].word, "stone");
}

TEST(LevelChoice, AcceptedAnswersFollowTheGameRules) {
  LanguageInput in = tinyLanguage();
  in.acceptExtra = {"eons"};  // accepted though no frequent word
  in.refuse = {"ten"};
  const LanguageResult r = buildLanguage(in, tinyTuning({{1, 1, 5}}));
  ASSERT_EQ(r.levels[0].word, "stone");
  // Every dictionary word stone spells: not itself, not the blocked snot,
  // not the refused ten, but eons, which no frequency counts.
  EXPECT_EQ(r.levels[0].accepted,
            (std::vector<std::string>{"eons", "nest", "net", "note", "notes", "one", "set", "toe", "ton", "tones"}));
  // The ranked answers: the accepted ones that are common, most frequent
  // first; eons counts for no frequency, ten is refused, snot is blocked.
  EXPECT_EQ(r.levels[0].ranked,
            (std::vector<std::string>{"tones", "notes", "note", "one", "ton", "toe", "set", "net", "nest"}));
  EXPECT_EQ(r.counts.acceptedByHand, 1u);
  EXPECT_EQ(r.counts.refusedByHand, 1u);
  EXPECT_TRUE(listed(r, "e", "eons"));
  EXPECT_FALSE(listed(r, "t", "ten"));
  EXPECT_EQ(dictionaryWords(r.dictionary).size(), r.counts.dictionaryPruned);
}

TEST(MissedWords, RankOnlyWordsThatTeachAndShowFewerWhenFewAreLeft) {
  LanguageInput in = tinyLanguage();
  // oné, far more frequent, makes one read as its accentless twin.
  in.frequency.insert(in.frequency.begin(), "oné");
  in.taughtNames = {"note"};
  in.fragments = {"ton"};  // as don of don't
  in.archaic = {"net"};
  Tuning t = tinyTuning({{1, 1, 5}});
  t.twin = {4, 1};
  const LanguageResult r = buildLanguage(in, t);
  ASSERT_EQ(r.levels[0].word, "stone");
  EXPECT_EQ(r.levels[0].ranked, (std::vector<std::string>{"tones", "notes", "toe", "set", "ten", "nest"}));
  // Left out of the ranking, never out of the answers.
  for (const char* w : {"note", "one", "ton", "net"})
    EXPECT_TRUE(std::binary_search(r.levels[0].accepted.begin(), r.levels[0].accepted.end(), w)) << w;
  EXPECT_EQ(r.notTaught.at(NotTaught::Name), (std::set<std::string>{"note"}));
  EXPECT_EQ(r.notTaught.at(NotTaught::Twin), (std::set<std::string>{"one"}));
  EXPECT_EQ(r.notTaught.at(NotTaught::Fragment), (std::set<std::string>{"ton"}));
  EXPECT_EQ(r.notTaught.at(NotTaught::Archaic), (std::set<std::string>{"net"}));
  // With one word that teaches left, the list holds that one, unpadded.
  in.taughtNames = {"tones", "notes", "toe", "set", "ten", "nest"};
  EXPECT_EQ(buildLanguage(in, t).levels[0].ranked, (std::vector<std::string>{"note"}));
}

TEST(MissedWords, AnAccentlessTwinIsOneWhoseLemmaIsRareToo) {
  const std::vector<std::string> frequency{"está", "até", "olá", "este", "esta", "ate", "faca", "ola", "faça"};
  auto lemmasOf = [](const std::string& w) {
    if (w == "esta") return std::vector<std::string>{"este"};
    return std::vector<std::string>{};
  };
  // esta is a form of the common este; faca is more frequent than faça;
  // ate and ola are their twins typed plain.
  EXPECT_EQ(accentlessTwins(frequency, {2, 4}, lemmasOf), (std::set<std::string>{"ate", "ola"}));
  // Without the ratio met, nothing is a twin.
  EXPECT_TRUE(accentlessTwins(frequency, {20, 3}, lemmasOf).empty());
}

TEST(CommonWordCheck, RefusesACommonWordOnlyForANamedReason) {
  LanguageInput in = tinyLanguage();
  // eton is common and spelt by stone, but no dictionary word; snot is blocked.
  in.frequency.insert(in.frequency.end(), {"eton", "snot"});
  const Tuning t = tinyTuning({{1, 1, 5}});
  EXPECT_THROW(buildLanguage(in, t), std::runtime_error);
  const std::pair<const char*, Refusal> cases[] = {
      {"names", Refusal::Name}, {"refuse", Refusal::ByHand}, {"abbreviations", Refusal::Abbreviation}};
  for (const auto& [how, why] : cases) {
    LanguageInput named = in;
    if (std::string(how) == "names") named.properNames = {"eton"};
    if (std::string(how) == "refuse") named.refuse = {"eton"};
    if (std::string(how) == "abbreviations") named.abbreviations = {"eton"};
    const LanguageResult r = buildLanguage(named, t);
    EXPECT_EQ(r.refusedCommon.at(why), (std::set<std::string>{"eton"})) << how;
    EXPECT_EQ(r.refusedCommon.at(Refusal::Blocked), (std::set<std::string>{"snot"})) << how;
  }
  // Below the depth checked, nothing is asked of it.
  Tuning shallow = t;
  shallow.checkDepth = static_cast<int>(in.frequency.size()) - 2;
  EXPECT_NO_THROW(buildLanguage(in, shallow));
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
  const std::pair<int, int> cases[] = {{1, 1},   {10, 1},  {11, 2},  {30, 2},  {31, 3},   {50, 3},   {51, 4},
                                       {100, 4}, {101, 5}, {150, 5}, {151, 6}, {550, 13}, {551, 14}, {600, 14}};
  for (auto [level, words] : cases) EXPECT_EQ(wordsAskedAt(level), words) << "level " << level;
  EXPECT_EQ(answersNeededAt(1), 4);
  EXPECT_EQ(answersNeededAt(600), 28);
}

TEST(ReaderSample, DrawsTheSameDistinctWordsForTheSameSeed) {
  std::vector<std::string> words;
  for (int i = 0; i < 1000; ++i) words.push_back("w" + std::to_string(1000 + i));
  const auto a = seededSample(words, 7, 300);
  EXPECT_EQ(a, seededSample(words, 7, 300));
  EXPECT_NE(a, seededSample(words, 8, 300));
  EXPECT_EQ(std::set<std::string>(a.begin(), a.end()).size(), 300u);
  for (const std::string& w : a) EXPECT_TRUE(std::binary_search(words.begin(), words.end(), w)) << w;
  // A list shorter than the sample is drawn whole.
  const auto all = seededSample({"a", "b", "c"}, 7, 300);
  EXPECT_EQ(std::set<std::string>(all.begin(), all.end()), (std::set<std::string>{"a", "b", "c"}));
}

TEST(LevelChoice, UpperCaseIsPerCodePoint) {
  EXPECT_EQ(upperWord("ação"), "AÇÃO");
  EXPECT_EQ(lowerWord("ÉRAMOS"), "éramos");
}

}  // namespace
