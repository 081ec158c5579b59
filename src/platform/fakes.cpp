// fakes.cpp: recording fakes.
#include "platform/fakes.h"

#include <cstdio>

namespace lumeno::platform {

std::uint64_t SplitMix::next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int SplitMix::range(int lo, int hi) {
  if (hi <= lo) return lo;
  auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
  return static_cast<int>(lo + static_cast<std::int64_t>(next() % span));
}

FakeSystem::FakeSystem(std::string dataFolder, LowerFn lower)
    : dataFolder_(std::move(dataFolder)), lower_(std::move(lower)) {}

void FakeSystem::openUrl(const std::string& url) {
  (isWebAddress(url) ? openedUrls : refusedUrls).push_back(url);
}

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

class FakeAds::Ad final : public FullScreenAd, public BannerAd {
 public:
  Ad(FakeAds& owner, AdKind kind) : owner_(owner), kind_(kind) {}
  void load() override {
    if (kind_ == AdKind::Banner) {
      ++owner_.bannerLoads;
      return;
    }
    auto& queue = owner_.nextLoads[kind_];
    if (queue.empty()) return;  // stays loading
    Outcome o = queue.front();
    queue.pop_front();
    std::weak_ptr<Ad> self = std::static_pointer_cast<Ad>(selfRef.lock());
    owner_.events_.push_back([self, o] {
      auto ad = self.lock();
      if (!ad || ad->destroyed_) return;
      if (o == Outcome::Loaded) {
        ad->loaded_ = true;
      } else if (ad->onFailedToLoad) {
        ad->onFailedToLoad();
      }
    });
  }
  bool isLoaded() const override { return loaded_ && !destroyed_; }
  void show() override {
    if (!isLoaded()) return;
    loaded_ = false;
    owner_.showing = true;
    owner_.showingKind = kind_;
    owner_.shownLog.push_back(kind_);
    owner_.current_ = std::static_pointer_cast<Ad>(selfRef.lock());
  }
  void destroy() override { destroyed_ = true; }

  std::weak_ptr<FullScreenAd> selfRef;

 private:
  FakeAds& owner_;
  AdKind kind_;
  bool loaded_ = false;
  bool destroyed_ = false;
};

void FakeAds::initialize(std::function<void()> done) {
  ++initializeCount;
  if (done) events_.push_back(done);
}

void FakeAds::initialize(const std::string& appId) {
  ++initializeCount;
  appIds.push_back(appId);
}

std::shared_ptr<BannerAd> FakeAds::createBanner(const std::string& unitId) {
  bannerUnits.push_back(unitId);
  auto ad = std::make_shared<Ad>(*this, AdKind::Banner);
  ad->selfRef = ad;
  return ad;
}

std::shared_ptr<FullScreenAd> FakeAds::createInterstitial(const std::string&) {
  auto ad = std::make_shared<Ad>(*this, AdKind::Interstitial);
  ad->selfRef = ad;
  return ad;
}

std::shared_ptr<FullScreenAd> FakeAds::createRewarded(const std::string&) {
  auto ad = std::make_shared<Ad>(*this, AdKind::Rewarded);
  ad->selfRef = ad;
  return ad;
}

void FakeAds::pump(double) {
  auto events = std::move(events_);
  events_.clear();
  for (auto& e : events) e();
}

void FakeAds::earnReward() {
  if (!showing || !current_) return;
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

}  // namespace lumeno::platform
