// fakes.cpp: recording fakes.
#include "platform/fakes.h"

#include <cstdio>

namespace lumeno::platform {

FakeSystem::FakeSystem(std::string dataFolder, LowerFn lower)
    : dataFolder_(std::move(dataFolder)), lower_(std::move(lower)) {}

void FakeSystem::openUrl(const std::string& url) { (isWebAddress(url) ? openedUrls : refusedUrls).push_back(url); }

int FakeSystem::randomRange(int minInclusive, int maxExclusive) {
  if (!nextRandom.empty()) {
    int v = nextRandom.front();
    nextRandom.pop_front();
    return v;
  }
  return random_.range(minInclusive, maxExclusive);
}

void FakeSystem::debugLog(const std::string& line) {
  logLines.push_back(line);
  if (echoLog) std::fprintf(stderr, "%s\n", line.c_str());
}

class FakeAds::Ad final : public FullScreenAd, public BannerAd, public std::enable_shared_from_this<FakeAds::Ad> {
 public:
  Ad(FakeAds& owner, AdKind kind) : owner_(owner), kind_(kind) {}

  void load() override {
    if (destroyed_) return;
    ++owner_.loads[kind_];
    auto& queue = owner_.nextLoads[kind_];
    if (!queue.empty()) {
      Outcome o = queue.front();
      queue.pop_front();
      owner_.settle(shared_from_this(), o);
    } else if (auto it = owner_.standing_.find(kind_); it != owner_.standing_.end()) {
      owner_.settle(shared_from_this(), it->second);
    } else {
      owner_.waiting_.push_back(weak_from_this());
    }
  }
  bool isLoaded() const override { return loaded_ && !destroyed_; }
  void show() override {
    if (!isLoaded() || owner_.showing) return;
    loaded_ = false;
    owner_.showing = true;
    owner_.showingKind = kind_;
    owner_.shownLog.push_back(kind_);
    owner_.current_ = shared_from_this();
  }
  void destroy() override { destroyed_ = true; }

  // At the pump: what a load came to.
  void arrive(Outcome o) {
    if (destroyed_) return;
    if (kind_ == AdKind::Banner) {
      if (o == Outcome::Loaded) owner_.bannerShowing = true;
      return;
    }
    if (o == Outcome::Loaded) {
      loaded_ = true;
    } else if (onFailedToLoad) {
      onFailedToLoad();
    }
  }

  AdKind kind() const { return kind_; }

 private:
  FakeAds& owner_;
  AdKind kind_;
  bool loaded_ = false;
  bool destroyed_ = false;
};

std::shared_ptr<FakeAds::Ad> FakeAds::make(AdKind kind, const std::string& unitId) {
  units[kind].push_back(unitId);
  return std::make_shared<Ad>(*this, kind);
}

void FakeAds::settle(const std::shared_ptr<Ad>& ad, Outcome outcome) {
  // Held weakly: an ad its owner dropped meanwhile hears nothing.
  std::weak_ptr<Ad> weak = ad;
  events_.push_back([weak, outcome] {
    if (auto a = weak.lock()) a->arrive(outcome);
  });
}

void FakeAds::answerLoads(AdKind kind, Outcome outcome) {
  standing_[kind] = outcome;
  nextLoads[kind].clear();
  std::vector<std::weak_ptr<Ad>> still;
  for (auto& weak : waiting_) {
    auto ad = weak.lock();
    if (!ad) continue;
    if (ad->kind() == kind) {
      settle(ad, outcome);
    } else {
      still.push_back(weak);
    }
  }
  waiting_ = std::move(still);
}

void FakeAds::initialize(std::function<void()> done) {
  ++initializeCount;
  if (done) events_.push_back(std::move(done));
}

void FakeAds::initialize(const std::string& appId) {
  ++initializeCount;
  appIds.push_back(appId);
}

std::shared_ptr<BannerAd> FakeAds::createBanner(const std::string& unitId, BannerSize size, BannerPosition position) {
  bannerSize = size;
  bannerPosition = position;
  return make(AdKind::Banner, unitId);
}

std::shared_ptr<FullScreenAd> FakeAds::createInterstitial(const std::string& unitId) {
  return make(AdKind::Interstitial, unitId);
}

std::shared_ptr<FullScreenAd> FakeAds::createRewarded(const std::string& unitId) {
  return make(AdKind::Rewarded, unitId);
}

void FakeAds::pump(double) {
  // Events that handlers cause wait for the next pump.
  auto events = std::move(events_);
  events_.clear();
  for (auto& e : events) e();
}

void FakeAds::earnReward() {
  if (!showing || !current_ || current_->kind() != AdKind::Rewarded) return;
  auto ad = current_;
  events_.push_back([ad] {
    if (ad->onEarnedReward) ad->onEarnedReward();
  });
}

void FakeAds::closeShowing() {
  if (!showing || !current_) return;
  auto ad = current_;
  showing = false;
  current_.reset();
  events_.push_back([ad] {
    if (ad->onClosed) ad->onClosed();
  });
}

bool FakeAds::isShowing(AdKind kind) const {
  if (kind == AdKind::Banner) return bannerShowing;
  return showing && showingKind == kind;
}

}  // namespace lumeno::platform
