// scene_queries.cpp: hit tests and keyboard focus order.
#include "view/scene_queries.h"

#include <algorithm>
#include <string>
#include <utility>

namespace lumeno::view {

using platform::Element;
using platform::ElementKind;

namespace {

// Pre-order over shown elements; a hidden element hides its subtree.
template <class F>
void walkTree(Element& e, F&& visit) {
  if (!e.active()) return;
  visit(e);
  // Parents are visited before their children and siblings in order, so later visits are drawn on
  // top. The last-match searches below depend on this.
  for (const auto& child : e.children()) walkTree(*child, visit);
}

// The walk can't be stopped early: callers wanting the first match must guard with a null check,
// and callers wanting the topmost one let later visits overwrite it.
template <class F>
void walkShown(const Roots& roots, F&& visit) {
  for (Element* root : roots)
    if (root && root->shown()) walkTree(*root, visit);
}

// A case-sensitive substring test, so "BtnCloseShop" counts as a way out; enterButton, by
// contrast, wants the exact name "Ok".
bool closesPanel(const std::string& name) {
  for (const char* word : {"Close", "Fechar", "Ok", "NotNow", "Disable", "Return", "NextLevel", "desistir"})
    if (name.find(word) != std::string::npos) return true;
  return false;
}

bool holdsButtons(const Element& e) {
  for (const auto& child : e.children())
    if (child->active() && child->kind() == ElementKind::Button) return true;
  return false;
}

}  // namespace

bool catchesPointer(const Element& e) {
  switch (e.kind()) {
    case ElementKind::Button:
    case ElementKind::TextInput:
    case ElementKind::Image: return true;
    case ElementKind::Panel: return e.background.a > 0;
    case ElementKind::Label: return false;
  }
  return false;
}

Element* enterButton(const Roots& roots) {
  Element* ok = nullptr;
  walkShown(roots, [&](Element& e) {
    if (!ok && e.kind() == ElementKind::Button && e.name() == "Ok") ok = &e;
  });
  return ok && reachable(roots, ok) ? ok : nullptr;
}

Element* pointerTarget(const Roots& roots, float x, float y) {
  Element* hit = nullptr;
  walkShown(roots, [&](Element& e) {
    // A label drawn over a button leaves the button as the hit, while a later panel with a
    // background replaces it.
    if (catchesPointer(e) && e.rect.contains(x, y)) hit = &e;
  });
  return hit;
}

Element* buttonAt(const Roots& roots, float x, float y) {
  // The climb starts from the topmost target only. An image inside a button resolves to that
  // button, but a panel outside any button gives null, whatever lies beneath it.
  for (Element* e = pointerTarget(roots, x, y); e; e = e->parent())
    if (e->kind() == ElementKind::Button) return e;
  return nullptr;
}

bool reachable(const Roots& roots, const Element* element) {
  if (!element || !element->shown()) return false;
  const platform::Rect& r = element->rect;
  // Fractions of the rectangle: for a 100 x 50 button at (10, 20) the first two points are (60,
  // 45) and (30, 30). One uncovered point is enough.
  const float points[5][2] = {{0.5f, 0.5f}, {0.2f, 0.2f}, {0.8f, 0.2f}, {0.2f, 0.8f}, {0.8f, 0.8f}};
  for (const auto& p : points) {
    float x = r.x + r.w * p[0], y = r.y + r.h * p[1];
    // A button's own image or panel may be the topmost target, so buttons are compared after
    // climbing to the owner; a text input must be the target itself.
    Element* hit = element->kind() == ElementKind::Button ? buttonAt(roots, x, y) : pointerTarget(roots, x, y);
    if (hit == element) return true;
  }
  return false;
}

std::vector<Element*> focusOrder(const Roots& roots) {
  std::vector<Element*> out;
  walkShown(roots, [&](Element& e) {
    if ((e.kind() == ElementKind::Button || e.kind() == ElementKind::TextInput) && reachable(roots, &e))
      out.push_back(&e);
  });
  std::stable_sort(out.begin(), out.end(), [](const Element* a, const Element* b) {
    if (a->rect.y != b->rect.y) return a->rect.y < b->rect.y;
    return a->rect.x < b->rect.x;
  });
  return out;
}

Element* nextFocus(const Roots& roots, const Element* current, bool backwards) {
  auto order = focusOrder(roots);
  if (order.empty()) return nullptr;
  auto it = std::find(order.begin(), order.end(), current);
  // A null, hidden or covered current element also ends up here, as focusOrder leaves it out.
  if (it == order.end()) return backwards ? order.back() : order.front();
  auto index = static_cast<std::size_t>(it - order.begin());
  std::size_t n = order.size();
  // Adding n first keeps the unsigned index from wrapping below zero: with three elements,
  // backwards from 0 gives (0 + 3 - 1) % 3 = 2.
  return order[backwards ? (index + n - 1) % n : (index + 1) % n];
}

Element* firstShownInput(const Roots& roots) {
  Element* found = nullptr;
  walkShown(roots, [&](Element& e) {
    if (!found && e.kind() == ElementKind::TextInput) found = &e;
  });
  return found;
}

Element* escapeButton(const Roots& roots) {
  std::vector<Element*> holders;
  walkShown(roots, [&](Element& e) {
    if (!e.children().empty()) holders.push_back(&e);
  });
  // Reversed pre-order tries later-drawn and deeper holders first, so a dialog's inner panel is
  // searched before the backdrop around it.
  for (auto it = holders.rbegin(); it != holders.rend(); ++it) {
    Element* found = nullptr;
    walkTree(**it, [&](Element& e) {
      if (!found && e.kind() == ElementKind::Button && closesPanel(e.name()) && reachable(roots, &e)) found = &e;
    });
    if (found) return found;
    // Reached only when this holder has no reachable way out. Requiring a direct child button
    // keeps an ordinary button with just a caption from passing for a backdrop.
    if ((*it)->kind() == ElementKind::Button && holdsButtons(**it) && reachable(roots, *it)) return *it;
  }
  return nullptr;
}

namespace {

bool coversCanvas(const Element& e, float w, float h) {
  return e.rect.x <= 0 && e.rect.y <= 0 && e.rect.x + e.rect.w >= w && e.rect.y + e.rect.h >= h;
}

}  // namespace

Element* outsideButton(const Roots& roots, float canvasWidth, float canvasHeight) {
  Element* cover = nullptr;
  walkShown(roots, [&](Element& e) {
    if (e.kind() == ElementKind::Button && coversCanvas(e, canvasWidth, canvasHeight)) cover = &e;
  });
  if (!cover) return nullptr;
  // Something over its edges (a bar of buttons, another panel) sits between
  // the bars and the backdrop.
  const float x1 = canvasWidth - 0.5f, y1 = canvasHeight - 0.5f, mx = canvasWidth / 2, my = canvasHeight / 2;
  // Half a unit inside the edges, the four corners and four edge midpoints must all resolve to the
  // backdrop. The centre isn't probed, so a dialog there doesn't matter.
  for (auto [x, y] :
       {std::pair{0.5f, 0.5f}, {mx, 0.5f}, {x1, 0.5f}, {0.5f, my}, {x1, my}, {0.5f, y1}, {mx, y1}, {x1, y1}})
    if (buttonAt(roots, x, y) != cover) return nullptr;
  return cover;
}

platform::Color backdropColor(const Roots& roots, float canvasWidth, float canvasHeight, platform::Color base) {
  platform::Color out = base;
  out.a = 255;
  walkShown(roots, [&](Element& e) {
    const platform::Color c = e.background;
    if (c.a == 0 || !coversCanvas(e, canvasWidth, canvasHeight)) return;
    auto over = [&](std::uint8_t top, std::uint8_t under) {
      // Adding 127 rounds to nearest: 200 at alpha 128 over 100 gives 38427 / 255 = 150. At alpha
      // 255 the result is exactly the top colour, so an opaque cover discards everything before
      // it.
      return static_cast<std::uint8_t>((top * c.a + under * (255 - c.a) + 127) / 255);
    };
    out = {over(c.r, out.r), over(c.g, out.g), over(c.b, out.b), 255};
  });
  return out;
}

bool inTree(const Roots& roots, const Element* element) {
  if (!element) return false;
  for (Element* root : roots) {
    if (!root) continue;
    bool found = false;
    root->forEach([&](Element& e) {
      // Only addresses are compared and `element` is never dereferenced, so the pointer may belong
      // to an element already destroyed.
      if (&e == element) found = true;
    });
    if (found) return true;
  }
  return false;
}

}  // namespace lumeno::view
