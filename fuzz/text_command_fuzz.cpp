// Feeds arbitrary lines to the text mode's command reader. Every line is one
// command: a press of a number a screen can list, a wait the clock can take,
// or a message for the player.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "desktop/text/text_command.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using Kind = lumeno::desktop::TextCommand::Kind;
  const std::string line(reinterpret_cast<const char*>(data), size);
  const lumeno::desktop::TextCommand cmd = lumeno::desktop::parseTextCommand(line);
  switch (cmd.kind) {
    case Kind::Press:
      if (cmd.number < 0 || cmd.number > 999999) std::abort();
      break;
    case Kind::Wait:
      if (!std::isfinite(cmd.seconds) || cmd.seconds < 0 || cmd.seconds > 86400) std::abort();
      break;
    case Kind::Invalid:
      if (cmd.text.empty()) std::abort();
      break;
    default: break;
  }
  return 0;
}
