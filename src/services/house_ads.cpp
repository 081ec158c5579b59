// house_ads.cpp: loads that take a second of play, shows that the player closes.
#include "services/house_ads.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace lumeno::services {

using platform::AdKind;

namespace {

// Stands for a time not known yet. NaN equals nothing, itself included, so test for it with
// std::isnan.
constexpr double kUnstamped = std::numeric_limits<double>::quiet_NaN();
// Slack for rounding, so that a wait is not held up for one more pump by a sum that lands just
// short.
constexpr double kTimeEpsilon = 1e-9;

// show() hands these out in turn, 0, 1, 0 and so on, and units keep pointers to them, so the table
// must have static lifetime.
constexpr HouseCreative kFullScreenCreatives[] = {
    {"art/ads/languages", "Lumeno", "Lumeno", "Jogue também em inglês: uma progressão nova, só sua.",
     "Play in Portuguese too: a fresh progression of its own."},
    {"art/ads/rate", "Gostou?", "Enjoying it?", "Dê uma nota ao Lumeno na sua loja de aplicativos.",
     "Give Lumeno a rating in your app store."},
};
constexpr HouseCreative kBannerCreative{"art/ads/banner", "Lumeno", "Lumeno", "palavras", "words"};

bool reached(double now, double since, double seconds) {
  return !std::isnan(since) && now + kTimeEpsilon >= since + seconds;
}

}  // namespace

AdLanguage languageOfScreen(const std::string& screen) {
  if (screen == "Portugues" || screen == "nome") return AdLanguage::Portuguese;
  if (screen == "English" || screen == "name") return AdLanguage::English;
  return AdLanguage::Unchosen;
}

// A screen that names no language leaves the last one in force.
void HouseAds::followScreen(const std::string& screen) {
  if (AdLanguage language = languageOfScreen(screen); language != AdLanguage::Unchosen) language_ = language;
}

// One ad of any kind. The caller owns it through a shared_ptr; HouseAds keeps weak references,
// except for the ad being shown. load(), show() and destroy() only change state, and pump() moves
// time-based states on and sends the callbacks.
class HouseAds::Unit final : public platform::FullScreenAd,
                             public platform::BannerAd,
                             public std::enable_shared_from_this<HouseAds::Unit> {
 public:
  // Loading leads to Loaded or, when nothing fills, to Spent; Showing ends in Spent. load() starts
  // again from Idle, Loading, Loaded or Spent, while Destroyed is final.
  enum class State { Idle, Loading, Loaded, Showing, Spent, Destroyed };

  Unit(HouseAds& owner, AdKind kind) : owner_(&owner), kind_(kind) {}

  void load() override {
    if (!owner_ || state_ == State::Showing || state_ == State::Destroyed) return;
    state_ = State::Loading;
    loadStarted_ = owner_->stamp();
  }
  bool isLoaded() const override { return state_ == State::Loaded; }
  void show() override {
    // Only one full-screen ad shows at a time. A refused call changes nothing and sends no
    // callback.
    if (!owner_ || state_ != State::Loaded || owner_->showing_) return;
    state_ = State::Showing;
    shownAt_ = owner_->stamp();
    creative_ = &kFullScreenCreatives[owner_->nextCreative_++ % std::size(kFullScreenCreatives)];
    // A strong reference, so the ad on show survives its caller letting go of the handle.
    owner_->showing_ = shared_from_this();
  }
  // Clearing the callbacks also silences events already queued, since those look at the callback
  // only when they run.
  void destroy() override {
    state_ = State::Destroyed;
    onClosed = nullptr;
    onFailedToLoad = nullptr;
    onEarnedReward = nullptr;
  }

  // Called as HouseAds goes away: handles may outlive it, and load() and show() then do nothing.
  void orphan() { owner_ = nullptr; }

  HouseAds* owner_;
  AdKind kind_;
  State state_ = State::Idle;
  double loadStarted_ = kUnstamped;
  double shownAt_ = kUnstamped;
  const HouseCreative* creative_ = nullptr;
};

HouseAds::HouseAds(Fill fill) : fill_(fill) {}

HouseAds::~HouseAds() {
  for (auto& weak : units_)
    if (auto unit = weak.lock()) unit->orphan();
}

// Between pumps now_ is out of date. With pumps at 10 and 40 and a load() in between, the wait
// counts from 40, not from 10.
double HouseAds::stamp() const { return inPump_ ? now_ : kUnstamped; }

// done runs in the next pump, not inside this call.
void HouseAds::initialize(std::function<void()> done) {
  if (done) events_.push_back(std::move(done));
}

void HouseAds::initialize(const std::string&) {}

std::shared_ptr<platform::BannerAd> HouseAds::createBanner(const std::string&, platform::BannerSize,
                                                           platform::BannerPosition position) {
  auto unit = std::make_shared<Unit>(*this, AdKind::Banner);
  units_.push_back(unit);
  // Position and slot belong to the newest banner; view() reports this position for whichever
  // banner it shows.
  bannerPosition_ = position;
  slot_ = unit;
  return unit;
}

std::shared_ptr<platform::FullScreenAd> HouseAds::createInterstitial(const std::string&) {
  auto unit = std::make_shared<Unit>(*this, AdKind::Interstitial);
  units_.push_back(unit);
  return unit;
}

std::shared_ptr<platform::FullScreenAd> HouseAds::createRewarded(const std::string&) {
  auto unit = std::make_shared<Unit>(*this, AdKind::Rewarded);
  units_.push_back(unit);
  return unit;
}

// Settles all states first and runs callbacks last, so a callback may load, show or create ads
// without disturbing the loop over units_. inPump_ stays true meanwhile, so what callbacks start
// is stamped with this now.
void HouseAds::pump(double now) {
  now_ = now;
  inPump_ = true;
  // Taken out of the member, so an event queued by a callback lands in events_ and waits for the
  // next pump instead of growing the list being run.
  std::vector<std::function<void()>> events = std::move(events_);
  events_.clear();

  std::vector<std::weak_ptr<Unit>> live;
  for (auto& weak : units_) {
    auto unit = weak.lock();
    if (!unit || unit->state_ == Unit::State::Destroyed) continue;
    live.push_back(weak);
    // A request made between pumps starts with this one.
    if (unit->state_ == Unit::State::Loading && std::isnan(unit->loadStarted_)) unit->loadStarted_ = now;
    if (unit->state_ == Unit::State::Showing && std::isnan(unit->shownAt_)) unit->shownAt_ = now;
    if (unit->state_ != Unit::State::Loading || !reached(now, unit->loadStarted_, kLoadSeconds)) continue;
    if (fill_ == Fill::Always) {
      unit->state_ = Unit::State::Loaded;
      if (unit->kind_ == AdKind::Banner) banner_ = unit;
    } else {
      unit->state_ = Unit::State::Spent;
      // Weak, so a pending failure does not keep alive an ad its caller has dropped.
      std::weak_ptr<Unit> failed = unit;
      events.push_back([failed] {
        auto u = failed.lock();
        if (u && u->onFailedToLoad) u->onFailedToLoad();
      });
    }
  }
  units_ = std::move(live);

  if (showing_) {
    // A rewarded ad ends by itself once its time is up, and only this path earns the reward. An
    // interstitial ends by itself only while attended_ is false; otherwise it waits for
    // closeShowing().
    if (showing_->kind_ == AdKind::Rewarded && reached(now, showing_->shownAt_, kRewardSeconds)) {
      finishShowing(events, true);
    } else if (showing_->kind_ == AdKind::Interstitial && !attended_ &&
               reached(now, showing_->shownAt_, kCloseAfterSeconds)) {
      finishShowing(events, false);
    }
  }

  for (auto& e : events) e();
  inPump_ = false;
}

// Needs showing_ to be set. It is emptied before any callback runs, so onClosed can show the next
// ad at once. The reward event goes ahead of the closed event.
void HouseAds::finishShowing(std::vector<std::function<void()>>& events, bool earned) {
  std::shared_ptr<Unit> unit = std::move(showing_);
  showing_.reset();
  // An ad destroyed while on show stays Destroyed.
  if (unit->state_ == Unit::State::Showing) unit->state_ = Unit::State::Spent;
  // The ad is held until its events are out, whoever else lets go of it.
  if (earned)
    events.push_back([unit] {
      if (unit->onEarnedReward) unit->onEarnedReward();
    });
  events.push_back([unit] {
    if (unit->onClosed) unit->onClosed();
  });
}

void HouseAds::closeShowing() {
  if (!showing_) return;
  if (!view().closeOffered) return;
  // Goes to events_, so onClosed comes with the next pump. A rewarded ad closed here gives no
  // reward.
  finishShowing(events_, false);
}

HouseAdsView HouseAds::view() const {
  HouseAdsView v;
  v.language = language_;
  // A banner whose load failed gives its slot up, as one that never fills would.
  if (auto slot = slot_.lock(); slot && (slot->state_ == Unit::State::Idle || slot->state_ == Unit::State::Loading)) {
    v.bannerSlot = true;
    v.bannerPosition = bannerPosition_;
  }
  if (auto banner = banner_.lock(); banner && banner->state_ == Unit::State::Loaded) {
    v.banner = &kBannerCreative;
    v.bannerSlot = true;
    v.bannerPosition = bannerPosition_;
  }
  if (!showing_) return v;
  v.fullScreen = showing_->kind_;
  v.creative = showing_->creative_;
  // Measured to the last pump, so the countdown moves only with pumps; an ad not stamped yet has
  // its full wait left.
  double since = std::isnan(showing_->shownAt_) ? 0 : now_ - showing_->shownAt_;
  double wait = showing_->kind_ == AdKind::Rewarded ? kRewardSeconds : kCloseAfterSeconds;
  // Rounds up, so 3.2 seconds left reads 4 and 0 appears only when the wait is over. The epsilon
  // keeps a hair above 3 from reading 4.
  v.secondsLeft = static_cast<int>(std::ceil(std::max(0.0, wait - since) - kTimeEpsilon));
  // A rewarded ad can be closed from the start, an interstitial only after its wait.
  v.closeOffered = showing_->kind_ == AdKind::Rewarded || since + kTimeEpsilon >= kCloseAfterSeconds;
  return v;
}

}  // namespace lumeno::services
