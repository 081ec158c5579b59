// ad_placements.h: the game's use of the ads service: start-up, the banner,
// the interstitial and the rewarded advertisement with its reward codes.
//
// ShowBaner lives across screen switches from its first start; the others live
// on the level screen and end with it, their delayed calls with them.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ads.h"
#include "platform/controller.h"
#include "state/player_data.h"

namespace lumeno::ads {

// The four identifiers, from the build settings.
const std::string& applicationId();
const std::string& bannerUnitId();
const std::string& interstitialUnitId();
const std::string& rewardedUnitId();

// Starts the ads service.
class InitializeSdk : public platform::Controller {
 public:
  void onStart() override;
};

// The banner at the bottom, requested once per run and loaded 30 s after start.
class ShowBaner : public platform::Controller {
 public:
  std::shared_ptr<platform::BannerAd> bannerView;
  void onStart() override;

 private:
  void RequestBanner();
  void ShowBannerNow();
};

class ShowInterticial : public platform::Controller {
 public:
  static inline platform::GameControl<ShowInterticial> gameControl;
  std::shared_ptr<platform::FullScreenAd> interstitial;

  void onCreate() override;
  void onStart() override;
  // Shows the interstitial when one is loaded; otherwise does nothing.
  void LoadingInstersticial();

 private:
  void RequestInterstitial();
  void HandleOnAdClosed();
  void HandleOnAdFailedToLoad();
  void ReloadInterstitial();
  state::PlayerData* gameControlData = nullptr;
};

class ShowReward : public platform::Controller {
 public:
  static inline platform::GameControl<ShowReward> gameControl;
  std::shared_ptr<platform::FullScreenAd> rewardedAd;
  platform::Element* cameraSound = nullptr;
  platform::Element* imageNext = nullptr;
  platform::Element* imageNotAds = nullptr;
  platform::Element* ImageFundo1 = nullptr;
  platform::Element* ImageFundo2 = nullptr;
  platform::Element* ImageNotConnection = nullptr;
  std::u16string cod = u"cod0";  // "cod0" none, "cod1" skip the level, "cod2" a spin
  // Run when a skip is granted, beside the next-level panel: the level screen
  // stops its countdown here, so a skipped level cannot be lost behind the panel.
  std::function<void()> skipGranted;

  void bind(platform::Binder& b) override;
  void onCreate() override;
  void onStart() override;
  // Shows the rewarded advertisement for the code just stored in cod.
  void LoadingRewardShow();

 private:
  void CreateAndLoadRewardedAd();
  void HandleUserEarnedReward();
  void HandleRewardedAdClosed();
  void HandleRewardedAdFailedToLoad();
  void NotAds();
  void EventNotConnection();
  state::PlayerData* gameControlData = nullptr;
  // The music flag a shown advertisement turned off, to turn back on when it
  // ends. Shared with the ad's event handlers, which may outlive this screen.
  struct MusicToRestore;
  std::shared_ptr<MusicToRestore> musicToRestore_;
};

}  // namespace lumeno::ads
