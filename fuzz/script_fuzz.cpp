// Feeds arbitrary text to the scenario script runner (lumeno --script) over
// the real pack: a script runs, or fails with a report naming a line, and
// never crashes. Waits of more than ten minutes are left out: the game's
// clock has no end, and a script may run it as long as it asks.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "driver/headless.h"
#include "driver/script.h"
#include "shipped_pack.h"

namespace {

const lumeno::platform::ResourcePack& pack() { return lumeno::fuzz::shippedPack(); }

// True when some "wait" asks for more than ten minutes of play.
bool waitsLong(const std::string& text) {
  for (std::size_t at = text.find("wait"); at != std::string::npos; at = text.find("wait", at + 1)) {
    const double seconds = std::strtod(text.c_str() + at + 4, nullptr);
    if (!(seconds <= 600)) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (waitsLong(text)) return 0;
  lumeno::driver::Headless game(pack());
  const auto result = lumeno::driver::runScript(game, text);
  if (result.report("fuzz.lms").empty()) std::abort();
  return 0;
}
