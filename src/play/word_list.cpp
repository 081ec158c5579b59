// word_list.cpp: splitting the word lists.
#include "play/word_list.h"

namespace lumeno::play {

std::vector<std::u16string> splitWordList(std::u16string_view text) {
  std::vector<std::u16string> entries;
  std::size_t start = 0;
  for (;;) {
    std::size_t slash = text.find(u'/', start);
    if (slash == std::u16string_view::npos) {
      entries.emplace_back(text.substr(start));
      return entries;
    }
    entries.emplace_back(text.substr(start, slash - start));
    start = slash + 1;
  }
}

}  // namespace lumeno::play
