// letter_check.h: which letters of a typed word the main word can give.
#pragma once

#include <string>
#include <string_view>

namespace lumeno::play {

// Walks the typed word and, for each of its code units, takes the first free
// position of the main word holding the same unit; a taken position turns into
// a space, so a typed space matches any position already used. Returns the
// units that found a position, in typed order. Both words are compared as
// given (callers pass lower case).
std::u16string spellCheck(std::u16string_view mainWord, std::u16string_view typed);

// True when every code unit of the typed word found its own position.
// The same walk as spellCheck, stopped at the first unit with no position.
bool canSpell(std::u16string_view mainWord, std::u16string_view typed);

}  // namespace lumeno::play
