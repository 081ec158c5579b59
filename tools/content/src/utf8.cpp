// utf8.cpp: strict UTF-8, UTF-16 and code-point conversions.
#include "utf8.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <stdexcept>

#include "platform/utf.h"

namespace lumeno::content {

std::u16string utf8ToUtf16(std::string_view text) {
  std::size_t badAt = 0;
  auto units = platform::utf8ToUtf16(text, &badAt);
  if (!units) throw std::runtime_error("malformed UTF-8 at byte " + std::to_string(badAt));
  return std::move(*units);
}

std::string utf16ToUtf8(std::u16string_view text) {
  fromUtf16(text);  // throws on an unpaired surrogate, which would leave as U+FFFD
  return platform::utf16ToUtf8(text);
}

std::u32string decodeUtf8(std::string_view text) { return fromUtf16(utf8ToUtf16(text)); }

std::string encodeUtf8(std::u32string_view text) { return platform::utf16ToUtf8(toUtf16(text)); }

std::u16string toUtf16(std::u32string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char32_t c : text) {
    if (c < 0x10000) {
      out.push_back(static_cast<char16_t>(c));
    } else {
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    }
  }
  return out;
}

std::u32string fromUtf16(std::u16string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      throw std::runtime_error("unpaired surrogate");
    }
    out.push_back(c);
  }
  return out;
}

std::string_view stripBom(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return text;
}

std::string withoutAccents(const std::string& word) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  if (U_FAILURE(status)) throw std::runtime_error("no NFD normaliser");
  const icu::UnicodeString decomposed = nfd->normalize(icu::UnicodeString::fromUTF8(word), status);
  if (U_FAILURE(status)) throw std::runtime_error("cannot normalise " + word);
  icu::UnicodeString plain;
  for (int32_t i = 0; i < decomposed.length();) {
    const UChar32 c = decomposed.char32At(i);
    if (u_charType(c) != U_NON_SPACING_MARK) plain.append(c);
    i += U16_LENGTH(c);
  }
  std::string out;
  plain.toUTF8String(out);
  return out;
}

}  // namespace lumeno::content
