// The frame both SDL front ends run: draws when the picture changes, and
// again after a resize until the art is sharp.
#if defined(LUMENO_WITH_SDL)

#include "sdl/frame.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/screen_fixture.h"
#include "driver/headless.h"
#include "sdl/sdl_handles.h"

namespace lumeno::sdl {
namespace {

// The fixture runs a real Frame over a one-image screen, a hidden window and a software renderer,
// so the tests can tell frame by frame whether something was drawn. SetUp builds from the bottom
// up: SDL video and fonts, game, window, renderer, scene, then the frame that uses them all. Tests
// step it through presented, which keeps one clock running across calls.
class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to come before the video subsystem starts, since SDL chooses its video driver at that
    // point.
    test_support::useNoDisplay();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    pack_ = test_support::fontPack({{"S", test_support::screenJson(R"(
      {"name": "Sky", "kind": "image", "rect": [0, 0, 540, 960], "image": "art/red"})")}});
    pack_.put("art/red", test_support::solidSvg("#FF0000", 54, 96));
    game_ = std::make_unique<driver::Headless>(pack_, std::string(), [](platform::ControllerRegistry&) {});
    game_->open("S");
    window_.reset(SDL_CreateWindow("frame", 0, 0, 270, 480, SDL_WINDOW_HIDDEN));
    ASSERT_TRUE(window_) << SDL_GetError();
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    ASSERT_TRUE(renderer_) << SDL_GetError();
    scene_ = std::make_unique<SceneRenderer>(renderer_.get(), pack_, [](const std::string&) {});
    frame_ = std::make_unique<Frame>(window_.get(), renderer_.get(), game_->engine(), *scene_, input_, overlay_);
  }
  void TearDown() override {
    // Released by hand in reverse order of building. The members' own destructors run only after
    // TearDown, when SDL video and TTF have already been shut down.
    frame_.reset();
    scene_.reset();
    renderer_.reset();
    window_.reset();
    TTF_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // Whether each of n frames put a new picture on screen.
  std::vector<bool> presented(int n) {
    std::vector<bool> out;
    for (int i = 0; i < n; ++i) {
      now_ += 0.02;
      out.push_back(frame_->run(now_, 0.02, nullptr).presented);
    }
    return out;
  }

  platform::ResourcePack pack_;
  std::unique_ptr<driver::Headless> game_;
  SdlPtr<SDL_Window> window_;
  SdlPtr<SDL_Renderer> renderer_;
  std::unique_ptr<SceneRenderer> scene_;
  WindowInput input_;
  AdsOverlay overlay_{nullptr};
  std::unique_ptr<Frame> frame_;
  double now_ = 0;
};

TEST_F(FrameTest, AnIdleScreenIsDrawnOnce) {
  EXPECT_EQ(presented(3), (std::vector<bool>{true, false, false}));
  frame_->invalidate();
  EXPECT_EQ(presented(2), (std::vector<bool>{true, false}));
}

TEST_F(FrameTest, AResizedWindowIsDrawnAgainUntilItsArtIsSharp) {
  // Gets the first drawing out of the way, so the draws counted below come from the resize alone.
  presented(2);
  SDL_SetWindowSize(window_.get(), 540, 960);
  std::vector<bool> drawn = presented(5);
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &w, &h);
  // Fatal, because the pattern below means nothing if the output stayed at 270 pixels wide.
  ASSERT_EQ(w, 540) << "the output did not follow the window";
  // Stretched twice while the size might still change, then rasterised anew.
  EXPECT_EQ(drawn, (std::vector<bool>{true, true, true, false, false}));
  EXPECT_FALSE(scene_->provisional());
}

TEST_F(FrameTest, ClosingTheWindowEndsTheFrameBeforeTheEngineSteps) {
  presented(1);
  double before = game_->engine().now();
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  FrameResult result = frame_->run(now_ + 0.02, 0.02, nullptr);
  EXPECT_TRUE(result.quit);
  EXPECT_FALSE(result.presented);
  // Exact equality holds because the engine's clock must not have been advanced at all.
  EXPECT_EQ(game_->engine().now(), before);
}

}  // namespace
}  // namespace lumeno::sdl

#endif
