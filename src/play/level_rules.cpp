// level_rules.cpp: the words-to-form ranges and the grade table.
#include "play/level_rules.h"

#include <array>
#include <utility>

namespace lumeno::play {

std::optional<std::int32_t> wordsToForm(std::int32_t level) {
  // Highest level of each range and its numberWords.
  static constexpr std::array<std::pair<std::int32_t, std::int32_t>, 14> kRanges{{
      {10, 0},
      {30, 1},
      {50, 2},
      {100, 3},
      {150, 4},
      {200, 5},
      {250, 6},
      {300, 7},
      {350, 8},
      {400, 9},
      {450, 10},
      {500, 11},
      {550, 12},
      {600, 13},
  }};
  if (level < kFirstLevel || level > kLastLevel) return std::nullopt;
  for (const auto& [last, words] : kRanges)
    if (level <= last) return words;
  return std::nullopt;
}

std::u16string gradeFor(std::int32_t refused) {
  static constexpr std::array<const char16_t*, 12> kGrades{u"S+", u"S-", u"A+", u"A-", u"B+", u"B-",
                                                           u"C+", u"C-", u"D+", u"D-", u"E+", u"E-"};
  if (refused <= 0) return kGrades[0];
  if (refused >= static_cast<std::int32_t>(kGrades.size())) return kGrades.back();
  return kGrades[static_cast<std::size_t>(refused)];
}

}  // namespace lumeno::play
