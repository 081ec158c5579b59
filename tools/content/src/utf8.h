// utf8.h: the few text conversions the generator needs. Files are UTF-8; the
// affix rules work per code point; the game's rules work on UTF-16 code units.
// The UTF-8 itself is the game's own (platform/utf.h), strict here.
#pragma once

#include <string>
#include <string_view>

namespace lumeno::content {

// Throws std::runtime_error on malformed input: a bad source file must stop
// the run, not leak replacement characters into the game's lists.
std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view text);

std::u16string toUtf16(std::u32string_view text);
std::u32string fromUtf16(std::u16string_view text);

std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);

// Drops a leading byte-order mark, which the dictionary files carry.
std::string_view stripBom(std::string_view text);

// The word with its accents taken off (café: cafe); the word itself when it
// has none or when a letter does not come apart into a plain one.
std::string withoutAccents(const std::string& word);

}  // namespace lumeno::content
