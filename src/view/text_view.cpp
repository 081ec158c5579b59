// text_view.cpp: reading order and captions of a screen as text.
#include "view/text_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "view/letter_tiles.h"
#include "view/scene_queries.h"
#include "platform/utf.h"

namespace lumeno::view {

using platform::Element;
using platform::ElementKind;

namespace {

// Top to bottom, then left to right; the walk order breaks ties so the text is stable.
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

std::string oneLine(std::u16string_view text) {
  std::string out = platform::u8(text);
  for (char& c : out)
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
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

// Continuation lines of a label are indented so each label reads as one block.
std::string block(std::u16string_view text) {
  std::string utf8 = platform::u8(text);
  std::string out;
  for (char c : utf8) {
    if (c == '\r') continue;
    out += c;
    if (c == '\n') out += "  ";
  }
  return out;
}

// Labels of one row that touch end to end were laid out as one piece, such as
// the clock's minutes, colon and seconds.
bool continues(const Element& before, const Element& next) {
  return next.rect.y == before.rect.y && next.rect.h == before.rect.h &&
         std::abs(next.rect.x - (before.rect.x + before.rect.w)) <= 1;
}

bool isClock(const std::string& token) {
  return std::count(token.begin(), token.end(), ':') == 1 &&
         std::all_of(token.begin(), token.end(), [](char c) { return c == ':' || (c >= '0' && c <= '9'); });
}

// The text view's own words in the language a screen is played in.
struct Words {
  const char* letters;  // heads the letters line
  const char* input;    // names the word box; null: its element name
};
Words wordsOf(const std::string& language) {
  if (language == "pt") return {"letras", "Palavra"};
  if (language == "en") return {"letters", "Word"};
  return {"letters", nullptr};
}

}  // namespace

int ButtonNumbers::numberOf(const Element& button) {
  auto it = std::find(numbered_.begin(), numbered_.end(), &button);
  if (it == numbered_.end()) it = numbered_.insert(numbered_.end(), &button);
  return static_cast<int>(it - numbered_.begin()) + 1;
}

Element* TextView::button(int number) const {
  if (number < 1 || static_cast<std::size_t>(number) > buttons.size()) return nullptr;
  return buttons[static_cast<std::size_t>(number) - 1];
}

TextView formatView(const std::string& title, const std::vector<Element*>& roots, float canvasWidth,
                    ButtonNumbers* numbers, const std::string& language) {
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

  TextView view;
  std::string steady = "== " + title + " ==\n";
  view.text = steady;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    std::string line = block(labels[i]->text);
    for (; i + 1 < labels.size() && continues(*labels[i], *labels[i + 1]); ++i) line += oneLine(labels[i + 1]->text);
    view.text += line + "\n";
    if (view.clock.empty() && isClock(line)) {
      view.clock = line;
      steady += "(clock)\n";
    } else {
      steady += line + "\n";
    }
  }
  std::string rest;
  ButtonNumbers fresh;
  ButtonNumbers& numbering = numbers ? *numbers : fresh;
  for (Element* button : buttons) {
    int number = numbering.numberOf(*button);
    if (view.buttons.size() < static_cast<std::size_t>(number)) view.buttons.resize(static_cast<std::size_t>(number));
    view.buttons[static_cast<std::size_t>(number) - 1] = button;
    rest += "[" + std::to_string(number) + "] " + caption(*button) + "\n";
  }
  // The tiles type into the input; here the player types the line instead.
  const Words words = wordsOf(language);
  if (std::string letters = lettersLine(letterTiles(roots, canvasWidth), words.letters); !letters.empty())
    rest += letters + "\n";
  if (!inputs.empty()) {
    view.input = inputs.front();
    rest += "> " + (words.input ? words.input : view.input->name()) + ": " + oneLine(view.input->text) + "\n";
  }
  view.text += rest;
  view.steady = steady + rest;
  return view;
}

TextView formatScreen(const platform::Engine& engine, ButtonNumbers* numbers) {
  const platform::Screen* screen = engine.screen();
  if (!screen) return formatView("", engine.drawRoots(), 540, numbers);
  const std::string title = screen->title.empty() ? screen->name : platform::u8(screen->title);
  return formatView(title, engine.drawRoots(), screen->layout.canvasWidth, numbers, screen->language);
}

int clockSeconds(const std::string& clock) {
  if (!isClock(clock)) return -1;
  auto colon = clock.find(':');
  std::size_t after = clock.size() - colon - 1;
  if (colon == 0 || colon > 4 || after == 0 || after > 4) return -1;
  return std::atoi(clock.substr(0, colon).c_str()) * 60 + std::atoi(clock.substr(colon + 1).c_str());
}

}  // namespace lumeno::view
