// The committed SVG art: it keeps to what SDL2_image's SVG loader draws, loads
// at its declared size, covers what it should, and night art is night.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "assets/asset_files.h"

#if defined(LUMENO_WITH_SDL)
#include <SDL.h>
#include <SDL_image.h>

#include "sdl/svg_size.h"
#endif

namespace lumeno {
namespace {

using test_support::filesUnder;
using test_support::readBytes;
using test_support::resourcesDir;

std::vector<std::string> allSvg() { return filesUnder(resourcesDir() / "art", ".svg"); }

std::string artBytes(const std::string& rel) { return readBytes(resourcesDir() / "art" / rel); }

// Elements and attributes the loader ignores; art using them would come out
// with pieces silently missing (text, effects) or unstyled (CSS).
TEST(ArtAssets, EverySvgKeepsToWhatTheLoaderDraws) {
  const char* unsupported[] = {"<text",          "<tspan",   "<filter",  "<mask",     "<style",
                               "<use",           "<image",   "<pattern", "<clipPath", "<symbol",
                               "<foreignObject", " filter=", " mask=",   " class=",   " clip-path="};
  // Gradients in bounding-box units take percentages; a bare "1" is read as
  // one pixel, which collapses the gradient to its last colour.
  const std::regex gradient(R"(<(linear|radial)Gradient\b[^>]*>)");
  const std::regex coordinate(R"(\s(x1|y1|x2|y2|cx|cy|r|fx|fy)\s*=\s*"([^"]*)\")");
  std::vector<std::string> files = allSvg();
  ASSERT_FALSE(files.empty());
  for (const std::string& rel : files) {
    SCOPED_TRACE(rel);
    std::string svg = artBytes(rel);
    for (const char* u : unsupported) EXPECT_EQ(svg.find(u), std::string::npos) << u;
    for (std::sregex_iterator g(svg.begin(), svg.end(), gradient), end; g != end; ++g) {
      std::string tag = g->str();
      if (tag.find("userSpaceOnUse") != std::string::npos) continue;
      for (std::sregex_iterator c(tag.begin(), tag.end(), coordinate); c != end; ++c)
        EXPECT_EQ((*c)[2].str().back(), '%') << tag;
    }
  }
}

#if defined(LUMENO_WITH_SDL)

struct Raster {
  int w = 0, h = 0;
  std::vector<SDL_Color> px;
  const SDL_Color& at(int x, int y) const { return px[static_cast<std::size_t>(y * w + x)]; }
  double covered() const {
    std::size_t n = 0;
    for (const SDL_Color& c : px) n += c.a > 0;
    return static_cast<double>(n) / static_cast<double>(px.size());
  }
  bool opaque() const {
    for (const SDL_Color& c : px)
      if (c.a != 255) return false;
    return true;
  }
  // Mean luma, weighted by coverage.
  double luma(int y0, int y1) const {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < w; ++x) {
        const SDL_Color& c = at(x, y);
        sum += (0.299 * c.r + 0.587 * c.g + 0.114 * c.b) * c.a / 255.0;
      }
    return sum / (static_cast<double>(w) * (y1 - y0));
  }
};

// Through the same call the renderer makes: IMG_Load_RW on the bytes.
bool rasterise(const std::string& svg, Raster& out, std::string& error) {
  SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size())), 1);
  if (!loaded) {
    error = IMG_GetError();
    return false;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    error = SDL_GetError();
    return false;
  }
  out.w = rgba->w;
  out.h = rgba->h;
  out.px.resize(static_cast<std::size_t>(out.w) * static_cast<std::size_t>(out.h));
  for (int y = 0; y < out.h; ++y) {
    const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < out.w; ++x)
      out.px[static_cast<std::size_t>(y * out.w + x)] = {row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]};
  }
  SDL_FreeSurface(rgba);
  return true;
}

class ArtRaster : public ::testing::Test {
 protected:
  void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 1); }

  Raster load(const std::string& rel) {
    Raster r;
    std::string error;
    EXPECT_TRUE(rasterise(artBytes(rel), r, error)) << rel << ": " << error;
    return r;
  }
};

TEST_F(ArtRaster, EverySvgLoadsAtItsDeclaredSizeAndShowsSomething) {
  for (const std::string& rel : allSvg()) {
    SCOPED_TRACE(rel);
    std::string svg = artBytes(rel);
    float w = 0, h = 0;
    ASSERT_TRUE(sdl::svgIntrinsicSize(svg, w, h)) << "no width/height or viewBox";
    Raster r = load(rel);
    EXPECT_EQ(r.w, static_cast<int>(w));
    EXPECT_EQ(r.h, static_cast<int>(h));
    if (!r.px.empty()) {
      EXPECT_GT(r.covered(), 0.05) << "next to nothing is drawn";
    }
  }
}

enum class Shape { Backdrop, Icon, Card };

struct Art {
  const char* file;
  int w, h;
  Shape shape;
};

constexpr Art kOurArt[] = {
    {"bg_day.svg", 540, 960, Shape::Backdrop},      {"bg_night.svg", 540, 960, Shape::Backdrop},
    {"bg_next_day.svg", 540, 960, Shape::Backdrop}, {"bg_next_night.svg", 540, 960, Shape::Backdrop},
    {"medal.svg", 128, 128, Shape::Icon},           {"quest_badge.svg", 128, 128, Shape::Icon},
    {"sweet.svg", 128, 128, Shape::Icon},           {"panel_rules.svg", 460, 600, Shape::Card},
    {"panel_settings.svg", 460, 760, Shape::Card},  {"panel_rateus.svg", 460, 600, Shape::Card},
    {"panel_loss.svg", 460, 600, Shape::Card},      {"panel_comingsoon.svg", 460, 600, Shape::Card},
    {"button.svg", 360, 96, Shape::Card},
};

// Backdrops fill the screen; icons are a shape on a clear square; panels and
// the button are rounded, so clear at the corners and solid in the middle.
TEST_F(ArtRaster, OurArtHasItsSizeAndShape) {
  for (const Art& a : kOurArt) {
    SCOPED_TRACE(a.file);
    Raster r = load(a.file);
    ASSERT_EQ(r.w, a.w);
    ASSERT_EQ(r.h, a.h);
    switch (a.shape) {
      case Shape::Backdrop: EXPECT_TRUE(r.opaque()); break;
      case Shape::Icon:
        EXPECT_GT(r.covered(), 0.3);
        EXPECT_LT(r.covered(), 0.95);
        EXPECT_EQ(r.at(0, r.h - 1).a, 0);
        break;
      case Shape::Card:
        for (auto [x, y] :
             std::initializer_list<std::pair<int, int>>{{0, 0}, {r.w - 1, 0}, {0, r.h - 1}, {r.w - 1, r.h - 1}})
          EXPECT_EQ(r.at(x, y).a, 0) << x << "," << y;
        EXPECT_EQ(r.at(r.w / 2, r.h / 2).a, 255);
        EXPECT_GT(r.covered(), 0.9);
        break;
    }
  }
}

// Night art is clearly darker, with stars: small bright points on a dark sky.
TEST_F(ArtRaster, NightBackdropsAreDarkAndStarry) {
  const std::pair<const char*, const char*> pairs[] = {{"bg_day.svg", "bg_night.svg"},
                                                       {"bg_next_day.svg", "bg_next_night.svg"}};
  for (auto [dayFile, nightFile] : pairs) {
    SCOPED_TRACE(nightFile);
    Raster day = load(dayFile), night = load(nightFile);
    ASSERT_EQ(night.h, 960);
    EXPECT_LT(night.luma(0, 960), 0.6 * day.luma(0, 960));
    EXPECT_LT(night.luma(0, 800), 90);
    int bright = 0;
    for (int y = 0; y < 800; ++y)
      for (int x = 0; x < night.w; ++x) {
        const SDL_Color& c = night.at(x, y);
        bright += c.r > 200 && c.g > 200 && c.b > 180;
      }
    EXPECT_GT(bright, 40) << "no stars";
    EXPECT_LT(bright, 540 * 800 / 50) << "not points of light but a bright area";
  }
}

#endif  // LUMENO_WITH_SDL

}  // namespace
}  // namespace lumeno
