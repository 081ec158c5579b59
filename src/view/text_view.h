// text_view.h: a screen as plain text, for the terminal and for screen readers.
//
// A pure function of the element tree and of the numbers already handed out
// on this screen: the front end prints the text and maps the numbers the
// player types back to buttons. The text is rebuilt after every change; only
// the ButtonNumbers live on, for as long as the screen does.
#pragma once

#include <string>
#include <vector>

#include "platform/element.h"
#include "platform/engine.h"

namespace lumeno::view {

// The numbers of one screen's buttons. A button gets the next free number the
// first time it is listed and keeps it while the screen lives, so "[2]" never
// comes to mean another button when a panel closes. Forget it on a screen switch.
class ButtonNumbers {
 public:
  int numberOf(const platform::Element& button);
  void forget() { numbered_.clear(); }

 private:
  std::vector<const platform::Element*> numbered_;  // number n is numbered_[n - 1]
};

struct TextView {
  std::string text;  // the screen, ready to print
  // The screen without the clock's value: what changes it deserves a new print.
  std::string steady;
  std::string clock;                        // the clock's one token, such as "0:58"; empty if none
  std::vector<platform::Element*> buttons;  // the button numbered n is buttons[n - 1]; null if not listed
  platform::Element* input = nullptr;       // the reachable text input typing goes to, if any

  platform::Element* button(int number) const;
};

// The screen's name, its shown labels in reading order (top to bottom, then
// left to right), the buttons a pointer can reach in the same order with their
// numbers, the letter tiles as one "letters:" line, and the first reachable
// text input as a prompt. Labels inside a button are its caption, not lines
// of their own; a button with no caption goes by its element name. Labels in
// one row that touch end to end read as one token ("0", ":", "58" is "0:58");
// a token of digits around one colon is the clock. Buttons an open panel
// covers are left out. Without `numbers`, the buttons are numbered afresh.
// `title` heads the text. The letters line and the prompt speak `language`
// ("pt" or "en"); without one the prompt goes by the input's element name.
TextView formatView(const std::string& title, const std::vector<platform::Element*>& roots, float canvasWidth = 540,
                    ButtonNumbers* numbers = nullptr, const std::string& language = {});

// The engine's current screen as formatView reads it: headed by the title the
// game gave it (its name when it has none), in its language.
TextView formatScreen(const platform::Engine& engine, ButtonNumbers* numbers = nullptr);

// Seconds left on a clock token ("1:05" is 65); -1 when it is no clock.
int clockSeconds(const std::string& clock);

}  // namespace lumeno::view
