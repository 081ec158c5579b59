// text_command.cpp: reading the text mode's command lines.
#include "desktop/text/text_command.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace lumeno::desktop {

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
    cmd.submit = true;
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
  } else if (word == "/time" || word == "/t") {
    cmd.kind = TextCommand::Kind::Time;
  } else if (word == "/wait") {
    char* end = nullptr;
    errno = 0;
    double seconds = std::strtod(rest.c_str(), &end);
    if (rest.empty() || *end != '\0' || errno != 0 || !std::isfinite(seconds) || seconds < 0 || seconds > 86400) {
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
  return "Type a button's number to press it. Any other line is a word: it replaces\n"
         "what the word box holds and is checked at once, as Enter does in the window.\n"
         "/type TEXT only fills the word box (also text that starts with a digit or a slash).\n"
         "The screen is printed again when it changes; the clock alone prints nothing\n"
         "but the time at 30 and 10 seconds left. /time says the time left.\n"
         "/wait N lets N seconds of game time pass, /help shows this, /quit ends the game.\n";
}

}  // namespace lumeno::desktop
