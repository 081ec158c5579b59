// frame.cpp: events in, one engine step, sound, and a picture when it changed.
#include "sdl/frame.h"

namespace lumeno::sdl {

FrameResult Frame::run(double now, double elapsed, SoundMirror* sound) {
  FrameResult result;
  int windowW = 0, windowH = 0, outputW = 0, outputH = 0;
  SDL_GetWindowSize(window_, &windowW, &windowH);
  SDL_GetRendererOutputSize(renderer_, &outputW, &outputH);
  result.sx = windowW > 0 ? static_cast<float>(outputW) / static_cast<float>(windowW) : 1;
  result.sy = windowH > 0 ? static_cast<float>(outputH) / static_cast<float>(windowH) : 1;

  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) {
      result.quit = true;
      return result;
    }
    if (event.type == SDL_WINDOWEVENT || event.type == SDL_RENDER_TARGETS_RESET ||
        event.type == SDL_RENDER_DEVICE_RESET)
      redraw_ = true;
    // Kept pictures live in target textures, which these leave without pixels.
    if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET)
      scene_.forgetPictures(event.type == SDL_RENDER_DEVICE_RESET);
    if (overlay_.handle(event, engine_, scene_.viewport(), result.sx, result.sy)) continue;
    input_.handle(event, engine_, scene_.viewport(), result.sx, result.sy, now);
  }

  // The engine caps a long frame itself, so a stall never eats a countdown.
  engine_.frame(static_cast<float>(elapsed));
  const platform::Screen* screen = engine_.screen();
  result.roots = engine_.drawRoots();
  if (sound) sound->update(result.roots, screen ? screen->serial : 0);
  result.roots = overlay_.roots(engine_);  // the advertisement goes over everything
  input_.refresh(engine_, result.roots);

  // An idle screen is drawn once, not sixty times a second.
  DrawState state = input_.drawState(now);
  const platform::Layout* layout = screen ? &screen->layout : nullptr;
  std::uint64_t print = drawFingerprint(layout, result.roots, state);
  print ^= static_cast<std::uint64_t>(outputW) << 32 ^ static_cast<std::uint64_t>(outputH);
  if (redraw_ || print != shown_) {
    scene_.draw(layout, result.roots, state);
    SDL_RenderPresent(renderer_);
    result.presented = true;
    shown_ = print;
    redraw_ = scene_.provisional();  // sharp art once the window keeps its size
  }
  return result;
}

}  // namespace lumeno::sdl
