// Feeds arbitrary text to the layout loader: it either builds a tree or
// throws a LayoutError, and never crashes.
#include <cstdint>
#include <string_view>

#include "platform/layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    lumeno::platform::Layout layout = lumeno::platform::parseLayout("fuzz.json", text);
    int count = 0;
    layout.root->forEach([&](lumeno::platform::Element&) { ++count; });
    (void)count;
  } catch (const lumeno::platform::LayoutError&) {
  }
  return 0;
}
