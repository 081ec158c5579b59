// text_view.cpp: reading order, captions and the command line of the text mode.
#include "desktop/text/text_view.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "sdl/letter_tiles.h"
#include "platform/utf.h"

namespace lumeno::desktop {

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
    if (&e != &button && e.kind() == ElementKind::Label && e.shown() && !e.text.empty())
      labels.push_back(&e);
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

}  // namespace

TextView formatView(const std::string& screenName, const std::vector<Element*>& roots,
                    float canvasWidth) {
  std::vector<Element*> labels, buttons, inputs;
  for (Element* root : roots) {
    if (!root) continue;
    root->forEach([&](Element& e) {
      if (!e.shown()) return;
      switch (e.kind()) {
        case ElementKind::Label:
          if (!e.text.empty() && !insideButton(e)) labels.push_back(&e);
          break;
        case ElementKind::Button: buttons.push_back(&e); break;
        case ElementKind::TextInput: inputs.push_back(&e); break;
        default: break;
      }
    });
  }
  sortReadingOrder(labels);
  sortReadingOrder(buttons);
  sortReadingOrder(inputs);

  TextView view;
  view.text = "== " + screenName + " ==\n";
  for (Element* label : labels) view.text += block(label->text) + "\n";
  for (std::size_t i = 0; i < buttons.size(); ++i)
    view.text += "[" + std::to_string(i + 1) + "] " + caption(*buttons[i]) + "\n";
  // The tiles type into the input; here the player types the line instead.
  if (std::string letters = lettersLine(letterTiles(roots, canvasWidth)); !letters.empty())
    view.text += letters + "\n";
  if (!inputs.empty()) {
    view.input = inputs.front();
    view.text += "> " + view.input->name() + ": " + oneLine(view.input->text) + "\n";
  }
  view.buttons = std::move(buttons);
  return view;
}

TextCommand parseTextCommand(const std::string& rawLine) {
  std::string line = rawLine;
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  TextCommand cmd;
  if (line.find_first_not_of(' ') == std::string::npos) return cmd;

  if (line[0] != '/') {
    if (std::all_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      cmd.kind = TextCommand::Kind::Press;
      cmd.number = line.size() > 6 ? 0 : std::atoi(line.c_str());
      return cmd;
    }
    cmd.kind = TextCommand::Kind::Type;
    cmd.text = line;
    return cmd;
  }

  auto space = line.find(' ');
  std::string word = line.substr(0, space);
  std::string rest = space == std::string::npos ? std::string() : line.substr(space + 1);
  if (word == "/quit" || word == "/q") {
    cmd.kind = TextCommand::Kind::Quit;
  } else if (word == "/help" || word == "/?") {
    cmd.kind = TextCommand::Kind::Help;
  } else if (word == "/type") {
    cmd.kind = TextCommand::Kind::Type;
    cmd.text = rest;
  } else if (word == "/wait") {
    char* end = nullptr;
    errno = 0;
    double seconds = std::strtod(rest.c_str(), &end);
    if (rest.empty() || *end != '\0' || errno != 0 || !std::isfinite(seconds) || seconds < 0 ||
        seconds > 86400) {
      cmd.kind = TextCommand::Kind::Invalid;
      cmd.text = "/wait needs a number of seconds, such as /wait 2.5";
    } else {
      cmd.kind = TextCommand::Kind::Wait;
      cmd.seconds = seconds;
    }
  } else {
    cmd.kind = TextCommand::Kind::Invalid;
    cmd.text = "unknown command " + word + " (/help lists them)";
  }
  return cmd;
}

const char* textHelp() {
  return "Type a button's number to press it. Any other line replaces what the text\n"
         "input holds (/type TEXT types text that starts with a digit or a slash).\n"
         "/wait N lets N seconds of game time pass, /help shows this, /quit ends the game.\n";
}

}  // namespace lumeno::desktop
