// letter_tiles.h: tappable tiles for the letters of the main word, under the text input.
//
// A player without dead keys types "ç", "ã" or "é" with a tap, and a level can
// be played with the mouse alone. The tiles only type into the text input;
// what counts as a word is the game's business, as with the keyboard.
//
// Pure functions of the element tree, rebuilt every frame: one tile per
// character of the main word as the word label shows it (accents and case
// kept), in the word's order or a shuffled one, then a delete, a clear and a
// shuffle control. The k-th tile of a letter shows as used while the input
// holds at least k of that letter (compared lower-cased).
// There are no tiles while the input or the word is hidden or empty, or while
// something drawn over the board (a panel, an advertisement) covers them.
#pragma once

#include <cstddef>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/element.h"

namespace lumeno::view {

using Roots = std::vector<platform::Element*>;

inline constexpr const char* kMainWordLabel = "TextWordActive";
inline constexpr const char* kWordInput = "Entrada";

// Canvas units, as font sizes in layouts are. A thumb needs 44 CSS px: the
// smallest phones show the canvas at 0.558 CSS px a unit (320 x 568, or
// 360 x 640 with a notch and a home bar), which makes 80 units 44.6 px.
// Six fit a row, so a nine-letter word and the three controls take two.
inline constexpr float kTileSize = 80;
inline constexpr int kTileFontSize = 32;
// At most this many rows; longer words get smaller tiles.
inline constexpr int kTileRows = 2;

struct LetterTile {
  enum class Kind { Letter, Delete, Clear, Shuffle };
  Kind kind = Kind::Letter;
  std::u16string letter;   // Letter: one character of the main word, as stored
  std::size_t source = 0;  // Letter: where the character stands in the main word
  platform::Rect rect;     // on the canvas
  bool used = false;       // Letter: already in the input; pressing it types nothing
};

struct LetterTiles {
  platform::Element* input = nullptr;  // where the tiles type; null when there are none
  std::vector<LetterTile> tiles;       // the letters as shown, then delete, clear, shuffle
  bool replacing = false;              // the input's word is selected: the next press replaces it
  std::u16string word;                 // the main word the letters come from

  bool shown() const { return input && !tiles.empty(); }
};

// What the front end keeps between frames and the tiles depend on.
struct TileView {
  // The order the letters are shown in, as positions in `orderedWord`; it is
  // used only while the main word is that word.
  std::vector<std::size_t> order;
  std::u16string orderedWord;
  // The input's whole word is selected: no tile shows as used, a letter
  // replaces the word, delete and clear empty the input.
  bool selected = false;
};

// The tiles of what the roots show now. The tiles sit in up to kTileRows
// centred rows under the input, letters first and the controls after them
// (on a row of their own when the last letter row has no room).
LetterTiles letterTiles(const Roots& roots, float canvasWidth, const TileView& view = {});

// Presses tile `index`: types its letter, deletes the last character or
// clears the input (with `replacing`, a letter replaces the input's text and
// delete clears it). False when that changed nothing (a used tile, an empty
// input, the shuffle control, which is the front end's to handle).
bool pressTile(const LetterTiles& tiles, std::size_t index);

// A new order for the shown letters, as positions in the main word: it reads
// differently from the one shown whenever the word has two distinct letters.
std::vector<std::size_t> shuffledOrder(const LetterTiles& tiles, std::mt19937& random);

// The tile under a canvas point.
std::optional<std::size_t> tileAt(const LetterTiles& tiles, float x, float y);

// What a tile says: its letter, or the delete, clear and shuffle symbols.
std::u16string tileCaption(const LetterTile& tile);

// "letters: A L G O" for the text mode, headed by `caption`; empty without tiles.
std::string lettersLine(const LetterTiles& tiles, const std::string& caption = "letters");

}  // namespace lumeno::view
