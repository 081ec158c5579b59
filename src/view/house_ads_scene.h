// house_ads_scene.h: what the house advertisements look like, as elements to draw.
//
// Front ends draw the tree this builds after the screen's own roots, with the
// same renderer; it is rebuilt from HouseAds::view() whenever that changes.
// Pure: no SDL, so the looks can be tested without a display.
#pragma once

#include <memory>

#include "services/house_ads.h"
#include "platform/element.h"

namespace lumeno::view {

inline constexpr const char* kHouseCloseName = "HouseAdClose";

// The elements for the view on a canvas of that size; null when nothing shows.
std::unique_ptr<platform::Element> houseAdsScene(const services::HouseAdsView& view, float canvasWidth,
                                                 float canvasHeight);

// Where the close control sits on the canvas.
platform::Rect houseCloseControl(float canvasWidth, float canvasHeight);

// The canvas area the banner strip takes, its empty slot included; empty (zero
// height) when there is no banner.
platform::Rect houseBannerStrip(const services::HouseAdsView& view, float canvasWidth, float canvasHeight);

}  // namespace lumeno::view
