// format.cpp: integer and "f0" formatting without locale or to_chars.
#include "platform/format.h"

#include <cmath>

namespace lumeno::platform {

std::u16string formatInt(std::int64_t value) {
  std::string s = std::to_string(value);
  return std::u16string(s.begin(), s.end());
}

std::u16string formatF0(float value) {
  if (std::isnan(value)) return u"NaN";
  if (std::isinf(value)) return value > 0 ? u"Infinity" : u"-Infinity";
  double rounded = std::round(static_cast<double>(value));  // halves away from zero
  if (rounded == 0.0) return u"0";
  if (std::fabs(rounded) < 9.2e18) return formatInt(static_cast<std::int64_t>(rounded));
  std::string s = std::to_string(rounded);
  s = s.substr(0, s.find('.'));
  return std::u16string(s.begin(), s.end());
}

}  // namespace lumeno::platform
