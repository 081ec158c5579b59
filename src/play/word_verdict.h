// word_verdict.h: the verdict on one typed word, judged against the level's
// state in the game's fixed order, with no effect of its own.
//
// The word-check controller asks for the verdict and then applies it: the
// label, the sound, the counters and the found-word slot are its business.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "play/word_list.h"

namespace lumeno::play {

// What a press makes of the typed word, in the order the check reaches them.
enum class Verdict {
  Inappropriate,  // on the inappropriate list
  AlreadyFound,   // accepted earlier in this level
  None,           // no verdict: an empty word, or no dictionary list for its first character
  Letters,        // a character the free letters of the main word cannot give
  MainWord,       // the main word itself
  NotAWord,       // not in the dictionary list of its first character
  Accepted,
};

// The dictionary list named by a first character, as the pack holds it
// (UTF-8), or nothing when there is none.
using DictionaryLookup = std::function<std::optional<std::string_view>(char16_t first)>;

// What the verdict reads of the level.
struct LevelWords {
  std::u16string_view mainWord;                      // as the level controller published it
  std::u16string_view mainWordLower;                 // the same in lower case, for the main-word test
  const std::vector<std::u16string>& inappropriate;  // sorted (std::sort's order)
  // The words accepted in this level, lower case, one entry per acceptance;
  // empty entries never match.
  std::span<const std::u16string> found;
  std::span<const std::u16string> foundBeyond;  // more of them, past the first list
  // Another word than the main word has already reached the main-word test;
  // until then the main word is refused without a dictionary list.
  bool dictionaryOpen = false;
  DictionaryLookup dictionary;
  // Counts a list's entries, searching lists in byte order by halving; the
  // plain walk over the list when there is none.
  ListSearch* search = nullptr;
};

struct Judgement {
  Verdict verdict = Verdict::None;
  // Equal entries behind the verdict: each repeats its label, and an
  // accepting dictionary entry pays the word once more. 0 for the verdicts
  // that no entry gives.
  std::size_t times = 0;
  bool opensDictionary = false;  // reached the main-word test as another word
  bool dictionaryRead = false;   // a dictionary list was read for it
};

// Judges `word` (the typed text in lower case). In order: the inappropriate
// list, the words found, an empty word, the main-word test (which opens the
// dictionary for later presses), the dictionary list of the first character,
// the letters, the main word, the list's entries.
Judgement judgeWord(std::u16string_view word, const LevelWords& level);

}  // namespace lumeno::play
