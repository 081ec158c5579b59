// fixture_pack.cpp: the real pack, read once per test process.
#include "support/fixture_pack.h"

#include <cstdio>
#include <cstdlib>

namespace lumeno::test_support {

const platform::ResourcePack& realPack() {
  static const platform::ResourcePack pack = [] {
    std::string error;
    auto p = platform::ResourcePack::open(LUMENO_PACK_FILE, error);
    if (!p) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::abort();
    }
    return std::move(*p);
  }();
  return pack;
}

}  // namespace lumeno::test_support
