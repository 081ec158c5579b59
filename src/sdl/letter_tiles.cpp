// letter_tiles.cpp: which tiles, where, and which are used.
#include "sdl/letter_tiles.h"

#include <algorithm>
#include <map>

#include "services/unicode_lower.h"
#include "platform/utf.h"
#include "sdl/scene_queries.h"

namespace lumeno::desktop {

using platform::Element;
using platform::ElementKind;
using platform::Rect;

namespace {

// Canvas units. One row fits the longest main words (nine letters) and the
// two controls on a 540-wide canvas.
constexpr float kBandGap = 10;  // between the input and the tiles
constexpr float kMaxTileWidth = 52;
constexpr float kControlWidth = 1.4f;  // the controls' symbols are wider than letters
constexpr float kTileGap = 5;
constexpr float kControlGap = 14;  // keeps delete and clear apart from the letters

constexpr char16_t kDeleteSymbol[] = u"\u232B";
constexpr char16_t kClearSymbol[] = u"\u2715";

bool intersects(const Rect& a, const Rect& b) {
  return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w &&
         a.y < b.y + b.h && b.y < a.y + a.h;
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
    bool pair = text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() &&
                text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    out.emplace_back(text.substr(i, pair ? 2 : 1));
    if (pair) ++i;
  }
  return out;
}

bool typeable(const std::u16string& c) { return !c.empty() && c[0] > u' ' && c[0] != 0x7F; }

}  // namespace

LetterTiles letterTiles(const Roots& roots, float canvasWidth) {
  Element* word = nullptr;
  Element* input = nullptr;
  std::vector<Element*> drawn;  // shown elements in drawing order
  auto visit = [&](Element& e) {
    drawn.push_back(&e);
    if (!word && e.kind() == ElementKind::Label && e.name() == kMainWordLabel) word = &e;
    if (!input && e.kind() == ElementKind::TextInput && e.name() == kWordInput) input = &e;
  };
  for (Element* root : roots)
    if (root && root->shown()) walkShown(*root, visit);

  LetterTiles out;
  if (!word || !input || word->text.empty()) return out;
  std::vector<std::u16string> letters;
  for (std::u16string& c : characters(word->text))
    if (typeable(c)) letters.push_back(std::move(c));
  if (letters.empty()) return out;

  const Rect& box = input->rect;
  Rect band{box.x, box.y + box.h + kBandGap, std::max(0.0f, canvasWidth - 2 * box.x), kTileHeight};
  const float n = static_cast<float>(letters.size());
  // Whatever is drawn after the input over it or over the band hides the tiles.
  auto from = std::find(drawn.begin(), drawn.end(), input);
  for (auto it = from; it != drawn.end(); ++it) {
    const Element& e = **it;
    if (inside(e, *input) || !catchesPointer(e)) continue;
    if (intersects(e.rect, band) || intersects(e.rect, box)) return out;
  }

  const float gaps = kTileGap * n + kControlGap;  // between letters, after them, between controls
  float width = std::min((band.w - gaps) / (n + 2 * kControlWidth), kMaxTileWidth);
  if (width <= 0) return out;
  float x = band.x + (band.w - width * (n + 2 * kControlWidth) - gaps) / 2;

  // The k-th tile of a letter is used once the input holds k of it.
  std::map<std::u16string, int> held;
  for (const std::u16string& c : characters(input->text)) ++held[services::icuLower(c)];
  std::map<std::u16string, int> seen;
  for (const std::u16string& letter : letters) {
    LetterTile tile;
    tile.letter = letter;
    tile.rect = {x, band.y, width, band.h};
    tile.used = ++seen[services::icuLower(letter)] <= held[services::icuLower(letter)];
    out.tiles.push_back(std::move(tile));
    x += width + kTileGap;
  }
  x += kControlGap - kTileGap;
  for (LetterTile::Kind kind : {LetterTile::Kind::Delete, LetterTile::Kind::Clear}) {
    LetterTile tile;
    tile.kind = kind;
    tile.rect = {x, band.y, width * kControlWidth, band.h};
    out.tiles.push_back(std::move(tile));
    x += width * kControlWidth + kTileGap;
  }
  out.input = input;
  return out;
}

bool pressTile(const LetterTiles& tiles, std::size_t index) {
  if (!tiles.shown() || index >= tiles.tiles.size()) return false;
  const LetterTile& tile = tiles.tiles[index];
  Element& input = *tiles.input;
  switch (tile.kind) {
    case LetterTile::Kind::Letter:
      if (tile.used) return false;
      return !input.typeText(tile.letter).empty();
    case LetterTile::Kind::Delete:
      if (input.text.empty()) return false;
      input.backspace();
      return true;
    case LetterTile::Kind::Clear:
      if (input.text.empty()) return false;
      input.text.clear();
      return true;
  }
  return false;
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
  }
  return {};
}

std::string lettersLine(const LetterTiles& tiles) {
  if (!tiles.shown()) return {};
  std::string line = "letters:";
  for (const LetterTile& tile : tiles.tiles)
    if (tile.kind == LetterTile::Kind::Letter) line += " " + platform::u8(tile.letter);
  return line;
}

}  // namespace lumeno::desktop
