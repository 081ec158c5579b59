// letter_tiles.h: tappable tiles for the letters of the main word, under the text input.
//
// A player without dead keys types "ç", "ã" or "é" with a tap, and a level can
// be played with the mouse alone. The tiles only type into the text input;
// what counts as a word is the game's business, as with the keyboard.
//
// Pure functions of the element tree, rebuilt every frame: one tile per
// character of the main word as the word label shows it (accents and case
// kept), then a delete and a clear control. The k-th tile of a letter shows
// as used while the input holds at least k of that letter (compared lower-cased).
// There are no tiles while the input or the word is hidden or empty, or while
// something drawn over the board (a panel, an advertisement) covers them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/element.h"

namespace lumeno::desktop {

using Roots = std::vector<platform::Element*>;

inline constexpr const char* kMainWordLabel = "TextWordActive";
inline constexpr const char* kWordInput = "Entrada";

// Canvas units, as font sizes in layouts are.
inline constexpr float kTileHeight = 48;
inline constexpr int kTileFontSize = 26;

struct LetterTile {
  enum class Kind { Letter, Delete, Clear };
  Kind kind = Kind::Letter;
  std::u16string letter;  // Letter: one character of the main word, as stored
  platform::Rect rect;    // on the canvas
  bool used = false;      // Letter: already in the input; pressing it types nothing
};

struct LetterTiles {
  platform::Element* input = nullptr;  // where the tiles type; null when there are none
  std::vector<LetterTile> tiles;       // the letters in the word's order, then delete, clear

  bool shown() const { return input && !tiles.empty(); }
};

// The tiles of what the roots show now. The tiles sit in a band under the
// input, between margins as wide as the input's left one on a canvas that wide.
LetterTiles letterTiles(const Roots& roots, float canvasWidth);

// Presses tile `index`: types its letter, deletes the last character or
// clears the input. False when that changed nothing (a used tile, an empty input).
bool pressTile(const LetterTiles& tiles, std::size_t index);

// The tile under a canvas point.
std::optional<std::size_t> tileAt(const LetterTiles& tiles, float x, float y);

// What a tile says: its letter, or the delete and clear symbols.
std::u16string tileCaption(const LetterTile& tile);

// "letters: A L G O" for the text mode; empty without tiles.
std::string lettersLine(const LetterTiles& tiles);

}  // namespace lumeno::desktop
