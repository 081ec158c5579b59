// offscreen.h: drawing screens into a memory surface with SDL's software renderer.
//
// Needs no display and no window: screenshots and tests use it. Owns the
// surface, its renderer and a SceneRenderer; lives as long as the caller needs
// the pixels.
#pragma once

#include <string>

#include "sdl/scene_renderer.h"

namespace lumeno::desktop {

class Offscreen {
 public:
  // Throws std::runtime_error when SDL cannot make the surface or renderer.
  Offscreen(const platform::ResourcePack& pack, int width, int height, sdl::SceneRenderer::LogFn log = {});
  ~Offscreen();
  Offscreen(const Offscreen&) = delete;
  Offscreen& operator=(const Offscreen&) = delete;

  // Draws the engine's screen and returns the surface holding the pixels.
  SDL_Surface* draw(const platform::Engine& engine, const sdl::DrawState& state = {});
  SDL_Surface* draw(const platform::Layout* layout, const view::Roots& roots, const sdl::DrawState& state = {});
  // Writes the surface as a PNG; "" or a one-line reason.
  std::string savePng(const std::string& path) const;

  SDL_Surface* surface() const { return surface_.get(); }
  sdl::SceneRenderer& scene() { return *scene_; }
  SDL_Renderer* renderer() const { return renderer_.get(); }

 private:
  sdl::SdlPtr<SDL_Surface> surface_;
  sdl::SdlPtr<SDL_Renderer> renderer_;
  std::unique_ptr<sdl::SceneRenderer> scene_;
};

}  // namespace lumeno::desktop
