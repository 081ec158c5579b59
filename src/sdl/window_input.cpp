// window_input.cpp: pointer hit tests, focus, keys and the letter tiles.
#include "sdl/window_input.h"

#include <algorithm>
#include <cmath>

#include "platform/utf.h"

namespace lumeno::sdl {

using platform::Element;
using platform::ElementKind;

namespace {

bool shownButton(const Element* e) { return e && e->kind() == ElementKind::Button && e->shown(); }

float canvasWidth(const platform::Engine& engine) {
  const platform::Screen* screen = engine.screen();
  return screen ? screen->layout.canvasWidth : 540;
}

int tileIndex(const std::optional<std::size_t>& at) { return at ? static_cast<int>(*at) : -1; }

}  // namespace

void WindowInput::layTiles(const platform::Engine& engine, const view::Roots& roots) {
  view_.selected = selected() != nullptr;
  tiles_ = view::letterTiles(roots, canvasWidth(engine), view_);
  if (tiles_.replacing && tiles_.input != selected_) {  // another input's text is selected
    view_.selected = false;
    tiles_ = view::letterTiles(roots, canvasWidth(engine), view_);
  }
  const int count = static_cast<int>(tiles_.tiles.size());
  for (int* tile : {&focusedTile_, &hoveredTile_, &pressedTile_})
    if (*tile >= count) *tile = -1;
}

void WindowInput::handle(const SDL_Event& event, platform::Engine& engine, const view::Viewport& viewport, float sx,
                         float sy, double now) {
  // Input takes effect in the order it came: a queued press first.
  const bool acts = event.type == SDL_TEXTINPUT || event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN ||
                    event.type == SDL_MOUSEBUTTONUP;
  if (pressQueued_ && acts) engine.pumpInput();
  if (acts) pressQueued_ = false;
  // What the events reach is the tree as it is now, not as it was last drawn.
  view::Roots roots = engine.drawRoots();
  layTiles(engine, roots);
  switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: pointer(event, engine, viewport, sx, sy); break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
        hovered_ = nullptr;
        hoveredTile_ = -1;
      }
      break;
    case SDL_TEXTINPUT:
      if (Element* input = focusedInput(roots)) {
        if (input == selected()) input->text.clear();  // typing replaces the selected word
        select(nullptr);
        input->typeText(platform::u16(event.text.text));
        caretStart_ = now;
      }
      break;
    case SDL_KEYDOWN:
      key(event.key, engine);
      caretStart_ = now;
      break;
    default: break;
  }
}

void WindowInput::pointer(const SDL_Event& event, platform::Engine& engine, const view::Viewport& viewport, float sx,
                          float sy) {
  int wx = event.type == SDL_MOUSEMOTION ? event.motion.x : event.button.x;
  int wy = event.type == SDL_MOUSEMOTION ? event.motion.y : event.button.y;
  float x = 0, y = 0;
  viewport.toCanvas(static_cast<float>(wx) * sx, static_cast<float>(wy) * sy, x, y);
  view::Roots roots = engine.drawRoots();
  // In the bars around the canvas only a backdrop that closes its panel answers.
  const float canvasW = viewport.width / viewport.scale, canvasH = viewport.height / viewport.scale;
  const bool outside = x < 0 || y < 0 || x >= canvasW || y >= canvasH;
  const int tile = outside ? -1 : tileIndex(view::tileAt(tiles_, x, y));
  Element* button = outside     ? view::outsideButton(roots, canvasW, canvasH)
                    : tile >= 0 ? nullptr
                                : view::buttonAt(roots, x, y);

  if (event.type == SDL_MOUSEMOTION) {
    hovered_ = button;
    hoveredTile_ = tile;
    return;
  }
  if (event.button.button != SDL_BUTTON_LEFT) return;
  if (event.type == SDL_MOUSEBUTTONDOWN) {
    Element* target = tile >= 0 ? nullptr : view::pointerTarget(roots, x, y);
    if (target && target->kind() == ElementKind::TextInput) {
      if (target == selected_) select(nullptr);  // a click in the box keeps the word to edit
      focused_ = target;
      focusedTile_ = -1;
      keyboardFocus_ = false;
    }
    pressed_ = button;
    hovered_ = button;
    pressedTile_ = hoveredTile_ = tile;
    return;
  }
  // A tile types at once, like a key: the input changes before the next frame.
  if (tile >= 0 && tile == pressedTile_) press(static_cast<std::size_t>(tile));
  if (button && button == pressed_) pressButton(*button, engine);
  pressed_ = nullptr;
  pressedTile_ = -1;
}

void WindowInput::pressButton(Element& button, platform::Engine& engine) {
  engine.queuePress(button);
  pressQueued_ = true;
  // After OK the word is selected: the next word replaces it without clearing first.
  if (button.name() != "Ok") return;
  Element* word = tiles_.input;
  if (!word && focused_ && focused_->kind() == ElementKind::TextInput) word = focused_;
  select(word);
}

void WindowInput::press(std::size_t tile) {
  if (tile >= tiles_.tiles.size()) return;
  if (tiles_.tiles[tile].kind == view::LetterTile::Kind::Shuffle) {
    view_.order = view::shuffledOrder(tiles_, random_);
    view_.orderedWord = tiles_.word;
    return;
  }
  view::pressTile(tiles_, tile);
  select(nullptr);
}

void WindowInput::select(Element* input) {
  selected_ = input && !input->text.empty() ? input : nullptr;
  selectedText_ = selected_ ? selected_->text : std::u16string();
}

Element* WindowInput::selected() const {
  // Text changed by anything else (the game, say) ends the selection.
  return selected_ && selected_->text == selectedText_ ? selected_ : nullptr;
}

void WindowInput::moveFocus(const view::Roots& roots, bool backwards) {
  // Buttons, inputs and tiles in one reading order.
  struct Target {
    Element* element;
    int tile;
    platform::Rect rect;
  };
  std::vector<Target> order;
  for (Element* e : view::focusOrder(roots)) order.push_back({e, -1, e->rect});
  for (std::size_t i = 0; i < tiles_.tiles.size(); ++i)
    order.push_back({nullptr, static_cast<int>(i), tiles_.tiles[i].rect});
  std::stable_sort(order.begin(), order.end(), [](const Target& a, const Target& b) {
    if (a.rect.y != b.rect.y) return a.rect.y < b.rect.y;
    return a.rect.x < b.rect.x;
  });
  keyboardFocus_ = !order.empty();
  if (order.empty()) {
    focused_ = nullptr;
    focusedTile_ = -1;
    return;
  }
  auto at = std::find_if(order.begin(), order.end(), [&](const Target& t) {
    return focusedTile_ >= 0 ? t.tile == focusedTile_ : (t.element && t.element == focused_);
  });
  std::size_t n = order.size();
  std::size_t next = 0;
  if (at == order.end()) {
    next = backwards ? n - 1 : 0;
  } else {
    auto index = static_cast<std::size_t>(at - order.begin());
    next = backwards ? (index + n - 1) % n : (index + 1) % n;
  }
  focused_ = order[next].element;
  focusedTile_ = order[next].tile;
}

void WindowInput::key(const SDL_KeyboardEvent& key, platform::Engine& engine) {
  view::Roots roots = engine.drawRoots();
  SDL_Keycode code = key.keysym.sym;
  if (code == SDLK_BACKSPACE) {
    if (Element* input = focusedInput(roots)) {
      if (input == selected()) input->text.clear();
      else input->backspace();
      select(nullptr);
    }
    return;
  }
  if (code == SDLK_LEFT || code == SDLK_RIGHT || code == SDLK_UP || code == SDLK_DOWN || code == SDLK_HOME ||
      code == SDLK_END) {
    select(nullptr);  // the word stays, to be edited
    return;
  }
  if (code == SDLK_a && (key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0) {
    Element* input = focusedInput(roots);
    if (!input && tiles_.shown()) input = tiles_.input;
    select(input);
    return;
  }
  if (code == SDLK_TAB) {
    moveFocus(roots, (key.keysym.mod & KMOD_SHIFT) != 0);
    return;
  }
  if (key.repeat) return;  // a held key presses once
  bool onTile = keyboardFocus_ && focusedTile_ >= 0;
  if (code == SDLK_RETURN || code == SDLK_KP_ENTER) {
    if (onTile) {
      press(static_cast<std::size_t>(focusedTile_));
    } else if (keyboardFocus_ && shownButton(focused_)) {
      pressButton(*focused_, engine);
    } else if (Element* ok = view::enterButton(roots)) {
      pressButton(*ok, engine);
    }
  } else if (code == SDLK_SPACE) {
    if (onTile) press(static_cast<std::size_t>(focusedTile_));
    else if (shownButton(focused_)) pressButton(*focused_, engine);
  } else if (code == SDLK_ESCAPE) {
    if (Element* close = view::escapeButton(roots)) engine.queuePress(*close);
  }
}

Element* WindowInput::focusedInput(const view::Roots& roots) const {
  if (focused_ && focused_->kind() == ElementKind::TextInput && view::reachable(roots, focused_)) return focused_;
  return nullptr;
}

void WindowInput::refresh(const platform::Engine& engine, const view::Roots& drawn) {
  const platform::Screen* screen = engine.screen();
  std::uint64_t serial = screen ? screen->serial : 0;
  view::Roots roots = engine.drawRoots();
  pressQueued_ = false;  // the engine's frame has handled it
  if (screen != screen_ || serial != serial_) {
    screen_ = screen;
    serial_ = serial;
    focused_ = view::firstShownInput(roots);
    keyboardFocus_ = false;
    hovered_ = pressed_ = nullptr;
    focusedTile_ = hoveredTile_ = pressedTile_ = -1;
    select(nullptr);
    view_ = view::TileView();
    layTiles(engine, drawn);
    blinks_ = blinking(drawn);
    return;
  }
  // Membership first: a pointer whose element went away must not be read.
  auto gone = [&](Element* e) { return e && (!view::inTree(roots, e) || !e->shown()); };
  if (gone(selected_)) select(nullptr);
  layTiles(engine, drawn);
  if (gone(hovered_)) hovered_ = nullptr;
  if (gone(pressed_)) pressed_ = nullptr;
  if (gone(focused_)) focused_ = nullptr;
  if (!focused_ && focusedTile_ < 0) {
    focused_ = view::firstShownInput(roots);
    keyboardFocus_ = false;
  }
  blinks_ = blinking(drawn);
}

// The caret blinks only where it can be seen: in the focused input, with
// nothing over it and no selected word. Elsewhere it stays off, so a covered
// input (the rules panel open) never redraws the screen twice a second.
bool WindowInput::blinking(const view::Roots& drawn) const {
  return focused_ && focused_->kind() == ElementKind::TextInput && selected() != focused_ &&
         view::reachable(drawn, focused_);
}

DrawState WindowInput::drawState(double now) const {
  DrawState s;
  s.hovered = hovered_;
  s.pressed = pressed_;
  s.focused = focused_;
  s.selected = selected();
  s.focusRing = keyboardFocus_;
  // It blinks for a while after the last key, then holds still, as desktop
  // text fields do: an idle screen is not drawn again twice a second for it.
  constexpr double kBlinkSeconds = 10;
  const double since = now - caretStart_;
  s.caretOn = blinks_ && (since >= kBlinkSeconds || std::fmod(since, 1.0) < 0.5);
  s.tiles = &tiles_;
  s.focusedTile = focusedTile_;
  s.hoveredTile = hoveredTile_;
  s.pressedTile = pressedTile_;
  return s;
}

}  // namespace lumeno::sdl
