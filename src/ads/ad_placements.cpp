// ad_placements.cpp: start-up, the banner, the interstitial and the rewarded advertisement.
#include "ads/ad_placements.h"

#include <stdexcept>

#include "platform/engine.h"
#include "state/counters.h"
#include "state/language.h"

// The identifiers are build settings (CMake cache variables). A compile that
// does not pass them, such as the web-toolchain check, gets the house ones.
#ifndef LUMENO_AD_APP_ID
#define LUMENO_AD_APP_ID "house-app"
#endif
#ifndef LUMENO_AD_BANNER_ID
#define LUMENO_AD_BANNER_ID "house-banner"
#endif
#ifndef LUMENO_AD_INTERSTITIAL_ID
#define LUMENO_AD_INTERSTITIAL_ID "house-interstitial"
#endif
#ifndef LUMENO_AD_REWARDED_ID
#define LUMENO_AD_REWARDED_ID "house-rewarded"
#endif

namespace lumeno::ads {

namespace {

constexpr double kBannerDelay = 30.0;
constexpr double kInterstitialRetry = 10.0;
constexpr double kNotConnectionSeconds = 3.0;
constexpr double kNotAdsSeconds = 3.5;

constexpr const char16_t* kOn = u"On";
constexpr const char16_t* kOff = u"Off";

// A service event for a screen controller. The ad may report after its
// controller is gone (a show outlives the screen that asked for it), and once
// an earlier event has asked for a switch the old screen hears nothing more.
template <class T>
std::function<void()> eventFor(T& controller, void (T::*handler)()) {
  std::weak_ptr<platform::Controller> weak = controller.shared_from_this();
  return [weak, handler] {
    auto self = weak.lock();
    if (!self || self->engine().switchPending()) return;
    (static_cast<T&>(*self).*handler)();
  };
}

// A closed interstitial starts the count to the next one again.
void restartPacing(state::PlayerData& data) {
  data.Ad_Interstitial = 0;
  data.SaveDataAds();
}

void show(platform::Element* e) {
  if (e) e->setActive(true);
}

void hide(platform::Element* e) {
  if (e) e->setActive(false);
}

}  // namespace

const std::string& applicationId() {
  static const std::string id = LUMENO_AD_APP_ID;
  return id;
}
const std::string& bannerUnitId() {
  static const std::string id = LUMENO_AD_BANNER_ID;
  return id;
}
const std::string& interstitialUnitId() {
  static const std::string id = LUMENO_AD_INTERSTITIAL_ID;
  return id;
}
const std::string& rewardedUnitId() {
  static const std::string id = LUMENO_AD_REWARDED_ID;
  return id;
}

// ---- InitializeSdk ----------------------------------------------------------

void InitializeSdk::onStart() {
  if (auto* service = services().ads) service->initialize([] {});
}

// ---- ShowBaner --------------------------------------------------------------

void ShowBaner::onStart() {
  engine().keepAcrossScreens(element());
  if (auto* service = services().ads) service->initialize(applicationId());
  RequestBanner();
}

void ShowBaner::RequestBanner() {
  auto* service = services().ads;
  if (!service) return;
  bannerView = service->createBanner(bannerUnitId(), platform::BannerSize::Standard, platform::BannerPosition::Bottom);
  startSequence("ShowBanner", {{kBannerDelay, [this] { ShowBannerNow(); }}});
}

void ShowBaner::ShowBannerNow() {
  if (bannerView) bannerView->load();
}

// ---- ShowInterticial --------------------------------------------------------

void ShowInterticial::onCreate() {
  gameControl.registerIfEmpty(*this);
  method("ReloadInterstitial", [this] { ReloadInterstitial(); });
}

void ShowInterticial::onStart() {
  gameControlData = &state::runningPlayerData(*this);
  RequestInterstitial();
}

void ShowInterticial::RequestInterstitial() {
  auto* service = services().ads;
  if (!service) return;
  interstitial = service->createInterstitial(interstitialUnitId());
  // The next-level press shows the interstitial and leaves the screen in the
  // same call, so it is mostly closed after this controller is gone; the
  // pacing count starts again all the same, or every level would show one.
  auto closed = eventFor(*this, &ShowInterticial::HandleOnAdClosed);
  std::weak_ptr<platform::Controller> self = weak_from_this();
  std::weak_ptr<platform::Controller> data = gameControlData->weak_from_this();
  interstitial->onClosed = [closed, self, data] {
    if (auto alive = self.lock(); alive && !alive->engine().switchPending()) {
      closed();
    } else if (auto d = data.lock()) {
      restartPacing(static_cast<state::PlayerData&>(*d));
    }
  };
  interstitial->onFailedToLoad = eventFor(*this, &ShowInterticial::HandleOnAdFailedToLoad);
  interstitial->load();
}

void ShowInterticial::LoadingInstersticial() {
  if (interstitial && interstitial->isLoaded()) interstitial->show();
}

void ShowInterticial::HandleOnAdClosed() {
  if (interstitial) interstitial->destroy();
  RequestInterstitial();
  restartPacing(*gameControlData);
}

void ShowInterticial::HandleOnAdFailedToLoad() { invoke("ReloadInterstitial", kInterstitialRetry); }

void ShowInterticial::ReloadInterstitial() { RequestInterstitial(); }

// ---- ShowReward -------------------------------------------------------------

struct ShowReward::MusicToRestore {
  std::weak_ptr<platform::Controller> data;  // the PlayerData
  state::Text state::PlayerData::*flag = nullptr;

  void restore() {
    auto owner = data.lock();
    if (owner && flag) static_cast<state::PlayerData&>(*owner).*flag = kOn;
    flag = nullptr;
    data.reset();
  }
};

void ShowReward::bind(platform::Binder& b) {
  b.ref("cameraSound", cameraSound);
  b.ref("imageNext", imageNext);
  b.ref("imageNotAds", imageNotAds);
  b.ref("ImageFundo1", ImageFundo1);
  b.ref("ImageFundo2", ImageFundo2);
  b.ref("ImageNotConnection", ImageNotConnection);
}

void ShowReward::onCreate() {
  gameControl.registerIfEmpty(*this);
  musicToRestore_ = std::make_shared<MusicToRestore>();
  method("NotAds", [this] { NotAds(); });
  method("EventNotConnection", [this] { EventNotConnection(); });
}

void ShowReward::onStart() {
  gameControlData = &state::runningPlayerData(*this);
  // Offline at the start: no rewarded advertisement during this visit.
  if (gameControlData->internetConnection) CreateAndLoadRewardedAd();
}

void ShowReward::CreateAndLoadRewardedAd() {
  auto* service = services().ads;
  if (!service) return;
  rewardedAd = service->createRewarded(rewardedUnitId());
  // The music comes back whichever way the ad ends, even after this screen.
  auto music = musicToRestore_;
  auto earned = eventFor(*this, &ShowReward::HandleUserEarnedReward);
  auto closed = eventFor(*this, &ShowReward::HandleRewardedAdClosed);
  rewardedAd->onEarnedReward = [music, earned] {
    music->restore();
    earned();
  };
  rewardedAd->onClosed = [music, closed] {
    music->restore();
    closed();
  };
  rewardedAd->onFailedToLoad = eventFor(*this, &ShowReward::HandleRewardedAdFailedToLoad);
  rewardedAd->load();
}

void ShowReward::LoadingRewardShow() {
  state::PlayerData& data = *gameControlData;
  if (!data.internetConnection) {
    show(ImageNotConnection);
    invoke("EventNotConnection", kNotConnectionSeconds);
    return;
  }
  if (!rewardedAd || !rewardedAd->isLoaded()) return;
  state::Text state::PlayerData::*flag =
      state::playsPortuguese(data) ? &state::PlayerData::Music_Br : &state::PlayerData::Music_Eua;
  if (data.*flag && *(data.*flag) == kOn) {
    data.*flag = kOff;
    musicToRestore_->data = data.weak_from_this();
    musicToRestore_->flag = flag;
  }
  rewardedAd->show();
}

void ShowReward::HandleUserEarnedReward() {
  state::PlayerData& data = *gameControlData;
  const bool portuguese = state::playsPortuguese(data);
  if (cod == u"cod1") {
    show(imageNext);
    show(data.mode ? ImageFundo1 : ImageFundo2);
    if (cameraSound->sound) cameraSound->sound->pause();
    if (platform::Element* nota = engine().findWithTag("Nota")) nota->text = portuguese ? u"n/d" : u"n/a";
    if (skipGranted) skipGranted();
    data.Ad_Interstitial = state::saturatingAdd(data.Ad_Interstitial, -1);  // a save can hold any count
    data.SaveDataAds();
  } else if (cod == u"cod2") {
    engine().requestScreen("luck");
  }
  cod = u"cod0";
  if (cameraSound->sound) cameraSound->sound->play();
}

void ShowReward::HandleRewardedAdClosed() { CreateAndLoadRewardedAd(); }

void ShowReward::HandleRewardedAdFailedToLoad() {
  show(imageNotAds);
  invoke("NotAds", kNotAdsSeconds);
}

void ShowReward::NotAds() {
  hide(imageNotAds);
  CreateAndLoadRewardedAd();
}

void ShowReward::EventNotConnection() { hide(ImageNotConnection); }

}  // namespace lumeno::ads
