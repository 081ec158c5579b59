// word_list.h: the "/"-separated text format of the level, dictionary and
// inappropriate-word lists.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumeno::play {

// Splits on '/' and nothing else. Nothing is trimmed and empty entries stay,
// so "a//b/" is {"a", "", "b", ""}: positions in a level list are levels.
std::vector<std::u16string> splitWordList(std::u16string_view text);

// How many entries of a list equal word, the list given as the pack holds it
// (UTF-8) and split exactly as splitWordList splits its decoded text, malformed
// bytes decoding to U+FFFD. Walks the bytes in place: nothing is allocated per
// entry, and any list can be given, in any order.
std::size_t countEntries(std::string_view utf8List, std::u16string_view word);

// True when every entry's bytes sort strictly after the entry before it
// (UTF-8 in byte order is in code-point order): a sorted list without repeats,
// which the pack tool requires of every dictionary list.
bool inByteOrder(std::string_view utf8List);

// countEntries for a list whose entries are in byte order (repeats allowed):
// notes where the entries start, halves over them for the first entry not
// below the word, then counts the run of equal ones (ListSearch keeps the
// starts between calls). On a list out of order the answer means nothing.
std::size_t countSortedEntries(std::string_view utf8List, std::u16string_view word);

// countEntries that looks at each list once, noting where its entries start
// and whether they are in byte order, and then searches the lists in order by
// halving over those starts. The lists must outlive it (the pack's do).
class ListSearch {
 public:
  std::size_t count(std::string_view utf8List, std::u16string_view word);

 private:
  struct Known {
    std::string_view list;
    bool ordered = false;
    std::vector<std::uint32_t> starts;  // of every entry, when ordered
  };
  std::vector<Known> known_;
};

// How many entries of a sorted list (std::sort's order) equal word.
std::size_t countSorted(const std::vector<std::u16string>& sorted, std::u16string_view word);

}  // namespace lumeno::play
