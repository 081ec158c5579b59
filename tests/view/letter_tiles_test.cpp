// The letter tiles: which letters, which are used, what a press types, when they hide.
#include "view/letter_tiles.h"

#include <gtest/gtest.h>

#include <set>

#include "support/screen_fixture.h"
#include "driver/headless.h"
#include "platform/utf.h"

namespace lumeno::view {
namespace {

using test_support::screenJson;

// The level screen's word label and input, with things that may cover the tiles.
platform::ResourcePack tilesPack() {
  // Elements listed later are drawn later, so all those after Entrada could cover the tiles.
  // Feedback and Strip share the band from y 330 to 350, yet the tests want tiles while Feedback
  // is visible and none once Strip is. Dialog and Strip start hidden and are switched on by the
  // test that needs them.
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
  // Builds the tiles anew from the elements as they are now. A test that changes the word or the
  // input has to call this again, since an earlier result keeps its old letters and used marks.
  // 540 is the canvas width that screenJson sets.
  LetterTiles tiles() { return letterTiles(game_.engine().drawRoots(), 540); }
  platform::Element& input() { return game_.element("Entrada"); }

  // Members are built in the order of declaration and game_ takes pack_, so pack_ has to stay
  // first. The empty callback registers no controllers, so no level rules react while the tests
  // change the elements.
  platform::ResourcePack pack_ = tilesPack();
  driver::Headless game_{pack_, std::string(), [](platform::ControllerRegistry&) {}};
};

// One character for each letter tile in the order shown, x for used and a dot for free, with the
// controls left out. IRMÃO with mão typed gives ..xxx.
std::string usedPattern(const LetterTiles& tiles) {
  std::string out;
  for (const LetterTile& t : tiles.tiles)
    if (t.kind == LetterTile::Kind::Letter) out += t.used ? 'x' : '.';
  return out;
}

// The letters as the player reads them, which differ from the word once a view brings its own
// order.
std::u16string shownLetters(const LetterTiles& tiles) {
  std::u16string out;
  for (const LetterTile& t : tiles.tiles)
    if (t.kind == LetterTile::Kind::Letter) out += t.letter;
  return out;
}

// Square, inside the canvas's margins, under the input, apart, and in reading order.
void expectTidyTiles(const LetterTiles& t, const platform::Rect& input) {
  for (std::size_t i = 0; i < t.tiles.size(); ++i) {
    const platform::Rect& r = t.tiles[i].rect;
    EXPECT_EQ(r.w, r.h) << i;
    EXPECT_EQ(r.w, t.tiles[0].rect.w) << i;
    EXPECT_GE(r.y, input.y + input.h) << i;
    // The margin is 14 on both sides: 526 is the canvas width of 540 less 14.
    EXPECT_GE(r.x, 14) << i;
    EXPECT_LE(r.x + r.w, 526) << i;
    // A press on the middle of a tile has to find that same tile, so the hit test and the drawn
    // places agree.
    EXPECT_EQ(tileAt(t, r.x + r.w / 2, r.y + r.h / 2), i);
    if (i == 0) continue;
    const platform::Rect& p = t.tiles[i - 1].rect;
    // Each tile is either on a lower row or to the right of the one before it. The strict
    // comparisons demand a gap, so tiles that merely touch fail.
    EXPECT_TRUE(r.y > p.y + p.h || (r.y == p.y && r.x > p.x + p.w)) << i;
  }
}

TEST_F(LetterTilesTest, OneTilePerLetterAsStoredThenTheControls) {
  LetterTiles t = tiles();
  ASSERT_TRUE(t.shown());
  EXPECT_EQ(t.input, &input());
  EXPECT_EQ(t.word, u"IRMÃO");
  // Five letters and then the three controls. Later tests press by index and rely on the controls
  // following the letters as delete, clear, shuffle.
  ASSERT_EQ(t.tiles.size(), 8u);
  const char16_t* letters[] = {u"I", u"R", u"M", u"Ã", u"O"};
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(t.tiles[i].kind, LetterTile::Kind::Letter);
    EXPECT_EQ(t.tiles[i].letter, letters[i]);
    // source is the letter's place in the word. It equals the tile's own index here because no
    // other order is set.
    EXPECT_EQ(t.tiles[i].source, i);
  }
  EXPECT_EQ(t.tiles[5].kind, LetterTile::Kind::Delete);
  EXPECT_EQ(t.tiles[6].kind, LetterTile::Kind::Clear);
  EXPECT_EQ(t.tiles[7].kind, LetterTile::Kind::Shuffle);
  EXPECT_EQ(tileCaption(t.tiles[5]), u"\u232B");
  EXPECT_EQ(tileCaption(t.tiles[6]), u"\u2715");
  EXPECT_EQ(tileCaption(t.tiles[7]), u"\u21C4");
  EXPECT_EQ(lettersLine(t), "letters: I R M Ã O");
  expectTidyTiles(t, input().rect);
  EXPECT_EQ(t.tiles[0].rect.w, kTileSize);
  EXPECT_FALSE(tileAt(t, input().rect.x + 1, input().rect.y + 1));
}

TEST_F(LetterTilesTest, LongWordsTakeTwoRowsAndOnlyTheLongestSmallerTiles) {
  struct Case {
    const char16_t* word;
    std::size_t rows;
    bool controlsWithLetters;  // on the last letter row rather than their own
    bool fullSize;
  };
  // With its controls SOL makes 6 tiles and fits one row. IRMÃO makes 8 and PARTIR 9, and their
  // controls take a row of their own. EVIDÊNCIA makes 12 and wraps its letters, so the controls
  // join the second letter row at full size. Twelve letters make 15 tiles, which fit two rows only
  // when smaller.
  const Case cases[] = {
      {u"SOL", 1, true, true},       {u"IRMÃO", 2, false, true},        {u"PARTIR", 2, false, true},
      {u"EVIDÊNCIA", 2, true, true}, {u"ABCDEFGHIJKL", 2, true, false},  // longer than any word the game has
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::u8(c.word));
    game_.element("TextWordActive").text = c.word;
    LetterTiles t = tiles();
    ASSERT_EQ(t.tiles.size(), std::u16string_view(c.word).size() + 3);
    expectTidyTiles(t, input().rect);
    // Counts the distinct tops. Comparing floats exactly works because expectTidyTiles has already
    // required tiles of one row to share the same y.
    std::set<float> rows;
    for (const LetterTile& tile : t.tiles) rows.insert(tile.rect.y);
    EXPECT_EQ(rows.size(), c.rows);
    // The last three tiles are controls, so the last letter is the fourth from the end: with 8
    // tiles that is index 4.
    const LetterTile& lastLetter = t.tiles[t.tiles.size() - 4];
    EXPECT_EQ(lastLetter.rect.y == t.tiles.back().rect.y, c.controlsWithLetters);
    EXPECT_EQ(t.tiles[0].rect.w == kTileSize, c.fullSize);
    // However long the word, tiles must not shrink below 48 units, so they stay large enough to
    // press.
    EXPECT_GE(t.tiles[0].rect.w, 48);
  }
}

TEST_F(LetterTilesTest, TheKthTileOfALetterIsUsedOnceTheInputHoldsKOfIt) {
  struct Case {
    const char16_t* word;
    const char16_t* typed;
    const char* used;
  };
  // Marks go by how many of a letter were typed, not by where they stand in the input, and case is
  // ignored while accents are not.
  const Case cases[] = {
      {u"IRMÃO", u"", "....."},        {u"IRMÃO", u"mão", "..xxx"},  // lower case against the stored upper case
      {u"IRMÃO", u"MAO", "..x.x"},                                   // an unaccented A is another letter
      {u"PARTIR", u"r", "..x..."},                                   // the first R first
      {u"PARTIR", u"Rr", "..x..x"},                                  // then both
      {u"PARTIR", u"rrr", "..x..x"},                                 // a third R has no tile
      {u"AÇÚCAR", u"çúcar", "xxxx.x"},                               // one A typed: the first A
      {u"casa", u"CASA", "xxxx"},                                    // a word stored in lower case
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::u8(c.word) + " / " + platform::u8(c.typed));
    game_.element("TextWordActive").text = c.word;
    // Set directly and not through pressTile, so the input can hold letters that no free tile
    // could have typed, such as a third R.
    input().text = c.typed;
    EXPECT_EQ(usedPattern(tiles()), c.used);
  }
}

TEST_F(LetterTilesTest, PressesTypeTheLetterAsStoredDeleteAndClear) {
  game_.element("TextWordActive").text = u"AÇÃO";
  // The tiles are rebuilt for each press because a used mark is fixed when the list is made. With
  // four letters, 0 to 3 are letters, 4 is delete, 5 is clear and 6 is shuffle.
  EXPECT_TRUE(pressTile(tiles(), 1));  // Ç
  EXPECT_TRUE(pressTile(tiles(), 2));  // Ã
  EXPECT_EQ(input().text, u"ÇÃ");
  EXPECT_FALSE(pressTile(tiles(), 1));  // used: types nothing
  EXPECT_EQ(input().text, u"ÇÃ");
  EXPECT_TRUE(pressTile(tiles(), 4));  // delete
  EXPECT_EQ(input().text, u"Ç");
  EXPECT_TRUE(pressTile(tiles(), 5));  // clear
  EXPECT_EQ(input().text, u"");
  // The result tells whether the press changed the input, so delete and clear answer false on an
  // empty one, as does an index past the last tile.
  EXPECT_FALSE(pressTile(tiles(), 4));  // nothing to delete or clear
  EXPECT_FALSE(pressTile(tiles(), 5));
  EXPECT_FALSE(pressTile(tiles(), 99));

  // The input's own limit holds.
  game_.element("TextWordActive").text = u"ABCDEFGH";
  // All eight indexes are letters, but Entrada has a maxLength of 6, so the presses for G and H
  // add nothing.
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
    // Opening the screen again restores the layout, so a change made by one case does not reach
    // the next.
    game_.open("Level");
    c.change(game_);
    LetterTiles t = tiles();
    EXPECT_EQ(t.shown(), c.shown);
    EXPECT_EQ(lettersLine(t).empty(), !c.shown);
    if (!c.shown) {
      EXPECT_TRUE(t.tiles.empty());
      // A hidden board has no tiles, so index 0 is already out of range and the press has to be
      // refused without touching the input.
      EXPECT_FALSE(pressTile(t, 0));
    }
  }
  // Something drawn over everything, as an advertisement is, hides them too.
  game_.open("Level");
  // This is a copy of the list, so adding the cover leaves the engine's own roots alone. Last in
  // the list means drawn last. The list holds only a pointer, so cover has to live until
  // letterTiles returns.
  auto roots = game_.engine().drawRoots();
  platform::Element cover("Cover", platform::ElementKind::Panel);
  cover.rect = {0, 0, 540, 960};
  // The alpha is 242 of 255, so a cover that lets a little show through hides the tiles too.
  cover.background = {11, 18, 32, 242};
  roots.push_back(&cover);
  EXPECT_FALSE(letterTiles(roots, 540).shown());
}

TileView selectedView() {
  TileView view;
  view.selected = true;
  return view;
}

TEST_F(LetterTilesTest, ASelectedWordIsReplacedByTheNextPress) {
  game_.element("TextWordActive").text = u"AÇÃO";
  input().text = u"ação";
  // Every letter is in the input, yet no tile counts as used: the next press replaces the text, so
  // all letters must be free to type.
  EXPECT_EQ(usedPattern(letterTiles(game_.engine().drawRoots(), 540, selectedView())), "....");
  struct Case {
    std::size_t tile;
    const char16_t* after;
  };
  // Tile 1 leaves only Ç and does not append it, and delete removes the whole selected word, not
  // just its last letter.
  const Case cases[] = {{1, u"Ç"}, {0, u"A"}, {4, u""}, {5, u""}};  // letters, delete, clear
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tile);
    // The press of the case before changed the input, so the word goes back in before the tiles
    // are built.
    input().text = u"ação";
    LetterTiles t = letterTiles(game_.engine().drawRoots(), 540, selectedView());
    ASSERT_TRUE(t.replacing);
    EXPECT_TRUE(pressTile(t, c.tile));
    EXPECT_EQ(input().text, c.after);
  }
  // Nothing to select in an empty input; the shuffle control types nothing.
  input().text.clear();
  LetterTiles empty = letterTiles(game_.engine().drawRoots(), 540, selectedView());
  EXPECT_FALSE(empty.replacing);
  // Index 6 is the shuffle control. pressTile only types or removes text; a new order comes from
  // shuffledOrder and is handed in through the view.
  EXPECT_FALSE(pressTile(empty, 6));
  EXPECT_EQ(input().text, u"");
}

TEST_F(LetterTilesTest, TheViewsOrderHoldsForItsOwnWordOnly) {
  struct Case {
    const char* what;
    TileView view;
    const char16_t* shown;
  };
  // An order lists places in the word in the sequence shown, so 4 3 2 1 0 turns IRMÃO into OÃMRI.
  // It counts only if it was made for this exact word and holds each place once; otherwise the
  // word's own order is used. IRMÃS has the same length, so checking the length alone would let a
  // stale order through.
  const Case cases[] = {
      {"reversed", {{4, 3, 2, 1, 0}, u"IRMÃO"}, u"OÃMRI"},
      {"another word's", {{4, 3, 2, 1, 0}, u"IRMÃS"}, u"IRMÃO"},
      {"too short", {{1, 0}, u"IRMÃO"}, u"IRMÃO"},
      {"not an order", {{0, 0, 1, 2, 3}, u"IRMÃO"}, u"IRMÃO"},
      {"out of range", {{0, 1, 2, 3, 9}, u"IRMÃO"}, u"IRMÃO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    input().text.clear();
    LetterTiles t = letterTiles(game_.engine().drawRoots(), 540, c.view);
    EXPECT_EQ(shownLetters(t), c.shown);
    // A press types the letter shown, not the word's letter at that place.
    EXPECT_TRUE(pressTile(t, 0));
    EXPECT_EQ(input().text, std::u16string(1, c.shown[0]));
  }
  // Used marks go to the first tiles of a letter as shown: R I T R A P.
  game_.element("TextWordActive").text = u"PARTIR";
  input().text = u"r";
  const TileView reversed{{5, 4, 3, 2, 1, 0}, u"PARTIR"};
  // One R is typed, so the mark falls on the first R shown. That is tile 0, though it is the
  // word's last letter.
  EXPECT_EQ(usedPattern(letterTiles(game_.engine().drawRoots(), 540, reversed)), "x.....");
}

TEST_F(LetterTilesTest, EveryShuffleReadsDifferentlyFromTheOrderBefore) {
  // The fixed seed gives the same random numbers in each run, so a failure can be repeated.
  std::mt19937 random(7);
  // AB has only two orders, so each shuffle has to swap it. In AAB and ARARA, exchanging equal
  // letters changes the indexes but not what is read, so an order must be judged by its letters.
  for (const char16_t* word : {u"IRMÃO", u"AB", u"AAB", u"ARARA", u"EVIDÊNCIA"}) {
    SCOPED_TRACE(platform::u8(word));
    game_.element("TextWordActive").text = word;
    TileView view;
    std::u16string before = shownLetters(tiles());
    for (int press = 0; press < 40; ++press) {
      // The current view goes in, so the new order is compared with what is shown now and not with
      // the plain word. orderedWord has to be set along with it, or letterTiles ignores the order.
      view.order = shuffledOrder(letterTiles(game_.engine().drawRoots(), 540, view), random);
      view.orderedWord = word;
      std::u16string now = shownLetters(letterTiles(game_.engine().drawRoots(), 540, view));
      EXPECT_NE(now, before) << press;
      std::u16string a = now, b = word;
      std::sort(a.begin(), a.end());
      std::sort(b.begin(), b.end());
      EXPECT_EQ(a, b);  // the same letters
      before = now;
    }
    EXPECT_EQ(game_.element("TextWordActive").text, word);  // the word the rules read stays
  }
  // One letter repeated has no other order.
  game_.element("TextWordActive").text = u"AA";
  // AA reads the same in either order, so the call must give up looking for a different one and
  // still return both places.
  EXPECT_EQ(shuffledOrder(tiles(), random).size(), 2u);
}

}  // namespace
}  // namespace lumeno::view
