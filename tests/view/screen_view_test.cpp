// What a screen shows and offers, with the role of each line, as the page's mirror reads it.
#include "view/screen_view.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/screen_fixture.h"
#include "driver/headless.h"

namespace lumeno::view {
namespace {

using test_support::screenJson;

platform::ResourcePack boardPack() {
  platform::ResourcePack pack;
  pack.put("screens/Board", screenJson(R"(
    {"name": "Minutes", "kind": "label", "rect": [200, 20, 40, 40], "text": "0"},
    {"name": "Colon", "kind": "label", "rect": [240, 20, 10, 40], "text": ":"},
    {"name": "Seconds", "kind": "label", "rect": [250, 20, 40, 40], "text": "58"},
    {"name": "FoundCounter", "kind": "label", "rect": [400, 80, 100, 40], "text": "1/3"},
    {"name": "TextWordActive", "kind": "label", "rect": [20, 140, 500, 60], "text": "ALGO"},
    {"name": "Entrada", "kind": "input", "rect": [20, 220, 400, 60], "text": "la"},
    {"name": "Ok", "kind": "button", "rect": [430, 220, 90, 60], "children": [
      {"name": "OkCaption", "kind": "label", "rect": [440, 230, 70, 40], "text": "OK"}]},
    {"name": "Certo", "kind": "label", "rect": [20, 480, 500, 40], "text": "Certo!"},
    {"name": "Slot0", "kind": "label", "rect": [20, 540, 200, 40], "text": "GOL"},
    {"name": "Rules", "kind": "button", "rect": [20, 900, 100, 50]},
    {"name": "Sheet", "kind": "panel", "rect": [0, 520, 540, 440], "background": "#223344", "visible": false}
  )"));
  return pack;
}

TEST(ScreenView, GivesEachLineItsRoleInReadingOrder) {
  platform::ResourcePack pack = boardPack();
  driver::Headless game(pack, {}, [](platform::ControllerRegistry&) {});
  game.open("Board");
  ScreenView view = describeScreen(game.engine().drawRoots());
  std::vector<std::pair<LineRole, std::string>> lines;
  // Role and text are compared as pairs, so one check covers the order as well. The caption OK and
  // the typed "la" are not among the lines; they belong to the button and the input.
  for (const ScreenLine& line : view.lines) lines.emplace_back(line.role, line.text);
  const std::vector<std::pair<LineRole, std::string>> expected = {
      {LineRole::Clock, "0:58"},     {LineRole::Count, "1/3"},     {LineRole::MainWord, "ALGO"},
      {LineRole::Verdict, "Certo!"}, {LineRole::FoundWord, "GOL"},
  };
  EXPECT_EQ(lines, expected);
  // ASSERT stops the test on a wrong count, before the indexing below could run past the end.
  ASSERT_EQ(view.buttons.size(), 2u);
  EXPECT_EQ(view.buttons[0].caption, "OK");     // from the label inside it
  EXPECT_EQ(view.buttons[1].caption, "Rules");  // no caption: its name
  EXPECT_EQ(view.input, &game.element("Entrada"));
  EXPECT_EQ(view.tiles.word, u"ALGO");
  EXPECT_EQ(view.tiles.tiles.size(), 7u);  // four letters, delete, clear, shuffle

  // An opaque sheet over the bottom hides the found word and the button under it.
  game.element("Sheet").setActive(true);
  // The earlier view was built before the sheet appeared, so the screen is described again. Of the
  // five lines GOL is gone, which leaves the clock, the count, the word and the verdict.
  view = describeScreen(game.engine().drawRoots());
  ASSERT_EQ(view.lines.size(), 4u);
  EXPECT_EQ(view.lines.back().role, LineRole::Verdict);
  ASSERT_EQ(view.buttons.size(), 1u);
  EXPECT_EQ(view.buttons[0].caption, "OK");
}

}  // namespace
}  // namespace lumeno::view
