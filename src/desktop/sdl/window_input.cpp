// window_input.cpp: pointer hit tests, focus and keys.
#include "desktop/sdl/window_input.h"

#include <cmath>

#include "platform/utf.h"

namespace lumeno::desktop {

using platform::Element;
using platform::ElementKind;

namespace {

bool shownButton(const Element* e) { return e && e->kind() == ElementKind::Button && e->shown(); }

}  // namespace

void WindowInput::handle(const SDL_Event& event, platform::Engine& engine, const Viewport& viewport,
                         float sx, float sy, double now) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: pointer(event, engine, viewport, sx, sy); break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_LEAVE) hovered_ = nullptr;
      break;
    case SDL_TEXTINPUT:
      if (Element* input = focusedInput()) {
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

void WindowInput::pointer(const SDL_Event& event, platform::Engine& engine,
                          const Viewport& viewport, float sx, float sy) {
  int wx = event.type == SDL_MOUSEMOTION ? event.motion.x : event.button.x;
  int wy = event.type == SDL_MOUSEMOTION ? event.motion.y : event.button.y;
  float x = 0, y = 0;
  viewport.toCanvas(static_cast<float>(wx) * sx, static_cast<float>(wy) * sy, x, y);
  Roots roots = engine.drawRoots();
  Element* button = buttonAt(roots, x, y);

  if (event.type == SDL_MOUSEMOTION) {
    hovered_ = button;
    return;
  }
  if (event.button.button != SDL_BUTTON_LEFT) return;
  if (event.type == SDL_MOUSEBUTTONDOWN) {
    Element* target = pointerTarget(roots, x, y);
    if (target && target->kind() == ElementKind::TextInput) {
      focused_ = target;
      keyboardFocus_ = false;
    }
    pressed_ = button;
    hovered_ = button;
    return;
  }
  if (button && button == pressed_) engine.queuePress(*button);
  pressed_ = nullptr;
}

void WindowInput::key(const SDL_KeyboardEvent& key, platform::Engine& engine) {
  Roots roots = engine.drawRoots();
  SDL_Keycode code = key.keysym.sym;
  if (code == SDLK_BACKSPACE) {
    if (Element* input = focusedInput()) input->backspace();
    return;
  }
  if (code == SDLK_TAB) {
    focused_ = nextFocus(roots, focused_, (key.keysym.mod & KMOD_SHIFT) != 0);
    keyboardFocus_ = focused_ != nullptr;
    return;
  }
  if (key.repeat) return;  // a held key presses once
  if (code == SDLK_RETURN || code == SDLK_KP_ENTER) {
    if (keyboardFocus_ && shownButton(focused_)) {
      engine.queuePress(*focused_);
    } else if (Element* ok = engine.find("Ok"); shownButton(ok)) {
      engine.queuePress(*ok);
    }
  } else if (code == SDLK_SPACE) {
    if (shownButton(focused_)) engine.queuePress(*focused_);
  } else if (code == SDLK_ESCAPE) {
    if (Element* close = escapeButton(roots)) engine.queuePress(*close);
  }
}

Element* WindowInput::focusedInput() const {
  if (focused_ && focused_->kind() == ElementKind::TextInput && focused_->shown()) return focused_;
  return nullptr;
}

void WindowInput::refresh(const platform::Engine& engine) {
  const platform::Screen* screen = engine.screen();
  std::uint64_t serial = screen ? screen->serial : 0;
  Roots roots = engine.drawRoots();
  if (screen != screen_ || serial != serial_) {
    screen_ = screen;
    serial_ = serial;
    focused_ = firstShownInput(roots);
    keyboardFocus_ = false;
    hovered_ = pressed_ = nullptr;
    return;
  }
  // Membership first: a pointer whose element went away must not be read.
  auto gone = [&](Element* e) { return e && (!inTree(roots, e) || !e->shown()); };
  if (gone(hovered_)) hovered_ = nullptr;
  if (gone(pressed_)) pressed_ = nullptr;
  if (gone(focused_)) focused_ = nullptr;
  if (!focused_) {
    focused_ = firstShownInput(roots);
    keyboardFocus_ = false;
  }
}

DrawState WindowInput::drawState(double now) const {
  DrawState s;
  s.hovered = hovered_;
  s.pressed = pressed_;
  s.focused = focused_;
  s.focusRing = keyboardFocus_;
  s.caretOn = std::fmod(now - caretStart_, 1.0) < 0.5;
  return s;
}

}  // namespace lumeno::desktop
