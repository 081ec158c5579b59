// word_list.cpp: splitting the word lists, and finding a word among a list's bytes.
#include "play/word_list.h"

#include <algorithm>
#include <cstring>

#include "platform/utf.h"

namespace lumeno::play {

std::vector<std::u16string> splitWordList(std::u16string_view text) {
  std::vector<std::u16string> entries;
  std::size_t start = 0;
  for (;;) {
    std::size_t slash = text.find(u'/', start);
    if (slash == std::u16string_view::npos) {
      entries.emplace_back(text.substr(start));
      return entries;
    }
    entries.emplace_back(text.substr(start, slash - start));
    start = slash + 1;
  }
}

namespace {

bool isLoneSurrogate(std::u16string_view w, std::size_t i) {
  const char16_t c = w[i];
  if (c >= 0xD800 && c <= 0xDBFF) return !(i + 1 < w.size() && w[i + 1] >= 0xDC00 && w[i + 1] <= 0xDFFF);
  if (c >= 0xDC00 && c <= 0xDFFF) return !(i > 0 && w[i - 1] >= 0xD800 && w[i - 1] <= 0xDBFF);
  return false;
}

std::size_t countDecoded(std::u16string_view text, std::u16string_view word) {
  std::size_t count = 0, start = 0;
  for (;;) {
    const std::size_t slash = text.find(u'/', start);
    const std::size_t end = slash == std::u16string_view::npos ? text.size() : slash;
    if (text.substr(start, end - start) == word) ++count;
    if (slash == std::u16string_view::npos) return count;
    start = slash + 1;
  }
}

// Entries whose bytes are exactly needle.
std::size_t countBytes(std::string_view list, std::string_view needle) {
  const std::size_t size = list.size(), n = needle.size();
  if (n == 0) {  // empty entries: at either end, or between two slashes
    std::size_t count = (size == 0 || list[0] == '/') ? 1 : 0;
    for (std::size_t i = 0; i < size; ++i)
      if (list[i] == '/' && (i + 1 == size || list[i + 1] == '/')) ++count;
    return count;
  }
  if (n > size) return 0;
  const auto* s = reinterpret_cast<const unsigned char*>(list.data());
  const auto* w = reinterpret_cast<const unsigned char*>(needle.data());
  auto same = [&](std::size_t at) { return std::memcmp(s + at, w, n) == 0; };

  std::size_t count = 0;
  if (same(0) && (n == size || s[n] == '/')) ++count;  // the first entry
  if (n + 1 > size) return count;
  if (s[size - n - 1] == '/' && same(size - n)) ++count;  // the last, when not also the first
  if (n + 2 > size) return count;

  // Entries between two slashes: a slash at q, one at q + n + 1, and two of
  // the word's bytes in place between them. All entries of a dictionary list
  // share their first character, so the filter looks at the middle and the
  // end. Blocks without a candidate cost a few vector compares each.
  const unsigned char mid = w[n / 2], last = w[n - 1];
  const std::size_t positions = size - n - 1;  // q runs over [0, positions)
  auto candidate = [&](const unsigned char* t) {
    return (t[0] == '/') & (t[n + 1] == '/') & (t[1 + n / 2] == mid) & (t[n] == last);
  };
  constexpr std::size_t kBlock = 64;
  std::size_t q = 0;
  for (; q + kBlock <= positions; q += kBlock) {
    unsigned char any = 0;
    for (std::size_t j = 0; j < kBlock; ++j) any |= static_cast<unsigned char>(candidate(s + q + j));
    if (!any) continue;
    for (std::size_t j = 0; j < kBlock; ++j)
      if (candidate(s + q + j) && same(q + j + 1)) ++count;
  }
  for (; q < positions; ++q)
    if (candidate(s + q) && same(q + 1)) ++count;
  return count;
}

// The end of the entry holding byte position at: its '/' or the list's end.
std::size_t entryEnd(std::string_view list, std::size_t at) {
  const void* slash = at < list.size() ? std::memchr(list.data() + at, '/', list.size() - at) : nullptr;
  return slash ? static_cast<std::size_t>(static_cast<const char*>(slash) - list.data()) : list.size();
}

// Counts the entries equal to word with byteSearch over the list's bytes,
// where the bytes decide; by decoding the list where only decoded text can tell.
template <class ByteSearch>
std::size_t countWith(std::string_view list, std::u16string_view word, ByteSearch byteSearch) {
  bool replacement = false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    // Entries hold no '/', and decoding never makes a lone surrogate.
    if (isLoneSurrogate(word, i) || word[i] == u'/') return 0;
    if (word[i] == u'\uFFFD') replacement = true;
  }
  // Any malformed byte also decodes to U+FFFD, wherever it sits in the order.
  if (replacement) return countDecoded(platform::utf8ToUtf16Lossy(list), word);
  // Otherwise an equal entry is valid UTF-8, which spells a text one way only,
  // and '/' is never part of a longer sequence, so the bytes decide. A short
  // ASCII word is its own bytes, narrowed on the stack.
  char ascii[32];
  if (word.size() <= sizeof ascii && std::all_of(word.begin(), word.end(), [](char16_t c) { return c < 0x80; })) {
    std::transform(word.begin(), word.end(), ascii, [](char16_t c) { return static_cast<char>(c); });
    return byteSearch(list, std::string_view(ascii, word.size()));
  }
  return byteSearch(list, platform::utf16ToUtf8(word));
}

// Where each entry of a list starts: 0 and every byte after a '/'.
std::vector<std::uint32_t> entryStarts(std::string_view list) {
  std::vector<std::uint32_t> starts;
  for (std::size_t at = 0; at <= list.size(); at = entryEnd(list, at) + 1)
    starts.push_back(static_cast<std::uint32_t>(at));
  return starts;
}

// Entries whose bytes are exactly needle, in a list in byte order whose entry
// starts are known: a halving over the starts, then the run of equal entries.
std::size_t countIndexed(std::string_view list, const std::vector<std::uint32_t>& starts, std::string_view needle) {
  auto entry = [&](std::size_t i) {
    const std::size_t end = i + 1 < starts.size() ? starts[i + 1] - 1 : list.size();
    return list.substr(starts[i], end - starts[i]);
  };
  std::size_t lo = 0, hi = starts.size();
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (entry(mid) < needle) lo = mid + 1;
    else hi = mid;
  }
  std::size_t count = 0;
  while (lo < starts.size() && entry(lo) == needle) ++count, ++lo;
  return count;
}

}  // namespace

std::size_t countEntries(std::string_view utf8List, std::u16string_view word) {
  return countWith(utf8List, word, countBytes);
}

bool inByteOrder(std::string_view utf8List) {
  std::size_t start = 0, end = entryEnd(utf8List, 0);
  while (end < utf8List.size()) {
    const std::size_t next = end + 1, nextEnd = entryEnd(utf8List, next);
    if (utf8List.substr(start, end - start) >= utf8List.substr(next, nextEnd - next)) return false;
    start = next;
    end = nextEnd;
  }
  return true;
}

std::size_t countSortedEntries(std::string_view utf8List, std::u16string_view word) {
  if (utf8List.size() >= UINT32_MAX) return countEntries(utf8List, word);
  const std::vector<std::uint32_t> starts = entryStarts(utf8List);
  return countWith(utf8List, word,
                   [&](std::string_view list, std::string_view needle) { return countIndexed(list, starts, needle); });
}

std::size_t ListSearch::count(std::string_view utf8List, std::u16string_view word) {
  auto known = std::find_if(known_.begin(), known_.end(), [&](const Known& k) {
    return k.list.data() == utf8List.data() && k.list.size() == utf8List.size();
  });
  if (known == known_.end()) {
    Known k{utf8List, inByteOrder(utf8List) && utf8List.size() < UINT32_MAX, {}};
    if (k.ordered) k.starts = entryStarts(utf8List);
    known = known_.insert(known_.end(), std::move(k));
  }
  if (!known->ordered) return countEntries(utf8List, word);
  return countWith(utf8List, word, [&](std::string_view list, std::string_view needle) {
    return countIndexed(list, known->starts, needle);
  });
}

std::size_t countSorted(const std::vector<std::u16string>& sorted, std::u16string_view word) {
  // The first entry not below the word, then the few equal to it.
  auto at = std::lower_bound(sorted.begin(), sorted.end(), word, std::less<>{});
  std::size_t count = 0;
  while (at != sorted.end() && *at == word) ++count, ++at;
  return count;
}

}  // namespace lumeno::play
