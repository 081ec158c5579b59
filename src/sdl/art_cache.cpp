// art_cache.cpp: fonts, text and art turned into textures once and kept.
#include "sdl/scene_renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "sdl/scene_parts.h"
#include "sdl/svg_size.h"

namespace lumeno::sdl {

using platform::Align;
using platform::Color;

namespace {

constexpr int kMaxRaster = 4096;

bool looksLikeSvg(std::string_view bytes) {
  std::string_view head = bytes.substr(0, 4096);
  auto first = head.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos || head[first] != '<') return false;
  return head.find("<svg") != std::string_view::npos;
}

// Whether every pixel of an ARGB8888 surface is opaque: such art can be
// copied without blending.
bool fullyOpaque(const SDL_Surface& surface) {
  for (int y = 0; y < surface.h; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface.pixels) + y * surface.pitch);
    for (int x = 0; x < surface.w; ++x)
      if ((row[x] >> 24) != 0xff) return false;
  }
  return true;
}

}  // namespace

TTF_Font* SceneRenderer::font(bool bold, int pixels) {
  auto key = std::make_pair(bold, pixels);
  if (auto* cached = fonts_.find(key)) return cached->get();
  auto bytes = pack_.find(bold ? kFontBold : kFontRegular);
  if (!bytes && bold) bytes = pack_.find(kFontRegular);
  TTF_Font* opened = nullptr;
  if (!bytes) {
    logOnce("font", std::string("no font ") + kFontRegular + " in the resource pack; text is not drawn");
  } else {
    // The pack outlives every font, so the bytes are read in place.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    opened = TTF_OpenFontRW(rw, 1, pixels);
    if (!opened) logOnce("font", std::string("cannot open the font: ") + TTF_GetError());
  }
  return fonts_.insert(key, SdlPtr<TTF_Font>(opened)).get();
}

const SceneRenderer::TextTexture* SceneRenderer::text(const std::string& utf8, int pixels, Color color, int wrap,
                                                      Align align, bool bold) {
  TextKey key{utf8, pixels, packed(color), wrap, static_cast<int>(align), bold};
  if (auto* cached = texts_.find(key)) return cached;
  TextTexture made;
  if (TTF_Font* f = font(bold, pixels)) {
    TextLines lines = breakLines(f, utf8, wrap);
    SdlPtr<SDL_Surface> surface = renderLines(f, lines, toSdl(color), align);
    if (surface) {
      made.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
      made.width = surface->w;
      made.height = surface->h;
      if (made.texture) SDL_SetTextureBlendMode(made.texture.get(), SDL_BLENDMODE_BLEND);
    } else if (lines.width > 0) {  // blank text draws nothing and is no error
      logOnce("text:" + utf8, std::string("cannot draw text: ") + TTF_GetError());
    }
  }
  auto bytes = static_cast<std::size_t>(made.width) * static_cast<std::size_t>(made.height) * 4;
  return &texts_.insert(key, std::move(made), bytes);
}

const SceneRenderer::ImageTexture* SceneRenderer::image(const std::string& name, const SDL_FRect& target) {
  if (badImages_.count(name)) return nullptr;
  auto bytes = pack_.find(name);
  if (!bytes) {
    badImages_.insert(name);
    logOnce("image:" + name, "no image resource '" + name + "' in the pack; it is not drawn");
    return nullptr;
  }
  // SVG art is rasterised at the size it is shown at, so drawing it is a
  // plain copy; PNG as it comes.
  float iw = 0, ih = 0;
  bool svg = looksLikeSvg(*bytes) && svgIntrinsicSize(*bytes, iw, ih);
  int rasterW = 0, rasterH = 0;
  if (svg) {
    float s = std::max(target.w / iw, target.h / ih);
    rasterW = std::clamp(static_cast<int>(std::lround(iw * s)), 1, kMaxRaster);
    rasterH = std::clamp(static_cast<int>(std::lround(ih * static_cast<float>(rasterW) / iw)), 1, kMaxRaster);
  }
  ImageKey key{name, rasterW};
  if (auto* cached = images_.find(key)) return cached;
  // While the output keeps changing size (a window being resized), art
  // rasterised at an earlier size is stretched instead: a full-screen
  // raster takes tens of milliseconds. Once the size holds, it is redone.
  if (svg && drawsAtThisSize_ < kSettledDraws) {
    if (auto last = lastRaster_.find(name); last != lastRaster_.end())
      if (auto* earlier = images_.find(ImageKey{name, last->second})) {
        provisional_ = true;
        return earlier;
      }
  }
  if (svg) lastRaster_[name] = rasterW;

  std::string sized;
  std::string_view data = *bytes;
  if (svg) {
    sized = svgWithSize(*bytes, rasterW, rasterH);
    data = sized;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
  SdlPtr<SDL_Surface> decoded(IMG_Load_RW(rw, 1));
  if (decoded && decoded->format->format != SDL_PIXELFORMAT_ARGB8888)
    decoded.reset(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  SDL_Texture* texture = decoded ? SDL_CreateTextureFromSurface(renderer_, decoded.get()) : nullptr;
  if (!texture) {
    badImages_.insert(name);
    logOnce("image:" + name, "cannot decode image '" + name + "': " + IMG_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  ImageTexture made{SdlPtr<SDL_Texture>(texture), fullyOpaque(*decoded)};
  auto pixels = static_cast<std::size_t>(decoded->w) * static_cast<std::size_t>(decoded->h) * 4;
  return &images_.insert(key, std::move(made), pixels);
}

}  // namespace lumeno::sdl
