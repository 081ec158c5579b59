// Feeds arbitrary text to the SVG size scanner. A size it reads is finite and
// positive, and the picture rewritten to another size reads as that size.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "sdl/svg_size.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lumeno::sdl;
  const std::string_view svg(reinterpret_cast<const char*>(data), size);
  float w = 0, h = 0;
  if (!svgIntrinsicSize(svg, w, h)) return 0;
  if (!std::isfinite(w) || !std::isfinite(h) || w <= 0 || h <= 0) std::abort();
  const std::string resized = svgWithSize(svg, 37, 91);
  float w2 = 0, h2 = 0;
  if (!svgIntrinsicSize(resized, w2, h2) || w2 != 37 || h2 != 91) std::abort();
  return 0;
}
