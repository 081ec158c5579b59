// offscreen.cpp: a software renderer over an ARGB surface.
#include "desktop/sdl/offscreen.h"

#include <SDL_image.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

#include "platform/atomic_file.h"

namespace lumeno::desktop {

Offscreen::Offscreen(const platform::ResourcePack& pack, int width, int height, sdl::SceneRenderer::LogFn log) {
  if (TTF_Init() != 0) throw std::runtime_error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
  surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (surface_) renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
  if (!renderer_) {
    std::string why = SDL_GetError();
    surface_.reset();
    TTF_Quit();
    throw std::runtime_error("cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
                             " drawing surface: " + why);
  }
  scene_ = std::make_unique<sdl::SceneRenderer>(renderer_.get(), pack, std::move(log));
}

Offscreen::~Offscreen() {
  scene_.reset();  // its textures and fonts go before the renderer and SDL_ttf
  renderer_.reset();
  surface_.reset();
  TTF_Quit();
}

SDL_Surface* Offscreen::draw(const platform::Engine& engine, const sdl::DrawState& state) {
  scene_->draw(engine, state);
  SDL_RenderFlush(renderer_.get());
  return surface_.get();
}

SDL_Surface* Offscreen::draw(const platform::Layout* layout, const view::Roots& roots, const sdl::DrawState& state) {
  scene_->draw(layout, roots, state);
  SDL_RenderFlush(renderer_.get());
  return surface_.get();
}

std::string Offscreen::savePng(const std::string& path) const {
  // Encoded in memory, then written whole: a full disk leaves no cut-short PNG.
  std::vector<std::uint8_t> png;
  SDL_RWops* sink = SDL_AllocRW();
  if (!sink) return path + ": " + SDL_GetError();
  sink->hidden.unknown.data1 = &png;
  sink->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
    auto* out = static_cast<std::vector<std::uint8_t>*>(rw->hidden.unknown.data1);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size * count);
    return count;
  };
  sink->close = [](SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
  };
  if (IMG_SavePNG_RW(surface_.get(), sink, 1) != 0) return path + ": " + IMG_GetError();
  if (std::string why = platform::writeOutputFile(path, png); !why.empty()) return path + ": " + why;
  return {};
}

}  // namespace lumeno::desktop
