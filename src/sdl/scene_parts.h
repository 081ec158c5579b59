// scene_parts.h: the small conversions the renderer's parts share.
#pragma once

#include <SDL.h>

#include <cmath>
#include <cstdint>

#include "platform/element.h"

namespace lumeno::sdl {

inline SDL_FRect toSdl(const platform::Rect& r) { return {r.x, r.y, r.w, r.h}; }

inline SDL_Color toSdl(platform::Color c) { return {c.r, c.g, c.b, c.a}; }

inline std::uint32_t packed(platform::Color c) {
  return (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) | c.a;
}

// A rectangle snapped to whole output pixels, so the pieces a rounded shape
// is drawn in meet without gaps or overlaps.
struct PixelBox {
  int left, top, right, bottom;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

inline PixelBox snapped(const SDL_FRect& r) {
  return {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
          static_cast<int>(std::lround(r.x + r.w)), static_cast<int>(std::lround(r.y + r.h))};
}

}  // namespace lumeno::sdl
