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

// The plain letter each Latin-1 letter sorts with: accented ones with their
// plain twin, every other code unit with itself.
struct PlainLetters {
  char16_t of[256];
  constexpr PlainLetters() : of() {
    for (int c = 0; c < 256; ++c) of[c] = static_cast<char16_t>(c);
    constexpr std::u16string_view from = u"àáâãäåçèéêëìíîïñòóôõöùúûüýÿ";
    constexpr std::u16string_view to = u"aaaaaaceeeeiiiinooooouuuuyy";
    for (std::size_t i = 0; i < from.size(); ++i) of[from[i]] = to[i];
  }
};
constexpr PlainLetters kPlain;

char16_t plainLetter(char16_t c) { return c < 256 ? kPlain.of[c] : c; }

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
  if (entries_.empty() || bookOrder(entries_.back().word, word)) {
    entries_.push_back(BookEntry{std::u16string(word), level});
    return true;
  }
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
  if (bytes.size() > kMaxBookFileBytes) return {std::nullopt, "larger than any word book", {}};
  if (!looksLikeBook(bytes)) return {std::nullopt, "not a word book (no header line)", {}};
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  BookDecoded out;
  WordBook book;
  // Lines out of book order wait here and are merged in once, at the end.
  std::vector<std::pair<BookEntry, std::size_t>> late;
  std::size_t pos = kHeader.size();
  std::size_t line = 1;
  while (pos < text.size()) {
    ++line;
    const std::size_t end = text.find('\n', pos);
    const auto skip = [&](const char* why) { out.skipped.push_back("line " + std::to_string(line) + ": " + why); };
    if (end == std::string_view::npos) {
      skip("cut off");  // its level may have lost digits
      break;
    }
    const std::string_view row = text.substr(pos, end - pos);
    pos = end + 1;
    const std::size_t tab = row.find('\t');
    if (tab == std::string_view::npos) {
      skip("no tab between word and level");
      continue;
    }
    auto word = platform::utf8ToUtf16(row.substr(0, tab));
    if (!word || !storableBookWord(*word)) {
      skip("not a word");
      continue;
    }
    const std::string_view digits = row.substr(tab + 1);
    std::int32_t level = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    if (ec != std::errc() || ptr != digits.data() + digits.size() || digits.empty() || level < 1) {
      skip("not a level number");
      continue;
    }
    if (book.entries_.size() + late.size() >= WordBook::kMaxWords) {
      skip("more words than a book holds; this line and the rest are left out");
      break;
    }
    auto& entries = book.entries_;
    if (entries.empty() || bookOrder(entries.back().word, *word)) {
      entries.push_back(BookEntry{std::move(*word), level});
    } else if (entries.back().word == *word) {
      skip("a word listed twice");
    } else {
      late.push_back({BookEntry{std::move(*word), level}, line});
    }
  }
  if (!late.empty()) {
    std::stable_sort(late.begin(), late.end(),
                     [](const auto& a, const auto& b) { return bookOrder(a.first.word, b.first.word); });
    std::vector<BookEntry> merged;
    merged.reserve(book.entries_.size() + late.size());
    auto in = book.entries_.begin();
    for (auto& [entry, at] : late) {
      while (in != book.entries_.end() && bookOrder(in->word, entry.word)) merged.push_back(std::move(*in++));
      if ((in != book.entries_.end() && in->word == entry.word) ||
          (!merged.empty() && merged.back().word == entry.word)) {
        out.skipped.push_back("line " + std::to_string(at) + ": a word listed twice");
        continue;
      }
      merged.push_back(std::move(entry));
    }
    while (in != book.entries_.end()) merged.push_back(std::move(*in++));
    book.entries_ = std::move(merged);
  }
  out.book = std::move(book);
  return out;
}

}  // namespace lumeno::state
