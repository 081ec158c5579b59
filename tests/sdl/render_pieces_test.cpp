// The renderer's small parts: letterbox arithmetic, the bounded cache, SVG
// sizing, line breaking.
#if defined(LUMENO_WITH_SDL)

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "support/screen_fixture.h"
#include "sdl/lru_cache.h"
#include "sdl/svg_size.h"
#include "sdl/text_layout.h"
#include "view/viewport.h"

namespace lumeno::sdl {
namespace {

// Each renderer helper is tested alone with small worked inputs, without a window. Most tests walk
// a table of cases and name the current one with SCOPED_TRACE. The canvas, cache and SVG tests
// need no SDL setup, while the line-breaking tests share a fixture that opens the bundled font.
// That fixture measures text with the font itself, so the expected widths follow the font instead
// of being fixed pixel counts.
TEST(FitCanvas, KeepsAspectAndCentres) {
  struct Case {
    int w, h;
    float scale, offsetX, offsetY;
  };
  // The smaller of the two ratios sets the scale, and the space left over is halved. For 1920x1080
  // that is min(3.56, 1.125) = 1.125; the canvas becomes 607.5 wide, so each side bar is (1920 -
  // 607.5) / 2 = 656.25.
  const Case cases[] = {
      {540, 960, 1.0f, 0, 0},    {1080, 1920, 2.0f, 0, 0}, {1920, 1080, 1.125f, 656.25f, 0},  // wide: bars at the sides
      {540, 1200, 1.0f, 0, 120},  // tall: bars above and below
      {270, 960, 0.5f, 0, 240},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    view::Viewport v = view::fitCanvas(540, 960, c.w, c.h);
    EXPECT_FLOAT_EQ(v.scale, c.scale);
    EXPECT_FLOAT_EQ(v.offsetX, c.offsetX);
    EXPECT_FLOAT_EQ(v.offsetY, c.offsetY);
    EXPECT_FLOAT_EQ(v.width, 540 * c.scale);
    EXPECT_FLOAT_EQ(v.height, 960 * c.scale);
    // Output and canvas coordinates map back and forth.
    platform::Rect r = v.toOutput({100, 200, 50, 60});
    float x = 0, y = 0;
    v.toCanvas(r.x, r.y, x, y);
    EXPECT_NEAR(x, 100, 1e-3);
    EXPECT_NEAR(y, 200, 1e-3);
  }
  view::Viewport empty = view::fitCanvas(540, 960, 0, 0);  // a minimised window
  // A scale of zero could not be undone when mapping output points back to the canvas.
  EXPECT_GT(empty.scale, 0);
}

TEST(LruCacheTest, ForgetsTheLeastRecentlyUsedPastItsBound) {
  LruCache<int, std::unique_ptr<int>> cache(3);
  for (int i = 1; i <= 3; ++i) cache.insert(i, std::make_unique<int>(i * 10));
  // A lookup counts as use, which leaves 2 as the oldest entry when 4 arrives.
  ASSERT_NE(cache.find(1), nullptr);  // 1 is now the most recent
  cache.insert(4, std::make_unique<int>(40));
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_FALSE(cache.contains(2));
  EXPECT_TRUE(cache.contains(1));
  EXPECT_EQ(**cache.find(4), 40);
  cache.insert(3, std::make_unique<int>(33));  // replacing keeps one entry
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_EQ(**cache.find(3), 33);
  // Null values take up room like others; a hundred inserts leave just the last three keys.
  for (int i = 100; i < 200; ++i) cache.insert(i, nullptr);
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_TRUE(cache.contains(199));
}

TEST(LruCacheTest, KeepsItsTotalCostUnderTheBudget) {
  // Up to 100 entries with a total cost of 1000, so in this test the cost is what forces entries
  // out.
  LruCache<int, int> cache(100, 1000);
  cache.insert(1, 1, 400);
  cache.insert(2, 2, 400);
  EXPECT_EQ(cache.cost(), 800u);
  // Called for its effect on the order: without it 1 would be the one dropped when 1200 exceeds
  // 1000.
  cache.find(1);
  cache.insert(3, 3, 400);  // over budget: the least recent (2) goes
  EXPECT_FALSE(cache.contains(2));
  EXPECT_TRUE(cache.contains(1));
  EXPECT_EQ(cache.cost(), 800u);
  cache.insert(1, 1, 100);  // replacing updates the cost
  EXPECT_EQ(cache.cost(), 500u);
  cache.insert(4, 4, 5000);  // larger than the budget alone: kept, everything else goes
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_TRUE(cache.contains(4));
  EXPECT_EQ(cache.cost(), 5000u);
}

TEST(SvgSize, ReadsTheDocumentsOwnSize) {
  struct Case {
    const char* svg;
    bool known;
    float w, h;
  };
  // Plain numbers and px are read directly, in either kind of quotes. Percentages fall back to the
  // viewBox, so "100%" with "0,0,8,4" gives 8 by 4, while em without a viewBox leaves the size
  // unknown. The tag name must match whole, which rules out svgfoo.
  const Case cases[] = {
      {R"(<svg width="24" height="12"></svg>)", true, 24, 12},
      {R"(<?xml version="1.0"?><svg xmlns="http://www.w3.org/2000/svg" width="24px" height='30px'/>)", true, 24, 30},
      {R"(<svg viewBox="0 0 100 50"></svg>)", true, 100, 50},
      {R"(<svg width="100%" height="100%" viewBox="0,0,8,4"></svg>)", true, 8, 4},
      {R"(<svg width="10em" height="3"></svg>)", false, 0, 0},
      {R"(<svgfoo width="1" height="1"/>)", false, 0, 0},
      // Past float's range, or written so: no size to draw at.
      {R"(<svg viewBox="0 0 4e39 10"></svg>)", false, 0, 0},
      {R"(<svg width="inf" height="3"></svg>)", false, 0, 0},
      {"not svg", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.svg);
    float w = 0, h = 0;
    EXPECT_EQ(svgIntrinsicSize(c.svg, w, h), c.known);
    if (c.known) {
      EXPECT_FLOAT_EQ(w, c.w);
      EXPECT_FLOAT_EQ(h, c.h);
    }
  }
}

TEST(SvgSize, RewritesOnlyTheRootSize) {
  std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="12">)"
                    R"(<rect width="24" height="12" stroke-width="2"/></svg>)";
  std::string sized = svgWithSize(svg, 96, 48);
  float w = 0, h = 0;
  ASSERT_TRUE(svgIntrinsicSize(sized, w, h));
  EXPECT_FLOAT_EQ(w, 96);
  EXPECT_FLOAT_EQ(h, 48);
  // The drawing keeps its own coordinates through a viewBox of the old size.
  EXPECT_NE(sized.find(R"(viewBox="0 0 24.000000 12.000000")"), std::string::npos) << sized;
  // The child repeats the root's old numbers and has a stroke-width, so a plain text replacement
  // over the document would show up here.
  EXPECT_NE(sized.find(R"(<rect width="24" height="12" stroke-width="2"/>)"), std::string::npos) << sized;
  // The closing bracket in the search text matters: the rect has the same two attributes but goes
  // on with stroke-width, so only an unchanged root could match.
  EXPECT_EQ(sized.find(R"(width="24" height="12">)"), std::string::npos) << sized;

  // An existing viewBox is kept as it is and no second one is added.
  std::string boxed = svgWithSize(R"(<svg viewBox="0 0 5 5"/>)", 50, 50);
  EXPECT_EQ(boxed, R"(<svg viewBox="0 0 5 5" width="50" height="50"/>)");
  EXPECT_EQ(svgWithSize("plain text", 10, 10), "plain text");
}

// The bundled font at a size, for the line-breaking tests.
class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(TTF_Init(), 0);
    bytes_ = test_support::bundledFont();
    // SDL reads from this memory without copying it, so bytes_ must outlive the font. The 1 hands
    // the stream to TTF, which closes it with the font.
    font_ = TTF_OpenFontRW(SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size())), 1, 24);
    ASSERT_NE(font_, nullptr) << TTF_GetError();
  }
  void TearDown() override {
    // TearDown also runs after a failed SetUp, when the font may be null.
    if (font_) TTF_CloseFont(font_);
    TTF_Quit();
  }
  int width(const std::string& s) {
    int w = 0, h = 0;
    TTF_SizeUTF8(font_, s.c_str(), &w, &h);
    return w;
  }

  std::string bytes_;
  TTF_Font* font_ = nullptr;
};

TEST_F(TextLayoutTest, BreaksAtSpacesToFitTheWidth) {
  const std::string text = "uma frase comprida que precisa de várias linhas para caber";
  // A wrap width equal to the line's own width checks that the limit is inclusive.
  const int wrap = width("uma frase comprida");  // the first line, exactly
  TextLines t = breakLines(font_, text, wrap);
  ASSERT_GE(t.lines.size(), 3u);
  EXPECT_EQ(t.lines[0], "uma frase comprida");
  std::string joined;
  for (const std::string& line : t.lines) {
    EXPECT_LE(width(line), wrap) << line;
    EXPECT_NE(line.front(), ' ');
    joined += (joined.empty() ? "" : " ") + line;
  }
  EXPECT_EQ(joined, text);  // every space became a line break or stayed
  EXPECT_FALSE(t.splitWord);
  EXPECT_LE(t.width, wrap);
  const int n = static_cast<int>(t.lines.size());
  // Line skips separate the tops of lines and the last one adds just the font's height: three
  // lines take two skips plus one height.
  EXPECT_EQ(t.height, (n - 1) * TTF_FontLineSkip(font_) + TTF_FontHeight(font_));
}

TEST_F(TextLayoutTest, LineBreaksAndWordsWiderThanTheLine) {
  struct Case {
    const char* text;
    int wrap;  // 0: break at "\n" only
    std::vector<std::string> lines;
    bool split;
  };
  const int narrow = width("MMMM");
  // Ten Ms at a width of four split 4, 4, 2. A long word after a short one starts on its own line
  // before it is cut. The split flag is set only when a word is really cut, not for a lone
  // character that is too wide.
  const Case cases[] = {
      {"Loja\nShop", 0, {"Loja", "Shop"}, false},
      {"Loja\nShop", 500, {"Loja", "Shop"}, false},
      {"a\n\nb", 500, {"a", "", "b"}, false},
      {"one line that is long", 0, {"one line that is long"}, false},
      {"MMMMMMMMMM", narrow, {"MMMM", "MMMM", "MM"}, true},
      {"ab MMMMMM", narrow, {"ab", "MMMM", "MM"}, true},
      {"\u232B", 5, {"\u232B"}, false},  // one character wider than the line stays whole
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextLines t = breakLines(font_, c.text, c.wrap);
    EXPECT_EQ(t.lines, c.lines);
    EXPECT_EQ(t.splitWord, c.split);
  }
  // Empty text gives no lines at all, unlike the blank line kept between two newlines.
  EXPECT_TRUE(breakLines(font_, "", 100).lines.empty());
}

TEST_F(TextLayoutTest, DrawsEachLineAlignedInTheBlock) {
  TextLines t = breakLines(font_, "iiiiiiiiii\nW", 0);
  for (platform::Align align : {platform::Align::Left, platform::Align::Center, platform::Align::Right}) {
    SCOPED_TRACE(static_cast<int>(align));
    SdlPtr<SDL_Surface> s = renderLines(font_, t, SDL_Color{255, 255, 255, 255}, align);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->w, t.width);
    EXPECT_EQ(s->h, t.height);
    // Where the short second line's ink is: its columns, by alignment.
    SdlPtr<SDL_Surface> argb(SDL_ConvertSurfaceFormat(s.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    // Starting values are crossed on purpose: if no ink is found, first stays above last and the
    // assertion after the loops fails.
    int first = argb->w, last = -1;
    // Starts one line skip down, so the ink of the wide first line is left out.
    for (int y = TTF_FontLineSkip(font_); y < argb->h; ++y)
      for (int x = 0; x < argb->w; ++x) {
        Uint8 r, g, b, a;
        // The pitch is in bytes, and dividing by 4 turns it into 32-bit pixels per row; it can be
        // larger than the width.
        SDL_GetRGBA(static_cast<Uint32*>(argb->pixels)[y * argb->pitch / 4 + x], argb->format, &r, &g, &b, &a);
        // Faint antialiased edges are ignored, so they do not widen the measured ink.
        if (a > 128) {
          first = std::min(first, x);
          last = std::max(last, x);
        }
      }
    ASSERT_LE(first, last);
    const int mid = (first + last) / 2;
    if (align == platform::Align::Left) {
      EXPECT_LT(last, t.width / 2);
    } else if (align == platform::Align::Center) {
      EXPECT_NEAR(mid, t.width / 2, 3);
    } else if (align == platform::Align::Right) {
      EXPECT_GT(first, t.width / 2);
    }
  }
}

}  // namespace
}  // namespace lumeno::sdl

#endif
