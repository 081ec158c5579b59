// save_upload.cpp: the page asks the game's own readers about each uploaded save or word book.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <emscripten/emscripten.h>

#include "platform/atomic_file.h"
#include "state/save_check.h"
#include "state/word_book.h"
#include "state/word_book_file.h"

// "" when the bytes would load as that save file, otherwise why not; the
// caller frees the text.
extern "C" EMSCRIPTEN_KEEPALIVE char* lumeno_web_check_save(const char* name, const std::uint8_t* bytes, int size) {
  namespace state = lumeno::state;
  const std::span<const std::uint8_t> data(bytes, size > 0 ? static_cast<std::size_t>(size) : 0);
  const std::string path = std::string("/") + name;
  std::string why;
  if (path == state::kBookPortugues || path == state::kBookEnglish) {
    // A word book is read as the game reads it; one it would keep aside is refused.
    if (data.size() > state::kMaxBookFileBytes)
      why = "larger than any word book (" + std::to_string(data.size()) + " bytes)";
    else if (state::BookDecoded book = state::decodeBook(data); !book.book) why = "not a word book: " + book.error;
  } else {
    why = state::whySaveRefused(name, data);
  }
  char* out = static_cast<char*>(std::malloc(why.size() + 1));
  if (out) std::memcpy(out, why.c_str(), why.size() + 1);
  return out;
}

// The largest file the page reads for an upload at all.
extern "C" EMSCRIPTEN_KEEPALIVE int lumeno_web_save_cap() { return static_cast<int>(lumeno::platform::kMaxSaveBytes); }

// The largest word book the page reads for an upload at all.
extern "C" EMSCRIPTEN_KEEPALIVE int lumeno_web_book_cap() { return static_cast<int>(lumeno::state::kMaxBookFileBytes); }
