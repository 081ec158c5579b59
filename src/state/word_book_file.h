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
  // False when an unreadable file could not be moved aside: then it must not
  // be written over, and the book lives in memory only.
  bool writable = true;
};

// The book at path; empty when there is none. A file that is not a book is
// kept aside (never overwritten) and said in the log, and the book starts empty.
LoadedBook loadBook(const std::string& path, const BookLog& log);

// Replaces the book's file atomically; false (and a log line) when it failed.
bool saveBook(const std::string& path, const WordBook& book, const BookLog& log);

}  // namespace lumeno::state
