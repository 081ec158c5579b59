// text_view.cpp: a screen's view as text, with numbered buttons.
#include "view/text_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "view/screen_view.h"

namespace lumeno::view {

using platform::Element;
using platform::ElementKind;

namespace {

// Continuation lines of a label are indented so each label reads as one block.
std::string block(const std::string& text) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '\n') out += "  ";
  }
  return out;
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

TextView formatView(const std::string& screenName, const std::vector<Element*>& roots, float canvasWidth,
                    ButtonNumbers* numbers) {
  ScreenView screen = describeScreen(roots, canvasWidth);
  TextView view;
  std::string steady = "== " + screenName + " ==\n";
  view.text = steady;
  for (const ScreenLine& line : screen.lines) {
    std::string text = block(line.text);
    view.text += text + "\n";
    if (line.role == LineRole::Clock) {
      view.clock = text;
      steady += "(clock)\n";
    } else {
      steady += text + "\n";
    }
  }
  std::string rest;
  ButtonNumbers fresh;
  ButtonNumbers& numbering = numbers ? *numbers : fresh;
  for (const ScreenButton& button : screen.buttons) {
    int number = numbering.numberOf(*button.element);
    if (view.buttons.size() < static_cast<std::size_t>(number)) view.buttons.resize(static_cast<std::size_t>(number));
    view.buttons[static_cast<std::size_t>(number) - 1] = button.element;
    rest += "[" + std::to_string(number) + "] " + button.caption + "\n";
  }
  // The tiles type into the input; here the player types the line instead.
  if (std::string letters = lettersLine(screen.tiles); !letters.empty()) rest += letters + "\n";
  if (screen.input) {
    view.input = screen.input;
    rest += "> " + view.input->name() + ": " + oneLine(view.input->text) + "\n";
  }
  view.text += rest;
  view.steady = steady + rest;
  return view;
}

int clockSeconds(const std::string& clock) {
  if (!clockLike(clock)) return -1;
  auto colon = clock.find(':');
  std::size_t after = clock.size() - colon - 1;
  if (colon == 0 || colon > 4 || after == 0 || after > 4) return -1;
  return std::atoi(clock.substr(0, colon).c_str()) * 60 + std::atoi(clock.substr(colon + 1).c_str());
}

}  // namespace lumeno::view
