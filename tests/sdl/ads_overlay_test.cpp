// ads_overlay_test.cpp: the window's house advertisement: which events it takes, and the screenshot.
#if defined(LUMENO_WITH_SDL)

#include "sdl/ads_overlay.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

#include "view/house_ads_scene.h"
#include "support/screen_fixture.h"
#include "driver/headless.h"

namespace lumeno::sdl {
namespace {

using platform::AdKind;

SDL_Event mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event key(SDL_Keycode code) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = code;
  return e;
}

class Overlay : public ::testing::Test {
 protected:
  // A click (down and up) at a window point; true when the overlay took both halves.
  bool click(AdsOverlay& overlay, int x, int y) {
    bool down = overlay.handle(mouse(SDL_MOUSEBUTTONDOWN, x, y), h.engine(), viewport, 1, 1);
    bool up = overlay.handle(mouse(SDL_MOUSEBUTTONUP, x, y), h.engine(), viewport, 1, 1);
    return down && up;
  }
  // Loads and shows one of that kind, from time 0.
  std::shared_ptr<platform::FullScreenAd> show(AdKind kind) {
    auto ad = kind == AdKind::Rewarded ? ads.createRewarded("u") : ads.createInterstitial("u");
    ad->load();
    ads.pump(-1);
    ads.pump(0);
    ad->show();
    ads.pump(0);
    return ad;
  }

  platform::ResourcePack pack;
  driver::Headless h{pack, std::string(), [](platform::ControllerRegistry&) {}};
  view::Viewport viewport = view::fitCanvas(540, 960, 540, 960);
  services::HouseAds ads{services::HouseAds::Fill::Always};
  // The close control's middle, in window points (the canvas fills the window).
  int closeX = 0, closeY = 0;
  void SetUp() override {
    platform::Rect r = view::houseCloseControl(540, 960);
    closeX = static_cast<int>(r.x + r.w / 2);
    closeY = static_cast<int>(r.y + r.h / 2);
  }
};

TEST_F(Overlay, FullScreenAdTakesEveryClickAndKeyAndClosesOnlyFromItsOfferedControl) {
  AdsOverlay overlay(&ads);  // attends: the interstitial waits for the player
  auto ad = show(AdKind::Interstitial);
  EXPECT_TRUE(click(overlay, closeX, closeY));  // not offered yet
  EXPECT_TRUE(overlay.handle(key(SDLK_ESCAPE), h.engine(), viewport, 1, 1));
  ads.pump(3);
  EXPECT_TRUE(ads.view().covering());

  EXPECT_TRUE(click(overlay, 270, 480));  // elsewhere: swallowed, nothing beneath is pressed
  EXPECT_TRUE(overlay.handle(key(SDLK_a), h.engine(), viewport, 1, 1));
  // Down elsewhere, up on the control: not a click on it.
  overlay.handle(mouse(SDL_MOUSEBUTTONDOWN, 270, 480), h.engine(), viewport, 1, 1);
  overlay.handle(mouse(SDL_MOUSEBUTTONUP, closeX, closeY), h.engine(), viewport, 1, 1);
  EXPECT_TRUE(ads.view().covering());

  EXPECT_TRUE(click(overlay, closeX, closeY));
  EXPECT_FALSE(ads.view().covering());
  // Gone: clicks go to the game again.
  EXPECT_FALSE(click(overlay, 270, 480));
}

TEST_F(Overlay, EscapeClosesOnceTheControlIsOffered) {
  AdsOverlay overlay(&ads);
  auto ad = show(AdKind::Rewarded);  // offered from the start
  EXPECT_TRUE(overlay.handle(key(SDLK_ESCAPE), h.engine(), viewport, 1, 1));
  EXPECT_FALSE(ads.view().covering());
}

TEST_F(Overlay, BannerTakesOnlyTheClicksOnItsStripAndIsDrawnLast) {
  AdsOverlay overlay(&ads);
  EXPECT_EQ(overlay.roots(h.engine()).size(), h.engine().drawRoots().size());
  auto banner = ads.createBanner("u", platform::BannerSize::Standard, platform::BannerPosition::Bottom);
  // Its slot takes the strip from the start, empty until the load ends.
  EXPECT_EQ(overlay.roots(h.engine()).size(), h.engine().drawRoots().size() + 1);
  EXPECT_TRUE(click(overlay, 270, 940));
  banner->load();
  ads.pump(0);
  ads.pump(1);
  EXPECT_TRUE(click(overlay, 270, 940));
  EXPECT_FALSE(click(overlay, 270, 700));
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  EXPECT_FALSE(overlay.handle(motion, h.engine(), viewport, 1, 1));
  view::Roots roots = overlay.roots(h.engine());
  ASSERT_EQ(roots.size(), h.engine().drawRoots().size() + 1);
  EXPECT_EQ(roots.back()->name(), "HouseAds");
}

TEST_F(Overlay, SpeaksTheLanguageOfTheScreenInPlay) {
  pack.put("screens/English",
           test_support::screenJson(R"({"name": "Board", "kind": "panel", "rect": [0, 0, 540, 960]})"));
  pack.put("screens/Shop", test_support::screenJson(R"({"name": "Shelf", "kind": "panel", "rect": [0, 0, 540, 960]})"));
  AdsOverlay overlay(&ads);
  auto ad = show(AdKind::Rewarded);
  auto mark = [&] {
    view::Roots roots = overlay.roots(h.engine());
    const platform::Element* found = nullptr;
    roots.back()->forEach([&](platform::Element& e) {
      if (e.name() == "HouseAdMark") found = &e;
    });
    return found ? found->text : u"(none)";
  };
  h.open("English");
  EXPECT_EQ(mark(), u"Ad");
  h.open("Shop");  // shared by both languages: still the English progression
  EXPECT_EQ(mark(), u"Ad");
}

TEST_F(Overlay, AnyOtherAdsServiceDrawsAndTakesNothing) {
  AdsOverlay overlay(nullptr);
  EXPECT_FALSE(click(overlay, closeX, closeY));
  EXPECT_EQ(overlay.roots(h.engine()).size(), h.engine().drawRoots().size());
}

#if defined(LUMENO_EXE)

// lumeno --screenshot with a house interstitial over the Portuguese level screen.
TEST(HouseAdScreenshot, ShowsTheInterstitialAndItsCloseControl) {
  test_support::useNoDisplay();
  std::string folder = driver::makeTempFolder();
  std::string png = folder + "/interstitial.png";
  std::string command = std::string(LUMENO_EXE) + " --pack " + LUMENO_PACK_FILE + " --screenshot " + png +
                        " --screen Portugues --panel ad:interstitial >/dev/null 2>" + folder + "/err.txt";
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  SDL_Surface* raw = IMG_Load(png.c_str());
  ASSERT_NE(raw, nullptr) << IMG_GetError();
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  platform::Rect close = view::houseCloseControl(540, 960);
  test_support::Rgb middle =
      test_support::pixel(s, static_cast<int>(close.x + close.w / 2) - 20, static_cast<int>(close.y + close.h / 2));
  EXPECT_EQ(middle, (test_support::Rgb{255, 255, 255}));  // the round white control
  test_support::Rgb cover = test_support::pixel(s, 270, 100);
  EXPECT_LT(cover.r + cover.g + cover.b, 120);  // the dark cover over the screen
  test_support::Rgb card = test_support::pixel(s, 60, 150);
  EXPECT_EQ(card, (test_support::Rgb{255, 248, 231}));
  SDL_FreeSurface(s);
  driver::removeFolder(folder);
}

#endif

}  // namespace
}  // namespace lumeno::sdl

#endif
