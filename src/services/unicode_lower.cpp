// unicode_lower.cpp: ICU-backed lower-casing for the desktop, the headless driver and the tools.
#include "services/unicode_lower.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

namespace lumeno::services {

std::u16string icuLower(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const UChar*>(text.data());
  int32_t length = static_cast<int32_t>(text.size());
  int32_t i = 0;
  while (i < length) {
    UChar32 c;
    U16_NEXT(s, i, length, c);
    UChar32 lower = u_tolower(c);
    if (U_IS_BMP(lower)) {
      out.push_back(static_cast<char16_t>(lower));
    } else {
      out.push_back(static_cast<char16_t>(U16_LEAD(lower)));
      out.push_back(static_cast<char16_t>(U16_TRAIL(lower)));
    }
  }
  return out;
}

}  // namespace lumeno::services
