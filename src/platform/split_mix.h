// split_mix.h: the game's random numbers, the same sequence for a seed on
// every compiler and library. The desktop and web systems seed it from the
// system; tests and scripts seed it themselves to replay a run.
#pragma once

#include <cstdint>

namespace lumeno::platform {

class SplitMix {
 public:
  explicit SplitMix(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  // Uniform in [lo, hi); lo when the range is empty.
  int range(int lo, int hi);

 private:
  std::uint64_t state_;
};

}  // namespace lumeno::platform
