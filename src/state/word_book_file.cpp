// word_book_file.cpp: reading and writing the word books.
#include "state/word_book_file.h"

#include "platform/atomic_file.h"

namespace lumeno::state {

LoadedBook loadBook(const std::string& path, const BookLog& log) {
  platform::removeStaleTemporaries(path);
  if (!platform::fileExists(path)) return {};
  std::string why = "it cannot be opened";
  // Not a regular file, or larger than a full book: kept aside unread.
  auto bytes = platform::readFile(path, kMaxBookFileBytes, &why);
  if (bytes) {
    BookDecoded decoded = decodeBook(*bytes);
    if (decoded.book) return {std::move(*decoded.book), true};
    why = decoded.error;
  }
  const std::string aside = platform::keepAside(path);
  log("word book " + path + " cannot be read (" + why + "); kept aside as " +
      (aside.empty() ? std::string("(rename failed)") : aside) + "; starting an empty book");
  return {WordBook{}, !aside.empty()};
}

bool saveBook(const std::string& path, const WordBook& book, const BookLog& log) {
  const std::string error = platform::writeSaveFile(path, encodeBook(book), log);
  if (error.empty()) return true;
  log("cannot save " + path + ": " + error);
  return false;
}

}  // namespace lumeno::state
