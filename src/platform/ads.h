// ads.h: the advertising service the game's ad placements talk to.
//
// Events are delivered on the main thread between frames (the engine pumps
// the service), never from inside a call the game makes.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace lumeno::platform {

// A full-screen advertisement: interstitial or rewarded.
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  virtual void load() = 0;  // an empty request
  virtual bool isLoaded() const = 0;
  virtual void show() = 0;
  virtual void destroy() = 0;

  std::function<void()> onClosed;
  std::function<void()> onFailedToLoad;
  std::function<void()> onEarnedReward;  // rewarded only
};

// The strip at the bottom of the screen.
class BannerAd {
 public:
  virtual ~BannerAd() = default;
  virtual void load() = 0;  // an empty request
};

enum class AdKind { Banner, Interstitial, Rewarded };

class AdsService {
 public:
  virtual ~AdsService() = default;
  virtual void initialize(std::function<void()> done) = 0;
  virtual void initialize(const std::string& appId) = 0;
  virtual std::shared_ptr<BannerAd> createBanner(const std::string& unitId) = 0;
  virtual std::shared_ptr<FullScreenAd> createInterstitial(const std::string& unitId) = 0;
  virtual std::shared_ptr<FullScreenAd> createRewarded(const std::string& unitId) = 0;
  // Delivers due events; the engine calls it once per frame.
  virtual void pump(double now) = 0;
};

}  // namespace lumeno::platform
