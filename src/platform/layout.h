// layout.h: screens as data. A layout file becomes an element tree plus the
// controllers to attach, or a LayoutError naming the file and the element.
//
// File shape (JSON):
//   { "canvas": [540, 960], "background": "#RRGGBB",
//     "elements": [ ELEMENT, ... ] }
// ELEMENT:
//   { "name": "Ok", "kind": "panel|image|label|button|input",
//     "rect": [x, y, w, h], "visible": true, "tag": "Nota",
//     "text": "...", "fontSize": 24, "color": "#RRGGBB[AA]",
//     "background": "#RRGGBB[AA]", "align": "left|center|right", "radius": 8,
//     "image": "art/name", "nightImage": "art/name", "fill": 1.0, "rotation": 0,
//     "maxLength": 24,
//     "sound": { "clip": "sound/name", "loop": false, "playOnLoad": false, "volume": 1 },
//     "controllers": [ { "type": "GeralApi", "refs": { "Words": ["Slot0", ...] },
//                        "fields": { "minutos": 0 } } ],
//     "children": [ ELEMENT, ... ] }
// An entry { "include": "screens/parts/Name" } in any element list stands for
// the elements of that resource (a file of the same shape without "canvas"),
// so screens can share parts; includes nest at most 8 deep.
// Names are unique per screen; unknown keys are errors, so typos never pass silently.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/element.h"

namespace lumeno::platform {

class LayoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ControllerEntry {
  std::string type;
  Element* element = nullptr;
  nlohmann::json refs = nlohmann::json::object();
  nlohmann::json fields = nlohmann::json::object();
};

struct Layout {
  std::string file;  // for messages
  float canvasWidth = 540;
  float canvasHeight = 960;
  Color background{0, 0, 0, 255};
  std::u16string title;                      // what a person reads as the screen's name; empty for none
  std::string language;                      // the language its words are in ("pt", "en"); empty for both or none
  std::unique_ptr<Element> root;             // an unnamed panel holding the top-level elements
  std::vector<ControllerEntry> controllers;  // in layout order (pre-order)
};

// Finds the text of an included part by resource name; nothing when missing.
using IncludeResolver = std::function<std::optional<std::string_view>(const std::string&)>;

// The most includes one layout may expand, counting each time a part is
// included; the game's screens use a handful.
inline constexpr int kMaxIncludes = 256;

// Parses a layout; throws LayoutError with "<file>: <element>: <problem>".
// Parts nest at most 8 deep and each is parsed once.
Layout parseLayout(const std::string& file, std::string_view jsonText, const IncludeResolver& includes = {});

// "#RRGGBB" or "#RRGGBBAA"; false when malformed.
bool parseColor(const std::string& text, Color& out);

}  // namespace lumeno::platform
