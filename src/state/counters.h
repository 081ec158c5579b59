// counters.h: arithmetic for counters that come from save files.
#pragma once

#include <cstdint>
#include <limits>

namespace lumeno::state {

// a + b, held at the int32 limits instead of overflowing. A save file can carry
// any value, so adding medals or seconds to it must not be undefined behaviour.
constexpr std::int32_t saturatingAdd(std::int32_t a, std::int32_t b) {
  std::int64_t sum = static_cast<std::int64_t>(a) + static_cast<std::int64_t>(b);
  if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(sum);
}

}  // namespace lumeno::state
