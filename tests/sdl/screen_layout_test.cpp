// Every screen of the real pack, in every state, theme and language, at the
// phone sizes: nothing a player reads overlaps anything else on its layer,
// no text is cut off or broken mid-word, and nothing hides under the banner.
#if defined(LUMENO_WITH_SDL)

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "support/screen_fixture.h"
#include "view/letter_tiles.h"
#include "desktop/sdl/offscreen.h"
#include "scene_geometry.h"
#include "screen_catalogue.h"

namespace lumeno::sdl_test {
namespace {

constexpr float kCanvasWidth = 540;
constexpr float kCanvasHeight = 960;
constexpr float kBannerTop = 900;    // the banner strip takes the bottom 60 units
constexpr float kCaptionMargin = 8;  // canvas units between a caption and its button's sides

std::string describe(const Rect& r) {
  std::ostringstream s;
  s << "[" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "]";
  return s.str();
}

class ScreenLayout : public ::testing::Test {
 protected:
  void SetUp() override { test_support::useNoDisplay(); }
};

TEST_F(ScreenLayout, NothingOverlapsOnItsLayerAndNothingHidesUnderTheBanner) {
  for (const Scene& scene : allScenes()) {
    SCOPED_TRACE(scene.label());
    SceneStage stage;
    stage.stage(scene);
    auto roots = stage.h.engine().drawRoots();
    std::vector<Element*> order = drawOrder(roots);
    std::vector<Element*> texts;
    for (Element* e : order)
      if (carriesText(*e)) texts.push_back(e);
    ASSERT_FALSE(texts.empty());

    for (std::size_t i = 0; i < texts.size(); ++i) {
      const Element& a = *texts[i];
      const Rect& r = a.rect;
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= kCanvasWidth && r.y + r.h <= kCanvasHeight)
          << a.name() << " " << describe(r) << " leaves the canvas";
      EXPECT_LE(r.y + r.h, kBannerTop) << a.name() << " " << describe(r) << " reaches under the banner";
      for (std::size_t j = i + 1; j < texts.size(); ++j) {
        const Element& b = *texts[j];
        if (isAncestor(a, b) || !overlaps(a.rect, b.rect) || onLayerAbove(a, b)) continue;
        ADD_FAILURE() << a.name() << " " << describe(a.rect) << " overlaps " << b.name() << " " << describe(b.rect);
      }
    }

    // A surface drawn later hides a text whole or not at all: half a caption
    // peeking out from under a picture reads as cut off.
    for (const Element* e : texts) {
      auto at = std::find(order.begin(), order.end(), e);
      std::vector<const Element*> over;  // surfaces drawn after e, over some of it
      bool hidden = false;               // one of them hides all of it
      for (auto it = at + 1; it != order.end(); ++it) {
        const Element& p = **it;
        if (isAncestor(*e, p) || !opaqueSurface(p) || !overlaps(p.rect, e->rect)) continue;
        over.push_back(&p);
        hidden = hidden || containsRect(p.rect, e->rect);
      }
      if (hidden) continue;
      for (const Element* p : over)
        ADD_FAILURE() << e->name() << " " << describe(e->rect) << " is partly under " << p->name() << " "
                      << describe(p->rect);
    }

    // The tiles show only while nothing is drawn over the band they take,
    // so whatever meets them there meets them on their own layer.
    view::LetterTiles tiles = view::letterTiles(roots, kCanvasWidth);
    for (const view::LetterTile& tile : tiles.tiles) {
      EXPECT_LE(tile.rect.x + tile.rect.w, kCanvasWidth);
      for (const Element* e : texts)
        if (e != tiles.input && overlaps(tile.rect, e->rect))
          ADD_FAILURE() << "a letter tile " << describe(tile.rect) << " overlaps " << e->name() << " "
                        << describe(e->rect);
    }
  }
}

TEST_F(ScreenLayout, EveryTextFitsItsRectangleAtPhoneSizes) {
  struct Size {
    int w, h;
  };
  for (Size size : {Size{540, 960}, Size{1080, 1920}}) {
    SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
    desktop::Offscreen canvas(test_support::realPack(), size.w, size.h);
    for (const Scene& scene : allScenes()) {
      SCOPED_TRACE(scene.label());
      SceneStage stage;
      stage.stage(scene);
      canvas.draw(stage.h.engine());  // sets the viewport the text is placed with
      for (Element* e : drawOrder(stage.h.engine().drawRoots())) {
        if (e->kind() != ElementKind::Label && e->kind() != ElementKind::Button) continue;
        if (e->text.empty()) continue;
        sdl::TextPlacement p = canvas.scene().placeText(*e);
        ASSERT_FALSE(p.lines.lines.empty()) << e->name() << ": no font";
        std::string text = platform::u8(e->text);
        EXPECT_FALSE(p.lines.splitWord) << e->name() << ": a word of \"" << text << "\" is wider than " << p.wrap
                                        << " px";
        EXPECT_LE(p.lines.width, p.wrap) << e->name() << ": \"" << text << "\"";
        // A caption keeps clear of its button's rounded edges.
        if (e->kind() == ElementKind::Button && e->background.a > 0) {
          const float margin = kCaptionMargin * canvas.scene().viewport().scale;
          EXPECT_LE(static_cast<float>(p.lines.width), p.rect.w - 2 * margin)
              << e->name() << ": \"" << text << "\" leaves less than " << kCaptionMargin
              << " units to its button's sides";
        }
        EXPECT_LE(static_cast<float>(p.lines.height), std::ceil(p.rect.h))
            << e->name() << ": \"" << text << "\" takes " << p.lines.lines.size() << " lines, " << p.lines.height
            << " px, in " << p.rect.h << " px at font size " << e->fontSize;
      }
      // The tiles' captions, in the bold font the renderer gives them.
      const float scale = canvas.scene().viewport().scale;
      TTF_Font* bold = canvas.scene().font(true, static_cast<int>(std::lround(view::kTileFontSize * scale)));
      ASSERT_NE(bold, nullptr);
      for (const view::LetterTile& tile : view::letterTiles(stage.h.engine().drawRoots(), 540).tiles) {
        std::string caption = platform::u8(view::tileCaption(tile));
        int wrap = static_cast<int>(std::floor(tile.rect.w * scale));
        sdl::TextLines lines = sdl::breakLines(bold, caption, wrap);
        EXPECT_EQ(lines.lines.size(), 1u) << "tile " << caption;
        EXPECT_LE(lines.width, wrap) << "tile " << caption;
        EXPECT_LE(static_cast<float>(lines.height), tile.rect.h * scale) << "tile " << caption;
      }
    }
  }
}

// CSS px per canvas unit on a phone, as web/page.css sizes the stage: a bar
// of 32 px on top, then a 9:16 column as wide as the height allows.
float cssScale(float viewportW, float viewportH) {
  const float stageH = viewportH - 32;
  const float stageW = std::min(viewportW, stageH * 9 / 16);
  return std::min(stageW / kCanvasWidth, stageH / kCanvasHeight);
}

TEST_F(ScreenLayout, TilesAndToolbarButtonsAreThumbSizedOnASmallPhone) {
  const float scale = cssScale(360, 640);
  ASSERT_NEAR(scale * kCanvasWidth, 342, 0.5f);
  auto check = [&](const Rect& r, const std::string& what) {
    EXPECT_GE(r.w * scale, 44) << what << " " << describe(r);
    EXPECT_GE(r.h * scale, 44) << what << " " << describe(r);
    EXPECT_GE(r.x, 0) << what;
    EXPECT_LE(r.x + r.w, kCanvasWidth) << what;
    EXPECT_LE(r.y + r.h, kBannerTop) << what;
  };
  for (int language : {kPortuguese, kEnglish}) {
    const std::string screen = language == kPortuguese ? "Portugues" : "English";
    SCOPED_TRACE(screen);
    SceneStage stage;
    stage.stage({screen, language, true, "first-level"});
    Element* toolbar = stage.h.engine().find("LevelToolbar");
    ASSERT_NE(toolbar, nullptr);
    int buttons = 0;
    toolbar->forEach([&](Element& e) {
      if (e.kind() != ElementKind::Button) return;
      ++buttons;
      check(e.rect, e.name());
    });
    EXPECT_EQ(buttons, 6);
    // The shortest and the longest main words the game has, and one between.
    for (const char16_t* word : {u"ALGO", u"IRMÃO", u"EVIDÊNCIA"}) {
      SCOPED_TRACE(platform::u8(word));
      stage.h.element("TextWordActive").text = word;
      view::LetterTiles tiles = view::letterTiles(stage.h.engine().drawRoots(), kCanvasWidth);
      ASSERT_EQ(tiles.tiles.size(), std::u16string_view(word).size() + 3);
      for (const view::LetterTile& tile : tiles.tiles) check(tile.rect, platform::u8(view::tileCaption(tile)));
    }
  }
}

}  // namespace
}  // namespace lumeno::sdl_test

#endif
