// frame.h: one frame of the game in an SDL window, the same for the desktop
// window and the web page; each keeps only the loop around it.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/engine.h"
#include "sdl/ads_overlay.h"
#include "sdl/scene_renderer.h"
#include "sdl/sound_mirror.h"
#include "sdl/window_input.h"

namespace lumeno::sdl {

// What one frame did, for the loop around it.
struct FrameResult {
  bool quit = false;       // the window was closed; nothing else ran
  bool presented = false;  // a new picture went to the screen
  view::Roots roots;       // what is on screen, the advertisement over the game
  float sx = 1, sy = 1;    // output pixels per window unit
};

// Borrows everything; the loop around it owns the window and the parts.
class Frame {
 public:
  Frame(SDL_Window* window, SDL_Renderer* renderer, platform::Engine& engine, SceneRenderer& scene, WindowInput& input,
        AdsOverlay& overlay)
      : window_(window), renderer_(renderer), engine_(engine), scene_(scene), input_(input), overlay_(overlay) {}

  // The picture was lost or the window changed size outside SDL's events.
  void invalidate() { redraw_ = true; }

  // Handles the pending events, steps the engine by `elapsed` seconds, mirrors
  // its sound into `sound` (none yet: silent) and draws when the picture
  // changed, or again while the art drawn last was stretched from an earlier
  // size. `now` is the input's clock, in seconds.
  FrameResult run(double now, double elapsed, SoundMirror* sound);

 private:
  SDL_Window* window_;
  SDL_Renderer* renderer_;
  platform::Engine& engine_;
  SceneRenderer& scene_;
  WindowInput& input_;
  AdsOverlay& overlay_;
  std::uint64_t shown_ = 0;  // fingerprint of the picture on screen
  bool redraw_ = true;       // the window lost or changed its picture
};

}  // namespace lumeno::sdl
