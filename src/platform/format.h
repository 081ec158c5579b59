// format.h: the two number formats labels use.
#pragma once

#include <cstdint>
#include <string>

namespace lumeno::platform {

// Plain decimal digits, no grouping; a leading "-" for negatives.
std::u16string formatInt(std::int64_t value);

// Fixed point with no decimals: nearest whole number, halves away from zero
// (0.5 -> "1", -0.5 -> "-1", 59.4 -> "59"). Never prints "-0".
std::u16string formatF0(float value);

}  // namespace lumeno::platform
