// window_input.h: mouse, touch and keyboard of the window, turned into presses and typing.
//
// Rules, all on shown elements:
//   - a click (button down and up on the same button) presses the topmost
//     button under the pointer; touches arrive as SDL's mouse events;
//     clicking a text input gives it the focus; a click on a letter tile
//     presses the tile (the tiles lie over everything they are shown with);
//   - typed text (SDL text input, so dead keys and accents work) goes into the
//     focused text input while nothing covers it; Backspace removes its last
//     character;
//   - when a screen loads, its first shown text input takes the focus;
//   - Tab and Shift+Tab move the focus through the reachable buttons, text
//     inputs and letter tiles in reading order, and a ring marks a focused
//     button or tile;
//   - Enter presses the focused button or tile after Tab, otherwise the
//     button named "Ok" unless something covers it; Space presses the
//     focused button or tile;
//   - each press of "Ok" selects the word in the tiles' input, so the next
//     typed text or letter tile replaces it and Backspace, delete or clear
//     empty it; an arrow key, Home, End or a click in the input keeps the
//     word for editing; Ctrl+A selects the focused input's text;
//   - the shuffle tile shows the letters in a new order;
//   - Escape presses the way out of the topmost panel (see escapeButton).
// Presses are queued to the engine and handled in its next frame, or before
// the next click, key or typing reaches the tree, so OK reads the word typed
// before it even when the next word's first key comes in the same frame. The focus,
// hover and press state is the front end's own; it is dropped whenever its
// element leaves the tree.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include <SDL.h>

#include "view/letter_tiles.h"
#include "view/scene_queries.h"
#include "sdl/scene_renderer.h"
#include "view/viewport.h"
#include "platform/engine.h"

namespace lumeno::sdl {

class WindowInput {
 public:
  // Handles one event. pixelsPerPoint converts window coordinates to output
  // pixels (2 on a high-density display). `now` is real seconds, for the caret.
  void handle(const SDL_Event& event, platform::Engine& engine, const view::Viewport& viewport, float pixelsPerPointX,
              float pixelsPerPointY, double now);
  // Once per frame, after the engine's: follows screen switches, forgets
  // elements that are gone or hidden and lays the letter tiles out over
  // `roots`, what the window draws (the screen and any advertisement over it).
  void refresh(const platform::Engine& engine, const view::Roots& roots);
  void refresh(const platform::Engine& engine) { refresh(engine, engine.drawRoots()); }
  // Points into this object: valid until the next handle() or refresh().
  DrawState drawState(double now) const;

  platform::Element* focused() const { return focused_; }
  // The text input whose whole text is selected, or null.
  platform::Element* selected() const;
  // The letter tile holding the keyboard focus, or -1.
  int focusedTile() const { return focusedTile_; }
  const view::LetterTiles& tiles() const { return tiles_; }

  // Presses as a click would: the page's accessible mirror of the screen
  // presses through these. The button must be reachable, the tile shown.
  void pressButton(platform::Element& button, platform::Engine& engine);
  void press(std::size_t tile);

 private:
  void pointer(const SDL_Event& event, platform::Engine& engine, const view::Viewport& viewport, float sx, float sy);
  void key(const SDL_KeyboardEvent& key, platform::Engine& engine);
  void moveFocus(const view::Roots& roots, bool backwards);
  platform::Element* focusedInput(const view::Roots& roots) const;
  void layTiles(const platform::Engine& engine, const view::Roots& roots);
  void select(platform::Element* input);
  bool blinking(const view::Roots& drawn) const;

  view::LetterTiles tiles_;
  int focusedTile_ = -1;  // the focus is on a tile rather than an element
  int hoveredTile_ = -1;
  int pressedTile_ = -1;
  platform::Element* focused_ = nullptr;
  platform::Element* hovered_ = nullptr;
  platform::Element* pressed_ = nullptr;
  bool keyboardFocus_ = false;  // the focus was moved with Tab: ring it
  const platform::Screen* screen_ = nullptr;
  std::uint64_t serial_ = 0;
  double caretStart_ = 0;  // the caret shows for half a second from here, then blinks a while
  view::TileView view_;    // the tiles' shown order and whether the word is selected
  platform::Element* selected_ = nullptr;
  std::u16string selectedText_;  // the selection holds while the input holds this
  bool pressQueued_ = false;     // a press waits for the engine
  bool blinks_ = false;          // the caret can be seen, so it blinks
  std::mt19937 random_{std::random_device{}()};
};

}  // namespace lumeno::sdl
