// word_book_file.h: the word books' files in the data folder.
#pragma once

#include <functional>
#include <string>

#include "state/word_book.h"

namespace lumeno::state {

// The books in the data folder, one per language.
inline constexpr const char* kBookPortugues = "/WordBookPortugues.txt";
inline constexpr const char* kBookEnglish = "/WordBookEnglish.txt";

using BookLog = std::function<void(const std::string&)>;

struct LoadedBook {
  WordBook book;
  // False when the file could not be opened or read, or could not be moved
  // aside: then it must not be written over, and the book lives in memory only.
  bool writable = true;
};

// The book at path; empty when there is none. Lines that are not entries are
// skipped and said in the log. A file that is not a book is kept aside (never
// overwritten) and said in the log, and the book starts empty; one that
// cannot be opened or read is left as it is.
LoadedBook loadBook(const std::string& path, const BookLog& log);

// Replaces the book's file atomically; false (and a log line) when it failed.
bool saveBook(const std::string& path, const WordBook& book, const BookLog& log);

// A language's book for the whole run: read once, saved after each change.
// A save that failed (a full disk) keeps the words in memory and is tried
// again with the next save the game makes.
class HeldBook {
 public:
  void load(const std::string& path, const BookLog& log);
  bool loaded() const { return loaded_; }
  const WordBook& book() const { return held_.book; }
  // Adds a word first found at level (WordBook::add); save() writes it.
  bool add(std::u16string_view word, std::int32_t level) { return held_.book.add(word, level); }
  void save(const BookLog& log);
  // Empties the book and saves it so.
  void reset(const BookLog& log);

 private:
  std::string path_;
  LoadedBook held_;
  bool loaded_ = false;
};

}  // namespace lumeno::state
