// house_ads.h: the desktop's ads service: our own advertisements, offline and untracked.
//
// Nothing is downloaded and nothing is reported anywhere: the advertisements
// are a few of the game's own invitations, carried in the program. Time is the
// engine's virtual time handed to pump(), so a load "takes" a second of play,
// not of the wall clock, and tests run it as fast as they like.
//
// Timing: a load ends kLoadSeconds after the pump that follows the request
// (with Fill::Never it ends in failure). A shown interstitial covers the
// screen until the player closes it; the close control is offered after
// kCloseAfterSeconds. A shown rewarded advertisement counts kRewardSeconds
// down, then reports the reward and closes itself; closing it earlier earns
// nothing. The banner is a strip at the bottom once loaded; its slot is kept
// from the banner's creation, empty until the load ends, so the screens met
// before then do not change when it fills (a failed load gives the slot up).
//
// The front end draws from view() and calls closeShowing() for its close
// control. When no front end draws the advertisements (the text mode), an
// interstitial closes itself when its close control would be offered.
//
// Events reach the game only inside pump(), in the order they happened.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads.h"

namespace lumeno::services {

// The language the advertisements speak: the one of the progression being
// played, or both while the player has not chosen one yet.
enum class AdLanguage { Unchosen, Portuguese, English };

// The language a screen belongs to: each language's theme and level screens;
// Unchosen for the screens both share (they keep the one in play).
AdLanguage languageOfScreen(const std::string& screen);

// One of our own advertisements, in both languages of the game.
struct HouseCreative {
  const char* art;  // resource name
  const char* portugueseTitle;
  const char* englishTitle;
  const char* portuguese;  // the invitation, in Brazilian Portuguese
  const char* english;     // the same in English
};

// What the service shows now: all a front end needs to draw it.
struct HouseAdsView {
  const HouseCreative* banner = nullptr;  // the strip at the bottom, once loaded
  bool bannerSlot = false;                // a banner exists: its strip is kept, filled or not
  platform::BannerPosition bannerPosition = platform::BannerPosition::Bottom;
  // The full-screen advertisement covering the screen: Interstitial or
  // Rewarded; Banner while none is shown.
  platform::AdKind fullScreen = platform::AdKind::Banner;
  const HouseCreative* creative = nullptr;
  bool closeOffered = false;
  // Whole seconds left: until the close control (interstitial) or until
  // the reward (rewarded).
  int secondsLeft = 0;
  AdLanguage language = AdLanguage::Unchosen;

  bool covering() const { return fullScreen != platform::AdKind::Banner; }
  friend bool operator==(const HouseAdsView&, const HouseAdsView&) = default;
};

class HouseAds final : public platform::AdsService {
 public:
  enum class Fill { Always, Never };

  static constexpr double kLoadSeconds = 1.0;
  static constexpr double kCloseAfterSeconds = 3.0;
  static constexpr double kRewardSeconds = 5.0;

  explicit HouseAds(Fill fill);
  ~HouseAds() override;
  HouseAds(const HouseAds&) = delete;
  HouseAds& operator=(const HouseAds&) = delete;

  void initialize(std::function<void()> done) override;
  void initialize(const std::string& appId) override;
  std::shared_ptr<platform::BannerAd> createBanner(const std::string& unitId, platform::BannerSize size,
                                                   platform::BannerPosition position) override;
  std::shared_ptr<platform::FullScreenAd> createInterstitial(const std::string& unitId) override;
  std::shared_ptr<platform::FullScreenAd> createRewarded(const std::string& unitId) override;
  void pump(double now) override;

  HouseAdsView view() const;
  // The player pressed the close control; nothing happens before it is offered.
  void closeShowing();
  // A front end draws the advertisements and offers their close control.
  void setAttended(bool attended) { attended_ = attended; }
  // The front end follows the screens; Unchosen leaves the language as it was.
  void followScreen(const std::string& screen);

 private:
  class Unit;
  friend class Unit;

  double stamp() const;
  void finishShowing(std::vector<std::function<void()>>& events, bool earned);

  Fill fill_;
  bool attended_ = false;
  bool inPump_ = false;
  double now_ = 0;
  std::vector<std::function<void()>> events_;  // for the next pump
  std::vector<std::weak_ptr<Unit>> units_;     // every live ad, for its timers
  std::shared_ptr<Unit> showing_;              // kept until its show ends
  std::weak_ptr<Unit> banner_;                 // the loaded banner
  std::weak_ptr<Unit> slot_;                   // the banner created last
  platform::BannerPosition bannerPosition_ = platform::BannerPosition::Bottom;
  std::size_t nextCreative_ = 0;
  AdLanguage language_ = AdLanguage::Unchosen;
};

}  // namespace lumeno::services
