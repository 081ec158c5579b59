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

namespace lumeno::platform {

// A small deterministic generator, the same on every compiler and library.
class SplitMix {
 public:
  explicit SplitMix(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next();
  // Uniform in [lo, hi); lo when the range is empty.
  int range(int lo, int hi);

 private:
  std::uint64_t state_;
};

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

// Ads whose loads end as the test says: each load takes the next scripted
// outcome for its kind (default: it stays loading). Events are delivered at
// the next pump, on the main thread.
class FakeAds final : public AdsService {
 public:
  enum class Outcome { Loaded, Failed };

  void initialize(std::function<void()> done) override;
  void initialize(const std::string& appId) override;
  std::shared_ptr<BannerAd> createBanner(const std::string& unitId) override;
  std::shared_ptr<FullScreenAd> createInterstitial(const std::string& unitId) override;
  std::shared_ptr<FullScreenAd> createRewarded(const std::string& unitId) override;
  void pump(double now) override;

  // Test side.
  std::map<AdKind, std::deque<Outcome>> nextLoads;
  int initializeCount = 0;
  std::vector<std::string> appIds;
  std::vector<std::string> bannerUnits;
  int bannerLoads = 0;
  // The full-screen ad now showing, if any, and what the player does with it.
  AdKind showingKind = AdKind::Banner;
  bool showing = false;
  void earnReward();   // the player watched a rewarded ad to the end
  void closeShowing(); // the player closed the ad
  std::vector<AdKind> shownLog;

 private:
  class Ad;
  friend class Ad;
  std::vector<std::function<void()>> events_;
  std::shared_ptr<Ad> current_;
  std::vector<std::function<void()>> initCallbacks_;
};

}  // namespace lumeno::platform
