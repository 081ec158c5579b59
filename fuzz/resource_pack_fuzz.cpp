// Feeds arbitrary bytes to the resource pack reader (what --pack opens). A
// pack it accepts finds every name it lists, each inside the pack's bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/resource_pack.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using lumeno::platform::ResourcePack;
  std::string error;
  auto pack = ResourcePack::parse(std::vector<std::uint8_t>(data, data + size), error);
  if (!pack) return 0;
  for (const std::string& name : pack->names()) {
    auto found = pack->find(name);
    if (!found || found->size() > size) std::abort();
    (void)pack->text(name);  // UTF-8 or not, never a crash
  }
  return 0;
}
