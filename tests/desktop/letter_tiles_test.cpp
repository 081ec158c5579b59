// The letter tiles: which letters, which are used, what a press types, when they hide.
#include "sdl/letter_tiles.h"

#include <gtest/gtest.h>

#include "desktop/desktop_fixture.h"
#include "driver/headless.h"
#include "platform/utf.h"

namespace lumeno::desktop {
namespace {

using testing::screenJson;

// The level screen's word label and input, with things that may cover the tiles.
platform::ResourcePack tilesPack() {
  platform::ResourcePack pack;
  pack.put("screens/Level", screenJson(R"(
    {"name": "Backdrop", "kind": "image", "rect": [0, 0, 540, 960], "background": "#223344"},
    {"name": "TextWordActive", "kind": "label", "rect": [20, 150, 500, 80], "text": "IRMÃO"},
    {"name": "Entrada", "kind": "input", "rect": [40, 250, 330, 64], "maxLength": 6},
    {"name": "Ok", "kind": "button", "rect": [385, 250, 115, 64]},
    {"name": "Feedback", "kind": "label", "rect": [40, 330, 460, 50], "text": "Certo!", "background": "#000000B3"},
    {"name": "Toast", "kind": "image", "rect": [40, 10, 460, 80], "background": "#263238F2"},
    {"name": "Dialog", "kind": "image", "rect": [0, 0, 540, 960], "background": "#000000CC", "visible": false,
     "children": [{"name": "DialogOk", "kind": "button", "rect": [150, 600, 240, 80]}]},
    {"name": "Strip", "kind": "panel", "rect": [0, 330, 540, 20], "background": "#FF0000", "visible": false}
  )"));
  return pack;
}

class LetterTilesTest : public ::testing::Test {
 protected:
  void SetUp() override { game_.open("Level"); }
  LetterTiles tiles() { return letterTiles(game_.engine().drawRoots(), 540); }
  platform::Element& input() { return game_.element("Entrada"); }

  platform::ResourcePack pack_ = tilesPack();
  driver::Headless game_{pack_, std::string(), [](platform::ControllerRegistry&) {}};
};

std::string usedPattern(const LetterTiles& tiles) {
  std::string out;
  for (const LetterTile& t : tiles.tiles)
    if (t.kind == LetterTile::Kind::Letter) out += t.used ? 'x' : '.';
  return out;
}

TEST_F(LetterTilesTest, OneTilePerLetterAsStoredThenDeleteAndClear) {
  LetterTiles t = tiles();
  ASSERT_TRUE(t.shown());
  EXPECT_EQ(t.input, &input());
  ASSERT_EQ(t.tiles.size(), 7u);
  const char16_t* letters[] = {u"I", u"R", u"M", u"Ã", u"O"};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(t.tiles[i].kind, LetterTile::Kind::Letter);
    EXPECT_EQ(t.tiles[i].letter, letters[i]);
  }
  EXPECT_EQ(t.tiles[5].kind, LetterTile::Kind::Delete);
  EXPECT_EQ(t.tiles[6].kind, LetterTile::Kind::Clear);
  EXPECT_EQ(lettersLine(t), "letters: I R M Ã O");

  // A row under the input, between the input's margins, left to right, no two touching.
  const platform::Rect& box = input().rect;
  for (std::size_t i = 0; i < t.tiles.size(); ++i) {
    const platform::Rect& r = t.tiles[i].rect;
    EXPECT_GE(r.y, box.y + box.h);
    EXPECT_GE(r.x, box.x);
    EXPECT_LE(r.x + r.w, 540 - box.x);
    if (i > 0) EXPECT_GT(r.x, t.tiles[i - 1].rect.x + t.tiles[i - 1].rect.w);
    EXPECT_EQ(tileAt(t, r.x + r.w / 2, r.y + r.h / 2), i);
  }
  EXPECT_FALSE(tileAt(t, box.x + 1, box.y + 1));
}

TEST_F(LetterTilesTest, TheKthTileOfALetterIsUsedOnceTheInputHoldsKOfIt) {
  struct Case {
    const char16_t* word;
    const char16_t* typed;
    const char* used;
  };
  const Case cases[] = {
      {u"IRMÃO", u"", "....."},
      {u"IRMÃO", u"mão", "..xxx"},       // lower case against the stored upper case
      {u"IRMÃO", u"MAO", "..x.x"},       // an unaccented A is another letter
      {u"PARTIR", u"r", "..x..."},       // the first R first
      {u"PARTIR", u"Rr", "..x..x"},      // then both
      {u"PARTIR", u"rrr", "..x..x"},     // a third R has no tile
      {u"AÇÚCAR", u"çúcar", "xxxx.x"},   // one A typed: the first A
      {u"casa", u"CASA", "xxxx"},        // a word stored in lower case
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::u8(c.word) + " / " + platform::u8(c.typed));
    game_.element("TextWordActive").text = c.word;
    input().text = c.typed;
    EXPECT_EQ(usedPattern(tiles()), c.used);
  }
}

TEST_F(LetterTilesTest, PressesTypeTheLetterAsStoredDeleteAndClear) {
  game_.element("TextWordActive").text = u"AÇÃO";
  EXPECT_TRUE(pressTile(tiles(), 1));  // Ç
  EXPECT_TRUE(pressTile(tiles(), 2));  // Ã
  EXPECT_EQ(input().text, u"ÇÃ");
  EXPECT_FALSE(pressTile(tiles(), 1));  // used: types nothing
  EXPECT_EQ(input().text, u"ÇÃ");
  EXPECT_TRUE(pressTile(tiles(), 4));  // delete
  EXPECT_EQ(input().text, u"Ç");
  EXPECT_TRUE(pressTile(tiles(), 5));  // clear
  EXPECT_EQ(input().text, u"");
  EXPECT_FALSE(pressTile(tiles(), 4));  // nothing to delete or clear
  EXPECT_FALSE(pressTile(tiles(), 5));
  EXPECT_FALSE(pressTile(tiles(), 99));

  // The input's own limit holds.
  game_.element("TextWordActive").text = u"ABCDEFGH";
  for (std::size_t i = 0; i < 8; ++i) pressTile(tiles(), i);
  EXPECT_EQ(input().text, u"ABCDEF");
}

TEST_F(LetterTilesTest, HiddenWithoutAWordOrAnInputOrUnderSomethingDrawnLater) {
  struct Case {
    const char* what;
    std::function<void(driver::Headless&)> change;
    bool shown;
  };
  const Case cases[] = {
      {"as laid out", [](driver::Headless&) {}, true},
      {"no word yet", [](driver::Headless& g) { g.element("TextWordActive").text.clear(); }, false},
      {"word hidden", [](driver::Headless& g) { g.element("TextWordActive").setActive(false); }, false},
      {"input hidden", [](driver::Headless& g) { g.element("Entrada").setActive(false); }, false},
      {"a dialog over the board", [](driver::Headless& g) { g.element("Dialog").setActive(true); }, false},
      {"a strip over the tiles", [](driver::Headless& g) { g.element("Strip").setActive(true); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game_.open("Level");
    c.change(game_);
    LetterTiles t = tiles();
    EXPECT_EQ(t.shown(), c.shown);
    EXPECT_EQ(lettersLine(t).empty(), !c.shown);
    if (!c.shown) {
      EXPECT_TRUE(t.tiles.empty());
      EXPECT_FALSE(pressTile(t, 0));
    }
  }
  // Something drawn over everything, as an advertisement is, hides them too.
  game_.open("Level");
  auto roots = game_.engine().drawRoots();
  platform::Element cover("Cover", platform::ElementKind::Panel);
  cover.rect = {0, 0, 540, 960};
  cover.background = {11, 18, 32, 242};
  roots.push_back(&cover);
  EXPECT_FALSE(letterTiles(roots, 540).shown());
}

TEST_F(LetterTilesTest, NineLettersAndTheControlsFitOneRow) {
  game_.element("TextWordActive").text = u"EVIDÊNCIA";
  LetterTiles t = tiles();
  ASSERT_EQ(t.tiles.size(), 11u);
  const platform::Rect& last = t.tiles.back().rect;
  EXPECT_LE(last.x + last.w, 500.01f);
  for (const LetterTile& tile : t.tiles) {
    EXPECT_GT(tile.rect.w, 30);
    EXPECT_EQ(tile.rect.y, t.tiles.front().rect.y);
  }
  // The controls are wider than the letters: their symbols are.
  EXPECT_GT(t.tiles[9].rect.w, t.tiles[0].rect.w);
  EXPECT_EQ(tileCaption(t.tiles[9]), u"\u232B");
  EXPECT_EQ(tileCaption(t.tiles[10]), u"\u2715");
}

}  // namespace
}  // namespace lumeno::desktop
