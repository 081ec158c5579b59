// text_view.h: a screen as plain text, for the terminal and for screen readers.
//
// A pure function of the element tree: the front end prints the text and
// maps the numbers the player types back to buttons. Rebuilt after every
// change; nothing here is kept.
#pragma once

#include <string>
#include <vector>

#include "platform/element.h"

namespace lumeno::desktop {

struct TextView {
  std::string text;                         // the screen, ready to print
  std::vector<platform::Element*> buttons;  // the button numbered n is buttons[n - 1]
  platform::Element* input = nullptr;       // the shown text input typing goes to, if any
};

// The screen's name, its shown labels in reading order (top to bottom, then
// left to right), its shown buttons numbered in the same order, the letter
// tiles as one "letters:" line, and the first shown text input as a prompt.
// Labels inside a button are its caption, not lines of their own; a button
// with no caption goes by its element name.
TextView formatView(const std::string& screenName, const std::vector<platform::Element*>& roots,
                    float canvasWidth = 540);

// What the player's line asks for.
struct TextCommand {
  enum class Kind {
    None,     // an empty line
    Press,    // a button number
    Type,     // text for the input
    Wait,     // "/wait N": let N seconds of game time pass at once
    Quit,     // "/quit"
    Help,     // "/help"
    Invalid,  // a command that could not be read; message says why
  };
  Kind kind = Kind::None;
  int number = 0;      // Press
  double seconds = 0;  // Wait
  std::string text;    // Type: the UTF-8 to type; Invalid: the message
};

// Reads one line: digits press a button, "/type TEXT" or any other text types,
// "/wait N", "/quit" and "/help" are commands.
TextCommand parseTextCommand(const std::string& line);

// The list of commands, for "/help" and the first screen.
const char* textHelp();

}  // namespace lumeno::desktop
