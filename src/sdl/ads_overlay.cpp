// ads_overlay.cpp: routing events to the advertisement and drawing it last.
#include "sdl/ads_overlay.h"

#include "view/house_ads_scene.h"

namespace lumeno::sdl {

namespace {

void canvasSize(const platform::Engine& engine, float& w, float& h) {
  const platform::Screen* screen = engine.screen();
  w = screen ? screen->layout.canvasWidth : 540;
  h = screen ? screen->layout.canvasHeight : 960;
}

bool pointerEvent(Uint32 type) {
  return type == SDL_MOUSEMOTION || type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP ||
         type == SDL_MOUSEWHEEL || type == SDL_FINGERDOWN || type == SDL_FINGERUP || type == SDL_FINGERMOTION;
}

bool keyEvent(Uint32 type) {
  return type == SDL_KEYDOWN || type == SDL_KEYUP || type == SDL_TEXTINPUT || type == SDL_TEXTEDITING;
}

}  // namespace

AdsOverlay::AdsOverlay(services::HouseAds* ads) : ads_(ads) {
  if (ads_) ads_->setAttended(true);
}

bool AdsOverlay::onClose(const SDL_Event& event, const platform::Engine& engine, const view::Viewport& viewport,
                         float sx, float sy) const {
  float x = 0, y = 0, w = 0, h = 0;
  viewport.toCanvas(static_cast<float>(event.button.x) * sx, static_cast<float>(event.button.y) * sy, x, y);
  canvasSize(engine, w, h);
  return view::houseCloseControl(w, h).contains(x, y);
}

bool AdsOverlay::handle(const SDL_Event& event, const platform::Engine& engine, const view::Viewport& viewport,
                        float sx, float sy) {
  if (!ads_) return false;
  services::HouseAdsView view = ads_->view();
  if (view.covering()) {
    bool left = (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) &&
                event.button.button == SDL_BUTTON_LEFT;
    if (left && event.type == SDL_MOUSEBUTTONDOWN) {
      closeHeld_ = onClose(event, engine, viewport, sx, sy);
    } else if (left) {
      if (closeHeld_ && view.closeOffered && onClose(event, engine, viewport, sx, sy)) ads_->closeShowing();
      closeHeld_ = false;
    } else if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE && view.closeOffered) {
      ads_->closeShowing();
    }
    return pointerEvent(event.type) || keyEvent(event.type);
  }
  closeHeld_ = false;
  if (view.bannerSlot && (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP)) {
    float x = 0, y = 0, w = 0, h = 0;
    viewport.toCanvas(static_cast<float>(event.button.x) * sx, static_cast<float>(event.button.y) * sy, x, y);
    canvasSize(engine, w, h);
    return view::houseBannerStrip(view, w, h).contains(x, y);
  }
  return false;
}

view::Roots AdsOverlay::roots(const platform::Engine& engine) {
  view::Roots roots = engine.drawRoots();
  if (!ads_) return roots;
  ads_->followScreen(engine.screenName());
  services::HouseAdsView view = ads_->view();
  float w = 0, h = 0;
  canvasSize(engine, w, h);
  if (!scene_ || !(view == drawn_) || w != drawnWidth_ || h != drawnHeight_) {
    scene_ = view::houseAdsScene(view, w, h);
    drawn_ = view;
    drawnWidth_ = w;
    drawnHeight_ = h;
  }
  if (scene_) roots.push_back(scene_.get());
  return roots;
}

std::unique_ptr<StagedHouseAd> stageHouseAd(const std::string& panel) {
  if (panel != "ad:interstitial" && panel != "ad:rewarded" && panel != "ad:banner") return nullptr;
  auto staged = std::make_unique<StagedHouseAd>();
  services::HouseAds& ads = staged->ads;
  ads.setAttended(true);
  double t = 0;
  ads.pump(t);
  if (panel == "ad:banner") {
    staged->banner = ads.createBanner("screenshot", platform::BannerSize::Standard, platform::BannerPosition::Bottom);
    staged->banner->load();
  } else {
    staged->fullScreen =
        panel == "ad:rewarded" ? ads.createRewarded("screenshot") : ads.createInterstitial("screenshot");
    staged->fullScreen->load();
  }
  ads.pump(t += services::HouseAds::kLoadSeconds);
  ads.pump(t += services::HouseAds::kLoadSeconds);
  if (staged->fullScreen) {
    staged->fullScreen->show();
    ads.pump(t);
    // The close control is offered by now; a reward is still a few seconds off.
    ads.pump(t + services::HouseAds::kCloseAfterSeconds);
  }
  return staged;
}

}  // namespace lumeno::sdl
