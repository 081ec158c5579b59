// letter_check.cpp: the letter rule shared by the word check and the content tools.
#include "play/letter_check.h"

#include <algorithm>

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

bool canSpell(std::u16string_view mainWord, std::u16string_view typed) {
  // Main words are short: their free positions fit on the stack, so the check
  // a press makes allocates nothing.
  constexpr std::size_t kOnStack = 32;
  if (mainWord.size() > kOnStack) return spellCheck(mainWord, typed) == typed;
  char16_t positions[kOnStack];
  std::copy(mainWord.begin(), mainWord.end(), positions);
  const std::u16string_view free(positions, mainWord.size());
  for (char16_t unit : typed) {
    const std::size_t j = free.find(unit);
    if (j == std::u16string_view::npos) return false;
    positions[j] = u' ';
  }
  return true;
}

}  // namespace lumeno::play
