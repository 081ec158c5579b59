// text_layout.h: breaking text into lines and drawing the lines.
//
// The renderer and the layout checks both break text here, so what a test
// measures is what a player sees: lines break at spaces (and at "\n"); a word
// wider than the whole width is split between characters, which the checks
// count as text that does not fit.
#pragma once

#include <string>
#include <vector>

#include "sdl/sdl_handles.h"
#include "platform/element.h"

namespace lumeno::sdl {

struct TextLines {
  std::vector<std::string> lines;  // UTF-8
  int width = 0;                   // the widest line, in pixels
  int height = 0;                  // the whole block, in pixels
  bool splitWord = false;          // a word had to be split to fit the width
};

// Lines of utf8 in the font no wider than wrapWidth pixels; 0 breaks at "\n" only.
TextLines breakLines(TTF_Font* font, const std::string& utf8, int wrapWidth);

// The lines on a transparent surface as wide as the widest, each aligned
// within it; null when there is nothing to draw.
SdlPtr<SDL_Surface> renderLines(TTF_Font* font, const TextLines& text, SDL_Color color, platform::Align align);

}  // namespace lumeno::sdl
