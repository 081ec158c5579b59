// word_book.cpp: the word book and its text file format.
#include "state/word_book.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/utf.h"

namespace lumeno::state {

namespace {

constexpr std::string_view kHeader = "lumeno word book 1\n";

// The plain letter an accented Latin letter sorts with.
char16_t plainLetter(char16_t c) {
  static constexpr std::u16string_view from = u"àáâãäåçèéêëìíîïñòóôõöùúûüýÿ";
  static constexpr std::u16string_view to = u"aaaaaaceeeeiiiinooooouuuuyy";
  const std::size_t at = from.find(c);
  return at == std::u16string_view::npos ? c : to[at];
}

bool bookOrder(std::u16string_view a, std::u16string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t pa = plainLetter(a[i]), pb = plainLetter(b[i]);
    if (pa != pb) return pa < pb;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;  // same letters: the plain spelling first
}

template <class Entries>
auto findSlot(Entries& entries, std::u16string_view word) {
  return std::lower_bound(entries.begin(), entries.end(), word,
                          [](const BookEntry& e, std::u16string_view w) { return bookOrder(e.word, w); });
}

}  // namespace

bool storableBookWord(std::u16string_view word) {
  if (word.empty() || word.size() > WordBook::kMaxWordLength) return false;
  return std::none_of(word.begin(), word.end(), [](char16_t c) { return c < u' ' || c == u'/' || c == 0x7F; });
}

bool WordBook::add(std::u16string_view word, std::int32_t level) {
  if (!storableBookWord(word) || full()) return false;
  auto at = findSlot(entries_, word);
  if (at != entries_.end() && at->word == word) return false;
  entries_.insert(at, BookEntry{std::u16string(word), level});
  return true;
}

bool WordBook::contains(std::u16string_view word) const {
  auto at = findSlot(entries_, word);
  return at != entries_.end() && at->word == word;
}

std::vector<std::uint8_t> encodeBook(const WordBook& book) {
  std::string text(kHeader);
  for (const BookEntry& e : book.entries()) {
    text += platform::u8(e.word);
    text += '\t';
    text += std::to_string(e.level);
    text += '\n';
  }
  return {text.begin(), text.end()};
}

std::string bookToJson(const WordBook& book) {
  nlohmann::ordered_json words = nlohmann::ordered_json::array();
  for (const BookEntry& e : book.entries()) words.push_back({{"word", platform::u8(e.word)}, {"level", e.level}});
  nlohmann::ordered_json out = {{"class", "WordBook"}, {"count", book.size()}, {"words", words}};
  return out.dump();
}

bool looksLikeBook(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= kHeader.size() && std::equal(kHeader.begin(), kHeader.end(), bytes.begin());
}

BookDecoded decodeBook(std::span<const std::uint8_t> bytes) {
  if (bytes.size() > kMaxBookFileBytes) return {std::nullopt, "larger than any word book"};
  if (!looksLikeBook(bytes)) return {std::nullopt, "not a word book (no header line)"};
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  WordBook book;
  std::size_t pos = kHeader.size();
  std::size_t line = 1;
  while (pos < text.size()) {
    ++line;
    const std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) return {std::nullopt, "line " + std::to_string(line) + " is cut off"};
    const std::string_view row = text.substr(pos, end - pos);
    pos = end + 1;
    const std::size_t tab = row.find('\t');
    const auto bad = [&](const char* why) {
      return BookDecoded{std::nullopt, "line " + std::to_string(line) + ": " + why};
    };
    if (tab == std::string_view::npos) return bad("no tab between word and level");
    const auto word = platform::utf8ToUtf16(row.substr(0, tab));
    if (!word || !storableBookWord(*word)) return bad("not a word");
    const std::string_view digits = row.substr(tab + 1);
    std::int32_t level = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    if (ec != std::errc() || ptr != digits.data() + digits.size() || digits.empty() || level < 1)
      return bad("not a level number");
    if (book.full()) return bad("more words than a book holds");
    if (!book.add(*word, level)) return bad("a word listed twice");
  }
  return {std::move(book), ""};
}

}  // namespace lumeno::state
