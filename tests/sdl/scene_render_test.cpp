// Fixture screens drawn by the software renderer: what a player would see.
#if defined(LUMENO_WITH_SDL)

#include "sdl/scene_renderer.h"

#include <SDL_image.h>
#include <functional>
#include <gtest/gtest.h>

#include "support/screen_fixture.h"
#include "desktop/sdl/offscreen.h"
#include "driver/headless.h"

namespace lumeno::sdl {
namespace {

using test_support::countColour;
using test_support::countPixels;
using test_support::fontPack;
using test_support::pixel;
using test_support::Rgb;
using test_support::screenJson;

constexpr Rgb kBackground{0x10, 0x20, 0x30};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};

class SceneRender : public ::testing::Test {
 protected:
  void SetUp() override { test_support::useNoDisplay(); }

  // Opens the screen in a driver with no controllers and draws it at w x h.
  // The fixture keeps the pack, which the driver and the renderer read from.
  SDL_Surface* render(platform::ResourcePack pack, const std::string& screen, int w = 540, int h = 960,
                      const DrawState& state = {}) {
    canvas_.reset();
    game_.reset();
    pack_ = std::move(pack);
    game_ = std::make_unique<driver::Headless>(pack_, std::string(), [](platform::ControllerRegistry&) {});
    game_->open(screen);
    canvas_ =
        std::make_unique<desktop::Offscreen>(pack_, w, h, [this](const std::string& line) { log_.push_back(line); });
    return canvas_->draw(game_->engine(), state);
  }

  // Whether the fixture's renderer draws exactly what one keeping no picture draws.
  ::testing::AssertionResult sameAsUncached(desktop::Offscreen& plain, const DrawState& state) {
    SDL_Surface* kept = canvas_->draw(game_->engine(), state);
    SDL_Surface* drawn = plain.draw(game_->engine(), state);
    for (int y = 0; y < kept->h; ++y)
      for (int x = 0; x < kept->w; ++x)
        if (!(pixel(kept, x, y) == pixel(drawn, x, y))) return ::testing::AssertionFailure() << x << "," << y;
    return ::testing::AssertionSuccess();
  }

  // A change, then as many draws as `under` lists, each what the kept picture did.
  struct KeepStep {
    const char* what;
    std::function<void()> change;
    DrawState state;
    std::vector<SceneRenderer::Under> under;
  };
  template <std::size_t N>
  void drawSteps(desktop::Offscreen& plain, const KeepStep (&steps)[N]) {
    for (const KeepStep& step : steps) {
      SCOPED_TRACE(step.what);
      step.change();
      std::vector<SceneRenderer::Under> under;
      for (std::size_t i = 0; i < step.under.size(); ++i) {
        EXPECT_TRUE(sameAsUncached(plain, step.state)) << "draw " << i;
        under.push_back(canvas_->scene().underBackdrop());
      }
      EXPECT_EQ(under, step.under);
    }
  }

  int notBackground(SDL_Surface* s, int x, int y, int w, int h) {
    return countPixels(s, x, y, w, h, [](Rgb p) { return !(p == kBackground); });
  }

  platform::ResourcePack pack_;
  std::unique_ptr<driver::Headless> game_;
  std::unique_ptr<desktop::Offscreen> canvas_;
  std::vector<std::string> log_;
};

TEST_F(SceneRender, LabelTextLeavesInkInItsRectOnly) {
  auto pack = fontPack({{"S", screenJson(R"(
    {"name": "Hello", "kind": "label", "rect": [20, 100, 500, 80], "text": "Olá, maçã", "fontSize": 40},
    {"name": "Blank", "kind": "label", "rect": [20, 400, 500, 80], "text": "", "fontSize": 40})")}});
  SDL_Surface* s = render(pack, "S");
  EXPECT_GT(notBackground(s, 20, 100, 500, 80), 500);
  EXPECT_EQ(notBackground(s, 20, 400, 500, 80), 0);
  EXPECT_EQ(notBackground(s, 0, 200, 540, 180), 0);
}

TEST_F(SceneRender, TextAlignsLeftCentreAndRight) {
  // The same word in three rows, each aligned differently in a wide rect.
  auto pack = fontPack({{"S", screenJson(R"(
    {"name": "L", "kind": "label", "rect": [0, 100, 540, 60], "text": "ab", "align": "left"},
    {"name": "C", "kind": "label", "rect": [0, 200, 540, 60], "text": "ab", "align": "center"},
    {"name": "R", "kind": "label", "rect": [0, 300, 540, 60], "text": "ab", "align": "right"})")}});
  SDL_Surface* s = render(pack, "S");
  auto inkIn = [&](int y, int x0, int x1) { return notBackground(s, x0, y, x1 - x0, 60); };
  EXPECT_GT(inkIn(100, 0, 100), 0);
  EXPECT_EQ(inkIn(100, 180, 540), 0);
  EXPECT_GT(inkIn(200, 220, 320), 0);
  EXPECT_EQ(inkIn(200, 0, 180) + inkIn(200, 360, 540), 0);
  EXPECT_GT(inkIn(300, 440, 540), 0);
  EXPECT_EQ(inkIn(300, 0, 360), 0);
}

TEST_F(SceneRender, LongTextWrapsInsideItsWidth) {
  auto pack = fontPack({{"S", screenJson(R"(
    {"name": "Long", "kind": "label", "rect": [100, 100, 200, 400], "fontSize": 24, "align": "left",
     "text": "uma frase comprida que precisa de várias linhas para caber"})")}});
  SDL_Surface* s = render(pack, "S");
  EXPECT_EQ(notBackground(s, 0, 0, 100, 960) + notBackground(s, 300, 0, 240, 960), 0);
  // Several lines: ink spread over more than three line heights.
  int rowsWithInk = 0;
  for (int y = 100; y < 500; ++y)
    if (notBackground(s, 100, y, 200, 1) > 0) ++rowsWithInk;
  EXPECT_GT(rowsWithInk, 3 * 24);
}

TEST_F(SceneRender, HiddenPanelDrawsNothing) {
  auto pack = fontPack({{"S", screenJson(R"(
    {"name": "Shut", "kind": "panel", "rect": [0, 0, 540, 960], "background": "#FF0000", "visible": false,
     "children": [{"name": "Inside", "kind": "label", "rect": [0, 0, 540, 100], "text": "x"}]})")}});
  SDL_Surface* s = render(pack, "S");
  EXPECT_EQ(notBackground(s, 0, 0, 540, 960), 0);

  game_->element("Shut").setActive(true);
  canvas_->draw(game_->engine());
  EXPECT_EQ(pixel(s, 270, 480), kRed);
}

TEST_F(SceneRender, LaterPanelCoversEarlierAndChildrenDrawOverParents) {
  auto pack = fontPack({{"S", screenJson(R"(
    {"name": "Under", "kind": "panel", "rect": [0, 0, 300, 300], "background": "#FF0000",
     "children": [{"name": "Child", "kind": "panel", "rect": [0, 0, 50, 50], "background": "#00FF00"}]},
    {"name": "Over", "kind": "panel", "rect": [100, 100, 300, 300], "background": "#0000FF"})")}});
  SDL_Surface* s = render(pack, "S");
  EXPECT_EQ(pixel(s, 50, 150), kRed);             // only the first panel
  EXPECT_EQ(pixel(s, 200, 200), kBlue);           // both: the later one wins
  EXPECT_EQ(pixel(s, 350, 350), kBlue);           // only the second
  EXPECT_EQ(pixel(s, 25, 25), (Rgb{0, 255, 0}));  // the child over its parent
}

TEST_F(SceneRender, RoundedCornersStayEmpty) {
  auto pack = fontPack({{"S", screenJson(R"(
    {"name": "Card", "kind": "panel", "rect": [100, 100, 200, 200], "background": "#FF0000", "radius": 40})")}});
  SDL_Surface* s = render(pack, "S");
  EXPECT_EQ(pixel(s, 101, 101), kBackground);
  EXPECT_EQ(pixel(s, 298, 298), kBackground);
  EXPECT_EQ(pixel(s, 200, 200), kRed);
  EXPECT_EQ(pixel(s, 200, 101), kRed);  // the straight edge is filled
}

TEST_F(SceneRender, RoundedShapesFillEvenlyWithoutSeams) {
  // Drawn in pieces (and translucent ones from a cached shape), a panel must
  // still be one even colour edge to edge, its corners cut and nothing outside.
  struct Case {
    const char* colour;
    int radius;
    Rgb body;  // over the background, give or take the blender's rounding
  };
  const Case cases[] = {
      {"#FF0000", 0, kRed},
      {"#FF0000", 37, kRed},
      {"#FF000080", 37, Rgb{136, 16, 24}},  // half red over the background
      {"#0000FF80", 0, Rgb{8, 16, 152}},
      {"#FFFFFFFF", 100, Rgb{255, 255, 255}},  // the radius is capped at half the side
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.colour) + " radius " + std::to_string(c.radius));
    auto pack =
        fontPack({{"S", screenJson(R"({"name": "Card", "kind": "panel", "rect": [101, 203, 201, 151], )"
                                   R"("background": ")" +
                                   std::string(c.colour) + R"(", "radius": )" + std::to_string(c.radius) + "}")}});
    SDL_Surface* s = render(pack, "S");
    const int r = std::min(c.radius, 75);
    auto near = [&](Rgb p) {
      return std::abs(p.r - c.body.r) <= 3 && std::abs(p.g - c.body.g) <= 3 && std::abs(p.b - c.body.b) <= 3;
    };
    // The cross between the corners: every pixel the body colour.
    EXPECT_EQ(countPixels(s, 101 + r, 203, 201 - 2 * r, 151, near), (201 - 2 * r) * 151);
    EXPECT_EQ(countPixels(s, 101, 203 + r, 201, 151 - 2 * r, near), 201 * (151 - 2 * r));
    // Nothing outside the rectangle.
    EXPECT_EQ(notBackground(s, 0, 0, 540, 203) + notBackground(s, 0, 354, 540, 606) +
                  notBackground(s, 0, 203, 101, 151) + notBackground(s, 302, 203, 238, 151),
              0);
    if (r > 4) {
      EXPECT_EQ(pixel(s, 101, 203), kBackground);
      EXPECT_EQ(pixel(s, 301, 353), kBackground);
    } else {
      EXPECT_TRUE(near(pixel(s, 101, 203)));
      EXPECT_TRUE(near(pixel(s, 301, 353)));
    }
  }
}

TEST_F(SceneRender, AnOpaquePanelOverTheWholeCanvasHidesOnlyWhatIsUnderIt) {
  constexpr Rgb kGrey{0x40, 0x40, 0x40}, kGreen{0, 255, 0};
  auto pack = fontPack({{"S", screenJson(R"(
    {"name": "Under", "kind": "panel", "rect": [0, 0, 100, 100], "background": "#FF0000"},
    {"name": "Holder", "kind": "button", "rect": [0, 0, 540, 960], "children": [
      {"name": "Cover", "kind": "panel", "rect": [0, 0, 540, 960], "background": "#404040", "children": [
        {"name": "Child", "kind": "panel", "rect": [200, 200, 50, 50], "background": "#0000FF"}]}]},
    {"name": "Later", "kind": "panel", "rect": [400, 400, 50, 50], "background": "#00FF00"},
    {"name": "Veil", "kind": "panel", "rect": [0, 0, 540, 960], "background": "#00000000", "radius": 0})")}});
  SDL_Surface* s = render(pack, "S");
  EXPECT_EQ(pixel(s, 50, 50), kGrey);
  EXPECT_EQ(pixel(s, 225, 225), kBlue);
  EXPECT_EQ(pixel(s, 425, 425), kGreen);

  // The pressed shade of the button holding the cover goes over it.
  platform::Element& holder = game_->element("Holder");
  Rgb pressed = pixel(canvas_->draw(game_->engine(), {.hovered = &holder, .pressed = &holder}), 50, 50);
  EXPECT_LT(pressed.r, kGrey.r);

  // A translucent or rounded cover hides nothing: what is under it shows.
  auto& cover = game_->element("Cover");
  cover.background = platform::Color{0x40, 0x40, 0x40, 0x80};
  EXPECT_GT(pixel(canvas_->draw(game_->engine()), 50, 50).r, kGrey.r);
  cover.background = platform::Color{0x40, 0x40, 0x40, 0xFF};
  cover.cornerRadius = 60;
  s = canvas_->draw(game_->engine());
  EXPECT_EQ(pixel(s, 1, 1), kRed);
  EXPECT_EQ(pixel(s, 538, 958), kBackground);
  EXPECT_EQ(pixel(s, 270, 480), kGrey);
}

TEST_F(SceneRender, WhatAnOpaquePanelHidesIsLeftOutButTextReachingPastItIsNot) {
  constexpr Rgb kGrey{0x40, 0x40, 0x40};
  auto pack = fontPack({{"S", screenJson(R"(
    {"name": "Under", "kind": "panel", "rect": [180, 380, 50, 50], "background": "#FF0000"},
    {"name": "Tall", "kind": "label", "rect": [200, 400, 140, 50], "text": "uma duas três quatro cinco seis", "fontSize": 40},
    {"name": "Card", "kind": "panel", "rect": [150, 350, 240, 150], "background": "#404040", "radius": 12})")}});
  SDL_Surface* s = render(pack, "S");
  EXPECT_EQ(countColour(s, 150, 350, 240, 150, kRed), 0);
  EXPECT_EQ(pixel(s, 200, 420), kGrey);
  // Its lines stand taller than the label and than the card: they show above and below it.
  EXPECT_GT(notBackground(s, 150, 250, 240, 100), 0);
  EXPECT_GT(notBackground(s, 150, 500, 240, 100), 0);
}

// The picture under an open panel's backdrop is kept while nothing under it
// changes, and looks exactly as if it were drawn every time.
TEST_F(SceneRender, WhatLiesUnderABackdropIsKeptUntilItChanges) {
  auto pack = fontPack({{"S", screenJson(R"(
    {"name": "Board", "kind": "panel", "rect": [20, 20, 500, 300], "background": "#2E7D32", "radius": 20},
    {"name": "Clock", "kind": "label", "rect": [200, 800, 140, 50], "text": "59", "fontSize": 40},
    {"name": "Play", "kind": "button", "rect": [100, 700, 340, 80], "text": "Jogar", "fontSize": 30, "background": "#3949AB"},
    {"name": "Veil", "kind": "image", "rect": [0, 0, 540, 960], "background": "#000000CC", "children": [
      {"name": "Card", "rect": [40, 300, 460, 300], "background": "#FFFFFF", "radius": 24},
      {"name": "Line", "kind": "label", "rect": [60, 320, 420, 60], "text": "casa", "fontSize": 30, "color": "#263238"}]})")}});
  render(pack, "S");
  EXPECT_EQ(canvas_->scene().underBackdrop(), SceneRenderer::Under::Drawn);
  desktop::Offscreen plain(pack_, 540, 960);
  plain.scene().cacheUnderBackdrops(false);
  platform::Element& play = game_->element("Play");
  using Under = SceneRenderer::Under;
  // Three draws after each change. A change to elements under the backdrop
  // is drawn again where they are, when that is a small part of the canvas;
  // after a larger one, a new picture is kept once it has held for a draw.
  const std::vector<Under> repaired = {Under::Repaired, Under::Kept, Under::Kept};
  const KeepStep steps[] = {
      {"the next draws", [] {}, {}, {3, Under::Kept}},
      {"a new second under the backdrop", [&] { game_->element("Clock").text = u"58"; }, {}, repaired},
      // Lines taller than the label: where the text reaches is drawn again, then where it reached.
      {"a longer one", [&] { game_->element("Clock").text = u"1 minuto e 58 segundos"; }, {}, repaired},
      {"a short one again", [&] { game_->element("Clock").text = u"57"; }, {}, repaired},
      {"a new line over the backdrop", [&] { game_->element("Line").text = u"caso"; }, {}, {3, Under::Kept}},
      {"a button under it hovered", [] {}, {.hovered = &play}, repaired},
      {"and focused, ringed (the ring's switch counts for the whole picture)",
       [] {},
       {.focused = &play, .focusRing = true},
       {Under::None, Under::Drawn, Under::Kept}},
      {"the focus moved on", [] {}, {.focusRing = true}, repaired},
      {"the board under it gone",
       [&] { game_->element("Board").setActive(false); },
       {.focused = &play, .focusRing = true},
       {Under::None, Under::Drawn, Under::Kept}},
      {"the card gone, the button under it seen",
       [&] { game_->element("Card").setActive(false); },
       {},
       {Under::None, Under::Drawn, Under::Kept}},
      {"the veil gone", [&] { game_->element("Veil").setActive(false); }, {}, {3, Under::None}},
  };
  drawSteps(plain, steps);
}

// Kept whole, a screen with no backdrop is copied and drawn again only where
// a label, the caret or a button's feedback changed; the letter tiles go over
// it each time. It looks exactly as if it were drawn every time.
TEST_F(SceneRender, AWholeKeptPictureIsRepairedWhereItChanges) {
  auto pack = fontPack({{"S", screenJson(R"(
    {"name": "Board", "kind": "panel", "rect": [20, 20, 500, 300], "background": "#2E7D32", "radius": 20},
    {"name": "Clock", "kind": "label", "rect": [200, 40, 140, 50], "text": "0:59", "fontSize": 40},
    {"name": "Word", "kind": "input", "rect": [40, 340, 330, 64], "text": "ca", "fontSize": 30,
     "background": "#FFFFFF", "color": "#263238"},
    {"name": "Play", "kind": "button", "rect": [100, 700, 340, 80], "text": "Jogar", "fontSize": 30, "background": "#3949AB"},
    {"name": "Panel", "kind": "panel", "rect": [40, 820, 460, 120], "background": "#00000080", "radius": 12, "visible": false})")}});
  render(pack, "S");
  EXPECT_EQ(canvas_->scene().underBackdrop(), SceneRenderer::Under::None);  // off by default
  canvas_->scene().cacheWholeScenes(true);
  desktop::Offscreen plain(pack_, 540, 960);
  platform::Element& play = game_->element("Play");
  platform::Element& word = game_->element("Word");
  view::LetterTiles tiles;
  tiles.input = &word;
  tiles.tiles = {{.letter = u"C", .rect = {100, 420, 80, 80}}, {.letter = u"A", .rect = {190, 420, 80, 80}}};
  using Under = SceneRenderer::Under;
  const std::vector<Under> repaired = {Under::Repaired, Under::Kept, Under::Kept};
  const std::vector<Under> renewed = {Under::None, Under::Drawn, Under::Kept};
  const KeepStep steps[] = {
      {"the first picture", [] {}, {}, {Under::Drawn, Under::Kept, Under::Kept}},
      {"a new second", [&] { game_->element("Clock").text = u"0:58"; }, {}, repaired},
      {"the caret on in the focused input", [] {}, {.focused = &word, .caretOn = true}, repaired},
      {"and off", [] {}, {.focused = &word}, repaired},
      {"a letter typed", [&] { word.text = u"cas"; }, {.focused = &word, .caretOn = true}, repaired},
      {"the tiles over it, a tile pressed",
       [] {},
       {.focused = &word, .caretOn = true, .tiles = &tiles, .pressedTile = 1},
       {3, Under::Kept}},
      {"a button hovered, then pressed",
       [] {},
       {.hovered = &play, .pressed = &play, .focused = &word, .caretOn = true},
       repaired},
      // The input and the button far apart changed at once: one box round both is too large to repair.
      {"the focus gone from the input", [] {}, {}, renewed},
      {"the board grown over most of the canvas",
       [&] {
         game_->element("Board").rect = {0, 0, 540, 700};
       },
       {},
       renewed},
      {"a panel shown", [&] { game_->element("Panel").setActive(true); }, {}, renewed},
      // After a picture is dropped, a small change at the next draw makes a new one at once.
      {"the board moved back",
       [&] {
         game_->element("Board").rect = {20, 20, 500, 300};
       },
       {},
       {Under::None}},
      {"and a second ticked", [&] { game_->element("Clock").text = u"0:57"; }, {}, {Under::Drawn, Under::Kept}},
      {"the target textures lost", [&] { canvas_->scene().forgetPictures(false); }, {}, {Under::Drawn, Under::Kept}},
      {"every texture lost", [&] { canvas_->scene().forgetPictures(true); }, {}, {Under::Drawn, Under::Kept}},
  };
  drawSteps(plain, steps);
}

TEST_F(SceneRender, FillAmountShowsThatShareOfTheArt) {
  struct Case {
    const char* rect;  // wide bars fill from the left, tall ones from the bottom
    float fill;
    bool fromLeft;
  };
  const Case cases[] = {
      {"[100, 100, 300, 60]", 0.5f, true},  {"[100, 100, 300, 60]", 0.25f, true}, {"[200, 100, 60, 300]", 0.5f, false},
      {"[200, 100, 60, 300]", 1.0f, false}, {"[200, 100, 60, 300]", 0.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.rect) + " fill " + std::to_string(c.fill));
    auto pack = fontPack({{"S", screenJson(std::string(R"({"name": "Gauge", "kind": "image", "rect": )") + c.rect +
                                           R"(, "image": "art/red", "fill": )" + std::to_string(c.fill) + "}")}});
    pack.put("art/red", test_support::solidSvg("#FF0000"));
    SDL_Surface* s = render(pack, "S");
    auto& e = game_->element("Gauge");
    int x = static_cast<int>(e.rect.x), y = static_cast<int>(e.rect.y);
    int w = static_cast<int>(e.rect.w), h = static_cast<int>(e.rect.h);
    int red = countColour(s, x, y, w, h, kRed);
    EXPECT_NEAR(red, c.fill * static_cast<float>(w * h), 0.03 * w * h);
    EXPECT_EQ(notBackground(s, 0, 0, 540, y) + notBackground(s, 0, y + h, 540, 960 - y - h), 0);
    if (c.fill > 0 && c.fill < 1) {
      // The filled part is the start of the gauge: left end or bottom end.
      if (c.fromLeft) {
        EXPECT_EQ(pixel(s, x + 2, y + h / 2), kRed);
        EXPECT_EQ(pixel(s, x + w - 3, y + h / 2), kBackground);
      } else {
        EXPECT_EQ(pixel(s, x + w / 2, y + h - 3), kRed);
        EXPECT_EQ(pixel(s, x + w / 2, y + 2), kBackground);
      }
    }
  }
}

TEST_F(SceneRender, ArtStretchedWhileTheOutputChangesSizeIsRedoneOnceItHolds) {
  auto pack = fontPack({{"S", screenJson(R"(
    {"name": "Sky", "kind": "image", "rect": [0, 0, 540, 960], "image": "art/red"})")}});
  pack.put("art/red", test_support::solidSvg("#FF0000", 54, 96));
  render(pack, "S");
  EXPECT_FALSE(canvas_->scene().provisional());  // a first raster is made at once

  // A window being resized: the output changes size, then holds it.
  SDL_Renderer* renderer = canvas_->renderer();
  SdlPtr<SDL_Texture> smaller(
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 270, 480));
  ASSERT_TRUE(smaller) << SDL_GetError();
  ASSERT_EQ(SDL_SetRenderTarget(renderer, smaller.get()), 0) << SDL_GetError();
  std::vector<bool> provisional;
  for (int i = 0; i < 4; ++i) {
    canvas_->draw(game_->engine());
    provisional.push_back(canvas_->scene().provisional());
  }
  EXPECT_EQ(provisional, (std::vector<bool>{true, true, false, false}));
  std::uint32_t centre = 0;
  SDL_Rect at{135, 240, 1, 1};
  ASSERT_EQ(SDL_RenderReadPixels(renderer, &at, SDL_PIXELFORMAT_ARGB8888, &centre, 4), 0);
  EXPECT_EQ(centre, 0xFFFF0000u);

  // Back at a size already rasterised for: sharp at once.
  SDL_SetRenderTarget(renderer, nullptr);
  canvas_->draw(game_->engine());
  EXPECT_FALSE(canvas_->scene().provisional());
}

TEST_F(SceneRender, RotationTurnsArtAnticlockwiseAboutItsCentre) {
  // A tall bar, red above and blue below, turned a quarter: a wide bar through
  // the same centre with its top, the red half, now on the left.
  auto pack = fontPack({{"S", screenJson(R"(
    {"name": "Bar", "kind": "image", "rect": [250, 380, 40, 200], "image": "art/bar", "rotation": 90})")}});
  pack.put("art/bar", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="200">)"
                      R"(<rect width="40" height="100" fill="#FF0000"/>)"
                      R"(<rect y="100" width="40" height="100" fill="#0000FF"/></svg>)");
  SDL_Surface* s = render(pack, "S");
  EXPECT_EQ(pixel(s, 190, 480), kRed);
  EXPECT_EQ(pixel(s, 350, 480), kBlue);
  EXPECT_EQ(pixel(s, 270, 400), kBackground);
  EXPECT_EQ(pixel(s, 270, 560), kBackground);
}

TEST_F(SceneRender, PngArtAndImageTint) {
  // A white PNG made here, tinted blue by the image's colour.
  SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(white, nullptr, SDL_MapRGB(white->format, 255, 255, 255));
  std::vector<char> bytes(64 * 1024);
  SDL_RWops* out = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
  ASSERT_EQ(IMG_SavePNG_RW(white, out, 0), 0) << IMG_GetError();
  auto size = static_cast<std::size_t>(SDL_RWtell(out));
  SDL_RWclose(out);
  SDL_FreeSurface(white);

  auto pack = fontPack({{"S", screenJson(R"(
    {"name": "Tile", "kind": "image", "rect": [100, 100, 100, 100], "image": "art/white", "color": "#0000FF"})")}});
  pack.put("art/white", std::string(bytes.data(), size));
  SDL_Surface* s = render(pack, "S");
  EXPECT_EQ(countColour(s, 100, 100, 100, 100, kBlue), 100 * 100);

  // Opaque art tinted translucent still blends with what is under it.
  game_->element("Tile").color = platform::Color{0, 0, 255, 128};
  s = canvas_->draw(game_->engine());
  Rgb blended = pixel(s, 150, 150);
  EXPECT_NEAR(blended.r, kBackground.r / 2, 2);
  EXPECT_NEAR(blended.b, (kBackground.b + 255) / 2, 2);
}

TEST_F(SceneRender, MissingOrBrokenArtDrawsNothingAndIsLoggedOnce) {
  auto pack = fontPack({{"S", screenJson(R"(
    {"name": "Lost", "kind": "image", "rect": [0, 0, 200, 200], "image": "art/none"},
    {"name": "Broken", "kind": "image", "rect": [0, 300, 200, 200], "image": "art/broken"})")}});
  pack.put("art/broken", "not an image at all");
  SDL_Surface* s = render(pack, "S");
  canvas_->draw(game_->engine());
  EXPECT_EQ(notBackground(s, 0, 0, 540, 960), 0);
  ASSERT_EQ(log_.size(), 2u);
  EXPECT_NE(log_[0].find("art/none"), std::string::npos);
  EXPECT_NE(log_[1].find("art/broken"), std::string::npos);
}

TEST_F(SceneRender, ButtonFeedbackAndFocusRing) {
  auto pack = fontPack({{"S", screenJson(R"(
    {"name": "Go", "kind": "button", "rect": [170, 430, 200, 100], "background": "#808080"})")}});
  render(pack, "S");
  platform::Element& go = game_->element("Go");
  auto centre = [&](const DrawState& st) { return pixel(canvas_->draw(game_->engine(), st), 190, 440); };
  auto edge = [&](const DrawState& st) { return pixel(canvas_->draw(game_->engine(), st), 168, 480); };

  Rgb plain = centre({});
  Rgb hovered = centre({.hovered = &go});
  Rgb pressed = centre({.hovered = &go, .pressed = &go});
  EXPECT_EQ(plain, (Rgb{128, 128, 128}));
  EXPECT_GT(hovered.r, plain.r);
  EXPECT_LT(pressed.r, plain.r);

  EXPECT_EQ(edge({.focused = &go, .focusRing = false}), kBackground);
  EXPECT_NE(edge({.focused = &go, .focusRing = true}), kBackground);
}

TEST_F(SceneRender, TextInputShowsContentsCaretAndFocus) {
  auto pack = fontPack({{"S", screenJson(R"(
    {"name": "Word", "kind": "input", "rect": [70, 400, 400, 80], "background": "#FFFFFF",
     "color": "#000000", "fontSize": 32, "align": "left"})")}});
  render(pack, "S");
  platform::Element& word = game_->element("Word");
  auto dark = [](Rgb p) { return p.r < 128; };
  auto inkInBox = [&](const DrawState& st) {
    return countPixels(canvas_->draw(game_->engine(), st), 70, 400, 400, 80, dark);
  };
  EXPECT_EQ(inkInBox({}), 0);
  int caretOnly = inkInBox({.focused = &word, .caretOn = true});
  EXPECT_GT(caretOnly, 0);
  EXPECT_EQ(inkInBox({.focused = &word, .caretOn = false}), 0);  // the blink's off phase

  word.typeText(u"maçã");
  EXPECT_GT(inkInBox({}), caretOnly);
  // Focused: a ring just outside the box.
  EXPECT_EQ(pixel(canvas_->draw(game_->engine(), {}), 68, 440), kBackground);
  EXPECT_NE(pixel(canvas_->draw(game_->engine(), {.focused = &word}), 68, 440), kBackground);

  // A selected word has a tinted band behind it, and no caret after it.
  auto tinted = [](Rgb p) { return p.b > 200 && p.r < 200; };
  auto tintInBox = [&](const DrawState& st) {
    return countPixels(canvas_->draw(game_->engine(), st), 70, 400, 400, 80, tinted);
  };
  EXPECT_EQ(tintInBox({.focused = &word}), 0);
  EXPECT_GT(tintInBox({.focused = &word, .selected = &word}), 500);
  word.text.clear();
  EXPECT_EQ(tintInBox({.focused = &word, .selected = &word}), 0);
  word.typeText(u"a");
  const int withCaret = inkInBox({.focused = &word, .caretOn = true});
  EXPECT_LT(inkInBox({.focused = &word, .selected = &word, .caretOn = true}), withCaret);

  // Text longer than the box keeps its end in view and never spills out.
  word.text.clear();
  word.typeText(u"palavramuitomuitomuitolongaquenaocabe");
  SDL_Surface* s = canvas_->draw(game_->engine(), {});
  EXPECT_EQ(notBackground(s, 0, 400, 68, 80) + notBackground(s, 472, 400, 68, 80), 0);
  EXPECT_GT(countPixels(s, 400, 400, 70, 80, dark), 0);
}

TEST_F(SceneRender, LetterboxKeepsTheCanvasAspect) {
  struct Case {
    int w, h;
    int barLeft, barTop;  // expected bar sizes, in pixels
  };
  const Case cases[] = {
      {1080, 1920, 0, 0},   // exactly twice the canvas: no bars
      {1600, 900, 546, 0},  // wide: bars left and right
      {540, 1200, 0, 120},  // taller than the canvas: bars above and below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    auto pack = fontPack({{"S", screenJson(R"(
      {"name": "TopLeft", "kind": "panel", "rect": [0, 0, 270, 480], "background": "#FF0000"})")}});
    SDL_Surface* s = render(pack, "S", c.w, c.h);
    const view::Viewport& v = canvas_->scene().viewport();
    EXPECT_NEAR(v.width / v.height, 540.0 / 960.0, 1e-4);
    EXPECT_NEAR(v.offsetX, c.barLeft, 1.0);
    EXPECT_NEAR(v.offsetY, c.barTop, 1.0);
    if (c.barLeft > 0) {
      EXPECT_EQ(pixel(s, c.barLeft / 2, c.h / 2), kBlack);
    }
    if (c.barTop > 0) {
      EXPECT_EQ(pixel(s, c.w / 2, c.barTop / 2), kBlack);
    }
    // The red quarter sits in the canvas's top-left quarter, the rest is the screen's background.
    int left = static_cast<int>(v.offsetX), top = static_cast<int>(v.offsetY);
    int qw = static_cast<int>(v.width / 2), qh = static_cast<int>(v.height / 2);
    EXPECT_EQ(pixel(s, left + 2, top + 2), kRed);
    EXPECT_EQ(pixel(s, left + qw - 3, top + qh - 3), kRed);
    EXPECT_EQ(pixel(s, left + qw + 3, top + qh + 3), kBackground);
    EXPECT_EQ(pixel(s, c.w - 1 - left - 2, c.h - 1 - top - 2), kBackground);
  }
}

TEST_F(SceneRender, TextScalesWithTheOutput) {
  // Font sizes are in canvas units: twice the output, twice the glyph height.
  auto pack = fontPack({{"S", screenJson(R"(
    {"name": "Word", "kind": "label", "rect": [0, 400, 540, 100], "text": "IIII", "fontSize": 60,
     "color": "#FFFFFF"})",
                                         "#000000")}});
  auto inkRows = [](SDL_Surface* s) {
    int rows = 0;
    for (int y = 0; y < s->h; ++y)
      if (countPixels(s, 0, y, s->w, 1, [](Rgb p) { return p.r > 128; }) > 0) ++rows;
    return rows;
  };
  int small = inkRows(render(pack, "S", 540, 960));
  int large = inkRows(render(pack, "S", 1080, 1920));
  EXPECT_NEAR(large, 2 * small, 3);
}

TEST_F(SceneRender, LetterTilesDrawInTheirBandWithTheirStates) {
  auto pack = fontPack({{"S", screenJson(R"(
    {"name": "TextWordActive", "kind": "label", "rect": [20, 100, 500, 80], "text": "SOL", "color": "#00000000"},
    {"name": "Entrada", "kind": "input", "rect": [40, 250, 330, 64], "text": "o"})")}});
  pack.put("fonts/DejaVuSans-Bold", test_support::bundledFont("DejaVuSans-Bold.ttf"));
  render(pack, "S");
  view::LetterTiles tiles = view::letterTiles(game_->engine().drawRoots(), 540);
  ASSERT_EQ(tiles.tiles.size(), 6u);  // S O L, delete, clear, shuffle
  auto copy = [](SDL_Surface* s) { return SdlPtr<SDL_Surface>(SDL_DuplicateSurface(s)); };
  auto without = copy(canvas_->draw(game_->engine()));
  DrawState state;
  state.tiles = &tiles;
  auto with = copy(canvas_->draw(game_->engine(), state));

  // Every changed pixel lies on a tile (or the pixel its edge ends in), and every tile changed.
  auto onTile = [&](int x, int y) {
    for (const view::LetterTile& t : tiles.tiles)
      if (x >= t.rect.x - 1 && x < t.rect.x + t.rect.w + 1 && y >= t.rect.y - 1 && y < t.rect.y + t.rect.h + 1)
        return true;
    return false;
  };
  for (int y = 0; y < 960; y += 2)
    for (int x = 0; x < 540; x += 2)
      if (!onTile(x, y)) {
        ASSERT_EQ(pixel(with.get(), x, y), pixel(without.get(), x, y)) << x << "," << y;
      }
  for (const view::LetterTile& t : tiles.tiles) {
    int cx = static_cast<int>(t.rect.x + 4), cy = static_cast<int>(t.rect.y + t.rect.h / 2);
    EXPECT_NE(pixel(with.get(), cx, cy), pixel(without.get(), cx, cy));
  }
  // The used O looks unlike the S beside it; a ring marks the focused tile only with focusRing.
  const view::LetterTile& s = tiles.tiles[0];
  const view::LetterTile& o = tiles.tiles[1];
  ASSERT_TRUE(o.used && !s.used);
  EXPECT_NE(pixel(with.get(), static_cast<int>(o.rect.x + 4), static_cast<int>(o.rect.y + o.rect.h / 2)),
            pixel(with.get(), static_cast<int>(s.rect.x + 4), static_cast<int>(s.rect.y + s.rect.h / 2)));
  int ringX = static_cast<int>(s.rect.x + s.rect.w / 2), ringY = static_cast<int>(s.rect.y) - 2;
  state.focusedTile = 0;
  EXPECT_EQ(pixel(canvas_->draw(game_->engine(), state), ringX, ringY), pixel(without.get(), ringX, ringY));
  state.focusRing = true;
  EXPECT_NE(pixel(canvas_->draw(game_->engine(), state), ringX, ringY), pixel(without.get(), ringX, ringY));
}

TEST(DrawFingerprint, ChangesWithWhatIsDrawnOnly) {
  platform::ResourcePack pack;
  pack.put("screens/S", screenJson(R"(
    {"name": "A", "kind": "label", "rect": [0, 0, 100, 40], "text": "a"},
    {"name": "B", "kind": "panel", "rect": [0, 50, 100, 40]})"));
  driver::Headless game(pack, {}, [](platform::ControllerRegistry&) {});
  game.open("S");
  auto print = [&](const DrawState& st = {}) {
    return drawFingerprint(&game.engine().screen()->layout, game.engine().drawRoots(), st);
  };
  std::uint64_t base = print();
  EXPECT_EQ(print(), base);
  game.advance(1.0);
  EXPECT_EQ(print(), base);  // time alone changes nothing on this screen

  game.element("A").text = u"b";
  EXPECT_NE(print(), base);
  game.element("A").text = u"a";
  EXPECT_EQ(print(), base);
  game.element("B").setActive(false);
  EXPECT_NE(print(), base);
  game.element("B").setActive(true);
  game.element("B").background.a = 10;
  EXPECT_NE(print(), base);
  game.element("B").background.a = 0;
  EXPECT_NE(print({.caretOn = true}), base);
  EXPECT_NE(print({.selected = &game.element("A")}), base);
  EXPECT_NE(print({.hovered = &game.element("B")}), base);
}

}  // namespace
}  // namespace lumeno::sdl

#endif
