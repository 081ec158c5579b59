// text_view.cpp: a screen's view as text, with numbered buttons.
#include "view/text_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/utf.h"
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
  ScreenView screen = describeScreen(roots, canvasWidth);
  TextView view;
  std::string steady = "== " + title + " ==\n";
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
    // Appended piece by piece: "[" + std::to_string(...) trips GCC 12's -Wrestrict at -O3.
    rest += '[';
    rest += std::to_string(number);
    rest += "] ";
    rest += button.caption;
    rest += '\n';
  }
  // The tiles type into the input; here the player types the line instead.
  const Words words = wordsOf(language);
  if (std::string letters = lettersLine(screen.tiles, words.letters); !letters.empty()) rest += letters + "\n";
  if (screen.input) {
    view.input = screen.input;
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
  if (!clockLike(clock)) return -1;
  auto colon = clock.find(':');
  std::size_t after = clock.size() - colon - 1;
  if (colon == 0 || colon > 4 || after == 0 || after > 4) return -1;
  return std::atoi(clock.substr(0, colon).c_str()) * 60 + std::atoi(clock.substr(colon + 1).c_str());
}

}  // namespace lumeno::view
