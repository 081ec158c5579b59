// element.h: the element tree a screen is made of.
//
// Elements live for one screen (unless kept across switches by the engine) and
// are rebuilt from the layout every time the screen loads. Front ends read
// them to draw; controllers change them; nothing here is saved.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lumeno::platform {

enum class ElementKind {
  Panel,      // a coloured rectangle or a plain group
  Image,      // art from the pack, with a fill amount and a rotation
  Label,      // text
  Button,     // pressable; may also show art and a caption
  TextInput,  // the player's typing
};

enum class Align { Left, Center, Right };

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;  // on the layout's virtual canvas, relative to the screen

  // Left and top edges in, right and bottom out; an empty rectangle holds no point.
  bool contains(float px, float py) const { return w > 0 && h > 0 && px >= x && py >= y && px < x + w && py < y + h; }
};

struct Color {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  friend bool operator==(const Color&, const Color&) = default;
};

enum class SoundState { Stopped, Playing, Paused };

// A sound attached to an element. Front ends play what it says; the engine
// only keeps the state. playCount grows on every play() so a front end can
// tell a restart from a sound that goes on playing.
struct SoundSource {
  std::string clip;  // resource name
  bool loop = false;
  bool playOnLoad = false;
  float volume = 1.0f;
  SoundState state = SoundState::Stopped;
  int playCount = 0;

  void play() {
    state = SoundState::Playing;
    ++playCount;
  }
  void pause() {
    if (state == SoundState::Playing) state = SoundState::Paused;
  }
  void stop() { state = SoundState::Stopped; }
};

class Element {
 public:
  Element(std::string name, ElementKind kind) : name_(std::move(name)), kind_(kind) {}
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  const std::string& name() const { return name_; }
  ElementKind kind() const { return kind_; }
  Element* parent() const { return parent_; }
  const std::vector<std::unique_ptr<Element>>& children() const { return children_; }
  Element& addChild(std::unique_ptr<Element> child);
  // Takes the child out of this element's children; the caller owns it.
  std::unique_ptr<Element> detachChild(Element& child);

  // Visibility: an element is shown when it and every ancestor are active.
  bool active() const { return active_; }
  void setActive(bool active) { active_ = active; }
  bool shown() const;

  std::string tag;
  Rect rect;
  std::u16string text;  // labels, button captions, text input contents
  int fontSize = 24;
  Color color;  // text colour for labels, fill colour for panels
  Color background{0, 0, 0, 0};
  Align align = Align::Center;
  float cornerRadius = 0;
  std::string image;        // resource name of the art, empty for none
  std::string nightImage;   // art in the night theme when it differs
  float fillAmount = 1.0f;  // 0..1, images that fill like a gauge
  float rotation = 0.0f;    // degrees about the axis out of the screen
  int maxLength = 0;        // text inputs: most code units, 0 for no limit
  std::optional<SoundSource> sound;

  // Buttons: the handlers a press runs, in order.
  void clearPressHandlers() { pressHandlers_.clear(); }
  void addPressHandler(std::function<void()> handler) { pressHandlers_.push_back(std::move(handler)); }
  const std::vector<std::function<void()>>& pressHandlers() const { return pressHandlers_; }

  // Text inputs: appends typed text, dropping control characters and stopping
  // at maxLength without splitting a surrogate pair. Returns what was kept.
  std::u16string typeText(std::u16string_view typed);
  // Removes the last character (a whole surrogate pair).
  void backspace();

  // Pre-order walk over this element and its descendants.
  void forEach(const std::function<void(Element&)>& visit);

 private:
  std::string name_;
  ElementKind kind_;
  Element* parent_ = nullptr;
  bool active_ = true;
  std::vector<std::unique_ptr<Element>> children_;
  std::vector<std::function<void()>> pressHandlers_;
};

const char* kindName(ElementKind kind);

}  // namespace lumeno::platform
