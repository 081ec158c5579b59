// The text mode's command line.
#include "desktop/text/text_command.h"

#include <gtest/gtest.h>

namespace lumeno::desktop {
namespace {

// Each row gives all five fields, so a field that the line's kind doesn't use must come back zero,
// empty or false.
TEST(TextCommandLine, ReadsEachKindOfLine) {
  using K = TextCommand::Kind;
  struct Case {
    const char* line;
    K kind;
    int number;
    double seconds;
    const char* text;
    bool submit = false;  // a word: typed and checked at once
  };
  // Digits alone are a press, so "2" presses button 2 while "2a" is a word; "/type 42" is how
  // digits get typed as text. "12\r" still presses 12, so a trailing carriage return doesn't turn
  // a number into a word.
  const Case cases[] = {
      {"", K::None, 0, 0, ""},
      {"   ", K::None, 0, 0, ""},
      {"2", K::Press, 2, 0, ""},
      {"12\r", K::Press, 12, 0, ""},
      {"99999999999", K::Press, 0, 0, ""},  // too long to be a button: presses none
      {"casa", K::Type, 0, 0, "casa", true},
      {"maçã verde", K::Type, 0, 0, "maçã verde", true},
      {"2a", K::Type, 0, 0, "2a", true},
      {"/type casa", K::Type, 0, 0, "casa"},  // typed, not checked
      {"/type 42", K::Type, 0, 0, "42"},
      {"/type /x", K::Type, 0, 0, "/x"},
      {"/wait 2.5", K::Wait, 0, 2.5, ""},
      {"/wait 0", K::Wait, 0, 0, ""},
      {"/quit", K::Quit, 0, 0, ""},
      {"/help", K::Help, 0, 0, ""},
      {"/time", K::Time, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TextCommand cmd = parseTextCommand(c.line);
    EXPECT_EQ(cmd.kind, c.kind);
    EXPECT_EQ(cmd.number, c.number);
    EXPECT_DOUBLE_EQ(cmd.seconds, c.seconds);
    EXPECT_EQ(cmd.text, c.text);
    EXPECT_EQ(cmd.submit, c.submit);
  }
}

// A refused line still carries text, so the caller has something to show. A wait must have a
// number, and a negative, huge or NaN one is refused like a word.
TEST(TextCommandLine, RefusesBadCommands) {
  for (const char* line : {"/wait", "/wait soon", "/wait -1", "/wait 1e9", "/wait nan", "/jump"}) {
    SCOPED_TRACE(line);
    TextCommand cmd = parseTextCommand(line);
    EXPECT_EQ(cmd.kind, TextCommand::Kind::Invalid);
    EXPECT_FALSE(cmd.text.empty());
  }
}

}  // namespace
}  // namespace lumeno::desktop
