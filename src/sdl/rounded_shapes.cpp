// rounded_shapes.cpp: rounded panels and focus rings, from cached masks.
#include "sdl/scene_renderer.h"

#include <algorithm>
#include <cmath>

#include "sdl/scene_parts.h"

namespace lumeno::sdl {

using platform::Color;

namespace {

void fillBox(SDL_Renderer* renderer, int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  SDL_Rect r{x, y, w, h};
  SDL_RenderFillRect(renderer, &r);
}

// Coverage of one output pixel by the ring between two circles about the
// origin (inner 0: a disc), sampled 4 x 4.
std::uint8_t coverage(float px, float py, float inner, float outer) {
  int inside = 0;
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 4; ++sx) {
      float x = px + (static_cast<float>(sx) + 0.5f) / 4;
      float y = py + (static_cast<float>(sy) + 0.5f) / 4;
      float d2 = x * x + y * y;
      if (d2 <= outer * outer && d2 >= inner * inner) ++inside;
    }
  return static_cast<std::uint8_t>((inside * 255 + 8) / 16);
}

}  // namespace

// A blended texture of the given size whose pixels pixel(x, y) gives as ARGB.
template <class PixelFn>
SDL_Texture* SceneRenderer::drawnTexture(int width, int height, PixelFn pixel) {
  SdlPtr<SDL_Surface> surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) return nullptr;
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < width; ++x) row[x] = pixel(x, y);
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface.get());
  if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

// Rounded shapes are drawn as plain rectangles plus four corners cut from a
// cached white mask, tinted: the software renderer fills rectangles fast and
// rasterises triangles slowly.
SDL_Texture* SceneRenderer::cornerMask(int radius, int thickness) {
  auto key = std::make_pair(radius, thickness);
  if (auto* cached = corners_.find(key)) return cached->get();
  const int outer = radius + thickness;
  const int side = 2 * outer;
  const float in = thickness > 0 ? static_cast<float>(radius) : 0.0f;
  const float out = static_cast<float>(outer);
  SDL_Texture* texture = drawnTexture(side, side, [&](int x, int y) {
    std::uint8_t a = coverage(static_cast<float>(x - outer), static_cast<float>(y - outer), in, out);
    return (std::uint32_t{a} << 24) | 0x00ffffffu;
  });
  return corners_.insert(key, SdlPtr<SDL_Texture>(texture), static_cast<std::size_t>(side) * side * 4).get();
}

SDL_Texture* SceneRenderer::translucentShape(int width, int height, int radius, Color color) {
  ShapeKey key{width, height, radius, packed(color)};
  if (auto* cached = shapes_.find(key)) return cached->get();
  const std::uint32_t rgb = (std::uint32_t{color.r} << 16) | (std::uint32_t{color.g} << 8) | color.b;
  const float rad = static_cast<float>(radius);
  // Distance into a corner's square, measured from its circle's centre.
  auto into = [radius](int v, int size) {
    return v < radius ? radius - v : v >= size - radius ? v - (size - radius) + 1 : 0;
  };
  SDL_Texture* texture = drawnTexture(width, height, [&](int x, int y) {
    const int dx = into(x, width), dy = into(y, height);
    unsigned cover = 255;
    if (dx > 0 && dy > 0) cover = coverage(static_cast<float>(-dx), static_cast<float>(-dy), 0, rad);
    const unsigned a = (cover * color.a + 127) / 255;
    return (a << 24) | rgb;
  });
  auto bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  return shapes_.insert(key, SdlPtr<SDL_Texture>(texture), bytes).get();
}

void SceneRenderer::drawCorners(SDL_Texture* mask, int left, int top, int right, int bottom, int size, Color color) {
  SDL_SetTextureColorMod(mask, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(mask, color.a);
  const SDL_Rect pieces[4][2] = {
      {{0, 0, size, size}, {left, top, size, size}},
      {{size, 0, size, size}, {right - size, top, size, size}},
      {{0, size, size, size}, {left, bottom - size, size, size}},
      {{size, size, size, size}, {right - size, bottom - size, size, size}},
  };
  for (const auto& piece : pieces) SDL_RenderCopy(renderer_, mask, &piece[0], &piece[1]);
}

void SceneRenderer::fillRounded(const SDL_FRect& r, float radius, Color color) {
  if (color.a == 0 || r.w <= 0 || r.h <= 0) return;
  const PixelBox b = snapped(r);
  if (b.width() <= 0 || b.height() <= 0) return;
  const int rad = std::clamp(static_cast<int>(std::lround(radius)), 0, std::min(b.width(), b.height()) / 2);
  if (color.a < 255) {
    // Translucent: one copy of the whole shape, with its alpha in its pixels,
    // which the software renderer blends far faster than a translucent fill.
    if (SDL_Texture* shape = translucentShape(b.width(), b.height(), rad, color)) {
      SDL_Rect to{b.left, b.top, b.width(), b.height()};
      SDL_RenderCopy(renderer_, shape, nullptr, &to);
      return;
    }
  }
  SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  SDL_Texture* mask = rad > 0 ? cornerMask(rad, 0) : nullptr;
  if (!mask) {
    fillBox(renderer_, b.left, b.top, b.width(), b.height());
  } else {
    fillBox(renderer_, b.left + rad, b.top, b.width() - 2 * rad, rad);
    fillBox(renderer_, b.left, b.top + rad, b.width(), b.height() - 2 * rad);
    fillBox(renderer_, b.left + rad, b.bottom - rad, b.width() - 2 * rad, rad);
    drawCorners(mask, b.left, b.top, b.right, b.bottom, rad, color);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SceneRenderer::ring(const SDL_FRect& r, float radius, float thickness, Color color) {
  const PixelBox in = snapped(r);
  const int t = std::max(1, static_cast<int>(std::lround(thickness)));
  if (in.width() < 0 || in.height() < 0) return;
  const int rad = std::clamp(static_cast<int>(std::lround(radius)), 0, std::min(in.width(), in.height()) / 2);
  const int outer = rad + t;
  const PixelBox out{in.left - t, in.top - t, in.right + t, in.bottom + t};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  fillBox(renderer_, out.left + outer, out.top, out.width() - 2 * outer, t);
  fillBox(renderer_, out.left + outer, out.bottom - t, out.width() - 2 * outer, t);
  fillBox(renderer_, out.left, out.top + outer, t, out.height() - 2 * outer);
  fillBox(renderer_, out.right - t, out.top + outer, t, out.height() - 2 * outer);
  if (SDL_Texture* mask = cornerMask(rad, t)) drawCorners(mask, out.left, out.top, out.right, out.bottom, outer, color);
}

}  // namespace lumeno::sdl
