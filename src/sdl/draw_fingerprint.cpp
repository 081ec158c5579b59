// draw_fingerprint.cpp: a digest of everything a frame would draw, so an
// unchanged picture is not drawn again.
#include "sdl/scene_renderer.h"

#include <type_traits>

#include "sdl/scene_parts.h"

namespace lumeno::sdl {

using platform::Color;
using platform::Element;

namespace {

// FNV-1a, fed field by field.
class Digest {
 public:
  template <class T>
  void add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    bytes(&value, sizeof value);
  }
  void add(const std::string& s) {
    add(s.size());
    bytes(s.data(), s.size());
  }
  void add(const std::u16string& s) {
    add(s.size());
    bytes(s.data(), s.size() * sizeof(char16_t));
  }
  void add(Color c) { add(packed(c)); }
  std::uint64_t value() const { return hash_; }

 private:
  void bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) hash_ = (hash_ ^ p[i]) * 0x100000001b3ull;
  }
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

void digestOwn(Digest& d, const Element& e) {
  d.add(static_cast<int>(e.kind()));
  d.add(e.rect);  // four floats, no padding
  d.add(e.text);
  d.add(e.fontSize);
  d.add(e.color);
  d.add(e.background);
  d.add(static_cast<int>(e.align));
  d.add(e.cornerRadius);
  d.add(e.image);
  d.add(e.fillAmount);
  d.add(e.rotation);
  d.add(e.children().size());
}

void digestTree(Digest& d, const Element& e) {
  d.add(e.active());
  if (!e.active()) return;
  digestOwn(d, e);
  for (const auto& child : e.children()) digestTree(d, *child);
}

}  // namespace

std::uint64_t drawFingerprint(const platform::Layout* layout, const view::Roots& roots, const DrawState& state) {
  Digest d;
  d.add(layout);
  if (layout) {
    d.add(layout->canvasWidth);
    d.add(layout->canvasHeight);
    d.add(layout->background);
  }
  d.add(roots.size());
  for (const Element* root : roots) {
    d.add(root);
    if (root) digestTree(d, *root);
  }
  d.add(state.hovered);
  d.add(state.pressed);
  d.add(state.focused);
  d.add(state.selected);
  d.add(state.focusRing);
  d.add(state.caretOn);
  d.add(state.text);
  d.add(state.tiles != nullptr && state.tiles->shown());
  if (state.tiles && state.tiles->shown()) {
    for (const view::LetterTile& tile : state.tiles->tiles) {
      d.add(static_cast<int>(tile.kind));
      d.add(tile.letter);
      d.add(tile.used);
      d.add(tile.rect);  // four floats, no padding
    }
    d.add(state.focusedTile);
    d.add(state.hoveredTile);
    d.add(state.pressedTile);
  }
  return d.value();
}

std::uint64_t elementFingerprint(const Element& e, const DrawState& state) {
  Digest d;
  d.add(&e);
  // The structure counts too: feedback goes over an element's children.
  d.add(e.parent());
  digestOwn(d, e);
  d.add(state.hovered == &e);
  d.add(state.pressed == &e);
  d.add(state.focused == &e);
  d.add(state.selected == &e);
  return d.value();
}

}  // namespace lumeno::sdl
