// Feeds arbitrary text to the layout loader: it either builds a tree or
// throws a LayoutError, and never crashes. Includes resolve to the shipped
// parts by name, and any other name to the input itself, so parts that
// include themselves or each other are tried too.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/layout.h"
#include "shipped_pack.h"

namespace {

const lumeno::platform::ResourcePack& pack() { return lumeno::fuzz::shippedPack(); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const lumeno::platform::IncludeResolver resolve = [&](const std::string& name) -> std::optional<std::string_view> {
    if (auto shipped = pack().find(name)) return shipped;
    return text;
  };
  try {
    lumeno::platform::Layout layout = lumeno::platform::parseLayout("fuzz.json", text, resolve);
    int count = 0;
    layout.root->forEach([&](lumeno::platform::Element&) { ++count; });
    (void)count;
  } catch (const lumeno::platform::LayoutError&) {
  }
  return 0;
}
