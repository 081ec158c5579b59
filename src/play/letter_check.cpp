// letter_check.cpp: the letter rule shared by the word check and the content tools.
#include "play/letter_check.h"

namespace lumeno::play {

std::u16string spellCheck(std::u16string_view mainWord, std::u16string_view typed) {
  std::u16string free(mainWord);
  std::u16string found;
  found.reserve(typed.size());
  for (char16_t unit : typed) {
    auto j = free.find(unit);
    if (j == std::u16string::npos) continue;
    found.push_back(unit);
    free[j] = u' ';
  }
  return found;
}

}  // namespace lumeno::play
