// unicode_lower.h: Unicode simple lower-case mapping through ICU.
#pragma once

#include <string>
#include <string_view>

namespace lumeno::services {

// Lower-cases per code point with Unicode's simple (one-to-one) mapping, so the
// length in code points never changes; unpaired surrogates pass through.
std::u16string icuLower(std::u16string_view text);

}  // namespace lumeno::services
