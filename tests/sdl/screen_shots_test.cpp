// Every screen of the real pack drawn to PNG by the software renderer, in both
// themes, and what a player would notice: the main word is there, a closed
// panel leaves no trace, the next-level panel hides the board, night is dark.
//
// The pictures go to a fresh temporary folder, or to $LUMENO_SCREENSHOT_DIR
// when it is set, to be looked at.
#if defined(LUMENO_WITH_SDL)

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/screen_fixture.h"
#include "view/letter_tiles.h"
#include "desktop/sdl/offscreen.h"
#include "driver/script.h"
#include "scene_geometry.h"
#include "screen_catalogue.h"

namespace lumeno::sdl_test {
namespace {

using test_support::pixel;
using test_support::Rgb;

// Pixels that differ between two drawings of the same size in the rect.
int differing(SDL_Surface* a, SDL_Surface* b, const Rect& r) {
  int n = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h) && y < a->h; ++y)
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w) && x < a->w; ++x)
      n += !(pixel(a, x, y) == pixel(b, x, y));
  return n;
}

double meanLuma(SDL_Surface* s, int y0, int y1) {
  double sum = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < s->w; ++x) {
      Rgb p = pixel(s, x, y);
      sum += 0.299 * p.r + 0.587 * p.g + 0.114 * p.b;
    }
  return sum / (static_cast<double>(s->w) * (y1 - y0));
}

class ScreenShots : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::useNoDisplay();
    const char* dir = std::getenv("LUMENO_SCREENSHOT_DIR");
    if (dir && *dir) {
      folder_ = dir;
      std::filesystem::create_directories(folder_);
    } else {
      folder_ = driver::makeTempFolder();
      owned_ = true;
    }
  }
  void TearDown() override {
    if (owned_) driver::removeFolder(folder_);
  }

  // Draws the stage as the window would, tiles included.
  SDL_Surface* draw(SceneStage& stage, const sdl::DrawState& base = {}) {
    auto roots = stage.h.engine().drawRoots();
    tiles_ = view::letterTiles(roots, 540);
    sdl::DrawState state = base;
    state.tiles = &tiles_;
    return canvas_.draw(&stage.h.engine().screen()->layout, roots, state);
  }

  desktop::Offscreen canvas_{lumeno::test_support::realPack(), 540, 960};
  view::LetterTiles tiles_;
  std::string folder_;
  bool owned_ = false;
};

TEST_F(ScreenShots, EveryScreenAndPanelDrawsToAPng) {
  for (const Scene& scene : allScenes()) {
    SCOPED_TRACE(scene.label());
    SceneStage stage;
    stage.stage(scene);
    SDL_Surface* s = draw(stage);
    std::string file = scene.label();
    for (char& c : file)
      if (c == '/') c = '-';
    std::string path = folder_ + "/" + file + ".png";
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
    SDL_Surface* back = IMG_Load(path.c_str());
    ASSERT_NE(back, nullptr) << IMG_GetError();
    EXPECT_EQ(back->w, 540);
    EXPECT_EQ(back->h, 960);
    SDL_FreeSurface(back);
  }
}

TEST_F(ScreenShots, TheMainWordAndItsTilesShowAndNightIsDark) {
  for (int language : {kPortuguese, kEnglish}) {
    const std::string screen = language == kPortuguese ? "Portugues" : "English";
    double luma[2] = {0, 0};
    for (bool day : {true, false}) {
      SCOPED_TRACE(screen + (day ? " day" : " night"));
      SceneStage stage;
      stage.stage({screen, language, day, "first-level"});
      const Element& word = stage.h.element("TextWordActive");
      ASSERT_FALSE(word.text.empty());
      sdl::DrawState noText;
      noText.text = false;
      sdl::SdlPtr<SDL_Surface> bare(SDL_DuplicateSurface(draw(stage, noText)));
      SDL_Surface* full = draw(stage);
      EXPECT_GT(differing(full, bare.get(), word.rect), 400) << "the main word is not drawn";
      // One tile per letter of the word and the three controls, each with its caption.
      ASSERT_TRUE(tiles_.shown());
      EXPECT_EQ(tiles_.tiles.size(), word.text.size() + 3);
      for (const view::LetterTile& tile : tiles_.tiles) EXPECT_GT(differing(full, bare.get(), tile.rect), 20);
      luma[day ? 0 : 1] = meanLuma(full, 0, 960);
    }
    EXPECT_LT(luma[1], 0.6 * luma[0]);
  }
}

TEST_F(ScreenShots, AClosedPanelLeavesNoTrace) {
  const char* panels[] = {
      "ImageRegras", "ButtonEnableEngrenagem", "ImageRateUs",        "ImageFundoQuest", "ImgNextLevel", "ImageEmBreve",
      "chamaPerdeu", "imageTextPerdeu",        "ImageNotConnection", "imageNotAds"};
  for (bool day : {true, false}) {
    SCOPED_TRACE(day ? "day" : "night");
    SceneStage stage;
    stage.stage({"Portugues", kPortuguese, day, "first-level"});
    sdl::SdlPtr<SDL_Surface> plain(SDL_DuplicateSurface(draw(stage)));
    for (const char* name : panels) {
      SCOPED_TRACE(name);
      Element& panel = stage.h.element(name);
      ASSERT_FALSE(panel.shown());
      // Everything inside switched on, the panel itself still closed.
      panel.forEach([&](Element& e) {
        if (&e != &panel) e.setActive(true);
      });
      EXPECT_EQ(differing(draw(stage), plain.get(), {0, 0, 540, 960}), 0);
    }
  }
}

TEST_F(ScreenShots, TheNextLevelPanelHidesTheBoard) {
  for (int language : {kPortuguese, kEnglish}) {
    for (bool day : {true, false}) {
      const std::string screen = language == kPortuguese ? "Portugues" : "English";
      SCOPED_TRACE(screen + (day ? " day" : " night"));
      SceneStage stage;
      stage.stage({screen, language, day, "next-level"});
      sdl::SdlPtr<SDL_Surface> withBoard(SDL_DuplicateSurface(draw(stage)));
      EXPECT_FALSE(tiles_.shown());
      // The same picture with nothing of the board left under the panel.
      Element& panel = stage.h.element("ImgNextLevel");
      for (const auto& top : panel.parent()->children())
        if (top.get() != &panel) top->setActive(false);
      EXPECT_EQ(differing(draw(stage), withBoard.get(), {0, 0, 540, 960}), 0);
    }
  }
}

// The scenes scripts/take-screenshots draws for the README still play to their end.
TEST(ReadmeScenes, EveryScriptPlaysThrough) {
  int played = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(LUMENO_SOURCE_DIR) + "/docs/screenshots")) {
    if (entry.path().extension() != ".lms") continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    driver::Headless h(lumeno::test_support::realPack());
    driver::ScriptResult result = driver::runScript(h, text.str());
    EXPECT_TRUE(result.ok) << result.report(entry.path().string());
    ++played;
  }
  EXPECT_EQ(played, 7);
}

}  // namespace
}  // namespace lumeno::sdl_test

#endif
