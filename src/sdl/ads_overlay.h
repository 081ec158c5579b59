// ads_overlay.h: the house advertisements over the window, and the player's way to close them.
//
// While a full-screen advertisement covers the screen it takes every pointer
// and key event, so nothing beneath is pressed or typed into; a click on its
// close control (or Escape, once the control is offered) closes it. Clicks on
// the banner strip stop there too. Any other ads service draws nothing.
#pragma once

#include <memory>
#include <string>

#include <SDL.h>

#include "services/house_ads.h"
#include "view/scene_queries.h"
#include "view/viewport.h"
#include "platform/engine.h"

namespace lumeno::sdl {

class AdsOverlay {
 public:
  // Null: not the house service; the overlay stays empty.
  explicit AdsOverlay(services::HouseAds* ads);

  // Before the game's input: true when the event belongs to the advertisement.
  bool handle(const SDL_Event& event, const platform::Engine& engine, const view::Viewport& viewport,
              float pixelsPerPointX, float pixelsPerPointY);
  // What to draw: the engine's roots, then the advertisement on top.
  view::Roots roots(const platform::Engine& engine);
  // A full-screen advertisement takes every tap, those in the bars around the canvas too.
  bool covering() const { return ads_ && ads_->view().covering(); }

 private:
  bool onClose(const SDL_Event& event, const platform::Engine& engine, const view::Viewport& viewport, float sx,
               float sy) const;

  services::HouseAds* ads_;
  std::unique_ptr<platform::Element> scene_;
  services::HouseAdsView drawn_;
  float drawnWidth_ = 0, drawnHeight_ = 0;
  bool closeHeld_ = false;  // the button went down on the close control
};

// A house advertisement staged for a screenshot, a few seconds into its show.
struct StagedHouseAd {
  services::HouseAds ads{services::HouseAds::Fill::Always};
  std::shared_ptr<platform::BannerAd> banner;
  std::shared_ptr<platform::FullScreenAd> fullScreen;
};

// "ad:interstitial", "ad:rewarded" or "ad:banner" (the --panel of a
// screenshot); null for any other name.
std::unique_ptr<StagedHouseAd> stageHouseAd(const std::string& panel);

}  // namespace lumeno::sdl
