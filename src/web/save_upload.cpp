// save_upload.cpp: the page asks the game's own reader about each uploaded save.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <emscripten/emscripten.h>

#include "platform/atomic_file.h"
#include "state/save_check.h"

// "" when the bytes would load as that save file, otherwise why not; the
// caller frees the text.
extern "C" EMSCRIPTEN_KEEPALIVE char* lumeno_web_check_save(const char* name, const std::uint8_t* bytes, int size) {
  std::string why = lumeno::state::whySaveRefused(
      name, std::span<const std::uint8_t>(bytes, size > 0 ? static_cast<std::size_t>(size) : 0));
  char* out = static_cast<char*>(std::malloc(why.size() + 1));
  if (out) std::memcpy(out, why.c_str(), why.size() + 1);
  return out;
}

// The largest file the page reads for an upload at all.
extern "C" EMSCRIPTEN_KEEPALIVE int lumeno_web_save_cap() { return static_cast<int>(lumeno::platform::kMaxSaveBytes); }
