// fixture_pack.h: small resource packs and controllers for engine tests.
#pragma once

#include <string>

#include "platform/resource_pack.h"

namespace lumeno::test_support {

// A pack holding one screen layout per (name, json) pair.
inline platform::ResourcePack packWith(std::initializer_list<std::pair<std::string, std::string>> screens) {
  platform::ResourcePack pack;
  for (const auto& [name, json] : screens) pack.put("screens/" + name, json);
  return pack;
}

// The pack built from resources/ for this build.
const platform::ResourcePack& realPack();

}  // namespace lumeno::test_support
