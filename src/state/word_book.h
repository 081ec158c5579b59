// word_book.h: the player's book of words, one per language: every word the
// game accepted, with the level it was first found at.
//
// Saved in a file of its own beside the save records (whose format is fixed),
// as UTF-8 text: a header line, then one "word<TAB>level" line per word.
// This file holds the book and its bytes only; reading and writing the file is
// the caller's (word_book_file.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lumeno::state {

struct BookEntry {
  std::u16string word;     // lower case, as the word check compared it
  std::int32_t level = 0;  // the level it was first accepted at
};

struct BookDecoded;

class WordBook {
 public:
  // A player finds a few thousand words at most in all 600 levels; the cap
  // only keeps a runaway file from growing without end.
  static constexpr std::size_t kMaxWords = 20000;
  // The longest word the word box takes.
  static constexpr std::size_t kMaxWordLength = 24;

  // Adds a word first found at level. False when it is already in the book
  // (the first level stays), when the book is full, or when the word cannot
  // be stored (empty, too long, or holding a tab, a line break or a "/").
  // A word that sorts after the last one is appended without a search.
  bool add(std::u16string_view word, std::int32_t level);
  bool contains(std::u16string_view word) const;
  bool full() const { return entries_.size() >= kMaxWords; }
  std::size_t size() const { return entries_.size(); }
  void clear() { entries_.clear(); }
  // In alphabetical order: accents sort beside their plain letter
  // ("é" with "e"), and a plain word before its accented twin.
  const std::vector<BookEntry>& entries() const { return entries_; }

 private:
  friend BookDecoded decodeBook(std::span<const std::uint8_t> bytes);
  std::vector<BookEntry> entries_;
};

// True when the word can stand in a book file.
bool storableBookWord(std::u16string_view word);

// The book's file bytes.
std::vector<std::uint8_t> encodeBook(const WordBook& book);

// The longest file a full book of the longest words can make, and then some;
// anything larger is not a book and is not read.
inline constexpr std::size_t kMaxBookFileBytes = 1 << 20;

struct BookDecoded {
  std::optional<WordBook> book;      // empty when the bytes are not a book
  std::string error;                 // why not, one line
  std::vector<std::string> skipped;  // "line N: why" for each line left out of the book
};
// A book from its file bytes, in time linear in their length when the lines
// are in book order (as the game writes them) and n log n when they are not.
// A line that is no entry is skipped; past kMaxWords words the rest is.
BookDecoded decodeBook(std::span<const std::uint8_t> bytes);

// True when the bytes start like a book file (for tools that read any save).
bool looksLikeBook(std::span<const std::uint8_t> bytes);

// The book as one line of JSON: {"class":"WordBook","count":N,"words":[{"word":..,"level":..}]}.
std::string bookToJson(const WordBook& book);

}  // namespace lumeno::state
