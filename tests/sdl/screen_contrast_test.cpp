// Text a player reads stands out from what is drawn beneath it: at least the
// 4.5:1 contrast ratio of WCAG, in both themes, on every screen and panel.
//
// What lies beneath a text is taken from the screen drawn without any text:
// the median colour under the block of lines, so a label's own background, a
// card under it, a translucent panel over art and the art itself all count as
// the player sees them.
#if defined(LUMENO_WITH_SDL)

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "support/screen_fixture.h"
#include "view/letter_tiles.h"
#include "desktop/sdl/offscreen.h"
#include "scene_geometry.h"
#include "screen_catalogue.h"

namespace lumeno::sdl_test {
namespace {

using test_support::pixel;
using test_support::Rgb;

constexpr double kMinimumContrast = 4.5;

double channel(std::uint8_t c) {
  double s = c / 255.0;
  return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

double luminance(Rgb c) { return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b); }

double contrast(Rgb a, Rgb b) {
  double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string hex(Rgb c) {
  char s[8];
  std::snprintf(s, sizeof s, "#%02X%02X%02X", c.r, c.g, c.b);
  return s;
}

// The pixels inside the box, clipped to the surface.
std::vector<Rgb> pixelsIn(SDL_Surface* s, const SDL_FRect& box) {
  int x0 = std::max(0, static_cast<int>(std::floor(box.x)));
  int y0 = std::max(0, static_cast<int>(std::floor(box.y)));
  int x1 = std::min(s->w, static_cast<int>(std::ceil(box.x + box.w)));
  int y1 = std::min(s->h, static_cast<int>(std::ceil(box.y + box.h)));
  std::vector<Rgb> out;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) out.push_back(pixel(s, x, y));
  return out;
}

// The colour of median luminance.
Rgb median(std::vector<Rgb> pixels) {
  if (pixels.empty()) return {};
  auto mid = pixels.begin() + static_cast<std::ptrdiff_t>(pixels.size() / 2);
  std::nth_element(pixels.begin(), mid, pixels.end(), [](Rgb a, Rgb b) { return luminance(a) < luminance(b); });
  return *mid;
}

Rgb over(platform::Color text, Rgb beneath) {
  auto mix = [&](std::uint8_t t, std::uint8_t b) {
    return static_cast<std::uint8_t>(std::lround((t * text.a + b * (255 - text.a)) / 255.0));
  };
  return {mix(text.r, beneath.r), mix(text.g, beneath.g), mix(text.b, beneath.b)};
}

SDL_FRect clipTo(const SDL_FRect& a, const SDL_FRect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

class ScreenContrast : public ::testing::Test {
 protected:
  void SetUp() override { test_support::useNoDisplay(); }
};

TEST_F(ScreenContrast, EveryTextStandsOutFromWhatIsBeneathItInBothThemes) {
  desktop::Offscreen canvas(test_support::realPack(), 540, 960);
  int checked = 0;
  for (const Scene& scene : allScenes()) {
    SCOPED_TRACE(scene.label());
    SceneStage stage;
    stage.stage(scene);
    platform::Engine& engine = stage.h.engine();
    auto roots = engine.drawRoots();
    view::LetterTiles tiles = view::letterTiles(roots, 540);
    sdl::DrawState bare;
    bare.text = false;
    bare.tiles = &tiles;
    // The surface is redrawn below, so what lies beneath the text is kept.
    SDL_Surface* surface = canvas.draw(&engine.screen()->layout, roots, bare);
    sdl::SdlPtr<SDL_Surface> beneathCopy(SDL_DuplicateSurface(surface));
    SDL_Surface* beneath = beneathCopy.get();

    std::vector<Element*> order = drawOrder(roots);
    for (Element* e : order) {
      if (e->text.empty() || e->color.a == 0) continue;
      if (e->kind() != ElementKind::Label && e->kind() != ElementKind::Button && e->kind() != ElementKind::TextInput)
        continue;
      sdl::TextPlacement p = canvas.scene().placeText(*e);
      SDL_FRect box = clipTo(p.box, p.rect);
      if (e->kind() == ElementKind::TextInput) box = p.rect;  // one line, scrolled to its end
      // Covered texts are not seen; the point is on the canvas, as the rectangles are.
      float cx = e->rect.x + e->rect.w / 2, cy = e->rect.y + e->rect.h / 2;
      if (box.w < 1 || box.h < 1 || coveredAt(order, *e, cx, cy)) continue;
      Rgb under = median(pixelsIn(beneath, box));
      Rgb ink = over(e->color, under);
      double ratio = contrast(ink, under);
      ++checked;
      EXPECT_GE(ratio, kMinimumContrast) << e->name() << " \"" << platform::u8(e->text) << "\": " << hex(ink) << " on "
                                         << hex(under) << " is " << ratio << ":1";
    }

    // The tiles' own colours: the ink is where the drawing with text differs most.
    if (!tiles.shown()) continue;
    sdl::DrawState full;
    full.tiles = &tiles;
    SDL_Surface* drawn = canvas.draw(&engine.screen()->layout, roots, full);
    for (const view::LetterTile& t : tiles.tiles) {
      if (t.used) continue;  // a used tile is switched off
      // Inside the rounded corners, where the caption is.
      SDL_FRect box{t.rect.x + t.rect.w / 4, t.rect.y + t.rect.h / 4, t.rect.w / 2, t.rect.h / 2};
      std::vector<Rgb> plain = pixelsIn(beneath, box), inked = pixelsIn(drawn, box);
      Rgb face = median(plain);
      Rgb ink = face;
      for (std::size_t i = 0; i < inked.size(); ++i)
        if (contrast(inked[i], plain[i]) > contrast(ink, face)) ink = inked[i];
      ++checked;
      EXPECT_GE(contrast(ink, face), kMinimumContrast)
          << "tile \"" << platform::u8(view::tileCaption(t)) << "\": " << hex(ink) << " on " << hex(face);
    }
  }
  EXPECT_GT(checked, 1000);  // the walk reached the texts
}

}  // namespace
}  // namespace lumeno::sdl_test

#endif
