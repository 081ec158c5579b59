// utf.h: conversions between the UTF-8 of files and the UTF-16 code units of game strings.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lumeno::platform {

// Strict decoding: nullopt on any malformed, overlong or surrogate-encoding
// sequence, and the byte it starts at in badAt when given.
std::optional<std::u16string> utf8ToUtf16(std::string_view text, std::size_t* badAt = nullptr);

// Lenient decoding for text shown to people: malformed bytes become U+FFFD.
std::u16string utf8ToUtf16Lossy(std::string_view text);

// Encodes code units; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);

// Appends one code point's UTF-8; a surrogate code point becomes U+FFFD.
void appendUtf8(std::string& out, char32_t codePoint);

// Shorthand for the literals and labels of the game.
inline std::u16string u16(std::string_view utf8) { return utf8ToUtf16Lossy(utf8); }
inline std::string u8(std::u16string_view text) { return utf16ToUtf8(text); }

}  // namespace lumeno::platform
