// shipped_pack.h: the game's own resource pack, for the targets that play
// its screens or resolve its parts (LUMENO_PACK_FILE, set by CMake).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/resource_pack.h"

namespace lumeno::fuzz {

inline const platform::ResourcePack& shippedPack() {
  static const platform::ResourcePack p = [] {
    std::string error;
    auto opened = platform::ResourcePack::open(LUMENO_PACK_FILE, error);
    if (!opened) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::abort();
    }
    return std::move(*opened);
  }();
  return p;
}

}  // namespace lumeno::fuzz
