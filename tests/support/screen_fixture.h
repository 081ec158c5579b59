// screen_fixture.h: small packs of screens, and pixel reading, for the tests of
// what is drawn and of the input rules.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/resource_pack.h"

#if defined(LUMENO_WITH_SDL)
#include <SDL.h>
#endif

namespace lumeno::test_support {

// The bundled font, read from the source tree.
inline std::string bundledFont(const char* file = "DejaVuSans.ttf") {
  std::ifstream in(std::string(LUMENO_SOURCE_DIR) + "/resources/fonts/" + file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A pack with the regular font and one screen per (name, json).
inline platform::ResourcePack fontPack(std::initializer_list<std::pair<std::string, std::string>> screens) {
  platform::ResourcePack pack;
  pack.put("fonts/DejaVuSans", bundledFont());
  for (const auto& [name, json] : screens) pack.put("screens/" + name, json);
  return pack;
}

// A layout on a 540 x 960 canvas with a plain background and these elements.
inline std::string screenJson(const std::string& elements, const std::string& background = "#102030") {
  return R"({"canvas": [540, 960], "background": ")" + background + R"(", "elements": [)" + elements + "]}";
}

// No display is needed: the software renderer draws into memory.
inline void useNoDisplay() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
}

#if defined(LUMENO_WITH_SDL)
struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline Rgb pixel(SDL_Surface* s, int x, int y) {
  auto* row = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
  std::uint32_t value = reinterpret_cast<std::uint32_t*>(row)[x];
  Rgb out;
  SDL_GetRGB(value, s->format, &out.r, &out.g, &out.b);
  return out;
}

// Pixels in [x, x + w) x [y, y + h) for which the test holds.
inline int countPixels(SDL_Surface* s, int x, int y, int w, int h, const std::function<bool(Rgb)>& test) {
  int n = 0;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i)
      if (test(pixel(s, i, j))) ++n;
  return n;
}

inline int countColour(SDL_Surface* s, int x, int y, int w, int h, Rgb colour) {
  return countPixels(s, x, y, w, h, [&](Rgb p) { return p == colour; });
}

// A solid rectangle as SVG art, width x height in its own units.
inline std::string solidSvg(const char* fill, int width = 40, int height = 40) {
  std::string w = std::to_string(width), h = std::to_string(height);
  return R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + w + R"(" height=")" + h +
         R"("><rect x="0" y="0" width=")" + w + R"(" height=")" + h + R"(" fill=")" + fill + R"("/></svg>)";
}
#endif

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
