// scene_geometry.h: which shown elements carry text, what lies on top of what.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/element.h"

namespace lumeno::sdl_test {

using platform::Element;
using platform::ElementKind;
using platform::Rect;

// Shown elements in drawing order.
inline std::vector<Element*> drawOrder(const std::vector<Element*>& roots) {
  std::vector<Element*> out;
  auto walk = [&](auto& self, Element& e) -> void {
    if (!e.active()) return;
    out.push_back(&e);
    for (const auto& child : e.children()) self(self, *child);
  };
  for (Element* root : roots)
    if (root && root->shown()) walk(walk, *root);
  return out;
}

// A backdrop button holding buttons is a surface, not a control with a caption.
inline bool holdsButtons(const Element& e) {
  for (const auto& child : e.children())
    if (child->active() && child->kind() == ElementKind::Button) return true;
  return false;
}

// Labels, buttons and inputs a player sees: a label with no text and no
// background shows nothing.
inline bool carriesText(const Element& e) {
  switch (e.kind()) {
    case ElementKind::Label: return !e.text.empty() || e.background.a > 0;
    case ElementKind::Button: return !holdsButtons(e);
    case ElementKind::TextInput: return true;
    default: return false;
  }
}

// Something that hides what is drawn before it: art, or a fill at least half opaque.
inline bool opaqueSurface(const Element& e) {
  if (e.kind() == ElementKind::Label || e.kind() == ElementKind::TextInput) return false;
  return !e.image.empty() || e.background.a >= 128;
}

inline bool isAncestor(const Element& ancestor, const Element& e) {
  for (const Element* p = e.parent(); p; p = p->parent())
    if (p == &ancestor) return true;
  return false;
}

inline Rect intersection(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

inline bool overlaps(const Rect& a, const Rect& b) {
  Rect i = intersection(a, b);
  return i.w > 0.5f && i.h > 0.5f;
}

inline bool containsRect(const Rect& outer, const Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// B, drawn after A, sits on another layer where it meets A: something holding
// B (and not A) hides all of A beneath their common part, as a dialog's panel
// hides the board under it.
inline bool onLayerAbove(const Element& a, const Element& b) {
  Rect common = intersection(a.rect, b.rect);
  for (const Element* p = b.parent(); p; p = p->parent())
    if (!isAncestor(*p, a) && opaqueSurface(*p) && containsRect(p->rect, common)) return true;
  return false;
}

// Drawn over: a surface later in `order` (not holding e) covers the point.
inline bool coveredAt(const std::vector<Element*>& order, const Element& e, float x, float y) {
  auto at = std::find(order.begin(), order.end(), &e);
  if (at == order.end()) return false;
  for (auto it = at + 1; it != order.end(); ++it) {
    const Element& p = **it;
    if (isAncestor(e, p) || !opaqueSurface(p)) continue;
    const Rect& r = p.rect;
    if (x >= r.x && y >= r.y && x < r.x + r.w && y < r.y + r.h) return true;
  }
  return false;
}

}  // namespace lumeno::sdl_test
