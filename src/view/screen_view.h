// screen_view.h: what a screen shows and offers, in reading order, for any front end.
//
// A pure function of the element tree: the text mode prints it, the web page
// mirrors it as a document a screen reader can read and press. Everything is
// what a sighted player can see and reach now: labels an opaque panel covers
// and buttons something drawn over them blocks are left out.
#pragma once

#include <string>
#include <vector>

#include "platform/element.h"
#include "view/letter_tiles.h"

namespace lumeno::view {

// What a line of text is to the player; the page gives each its own element.
enum class LineRole {
  Text,       // any other label
  MainWord,   // the word whose letters make the words to find
  Count,      // how many words are found of how many asked ("2/5")
  Clock,      // the time left ("0:58")
  FoundWord,  // one word already found
  Verdict,    // what the game said of the last word ("Certo!", "Já foi!")
};

struct ScreenLine {
  LineRole role = LineRole::Text;
  // The label's text, line breaks kept; labels of one row that touch end to
  // end (the clock's minutes, colon and seconds) are one line.
  std::string text;
  const platform::Element* label = nullptr;  // the first label of the line
};

struct ScreenButton {
  platform::Element* element = nullptr;
  std::string caption;  // its text, or its labels' in reading order, or its name
};

struct ScreenView {
  std::vector<ScreenLine> lines;       // shown labels, top to bottom, then left to right
  std::vector<ScreenButton> buttons;   // reachable buttons, in the same order
  platform::Element* input = nullptr;  // the first reachable text input, if any
  LetterTiles tiles;                   // the letter tiles under that input
};

// The view of what the roots show now; `tileView` orders the tiles as the front end shows them.
ScreenView describeScreen(const Roots& roots, float canvasWidth = 540, const TileView& tileView = {});

// Labels and captions on one line: line breaks and tabs become spaces.
std::string oneLine(std::u16string_view text);

// A token of digits around one colon, as a clock shows ("0:58").
bool clockLike(const std::string& token);

}  // namespace lumeno::view
