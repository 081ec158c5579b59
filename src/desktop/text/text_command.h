// text_command.h: the text mode's command line.
#pragma once

#include <string>

namespace lumeno::desktop {

// What the player's line asks for.
struct TextCommand {
  enum class Kind {
    None,     // an empty line
    Press,    // a button number
    Type,     // text for the input
    Wait,     // "/wait N": let N seconds of game time pass at once
    Time,     // "/time": say what the clock shows
    Quit,     // "/quit"
    Help,     // "/help"
    Invalid,  // a command that could not be read; message says why
  };
  Kind kind = Kind::None;
  int number = 0;       // Press
  double seconds = 0;   // Wait
  std::string text;     // Type: the UTF-8 to type; Invalid: the message
  bool submit = false;  // Type: then press what Enter presses, as the word check's OK
};

// Reads one line: digits press a button, "/wait N", "/time", "/quit" and
// "/help" are commands, "/type TEXT" types TEXT alone, and any other line is
// typed and submitted, as Enter does in the window.
TextCommand parseTextCommand(const std::string& line);

// The list of commands, for "/help" and the first screen.
const char* textHelp();

}  // namespace lumeno::desktop
