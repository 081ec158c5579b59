// word_list.h: the "/"-separated text format of the level, dictionary and
// inappropriate-word lists.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lumeno::play {

// Splits on '/' and nothing else. Nothing is trimmed and empty entries stay,
// so "a//b/" is {"a", "", "b", ""}: positions in a level list are levels.
std::vector<std::u16string> splitWordList(std::u16string_view text);

// How many entries of a list equal word, the list given as the pack holds it
// (UTF-8) and split exactly as splitWordList splits its decoded text, malformed
// bytes decoding to U+FFFD. Reads the bytes in place: nothing is allocated per
// entry, so the cost of a press is one pass over the list.
std::size_t countEntries(std::string_view utf8List, std::u16string_view word);

}  // namespace lumeno::play
