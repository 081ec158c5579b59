// content_test.cpp: the committed level, dictionary and inappropriate lists,
// read as the game reads them (split on "/" alone, nothing trimmed) and
// judged with the game's own letter rule and lower-casing.
#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "services/unicode_lower.h"
#include "play/letter_check.h"
#include "utf8.h"

namespace {

namespace fs = std::filesystem;
using lumeno::content::fromUtf16;
using lumeno::content::utf16ToUtf8;
using lumeno::content::utf8ToUtf16;
using lumeno::play::canSpell;
using lumeno::services::icuLower;

const fs::path kArquivo = fs::path(LUMENO_SOURCE_DIR) / "resources" / "ArquivoTxt";

std::string readText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in) << "cannot open " << path;
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The game's split: on "/" alone, every entry kept as it stands. An empty
// file is a list with no words.
std::vector<std::string> entriesOf(const std::string& text) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  size_t pos = 0;
  while (true) {
    size_t slash = text.find('/', pos);
    out.push_back(text.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos));
    if (slash == std::string::npos) break;
    pos = slash + 1;
  }
  return out;
}

// Words the level screen asks for, by level range.
int wordsAsked(int level) {
  struct Range {
    int first, last, words;
  };
  static const Range kRanges[] = {{1, 10, 1},     {11, 30, 2},    {31, 50, 3},    {51, 100, 4},  {101, 150, 5},
                                  {151, 200, 6},  {201, 250, 7},  {251, 300, 8},  {301, 350, 9}, {351, 400, 10},
                                  {401, 450, 11}, {451, 500, 12}, {501, 550, 13}, {551, 600, 14}};
  for (const Range& r : kRanges)
    if (level >= r.first && level <= r.last) return r.words;
  return 0;
}

struct Language {
  const char* name;
  const char* levels;
  const char* dictionary;
  const char* inappropriate;
};

std::ostream& operator<<(std::ostream& os, const Language& l) { return os << l.name; }

const Language kLanguages[] = {
    {"Portuguese", "Portuguese/Palavras/Pl.txt", "Portuguese/Letras", "Portuguese/Inaq/Inadequado.txt"},
    {"English", "English/Words/WD.txt", "English/Letters", "English/Inade/Inadequate.txt"},
};

// Everything one language's files hold, read once per language.
struct Content {
  std::vector<std::string> levels;
  std::vector<std::string> inappropriate;
  std::map<std::string, std::vector<std::string>> dictionary;  // file character -> entries
};

const Content& contentOf(const Language& lang) {
  static std::map<std::string, Content> cache;
  auto it = cache.find(lang.name);
  if (it != cache.end()) return it->second;
  Content c;
  c.levels = entriesOf(readText(kArquivo / lang.levels));
  c.inappropriate = entriesOf(readText(kArquivo / lang.inappropriate));
  for (const auto& entry : fs::directory_iterator(kArquivo / lang.dictionary)) {
    const fs::path p = entry.path();
    if (p.extension() != ".txt") continue;
    c.dictionary[p.stem().string()] = entriesOf(readText(p));
  }
  return cache.emplace(lang.name, std::move(c)).first->second;
}

std::string lower(const std::string& utf8) { return utf16ToUtf8(icuLower(utf8ToUtf16(utf8))); }

std::string firstCharacter(const std::string& word) { return utf16ToUtf8(utf8ToUtf16(word).substr(0, 1)); }

// Entries of a list: non-empty, no blank or line break, no repeats.
void expectCleanEntries(const std::vector<std::string>& entries, const std::string& what) {
  std::set<std::string> seen;
  for (const std::string& e : entries) {
    EXPECT_FALSE(e.empty()) << what << ": empty entry";
    EXPECT_EQ(e.find_first_of(" \t\r\n"), std::string::npos) << what << ": blank in \"" << e << "\"";
    EXPECT_TRUE(seen.insert(e).second) << what << ": \"" << e << "\" twice";
  }
}

class ContentTest : public ::testing::TestWithParam<Language> {};

TEST_P(ContentTest, LevelListHoldsSixHundredCleanUpperCaseWords) {
  const Content& c = contentOf(GetParam());
  ASSERT_EQ(c.levels.size(), 600u);
  expectCleanEntries(c.levels, "level list");
  for (const std::string& word : c.levels) {
    ASSERT_FALSE(word.empty());
    EXPECT_GE(utf8ToUtf16(word).size(), 4u) << word;
    for (char32_t cp : fromUtf16(utf8ToUtf16(word))) {
      EXPECT_TRUE(u_isalpha(static_cast<UChar32>(cp))) << word;
      EXPECT_FALSE(u_islower(static_cast<UChar32>(cp))) << word << " is not stored in capitals";
    }
  }
  // Lower-casing is how the game reads them; two entries must not collapse into one.
  std::set<std::string> lowered;
  for (const std::string& word : c.levels) EXPECT_TRUE(lowered.insert(lower(word)).second) << word;
}

TEST_P(ContentTest, EveryLevelHasAtLeastTwiceTheAskedWordsToFind) {
  const Content& c = contentOf(GetParam());
  ASSERT_EQ(c.levels.size(), 600u);
  for (int level = 1; level <= 600; ++level) {
    const std::u16string main = icuLower(utf8ToUtf16(c.levels[level - 1]));
    // A word the main word spells starts with one of its letters.
    std::set<std::string> firsts;
    for (char16_t unit : main) firsts.insert(utf16ToUtf8(std::u16string(1, unit)));
    size_t answers = 0;
    for (const std::string& first : firsts) {
      auto list = c.dictionary.find(first);
      if (list == c.dictionary.end()) continue;  // no word of the source starts so (ç, ã)
      for (const std::string& word : list->second) {
        const std::u16string w = utf8ToUtf16(word);
        if (w != main && canSpell(main, w)) ++answers;
      }
    }
    EXPECT_GE(answers, static_cast<size_t>(2 * wordsAsked(level)))
        << "level " << level << " (" << c.levels[level - 1] << ")";
  }
}

TEST_P(ContentTest, MainWordsAreNeitherAnagramsNorPluralsOfEachOther) {
  const Content& c = contentOf(GetParam());
  std::map<std::u16string, std::string> byLetters;
  std::set<std::string> mains;
  for (const std::string& word : c.levels) mains.insert(lower(word));
  for (const std::string& word : c.levels) {
    std::u16string key = icuLower(utf8ToUtf16(word));
    std::sort(key.begin(), key.end());
    auto [it, fresh] = byLetters.emplace(key, word);
    EXPECT_TRUE(fresh) << word << " is an anagram of " << it->second;
    const std::string w = lower(word);
    EXPECT_FALSE(mains.count(w + "s") || mains.count(w + "es")) << word << " has its plural among the main words";
  }
}

TEST_P(ContentTest, NoMainWordIsInappropriate) {
  const Content& c = contentOf(GetParam());
  const std::set<std::string> blocked(c.inappropriate.begin(), c.inappropriate.end());
  ASSERT_FALSE(blocked.empty());
  for (const std::string& word : c.levels) EXPECT_FALSE(blocked.count(lower(word))) << word;
}

TEST_P(ContentTest, InappropriateListIsSortedLowerCaseSingleWords) {
  const Content& c = contentOf(GetParam());
  ASSERT_FALSE(c.inappropriate.empty());
  expectCleanEntries(c.inappropriate, "inappropriate list");
  for (const std::string& e : c.inappropriate) EXPECT_EQ(lower(e), e);
  EXPECT_TRUE(std::is_sorted(c.inappropriate.begin(), c.inappropriate.end()));
}

TEST_P(ContentTest, DictionaryListsAreSortedLowerCaseWordsOfTheirOwnCharacter) {
  const Content& c = contentOf(GetParam());
  ASSERT_FALSE(c.dictionary.empty());
  size_t total = 0;
  for (const auto& [first, list] : c.dictionary) {
    EXPECT_EQ(utf8ToUtf16(first).size(), 1u) << "list named " << first;
    expectCleanEntries(list, "list " + first);
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end())) << "list " << first;
    for (const std::string& word : list) {
      const std::u16string units = utf8ToUtf16(word);
      EXPECT_GE(units.size(), 3u) << word;
      EXPECT_LE(units.size(), 12u) << word;
      EXPECT_EQ(lower(word), word);
      EXPECT_EQ(firstCharacter(word), first) << word << " is in the list of " << first;
      for (char32_t cp : fromUtf16(units)) EXPECT_TRUE(u_isalpha(static_cast<UChar32>(cp))) << word;
    }
    total += list.size();
  }
  EXPECT_GT(total, 1000u);
}

TEST_P(ContentTest, NoDictionaryWordIsInappropriate) {
  const Content& c = contentOf(GetParam());
  const std::set<std::string> blocked(c.inappropriate.begin(), c.inappropriate.end());
  for (const auto& [first, list] : c.dictionary)
    for (const std::string& word : list) EXPECT_FALSE(blocked.count(word)) << word;
}

TEST_P(ContentTest, PruningKeepsAListForEveryPlainLetter) {
  // Both sources start words with every letter a to z; pruning may empty a
  // list but must not remove it, or words from that letter would lose their verdict.
  const Content& c = contentOf(GetParam());
  for (char letter = 'a'; letter <= 'z'; ++letter)
    EXPECT_TRUE(c.dictionary.count(std::string(1, letter))) << "no list for " << letter;
}

// The verdict class a player meets, from the committed lists: inappropriate
// whatever the main word; otherwise accepted or refused where a main word
// spells the word.
enum class Verdict { Inappropriate, Accepted, Refused };

struct VerdictCase {
  const char* language;
  const char* word;
  Verdict verdict;
};

std::ostream& operator<<(std::ostream& os, const VerdictCase& v) { return os << v.language << " " << v.word; }

constexpr Verdict kBad = Verdict::Inappropriate;
constexpr Verdict kOk = Verdict::Accepted;
constexpr Verdict kJunk = Verdict::Refused;

const VerdictCase kVerdicts[] = {
    // slurs, vulgar and sexual terms, and what the block lists missed
    {"Portuguese", "puto", kBad},
    {"Portuguese", "putos", kBad},
    {"Portuguese", "putear", kBad},
    {"Portuguese", "corna", kBad},
    {"Portuguese", "tesão", kBad},
    {"Portuguese", "tesuda", kBad},
    {"Portuguese", "tesudo", kBad},
    {"Portuguese", "fuder", kBad},
    {"Portuguese", "fudeu", kBad},
    {"Portuguese", "fudido", kBad},
    {"Portuguese", "vsf", kBad},
    {"Portuguese", "porra", kBad},
    {"Portuguese", "viado", kBad},
    {"Portuguese", "sapatão", kBad},
    {"Portuguese", "estupro", kBad},
    {"Portuguese", "cus", kBad},
    {"Portuguese", "caralhos", kBad},
    {"Portuguese", "pica", kBad},
    {"Portuguese", "picas", kBad},
    {"Portuguese", "toba", kBad},
    {"Portuguese", "bixa", kBad},
    {"Portuguese", "veada", kBad},
    {"Portuguese", "marica", kBad},
    {"Portuguese", "crica", kBad},
    {"Portuguese", "grelo", kBad},
    {"Portuguese", "piroco", kBad},
    {"Portuguese", "buceto", kBad},
    {"Portuguese", "tetuda", kBad},
    {"Portuguese", "trepada", kBad},
    {"Portuguese", "peidos", kBad},
    {"Portuguese", "mijar", kBad},
    {"Portuguese", "orgiar", kBad},
    {"Portuguese", "orgiou", kBad},
    {"English", "shat", kBad},
    {"English", "gimp", kBad},
    {"English", "tarty", kBad},
    {"English", "wop", kBad},
    {"English", "dago", kBad},
    {"English", "wog", kBad},
    {"English", "yid", kBad},
    {"English", "gyp", kBad},
    {"English", "goy", kBad},
    {"English", "mick", kBad},
    {"English", "perv", kBad},
    {"English", "ponce", kBad},
    {"English", "negress", kBad},
    {"English", "wops", kBad},
    {"English", "rape", kBad},
    {"English", "shit", kBad},
    {"English", "slut", kBad},
    {"English", "shagging", kBad},
    // ordinary words the block lists over-blocked, identity words, clinical words
    {"Portuguese", "veado", kOk},
    {"Portuguese", "veados", kOk},
    {"Portuguese", "nazi", kOk},
    {"Portuguese", "gay", kOk},
    {"Portuguese", "lésbica", kOk},
    {"Portuguese", "judeu", kOk},
    {"Portuguese", "negro", kOk},
    {"Portuguese", "cigano", kOk},
    {"Portuguese", "índio", kOk},
    {"Portuguese", "coito", kOk},
    {"Portuguese", "pênis", kOk},
    {"Portuguese", "aranha", kOk},
    {"Portuguese", "picar", kOk},
    {"Portuguese", "bicho", kOk},
    {"Portuguese", "porre", kOk},
    {"English", "fist", kOk},
    {"English", "throat", kOk},
    {"English", "hoses", kOk},
    {"English", "hosed", kOk},
    {"English", "hosing", kOk},
    {"English", "hose", kOk},
    {"English", "hells", kOk},
    {"English", "sucks", kOk},
    {"English", "knobs", kOk},
    {"English", "pricks", kOk},
    {"English", "screwing", kOk},
    {"English", "damned", kOk},
    {"English", "damning", kOk},
    {"English", "humping", kOk},
    {"English", "lusting", kOk},
    {"English", "craps", kOk},
    {"English", "willy", kOk},
    {"English", "dink", kOk},
    {"English", "twinkie", kOk},
    {"English", "nazi", kOk},
    {"English", "gay", kOk},
    {"English", "lesbian", kOk},
    {"English", "jew", kOk},
    {"English", "negro", kOk},
    {"English", "gypsy", kOk},
    {"English", "penis", kOk},
    {"English", "sex", kOk},
    // everyday words the lists refused
    {"Portuguese", "mas", kOk},
    {"Portuguese", "rap", kOk},
    {"Portuguese", "email", kOk},
    {"Portuguese", "tour", kOk},
    {"Portuguese", "pix", kOk},
    {"Portuguese", "casa", kOk},
    {"Portuguese", "game", kOk},
    {"Portuguese", "chef", kOk},
    {"Portuguese", "drone", kOk},
    {"Portuguese", "alien", kOk},
    {"Portuguese", "closet", kOk},
    {"Portuguese", "cisto", kOk},
    {"English", "bro", kOk},
    {"English", "meds", kOk},
    {"English", "zen", kOk},
    {"English", "covid", kOk},
    {"English", "bot", kOk},
    {"English", "maths", kOk},
    {"English", "argh", kOk},
    {"English", "woah", kOk},
    {"English", "cafe", kOk},
    {"English", "cliche", kOk},
    {"English", "fiance", kOk},
    {"English", "saute", kOk},
    {"English", "fete", kOk},
    {"English", "entree", kOk},
    {"English", "axe", kOk},
    {"English", "flyer", kOk},
    {"English", "intro", kOk},
    {"English", "app", kOk},
    {"English", "bio", kOk},
    {"English", "tech", kOk},
    {"English", "abs", kOk},
    {"English", "colour", kOk},
    {"English", "centre", kOk},
    {"English", "theatre", kOk},
    {"English", "orca", kOk},
    {"English", "miso", kOk},
    {"English", "deco", kOk},
    // junk: clitic cuts, abbreviations, foreign entries, names, phrase halves, rare and dialect words
    {"Portuguese", "saneá", kJunk},
    {"Portuguese", "salá", kJunk},
    {"Portuguese", "levá", kJunk},
    {"Portuguese", "amá", kJunk},
    {"Portuguese", "ficamo", kJunk},
    {"Portuguese", "usamo", kJunk},
    {"Portuguese", "criamo", kJunk},
    {"Portuguese", "lotemo", kJunk},
    {"Portuguese", "abr", kJunk},
    {"Portuguese", "sta", kJunk},
    {"Portuguese", "atm", kJunk},
    {"Portuguese", "csi", kJunk},
    {"Portuguese", "gate", kJunk},
    {"Portuguese", "ice", kJunk},
    {"Portuguese", "olga", kJunk},
    {"Portuguese", "nicolau", kJunk},
    {"Portuguese", "erica", kJunk},
    {"Portuguese", "mea", kJunk},
    {"English", "kat", kJunk},
    {"English", "kea", kJunk},
    {"English", "hent", kJunk},
    {"English", "nth", kJunk},
    {"English", "nae", kJunk},
    {"English", "eyra", kJunk},
    {"English", "rya", kJunk},
    {"English", "yare", kJunk},
    {"English", "hae", kJunk},
    {"English", "nowt", kJunk},
    {"English", "wot", kJunk},
    {"English", "tod", kJunk},
    {"English", "ops", kJunk},
    {"English", "lac", kJunk},
};

class VerdictTest : public ::testing::TestWithParam<VerdictCase> {};

TEST_P(VerdictTest, WordGetsItsVerdictClass) {
  const VerdictCase& v = GetParam();
  const Language* lang = nullptr;
  for (const Language& l : kLanguages)
    if (std::string(l.name) == v.language) lang = &l;
  ASSERT_NE(lang, nullptr);
  const Content& c = contentOf(*lang);
  const std::string word = v.word;
  const bool blocked = std::find(c.inappropriate.begin(), c.inappropriate.end(), word) != c.inappropriate.end();
  if (v.verdict == Verdict::Inappropriate) {
    EXPECT_TRUE(blocked) << word << " is not on the inappropriate list";
    return;
  }
  EXPECT_FALSE(blocked) << word << " is on the inappropriate list";
  auto list = c.dictionary.find(firstCharacter(word));
  const bool listed =
      list != c.dictionary.end() && std::find(list->second.begin(), list->second.end(), word) != list->second.end();
  const std::u16string w = utf8ToUtf16(word);
  const bool spelt = std::any_of(c.levels.begin(), c.levels.end(), [&](const std::string& level) {
    const std::u16string main = icuLower(utf8ToUtf16(level));
    return main != w && canSpell(main, w);
  });
  if (v.verdict == Verdict::Accepted) {
    // The lists keep only words some main word spells; where one does, the word must be there.
    if (spelt) {
      EXPECT_TRUE(listed) << word << " is spelt by a main word but refused";
    }
  } else {
    // Junk is only shown refused where a main word spells it; pick examples that are.
    ASSERT_TRUE(spelt) << word << ": no main word spells it, so the lists cannot show it refused";
    EXPECT_FALSE(listed) << word << " is accepted";
  }
}

INSTANTIATE_TEST_SUITE_P(KnownWords, VerdictTest, ::testing::ValuesIn(kVerdicts),
                         [](const ::testing::TestParamInfo<VerdictCase>& info) {
                           // Test names take ASCII letters and digits only.
                           std::string name = std::string(info.param.language) + "_";
                           for (char ch : std::string(info.param.word))
                             name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : 'X';
                           return name + "_" + std::to_string(info.index);
                         });

INSTANTIATE_TEST_SUITE_P(BothLanguages, ContentTest, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });

}  // namespace
