// word_verdict.cpp: the judging order of a typed word, in one place.
#include "play/word_verdict.h"

#include <algorithm>

#include "play/letter_check.h"

namespace lumeno::play {

namespace {

std::size_t timesIn(std::span<const std::u16string> list, std::u16string_view word) {
  return static_cast<std::size_t>(
      std::count_if(list.begin(), list.end(), [&](const std::u16string& entry) { return entry == word; }));
}

Judgement verdict(Verdict v, std::size_t times = 0) { return Judgement{v, times, false, false}; }

}  // namespace

Judgement judgeWord(std::u16string_view word, const LevelWords& level) {
  // Every equal entry counts, so a word listed twice shows its label twice.
  if (std::size_t times = countSorted(level.inappropriate, word)) return verdict(Verdict::Inappropriate, times);
  // Empty slots of the found list never match: only a word can be found.
  if (std::size_t times = word.empty() ? 0 : timesIn(level.found, word) + timesIn(level.foundBeyond, word))
    return verdict(Verdict::AlreadyFound, times);
  if (word.empty()) return verdict(Verdict::None);

  Judgement j;
  const bool mainWord = word == level.mainWordLower;
  j.opensDictionary = !mainWord;
  // Until another word has come this far, the main word is refused unread.
  if (!level.dictionaryOpen && mainWord) {
    j.verdict = Verdict::MainWord;
    return j;
  }

  // Looked up by its first character; a word whose list is missing gets no
  // verdict at all, whatever its letters.
  const std::optional<std::string_view> list = level.dictionary ? level.dictionary(word.front()) : std::nullopt;
  if (!list) return j;  // Verdict::None
  j.dictionaryRead = true;

  if (!canSpell(level.mainWord, word)) {
    j.verdict = Verdict::Letters;
  } else if (mainWord || word == level.mainWord) {
    j.verdict = Verdict::MainWord;
  } else if (std::size_t times = level.search ? level.search->count(*list, word) : countEntries(*list, word)) {
    j.verdict = Verdict::Accepted;
    j.times = times;
  } else {
    j.verdict = Verdict::NotAWord;
  }
  return j;
}

}  // namespace lumeno::play
