// word_list_test.cpp: finding a word among a list's bytes, by a walk and by halving.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/resource_pack.h"
#include "platform/utf.h"
#include "play/word_list.h"
#include "state/language.h"

namespace lumeno {
namespace {

struct CountCase {
  std::string list;
  std::u16string word;
  std::size_t count;
};

// Lists in byte order (repeats allowed), so both searches must answer alike.
const CountCase kSortedCases[] = {
    {"", u"", 1},
    {"", u"a", 0},
    {"/", u"", 2},
    {"a", u"a", 1},
    {"a", u"", 0},
    {"/a", u"", 1},
    {"a/b/b/b/c", u"b", 3},
    {"a/b/b/b/c", u"bb", 0},
    {"asa/casa", u"sa", 0},
    {"sa/sal", u"sa", 1},
    {"as/sa", u"a", 0},
    {"a/ab/abc", u"ab", 1},
    {"ab/abc/abd", u"abc", 1},
    {"ab/abc/abd", u"abe", 0},
    {"ab/abc/abd", u"aa", 0},
    {"ab/abc/abd", u"b", 0},
    {"\xC3\xA1gua/\xC3\xA1s", u"\u00E1s", 1},  // água/ás: two-byte letters sort after z
    {"zebra/\xC3\xA1s", u"\u00E1s", 1},
    {"zebra/\xC3\xA1s", u"zebra", 1},
    {"a/\xFF", u"\uFFFD", 1},          // a malformed byte decodes to U+FFFD
    {"a/b", u"a/b", 0},                // a word holding the separator is no entry
    {"a/\xED\xA0\x80", u"\xD800", 0},  // nor a lone surrogate
};

TEST(WordListSearch, BothSearchesCountEqualEntries) {
  for (const auto& c : kSortedCases) {
    SCOPED_TRACE(c.list + " / " + platform::u8(c.word));
    EXPECT_EQ(play::countEntries(c.list, c.word), c.count);
    EXPECT_EQ(play::countSortedEntries(c.list, c.word), c.count);
    play::ListSearch search;
    EXPECT_EQ(search.count(c.list, c.word), c.count);
  }
}

// The walk's checks of the first and the last entry: one ending with the
// word, or starting with it, is another word.
TEST(WordListSearch, AnEntryEndingOrStartingWithTheWordIsNotIt) {
  EXPECT_EQ(play::countEntries("casa/asa", u"sa"), 0u);
  EXPECT_EQ(play::countEntries("sal/casa", u"sa"), 0u);
  EXPECT_EQ(play::countEntries("asa/sal/casa", u"sa"), 0u);
  EXPECT_EQ(play::countEntries("casa/asa/sa", u"sa"), 1u);
  EXPECT_EQ(play::countEntries("sa/asa", u"sa"), 1u);
  EXPECT_EQ(play::countEntries("a/", u""), 1u);
}

TEST(WordListSearch, ByteOrderMeansSortedWithoutRepeats) {
  const std::pair<const char*, bool> cases[] = {
      {"", true},     {"a", true},    {"/a", true},    {"a/", false},        {"a/b/c", true},       {"a/b/b", false},
      {"b/a", false}, {"a/ab", true}, {"ab/a", false}, {"z/\xC3\xA1", true}, {"\xC3\xA1/z", false}, {"a//", false},
  };
  for (const auto& [list, ordered] : cases) EXPECT_EQ(play::inByteOrder(list), ordered) << list;
}

// A list out of order is walked, not halved: halving "c/a/b" misses the a.
TEST(WordListSearch, ListsOutOfOrderAreWalked) {
  const std::string list = "c/a/b/a";
  play::ListSearch search;
  EXPECT_EQ(search.count(list, u"a"), 2u);
  EXPECT_EQ(search.count(list, u"c"), 1u);
  EXPECT_EQ(search.count(list, u"d"), 0u);
}

TEST(WordListSearch, SortedInappropriateListCountsCopies) {
  std::vector<std::u16string> words = {u"b", u"a", u"b", u"", u"\u00E1"};
  std::sort(words.begin(), words.end());
  EXPECT_EQ(play::countSorted(words, u"b"), 2u);
  EXPECT_EQ(play::countSorted(words, u"a"), 1u);
  EXPECT_EQ(play::countSorted(words, u""), 1u);
  EXPECT_EQ(play::countSorted(words, u"\u00E1"), 1u);
  EXPECT_EQ(play::countSorted(words, u"c"), 0u);
}

// Words near an entry that are not one: each one-letter change at the end.
std::vector<std::u16string> nearMisses(const std::u16string& entry) {
  std::vector<std::u16string> out;
  if (!entry.empty()) {
    out.push_back(entry.substr(0, entry.size() - 1));
    out.push_back(entry.substr(1));
    std::u16string changed = entry;
    changed.back() = static_cast<char16_t>(changed.back() + 1);
    out.push_back(changed);
  }
  out.push_back(entry + u"a");
  out.push_back(entry + u"\u00E7");
  out.push_back(u"a" + entry);
  return out;
}

// Every dictionary list shipped is in byte order, and halving it answers
// what the walk answers, for every entry and for words beside every entry.
TEST(WordListSearch, ShippedListsAreOrderedAndBothSearchesAgree) {
  std::string error;
  auto pack = platform::ResourcePack::open(LUMENO_PACK_FILE, error);
  ASSERT_TRUE(pack) << error;
  std::size_t lists = 0, probes = 0;
  for (const std::string& name : pack->names()) {
    if (name.rfind(state::Portuguese::dictionaryPrefix, 0) != 0 && name.rfind(state::English::dictionaryPrefix, 0) != 0)
      continue;
    ++lists;
    const std::string_view bytes = *pack->find(name);
    ASSERT_TRUE(play::inByteOrder(bytes)) << name;
    const auto entries = play::splitWordList(platform::utf8ToUtf16Lossy(bytes));
    std::map<std::u16string, std::size_t> listed;
    for (const auto& e : entries) ++listed[e];
    play::ListSearch search;
    auto check = [&](const std::u16string& word) {
      const auto it = listed.find(word);
      const std::size_t expected = it == listed.end() ? 0 : it->second;
      ++probes;
      ASSERT_EQ(search.count(bytes, word), expected) << name << ": " << platform::u8(word);
    };
    for (std::size_t i = 0; i < entries.size(); ++i) {
      check(entries[i]);
      for (const auto& miss : nearMisses(entries[i])) check(miss);
      // The walk beside the halving, on a spread of the entries (it is slow).
      if (i % 64 == 0) {
        ASSERT_EQ(play::countEntries(bytes, entries[i]), 1u) << name << ": " << platform::u8(entries[i]);
      }
    }
  }
  EXPECT_GT(lists, 40u);
  EXPECT_GT(probes, 50000u);  // every entry and its near misses, not a few
}

}  // namespace
}  // namespace lumeno
