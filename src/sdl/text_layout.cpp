// text_layout.cpp: greedy line breaking with TTF_SizeUTF8, and line-by-line drawing.
#include "sdl/text_layout.h"

#include <algorithm>

namespace lumeno::sdl {

namespace {

int widthOf(TTF_Font* font, const std::string& utf8) {
  if (utf8.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return 0;
  return w;
}

// Bytes taken by the first `count` code points.
std::size_t bytesOf(const std::string& utf8, int count) {
  std::size_t i = 0;
  for (int n = 0; n < count && i < utf8.size(); ++n) {
    ++i;
    while (i < utf8.size() && (static_cast<unsigned char>(utf8[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

std::vector<std::string> split(const std::string& text, char at) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.find(at, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

}  // namespace

TextLines breakLines(TTF_Font* font, const std::string& utf8, int wrapWidth) {
  TextLines out;
  if (!font || utf8.empty()) return out;
  std::string text = utf8;
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  for (const std::string& paragraph : split(text, '\n')) {
    if (wrapWidth <= 0) {
      out.lines.push_back(paragraph);
      continue;
    }
    std::string line;
    bool started = false;  // the line holds at least one word (maybe an empty one)
    for (std::string word : split(paragraph, ' ')) {
      std::string candidate = started ? line + " " + word : word;
      if (widthOf(font, candidate) <= wrapWidth) {
        line = std::move(candidate);
        started = true;
        continue;
      }
      if (started) out.lines.push_back(line);
      // A word wider than the whole line goes in pieces, as many characters as fit.
      while (widthOf(font, word) > wrapWidth) {
        int extent = 0, count = 0;
        TTF_MeasureUTF8(font, word.c_str(), wrapWidth, &extent, &count);
        std::size_t cut = bytesOf(word, std::max(count, 1));
        if (cut >= word.size()) break;  // one character wider than the line stays as it is
        out.lines.push_back(word.substr(0, cut));
        word.erase(0, cut);
        out.splitWord = true;
      }
      line = std::move(word);
      started = true;
    }
    out.lines.push_back(line);
  }
  for (const std::string& line : out.lines) out.width = std::max(out.width, widthOf(font, line));
  int n = static_cast<int>(out.lines.size());
  out.height = n == 0 ? 0 : (n - 1) * TTF_FontLineSkip(font) + TTF_FontHeight(font);
  return out;
}

SdlPtr<SDL_Surface> renderLines(TTF_Font* font, const TextLines& text, SDL_Color color, platform::Align align) {
  if (!font || text.width <= 0 || text.height <= 0) return nullptr;
  SdlPtr<SDL_Surface> block(SDL_CreateRGBSurfaceWithFormat(0, text.width, text.height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!block) return nullptr;
  // Clear in the text's own colour: blending glyph edges over it then keeps
  // their colour, where clear black would darken them.
  SDL_FillRect(block.get(), nullptr, SDL_MapRGBA(block->format, color.r, color.g, color.b, 0));
  const int skip = TTF_FontLineSkip(font);
  int y = 0;
  for (const std::string& line : text.lines) {
    if (!line.empty()) {
      SdlPtr<SDL_Surface> drawn(TTF_RenderUTF8_Blended(font, line.c_str(), color));
      if (drawn) {
        int x = 0;
        if (align == platform::Align::Center) x = (text.width - drawn->w) / 2;
        if (align == platform::Align::Right) x = text.width - drawn->w;
        SDL_Rect at{x, y, drawn->w, drawn->h};
        SDL_SetSurfaceBlendMode(drawn.get(), SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(drawn.get(), nullptr, block.get(), &at);
      }
    }
    y += skip;
  }
  return block;
}

}  // namespace lumeno::sdl
