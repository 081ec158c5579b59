// content_test.cpp: the committed level, dictionary and inappropriate lists,
// read as the game reads them (split on "/" alone, nothing trimmed) and
// judged with the game's own letter rule and lower-casing.
#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <algorithm>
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
using lumeno::services::icuLower;
using lumeno::play::canSpell;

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
  static const Range kRanges[] = {{1, 10, 1},    {11, 30, 2},   {31, 50, 3},   {51, 100, 4},  {101, 150, 5},
                                  {151, 200, 6}, {201, 250, 7}, {251, 300, 8}, {301, 350, 9}, {351, 400, 10},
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

INSTANTIATE_TEST_SUITE_P(BothLanguages, ContentTest, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<Language>& info) { return std::string(info.param.name); });

}  // namespace
