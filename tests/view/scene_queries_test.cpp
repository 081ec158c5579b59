// What the pointer and the keyboard reach in the element tree.
#include "view/scene_queries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "driver/headless.h"
#include "support/screen_fixture.h"

namespace lumeno::view {
namespace {

using test_support::inputPack;
using test_support::screenJson;

// Points and rectangles share the layout's coordinates: (140, 340) lies in Ok, which spans x 20 to
// 260 and y 300 to 380, and in its caption too, while (300, 800) lies on no element and gives
// null.
TEST(SceneQueries, PointerTargetsAndEscape) {
  platform::ResourcePack pack = inputPack();
  driver::Headless game(pack, {}, [](platform::ControllerRegistry&) {});
  game.open("Play");
  Roots roots = game.engine().drawRoots();
  EXPECT_EQ(pointerTarget(roots, 140, 340), &game.element("Ok"));  // the label lets it through
  EXPECT_EQ(buttonAt(roots, 400, 340), &game.element("Hint"));
  EXPECT_EQ(buttonAt(roots, 140, 120), nullptr);  // the input is no button
  EXPECT_EQ(pointerTarget(roots, 140, 120), &game.element("Word"));
  EXPECT_EQ(buttonAt(roots, 300, 800), nullptr);
  EXPECT_EQ(firstShownInput(roots), &game.element("Word"));
  EXPECT_EQ(escapeButton(roots), &game.element("Ok"));

  // The dialog spans y 250 to 550 and so lies over Ok and Hint. Its background is see-through, yet
  // it takes the press that Ok got before, and Escape moves to the dialog's own button. The roots
  // taken before this change are used again, so the queries have to read visibility when they are
  // called.
  game.element("Dialog").setActive(true);
  EXPECT_EQ(pointerTarget(roots, 140, 340), &game.element("Dialog"));
  EXPECT_EQ(buttonAt(roots, 270, 480), &game.element("DialogFechar"));
  EXPECT_EQ(escapeButton(roots), &game.element("DialogFechar"));

  game.open("Next");
  roots = game.engine().drawRoots();
  EXPECT_EQ(escapeButton(roots), &game.element("Close"));
  EXPECT_FALSE(inTree(roots, nullptr));
  EXPECT_TRUE(inTree(roots, &game.element("Name")));
}

TEST(SceneQueries, OutsideButtonAndBackdropColour) {
  platform::ResourcePack pack;
  // Later elements lie over earlier ones: Night hides Sky, while Rules and Settings tint whatever
  // is below them. The last argument is the layout's own background, which base repeats further
  // down.
  pack.put("screens/Panels", screenJson(R"(
    {"name": "Sky", "kind": "image", "rect": [0, 0, 540, 960], "background": "#8ED1F2"},
    {"name": "Night", "kind": "image", "rect": [0, 0, 540, 960], "background": "#1C2541", "visible": false},
    {"name": "Tools", "kind": "button", "rect": [0, 900, 540, 60], "background": "#546E7A"},
    {"name": "Rules", "kind": "image", "rect": [0, 0, 540, 960], "background": "#000000CC", "visible": false},
    {"name": "Settings", "kind": "button", "rect": [0, 0, 540, 960], "background": "#00000080",
     "visible": false, "children": [
      {"name": "Music", "kind": "button", "rect": [90, 300, 360, 60]}]},
    {"name": "Ad", "kind": "button", "rect": [0, 0, 540, 120], "visible": false}
  )",
                                        "#102030"));
  driver::Headless game(pack, {}, [](platform::ControllerRegistry&) {});
  game.open("Panels");
  Roots roots = game.engine().drawRoots();
  const platform::Color base{0x10, 0x20, 0x30, 255};
  auto hex = [&] {
    platform::Color c = backdropColor(roots, 540, 960, base);
    // A hash, six hex digits and the terminating zero fill the eight bytes exactly.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
    return std::string(text);
  };
  // The expected colours are blends per channel. Rules has alpha CC, 204 of 255, and lets a fifth
  // of Sky through: 142, 209, 242 become 28, 42, 48, which is #1C2A30. Settings has alpha 80, 128
  // of 255, and lets 127/255 through, giving 71, 104, 121, or #476879.
  struct Case {
    std::vector<const char*> shown;
    const char* colour;
    const char* outside;  // what a tap in the bars presses
  };
  // Tools is a bar of buttons, not a backdrop; an image backdrop presses nothing;
  // anything over the backdrop's edges keeps the tap from it.
  const Case cases[] = {
      {{}, "#8ED1F2", nullptr},
      {{"Night"}, "#1C2541", nullptr},
      {{"Rules"}, "#1C2A30", nullptr},
      {{"Settings"}, "#476879", "Settings"},
      {{"Night", "Settings"}, "#0E1220", "Settings"},
      {{"Settings", "Ad"}, "#476879", nullptr},
  };
  for (const Case& c : cases) {
    // Each case sets all four, so nothing stays shown from the case before. Sky and Tools are not
    // in the list and stay visible throughout.
    for (const char* name : {"Night", "Rules", "Settings", "Ad"})
      game.element(name).setActive(std::find_if(c.shown.begin(), c.shown.end(), [&](const char* s) {
                                     return std::string(s) == name;
                                   }) != c.shown.end());
    SCOPED_TRACE(c.colour);
    EXPECT_EQ(hex(), c.colour);
    EXPECT_EQ(outsideButton(roots, 540, 960), c.outside ? &game.element(c.outside) : nullptr);
  }
  // The last case leaves Settings and Ad shown. With Sky and Settings hidden, only Tools and Ad
  // remain, and neither spans the canvas.
  game.element("Sky").setActive(false);
  game.element("Settings").setActive(false);
  EXPECT_EQ(hex(), "#102030");  // nothing covers the canvas: the layout's own
}

TEST(SceneQueries, FocusOrderWrapsBothWays) {
  platform::ResourcePack pack = inputPack();
  driver::Headless game(pack, {}, [](platform::ControllerRegistry&) {});
  game.open("Play");
  Roots roots = game.engine().drawRoots();
  auto* word = &game.element("Word");
  auto* ok = &game.element("Ok");
  auto* hint = &game.element("Hint");
  EXPECT_EQ(focusOrder(roots), (std::vector<platform::Element*>{word, ok, hint}));
  // The last argument means backwards. With no focus yet, a forward step starts at the first
  // element and a backward one at the last; past either end the order wraps.
  EXPECT_EQ(nextFocus(roots, nullptr, false), word);
  EXPECT_EQ(nextFocus(roots, nullptr, true), hint);
  EXPECT_EQ(nextFocus(roots, hint, false), word);
  EXPECT_EQ(nextFocus(roots, word, true), hint);
  EXPECT_EQ(nextFocus(roots, ok, false), hint);
}

}  // namespace
}  // namespace lumeno::view
