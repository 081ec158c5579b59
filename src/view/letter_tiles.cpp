// letter_tiles.cpp: which tiles, where, and which are used.
#include "view/letter_tiles.h"

#include <algorithm>
#include <map>

#include "services/unicode_lower.h"
#include "platform/utf.h"
#include "view/scene_queries.h"

namespace lumeno::view {

using platform::Element;
using platform::ElementKind;
using platform::Rect;

namespace {

// Canvas units.
constexpr float kBandGap = 4;      // between the input and the tiles
constexpr float kBandMargin = 14;  // from the canvas's sides
constexpr float kTileGap = 4;
constexpr float kControlGap = 16;  // keeps the controls apart from letters on their row
constexpr float kMinTileSize = 24;
constexpr std::size_t kControls = 3;  // delete, clear, shuffle

constexpr char16_t kDeleteSymbol[] = u"\u232B";
constexpr char16_t kClearSymbol[] = u"\u2715";
constexpr char16_t kShuffleSymbol[] = u"\u21C4";

bool intersects(const Rect& a, const Rect& b) {
  return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h &&
         b.y < a.y + a.h;
}

bool inside(const Element& e, const Element& ancestor) {
  for (const Element* p = &e; p; p = p->parent())
    if (p == &ancestor) return true;
  return false;
}

template <class F>
void walkShown(Element& e, F& visit) {
  if (!e.active()) return;
  visit(e);
  for (const auto& child : e.children()) walkShown(*child, visit);
}

// The characters of a text, a surrogate pair kept whole.
std::vector<std::u16string> characters(std::u16string_view text) {
  std::vector<std::u16string> out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    bool pair =
        text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    out.emplace_back(text.substr(i, pair ? 2 : 1));
    if (pair) ++i;
  }
  return out;
}

bool typeable(const std::u16string& c) { return !c.empty() && c[0] > u' ' && c[0] != 0x7F; }

// How many tiles each row holds: the letters in rows of `perRow`, then the
// controls after the last letter when they fit there, else on a row of their own.
std::vector<std::size_t> rowCounts(std::size_t letters, std::size_t perRow) {
  std::vector<std::size_t> rows;
  for (std::size_t left = letters; left > 0; left -= rows.back()) rows.push_back(std::min(left, perRow));
  if (!rows.empty() && rows.back() + kControls <= perRow) rows.back() += kControls;
  else rows.push_back(kControls);
  return rows;
}

// The shown order: the view's while it is a whole order of this word, else the word's own.
std::vector<std::size_t> shownOrder(const TileView& view, const std::u16string& word, std::size_t n) {
  std::vector<std::size_t> order(n);
  for (std::size_t i = 0; i < n; ++i) order[i] = i;
  if (view.orderedWord != word || view.order.size() != n) return order;
  std::vector<std::size_t> sorted = view.order;
  std::sort(sorted.begin(), sorted.end());
  return sorted == order ? view.order : order;
}

// The shown main-word label and word input, and every shown element in drawing order.
struct Board {
  Element* word = nullptr;
  Element* input = nullptr;
  std::vector<Element*> drawn;
};

Board findBoard(const Roots& roots) {
  Board board;
  auto visit = [&board](Element& e) {
    board.drawn.push_back(&e);
    if (!board.word && e.kind() == ElementKind::Label && e.name() == kMainWordLabel) board.word = &e;
    if (!board.input && e.kind() == ElementKind::TextInput && e.name() == kWordInput) board.input = &e;
  };
  for (Element* root : roots)
    if (root && root->shown()) walkShown(*root, visit);
  return board;
}

struct TileRows {
  float size = kTileSize;
  std::vector<std::size_t> counts;  // tiles on each row, as rowCounts gives them
};

// The largest tiles, up to kTileSize, whose rows fit the width; none when
// not even the controls fit on a row of the smallest tiles.
std::optional<TileRows> fitRows(std::size_t letters, float width) {
  TileRows rows;
  for (;; rows.size -= 1) {
    auto perRow = static_cast<std::size_t>(std::max(0.0f, (width + kTileGap) / (rows.size + kTileGap)));
    if (perRow < kControls) {
      if (rows.size <= kMinTileSize) return std::nullopt;
      continue;
    }
    rows.counts = rowCounts(letters, perRow);
    if (rows.counts.size() <= static_cast<std::size_t>(kTileRows) || rows.size <= kMinTileSize) return rows;
  }
}

// Whatever catches the pointer and is drawn after the input, over it or over
// the band, hides the tiles.
bool coveredAfterInput(const Board& board, const Rect& band) {
  const Element& input = *board.input;
  for (auto it = std::find(board.drawn.begin(), board.drawn.end(), &input); it != board.drawn.end(); ++it) {
    const Element& e = **it;
    if (inside(e, input) || !catchesPointer(e)) continue;
    if (intersects(e.rect, band) || intersects(e.rect, input.rect)) return true;
  }
  return false;
}

// The letter tiles in the shown order. The k-th tile of a letter is used once
// the input holds k of it (compared lower-cased); with `replacing` none is.
std::vector<LetterTile> letterTilesInOrder(const std::vector<std::u16string>& letters,
                                           const std::vector<std::size_t>& order, const std::u16string& typed,
                                           bool replacing) {
  std::map<std::u16string, int> held;
  if (!replacing)
    for (const std::u16string& c : characters(typed)) ++held[services::icuLower(c)];
  std::map<std::u16string, int> seen;
  std::vector<LetterTile> tiles;
  for (std::size_t source : order) {
    LetterTile tile;
    tile.letter = letters[source];
    tile.source = source;
    const std::u16string lower = services::icuLower(tile.letter);
    tile.used = ++seen[lower] <= held[lower];
    tiles.push_back(std::move(tile));
  }
  return tiles;
}

// Each row centred in the band; on a row shared with letters the controls
// keep a wider gap from them.
void placeRows(std::vector<LetterTile>& tiles, std::size_t letters, const TileRows& rows, const Rect& band) {
  const float size = rows.size;
  std::size_t next = 0;
  float y = band.y;
  for (std::size_t count : rows.counts) {
    const std::size_t end = next + count;
    const bool shared = next < letters && end > letters;
    const float base = static_cast<float>(count) * (size + kTileGap) - kTileGap;
    const float wider = kControlGap - kTileGap;
    const float apart = shared && base + wider <= band.w ? wider : 0;
    float x = band.x + (band.w - base - apart) / 2;
    for (; next < end; ++next) {
      if (next == letters) x += apart;
      tiles[next].rect = {x, y, size, size};
      x += size + kTileGap;
    }
    y += size + kTileGap;
  }
}

}  // namespace

LetterTiles letterTiles(const Roots& roots, float canvasWidth, const TileView& view) {
  const Board board = findBoard(roots);
  LetterTiles out;
  if (!board.word || !board.input || board.word->text.empty()) return out;
  const Element& word = *board.word;
  Element& input = *board.input;
  std::vector<std::u16string> letters;
  for (std::u16string& c : characters(word.text))
    if (typeable(c)) letters.push_back(std::move(c));
  if (letters.empty()) return out;

  const float width = std::max(0.0f, canvasWidth - 2 * kBandMargin);
  const std::optional<TileRows> rows = fitRows(letters.size(), width);
  if (!rows) return out;
  const float rowCount = static_cast<float>(rows->counts.size());
  const Rect band{kBandMargin, input.rect.y + input.rect.h + kBandGap, width,
                  rowCount * (rows->size + kTileGap) - kTileGap};
  if (coveredAfterInput(board, band)) return out;

  out.replacing = view.selected && !input.text.empty();
  out.tiles = letterTilesInOrder(letters, shownOrder(view, word.text, letters.size()), input.text, out.replacing);
  for (LetterTile::Kind kind : {LetterTile::Kind::Delete, LetterTile::Kind::Clear, LetterTile::Kind::Shuffle}) {
    LetterTile tile;
    tile.kind = kind;
    out.tiles.push_back(std::move(tile));
  }
  placeRows(out.tiles, letters.size(), *rows, band);
  out.input = &input;
  out.word = word.text;
  return out;
}

bool pressTile(const LetterTiles& tiles, std::size_t index) {
  if (!tiles.shown() || index >= tiles.tiles.size()) return false;
  const LetterTile& tile = tiles.tiles[index];
  Element& input = *tiles.input;
  switch (tile.kind) {
    case LetterTile::Kind::Letter:
      if (tile.used) return false;
      if (tiles.replacing) input.text.clear();
      return !input.typeText(tile.letter).empty() || tiles.replacing;
    case LetterTile::Kind::Delete:
      if (input.text.empty()) return false;
      if (tiles.replacing) input.text.clear();
      else input.backspace();
      return true;
    case LetterTile::Kind::Clear:
      if (input.text.empty()) return false;
      input.text.clear();
      return true;
    case LetterTile::Kind::Shuffle: return false;
  }
  return false;
}

std::vector<std::size_t> shuffledOrder(const LetterTiles& tiles, std::mt19937& random) {
  std::vector<std::size_t> order;
  std::map<std::size_t, std::u16string> letterAt;
  for (const LetterTile& tile : tiles.tiles) {
    if (tile.kind != LetterTile::Kind::Letter) continue;
    order.push_back(tile.source);
    letterAt[tile.source] = tile.letter;
  }
  auto reads = [&](const std::vector<std::size_t>& o) {
    std::vector<std::u16string> out;
    for (std::size_t i : o) out.push_back(letterAt[i]);
    return out;
  };
  const std::vector<std::u16string> before = reads(order);
  std::vector<std::size_t> next = order;
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::shuffle(next.begin(), next.end(), random);
    if (reads(next) != before) return next;
  }
  // Unlucky draws, or one letter repeated: swap the first neighbours that differ.
  next = order;
  for (std::size_t i = 0; i + 1 < next.size(); ++i) {
    if (letterAt[next[i]] == letterAt[next[i + 1]]) continue;
    std::swap(next[i], next[i + 1]);
    break;
  }
  return next;
}

std::optional<std::size_t> tileAt(const LetterTiles& tiles, float x, float y) {
  if (!tiles.shown()) return std::nullopt;
  for (std::size_t i = 0; i < tiles.tiles.size(); ++i)
    if (tiles.tiles[i].rect.contains(x, y)) return i;
  return std::nullopt;
}

std::u16string tileCaption(const LetterTile& tile) {
  switch (tile.kind) {
    case LetterTile::Kind::Letter: return tile.letter;
    case LetterTile::Kind::Delete: return kDeleteSymbol;
    case LetterTile::Kind::Clear: return kClearSymbol;
    case LetterTile::Kind::Shuffle: return kShuffleSymbol;
  }
  return {};
}

std::string lettersLine(const LetterTiles& tiles, const std::string& caption) {
  if (!tiles.shown()) return {};
  std::string line = caption + ":";
  for (const LetterTile& tile : tiles.tiles)
    if (tile.kind == LetterTile::Kind::Letter) line.append(" ").append(platform::u8(tile.letter));
  return line;
}

}  // namespace lumeno::view
