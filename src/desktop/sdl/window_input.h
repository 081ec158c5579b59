// window_input.h: mouse, touch and keyboard of the window, turned into presses and typing.
//
// Rules, all on shown elements:
//   - a click (button down and up on the same button) presses the topmost
//     button under the pointer; touches arrive as SDL's mouse events;
//     clicking a text input gives it the focus;
//   - typed text (SDL text input, so dead keys and accents work) goes into the
//     focused text input; Backspace removes its last character;
//   - when a screen loads, its first shown text input takes the focus;
//   - Tab and Shift+Tab move the focus through the shown buttons and text
//     inputs in reading order, and a ring marks a focused button;
//   - Enter presses the focused button after Tab, otherwise the button named
//     "Ok"; Space presses the focused button;
//   - Escape presses the first button named with "Close", "Fechar" or "Ok"
//     in the topmost panel that has one.
// Presses are queued to the engine and handled in its next frame. The focus,
// hover and press state is the front end's own; it is dropped whenever its
// element leaves the tree.
#pragma once

#include <cstdint>

#include <SDL.h>

#include "desktop/sdl/scene_queries.h"
#include "desktop/sdl/scene_renderer.h"
#include "desktop/sdl/viewport.h"
#include "platform/engine.h"

namespace lumeno::desktop {

class WindowInput {
 public:
  // Handles one event. pixelsPerPoint converts window coordinates to output
  // pixels (2 on a high-density display). `now` is real seconds, for the caret.
  void handle(const SDL_Event& event, platform::Engine& engine, const Viewport& viewport,
              float pixelsPerPointX, float pixelsPerPointY, double now);
  // Once per frame, after the engine's: follows screen switches and forgets
  // elements that are gone or hidden.
  void refresh(const platform::Engine& engine);
  DrawState drawState(double now) const;

  platform::Element* focused() const { return focused_; }

 private:
  void pointer(const SDL_Event& event, platform::Engine& engine, const Viewport& viewport, float sx,
               float sy);
  void key(const SDL_KeyboardEvent& key, platform::Engine& engine);
  platform::Element* focusedInput() const;

  platform::Element* focused_ = nullptr;
  platform::Element* hovered_ = nullptr;
  platform::Element* pressed_ = nullptr;
  bool keyboardFocus_ = false;  // the focus was moved with Tab: ring it
  const platform::Screen* screen_ = nullptr;
  std::uint64_t serial_ = 0;
  double caretStart_ = 0;  // the caret shows for half a second from here, then blinks
};

}  // namespace lumeno::desktop
