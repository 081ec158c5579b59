// scene_fixture.h: a screen of buttons and a text input that a dialog can cover.
#pragma once

#include "desktop/desktop_fixture.h"
#include "platform/resource_pack.h"

namespace lumeno::test_support {

// Buttons and a text input, with a dialog that can cover them.
inline platform::ResourcePack inputPack() {
  platform::ResourcePack pack;
  pack.put("screens/Play", screenJson(R"(
    {"name": "Word", "kind": "input", "rect": [20, 100, 500, 80], "maxLength": 6},
    {"name": "Ok", "kind": "button", "rect": [20, 300, 240, 80], "children": [
      {"name": "OkCaption", "kind": "label", "rect": [40, 310, 200, 60], "text": "Ok"}]},
    {"name": "Hint", "kind": "button", "rect": [280, 300, 240, 80], "text": "Hint"},
    {"name": "Later", "kind": "button", "rect": [20, 400, 240, 80], "text": "Later", "visible": false},
    {"name": "Dialog", "kind": "panel", "rect": [0, 250, 540, 300], "background": "#000000C0",
     "visible": false, "children": [
      {"name": "DialogFechar", "kind": "button", "rect": [200, 450, 140, 60]},
      {"name": "DialogText", "kind": "label", "rect": [0, 260, 540, 60], "text": "Pausa"}]}
  )"));
  pack.put("screens/Next", screenJson(R"(
    {"name": "Deco", "kind": "panel", "rect": [0, 0, 540, 100], "background": "#FFFFFF"},
    {"name": "Name", "kind": "input", "rect": [20, 500, 500, 80]},
    {"name": "Close", "kind": "button", "rect": [20, 700, 100, 60]}
  )"));
  return pack;
}

}  // namespace lumeno::test_support
