// word_list.h: the "/"-separated text format of the level, dictionary and
// inappropriate-word lists.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumeno::play {

// Splits on '/' and nothing else. Nothing is trimmed and empty entries stay,
// so "a//b/" is {"a", "", "b", ""}: positions in a level list are levels.
std::vector<std::u16string> splitWordList(std::u16string_view text);

}  // namespace lumeno::play
