// word_book_file.cpp: reading and writing the word books.
#include "state/word_book_file.h"

#include "platform/atomic_file.h"
#include "platform/data_folder.h"

namespace lumeno::state {

LoadedBook loadBook(const std::string& path, const BookLog& log) {
  platform::removeStaleTemporaries(path);
  // Not a regular file, or larger than a full book: kept aside unread.
  platform::SaveRead read = platform::readSaveFile(path, kMaxBookFileBytes);
  if (read.fault == platform::ReadFault::Missing) return {};
  if (read.fault == platform::ReadFault::CannotRead) {
    platform::leaveSaveAlone(path);
    log("word book " + path + " " + read.why + "; left alone, the words found now are kept until the game ends");
    return {WordBook{}, false};
  }
  std::string why = read.why;
  if (read.bytes) {
    BookDecoded decoded = decodeBook(*read.bytes);
    if (decoded.book) {
      for (const std::string& line : decoded.skipped) log("word book " + path + ": " + line + "; skipped");
      return {std::move(*decoded.book), true};
    }
    why = decoded.error;
  }
  const std::string aside = platform::keepSaveAside(path);
  if (aside.empty()) platform::leaveSaveAlone(path);
  log("word book " + path + " cannot be read (" + why + "); kept aside as " +
      (aside.empty() ? std::string("(rename failed)") : aside) + "; starting an empty book");
  return {WordBook{}, !aside.empty()};
}

bool saveBook(const std::string& path, const WordBook& book, const BookLog& log) {
  const std::string error = platform::writeSaveFile(path, encodeBook(book), log);
  if (error.empty()) return true;
  log("cannot save " + path + ": " + error + "; the book is kept in memory");
  return false;
}

void HeldBook::load(const std::string& path, const BookLog& log) {
  path_ = path;
  held_ = loadBook(path, log);
  loaded_ = true;
}

void HeldBook::reset(const BookLog& log) {
  held_.book.clear();
  save(log);
}

void HeldBook::save(const BookLog& log) {
  if (held_.writable && !path_.empty()) saveBook(path_, held_.book, log);
}

}  // namespace lumeno::state
