// Checks the dictionary step's search against the plain way of doing it:
// decode the list, split it on '/', count the entries equal to the word; the
// halving search on the lists that are in byte order.
//
// Input: the list's bytes, a 0 byte, then the word as raw UTF-16 code units
// (lone surrogates and U+FFFD included). Without a 0 byte the word is the
// input's last entry, so most runs look for something that is there.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/utf.h"
#include "play/word_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumeno;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t zero = input.find('\0');
  std::string_view list = input.substr(0, zero);
  std::u16string word;
  if (zero == std::string_view::npos) {
    const std::size_t slash = list.rfind('/');
    word = platform::utf8ToUtf16Lossy(slash == std::string_view::npos ? list : list.substr(slash + 1));
  } else {
    for (std::size_t i = zero + 1; i + 1 < size; i += 2)
      word.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  }
  const auto entries = play::splitWordList(platform::utf8ToUtf16Lossy(list));
  const auto expected = static_cast<std::size_t>(std::count(entries.begin(), entries.end(), word));
  const std::size_t got = play::countEntries(list, word);
  if (got != expected) {
    std::fprintf(stderr, "countEntries found %zu, the split list holds %zu\n", got, expected);
    std::abort();
  }
  // The halving search where the list is in byte order, the walk elsewhere.
  play::ListSearch search;
  const std::size_t halved = search.count(list, word);
  if (halved != expected) {
    std::fprintf(stderr, "ListSearch found %zu, the split list holds %zu\n", halved, expected);
    std::abort();
  }
  return 0;
}
