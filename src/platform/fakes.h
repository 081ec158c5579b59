// fakes.h: scriptable stand-ins for every service, for tests and scripts.
//
// They record what the game asked for and answer what the test decided. They
// live as long as the test or script that made them.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads.h"
#include "platform/services.h"
#include "platform/split_mix.h"

namespace lumeno::platform {

class FakeSystem final : public System {
 public:
  using LowerFn = std::function<std::u16string(std::u16string_view)>;
  FakeSystem(std::string dataFolder, LowerFn lower);

  std::string dataFolder() const override { return dataFolder_; }
  std::string systemLanguage() const override { return language; }
  Reachability reachability() override { return reach; }
  void openUrl(const std::string& url) override;
  int randomRange(int minInclusive, int maxExclusive) override;
  LocalDateTime now() override { return clock; }
  std::u16string toLower(std::u16string_view text) const override { return lower_(text); }
  void debugLog(const std::string& line) override;
  bool debugMode() const override { return debug; }

  // What the test decides.
  std::string language = "en-US";
  Reachability reach = Reachability::ViaLocalAreaNetwork;
  LocalDateTime clock{2026, 1, 5, 12, 0, 0};  // a Monday
  std::deque<int> nextRandom;                 // scripted draws, used first
  bool echoLog = false;
  bool debug = false;

  // What the game did.
  std::vector<std::string> openedUrls;
  std::vector<std::string> refusedUrls;
  std::vector<std::string> logLines;

 private:
  std::string dataFolder_;
  LowerFn lower_;
  SplitMix random_{0x5eed};
};

class FakeNotifications final : public NotificationService {
 public:
  void cancelAll() override { pending.clear(); }
  void registerChannel(const NotificationChannel& channel) override { channels.push_back(channel); }
  void send(const Notification& n) override { pending.push_back(n); }

  std::vector<NotificationChannel> channels;
  std::vector<Notification> pending;
};

// Ads whose loads end as the test says. A load takes the next queued outcome
// of its kind, else the kind's standing answer, else it stays loading until
// an answer comes. Outcomes and the player's doings reach the game at the
// next pump, on the main thread, in the order they happened.
class FakeAds final : public AdsService {
 public:
  enum class Outcome { Loaded, Failed };

  void initialize(std::function<void()> done) override;
  void initialize(const std::string& appId) override;
  std::shared_ptr<BannerAd> createBanner(const std::string& unitId, BannerSize size, BannerPosition position) override;
  std::shared_ptr<FullScreenAd> createInterstitial(const std::string& unitId) override;
  std::shared_ptr<FullScreenAd> createRewarded(const std::string& unitId) override;
  void pump(double now) override;

  // Test side.
  std::map<AdKind, std::deque<Outcome>> nextLoads;
  // From now on loads of that kind end this way, queued outcomes dropped;
  // loads still waiting end so too.
  void answerLoads(AdKind kind, Outcome outcome);
  // The player watched the showing rewarded ad to the end / closed the showing ad.
  // Both do nothing when nothing (or, for the reward, no rewarded ad) is showing.
  void earnReward();
  void closeShowing();
  // The banner once loaded, or the full-screen ad of that kind, is on screen.
  bool isShowing(AdKind kind) const;

  // What the game did.
  int initializeCount = 0;
  std::vector<std::string> appIds;
  std::map<AdKind, std::vector<std::string>> units;  // one unit id per ad created
  std::map<AdKind, int> loads;                       // load requests
  BannerSize bannerSize = BannerSize::Standard;      // of the last banner created
  BannerPosition bannerPosition = BannerPosition::Top;
  bool bannerShowing = false;
  bool showing = false;  // a full-screen ad covers the screen
  AdKind showingKind = AdKind::Banner;
  std::vector<AdKind> shownLog;

 private:
  class Ad;
  friend class Ad;
  std::shared_ptr<Ad> make(AdKind kind, const std::string& unitId);
  void settle(const std::shared_ptr<Ad>& ad, Outcome outcome);

  std::map<AdKind, Outcome> standing_;
  std::vector<std::weak_ptr<Ad>> waiting_;
  std::vector<std::function<void()>> events_;
  std::shared_ptr<Ad> current_;
};

}  // namespace lumeno::platform
