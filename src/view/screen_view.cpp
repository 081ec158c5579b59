// screen_view.cpp: reading order, captions and the role of each line.
#include "view/screen_view.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/utf.h"
#include "view/scene_queries.h"

namespace lumeno::view {

using platform::Element;
using platform::ElementKind;

namespace {

// Top to bottom, then left to right; the walk order breaks ties so the view is stable.
void sortReadingOrder(std::vector<Element*>& elements) {
  std::stable_sort(elements.begin(), elements.end(), [](const Element* a, const Element* b) {
    if (a->rect.y != b->rect.y) return a->rect.y < b->rect.y;
    return a->rect.x < b->rect.x;
  });
}

bool insideButton(const Element& e) {
  for (const Element* p = e.parent(); p; p = p->parent())
    if (p->kind() == ElementKind::Button) return true;
  return false;
}

bool within(const platform::Rect& inner, const platform::Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

bool ancestorOf(const Element& maybe, const Element& e) {
  for (const Element* p = e.parent(); p; p = p->parent())
    if (p == &maybe) return true;
  return false;
}

// A label that something opaque drawn after it covers whole is not on the
// screen a player sees (the found words under the next-level panel's own
// backdrop); a see-through backdrop leaves what is beneath readable.
std::vector<Element*> notHidden(const std::vector<Element*>& labels, const std::vector<Element*>& drawOrder) {
  std::vector<Element*> out;
  for (Element* label : labels) {
    auto at = std::find(drawOrder.begin(), drawOrder.end(), label);
    const bool hidden = std::any_of(at, drawOrder.end(), [&](const Element* e) {
      return e != label && e->kind() != ElementKind::Label && e->background.a == 255 && !ancestorOf(*e, *label) &&
             within(label->rect, e->rect);
    });
    if (!hidden) out.push_back(label);
  }
  return out;
}

std::string caption(Element& button) {
  if (!button.text.empty()) return oneLine(button.text);
  std::vector<Element*> labels;
  button.forEach([&](Element& e) {
    if (&e != &button && e.kind() == ElementKind::Label && e.shown() && !e.text.empty()) labels.push_back(&e);
  });
  sortReadingOrder(labels);
  std::string out;
  for (Element* label : labels) {
    if (!out.empty()) out += ' ';
    out += oneLine(label->text);
  }
  return out.empty() ? button.name() : out;
}

std::string withoutReturns(std::u16string_view text) {
  std::string out = platform::u8(text);
  out.erase(std::remove(out.begin(), out.end(), '\r'), out.end());
  return out;
}

// Labels of one row that touch end to end were laid out as one piece, such as
// the clock's minutes, colon and seconds.
bool continues(const Element& before, const Element& next) {
  return next.rect.y == before.rect.y && next.rect.h == before.rect.h &&
         std::abs(next.rect.x - (before.rect.x + before.rect.w)) <= 1;
}

// The level screen's own labels, by the names its layouts give them.
LineRole roleOf(const Element& label) {
  const std::string& name = label.name();
  if (name == kMainWordLabel) return LineRole::MainWord;
  if (name == "FoundCounter") return LineRole::Count;
  if (name.rfind("Slot", 0) == 0) return LineRole::FoundWord;
  for (const char* verdict : {"Certo", "Errado", "JaFoi", "InadequadoText"})
    if (name == verdict) return LineRole::Verdict;
  return LineRole::Text;
}

}  // namespace

std::string oneLine(std::u16string_view text) {
  std::string out = platform::u8(text);
  for (char& c : out)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  return out;
}

bool clockLike(const std::string& token) {
  return std::count(token.begin(), token.end(), ':') == 1 &&
         std::all_of(token.begin(), token.end(), [](char c) { return c == ':' || (c >= '0' && c <= '9'); });
}

ScreenView describeScreen(const Roots& roots, float canvasWidth, const TileView& tileView) {
  std::vector<Element*> labels, buttons, inputs, drawOrder;
  for (Element* root : roots) {
    if (!root) continue;
    root->forEach([&](Element& e) {
      if (!e.shown()) return;
      drawOrder.push_back(&e);
      switch (e.kind()) {
        case ElementKind::Label:
          if (!e.text.empty() && !insideButton(e)) labels.push_back(&e);
          break;
        case ElementKind::Button:
          if (reachable(roots, &e)) buttons.push_back(&e);
          break;
        case ElementKind::TextInput:
          if (reachable(roots, &e)) inputs.push_back(&e);
          break;
        default: break;
      }
    });
  }
  labels = notHidden(labels, drawOrder);
  sortReadingOrder(labels);
  sortReadingOrder(buttons);
  sortReadingOrder(inputs);

  ScreenView view;
  bool clockSeen = false;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    ScreenLine line{roleOf(*labels[i]), withoutReturns(labels[i]->text), labels[i]};
    for (; i + 1 < labels.size() && continues(*labels[i], *labels[i + 1]); ++i)
      line.text += oneLine(labels[i + 1]->text);
    if (!clockSeen && clockLike(line.text)) {
      line.role = LineRole::Clock;
      clockSeen = true;
    }
    view.lines.push_back(std::move(line));
  }
  for (Element* button : buttons) view.buttons.push_back({button, caption(*button)});
  if (!inputs.empty()) view.input = inputs.front();
  view.tiles = letterTiles(roots, canvasWidth, tileView);
  return view;
}

}  // namespace lumeno::view
