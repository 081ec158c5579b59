// ads.h: the advertising service the game's ad placements talk to.
//
// Events are delivered on the main thread between frames (the engine pumps
// the service once per frame), never from inside a call the game makes. An
// ad object whose owner let go of it may still deliver the events of a show
// in progress, so handlers must not outlive what they touch.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace lumeno::platform {

// A full-screen advertisement: interstitial or rewarded.
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  // Starts loading with an empty request (no keywords, test devices or
  // extras); a failure comes back as onFailedToLoad.
  virtual void load() = 0;
  // True only when show() would show it now.
  virtual bool isLoaded() const = 0;
  // Covers the screen when loaded; does nothing otherwise. onClosed follows
  // once the player dismisses it.
  virtual void show() = 0;
  // Releases it; it never loads, shows or reports again.
  virtual void destroy() = 0;

  std::function<void()> onClosed;
  std::function<void()> onFailedToLoad;
  std::function<void()> onEarnedReward;  // rewarded only: the player watched it through
};

enum class BannerSize { Standard };  // the service's standard strip
enum class BannerPosition { Top, Bottom };

// A banner slot; it shows itself once a load succeeds.
class BannerAd {
 public:
  virtual ~BannerAd() = default;
  virtual void load() = 0;  // an empty request
};

enum class AdKind { Banner, Interstitial, Rewarded };

class AdsService {
 public:
  virtual ~AdsService() = default;
  // Start-up; may be asked for more than once per run. The callback comes
  // with a later pump.
  virtual void initialize(std::function<void()> done) = 0;
  virtual void initialize(const std::string& appId) = 0;
  // Each creates an empty, unloaded ad for that unit.
  virtual std::shared_ptr<BannerAd> createBanner(const std::string& unitId, BannerSize size,
                                                 BannerPosition position) = 0;
  virtual std::shared_ptr<FullScreenAd> createInterstitial(const std::string& unitId) = 0;
  virtual std::shared_ptr<FullScreenAd> createRewarded(const std::string& unitId) = 0;
  // Delivers due events; the engine calls it once per frame with its virtual time.
  virtual void pump(double now) = 0;
};

}  // namespace lumeno::platform
