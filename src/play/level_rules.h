// level_rules.h: how much a level asks for and what a level's refusals are worth.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace lumeno::play {

// Levels that exist in play.
inline constexpr std::int32_t kFirstLevel = 1;
inline constexpr std::int32_t kLastLevel = 600;

// numberWords for a level: one less than the words it asks for (0 for levels
// 1-10, up to 13 for 551-600); nothing outside 1-600, where the coming-soon
// panel shows instead.
std::optional<std::int32_t> wordsToForm(std::int32_t level);

// The grade of a finished level from its refused tries: "S+" for none down to
// "E-" for eleven or more.
std::u16string gradeFor(std::int32_t refused);

}  // namespace lumeno::play
