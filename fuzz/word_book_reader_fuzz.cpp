// Feeds arbitrary bytes to the word book's reader. A book it reads is in book
// order without duplicates, and writes back to bytes that read as the same
// book with nothing skipped.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "state/word_book.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumeno::state;
  BookDecoded first = decodeBook(std::span<const std::uint8_t>(data, size));
  if (!first.book) return 0;
  if (first.book->size() > WordBook::kMaxWords) std::abort();
  WordBook again;
  for (const BookEntry& e : first.book->entries())
    if (!again.add(e.word, e.level)) std::abort();  // a duplicate, or a word no book holds
  const auto bytes = encodeBook(*first.book);
  if (encodeBook(again) != bytes) std::abort();  // not in book order
  BookDecoded second = decodeBook(bytes);
  if (!second.book || !second.skipped.empty() || encodeBook(*second.book) != bytes) std::abort();
  return 0;
}
