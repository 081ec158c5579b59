// house_ads_test.cpp: the desktop's own advertisements: timing, fill policy, what is drawn.
#include "services/house_ads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view/house_ads_scene.h"
#include "platform/utf.h"

namespace lumeno::services {
namespace {

using platform::AdKind;
using platform::BannerPosition;
using platform::BannerSize;
using platform::FullScreenAd;

// One ad and the events it reported, in order.
struct Watched {
  std::shared_ptr<FullScreenAd> ad;
  std::vector<std::string> events;
};

// The callbacks hold a raw pointer because Watched owns the ad and the ad owns its callbacks: a
// shared_ptr in them would form a cycle that is never freed. The caller must therefore keep the
// result for as long as the ad can still report to it.
std::shared_ptr<Watched> watch(services::HouseAds& ads, AdKind kind) {
  auto w = std::make_shared<Watched>();
  w->ad = kind == AdKind::Rewarded ? ads.createRewarded("unit") : ads.createInterstitial("unit");
  Watched* raw = w.get();
  w->ad->onClosed = [raw] { raw->events.push_back("closed"); };
  w->ad->onFailedToLoad = [raw] { raw->events.push_back("failed"); };
  w->ad->onEarnedReward = [raw] { raw->events.push_back("earned"); };
  return w;
}

// Loaded and showing from time 0.
std::shared_ptr<Watched> shown(services::HouseAds& ads, AdKind kind) {
  // The load starts at -1 and ends at 0, which leaves the clock at 0 when the show begins, so
  // later pump times in a test read as seconds into the show. Call it only on ads that have not
  // been pumped yet, or time would run backwards; a second ad in the same test goes through
  // watch() instead.
  ads.pump(-2);
  auto w = watch(ads, kind);
  w->ad->load();
  ads.pump(-1);
  ads.pump(0);
  EXPECT_TRUE(w->ad->isLoaded());
  w->ad->show();
  ads.pump(0);
  return w;
}

using Events = std::vector<std::string>;

TEST(HouseAds, LoadsEndOneSecondAfterThePumpThatFollowsTheRequest) {
  for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded}) {
    SCOPED_TRACE(static_cast<int>(kind));
    services::HouseAds ads(services::HouseAds::Fill::Always);
    // This earlier pump proves that the delay is not counted from the last time known at the
    // request: that would end the load at 1.0, and the check at 1.49 would find it loaded.
    ads.pump(0.0);
    auto w = watch(ads, kind);
    w->ad->load();
    EXPECT_FALSE(w->ad->isLoaded());
    ads.pump(0.5);  // the load starts here
    // 0.99 seconds into the load, just short of the full second.
    ads.pump(1.49);
    EXPECT_FALSE(w->ad->isLoaded());
    ads.pump(1.5);
    EXPECT_TRUE(w->ad->isLoaded());
    EXPECT_EQ(w->events, Events{});  // a load that works reports nothing
  }
}

TEST(HouseAds, NoneFillsEveryLoadFailsAfterTheSameDelay) {
  services::HouseAds ads(services::HouseAds::Fill::Never);
  ads.pump(0);
  auto w = watch(ads, AdKind::Interstitial);
  auto banner = ads.createBanner("unit", BannerSize::Standard, BannerPosition::Bottom);
  w->ad->load();
  banner->load();
  // Both loads start here, so they are due at 1.1 and the pump at 1.0 must still report nothing.
  ads.pump(0.1);
  ads.pump(1.0);
  EXPECT_EQ(w->events, Events{});
  ads.pump(1.1);
  EXPECT_EQ(w->events, Events{"failed"});
  EXPECT_FALSE(w->ad->isLoaded());
  EXPECT_EQ(ads.view().banner, nullptr);
  // Showing an ad that is not loaded is harmless: nothing covers the game.
  w->ad->show();
  EXPECT_FALSE(ads.view().covering());
  // Each new load fails again.
  w->ad->load();
  ads.pump(2);
  ads.pump(3);
  EXPECT_EQ(w->events, (Events{"failed", "failed"}));
}

TEST(HouseAds, BannerIsAStripAtTheBottomOnceLoaded) {
  services::HouseAds ads(services::HouseAds::Fill::Always);
  ads.pump(0);
  auto banner = ads.createBanner("unit", BannerSize::Standard, BannerPosition::Bottom);
  EXPECT_EQ(ads.view().banner, nullptr);
  banner->load();
  // The load starts at this pump and is due at 1, so the view has no banner yet.
  ads.pump(0);
  EXPECT_EQ(ads.view().banner, nullptr);
  ads.pump(1);
  ASSERT_NE(ads.view().banner, nullptr);
  // A banner leaves the game playable, so it does not count as covering; only full-screen ads do.
  EXPECT_FALSE(ads.view().covering());
  platform::Rect strip = view::houseBannerStrip(ads.view(), 540, 960);
  EXPECT_EQ(strip.y + strip.h, 960);
  EXPECT_EQ(strip.w, 540);
  EXPECT_GT(strip.h, 0);
}

TEST(HouseAds, InterstitialOffersItsCloseControlAfterThreeSecondsAndReportsTheCloseAtThePump) {
  services::HouseAds ads(services::HouseAds::Fill::Always);
  // Attended means that the close control is drawn for someone to use. Without it the ad would
  // close itself at 3 seconds and the long wait below could not be tested.
  ads.setAttended(true);
  auto w = shown(ads, AdKind::Interstitial);
  services::HouseAdsView v = ads.view();
  EXPECT_EQ(v.fullScreen, AdKind::Interstitial);
  EXPECT_FALSE(v.closeOffered);
  EXPECT_EQ(v.secondsLeft, 3);
  ads.pump(2.9);
  // The seconds left are rounded up: 0.1 remains at 2.9 and the view says 1, so the count does not
  // reach 0 while the control is still held back.
  EXPECT_EQ(ads.view().secondsLeft, 1);
  ads.closeShowing();  // not offered yet: nothing happens
  ads.pump(2.95);
  EXPECT_TRUE(ads.view().covering());
  ads.pump(3.0);
  EXPECT_TRUE(ads.view().closeOffered);
  ads.pump(600);  // it waits for the player however long
  EXPECT_TRUE(ads.view().covering());
  EXPECT_EQ(w->events, Events{});

  // The close has two steps: the cover goes at once, and onClosed runs in the next pump, so game
  // code is not called back from within its own call.
  ads.closeShowing();
  EXPECT_FALSE(ads.view().covering());
  EXPECT_EQ(w->events, Events{});  // never from inside a call
  ads.pump(600.01);
  EXPECT_EQ(w->events, Events{"closed"});
  // A show uses the ad up, so it takes another load before it can be shown again.
  EXPECT_FALSE(w->ad->isLoaded());
}

TEST(HouseAds, InterstitialNobodyDrawsClosesItselfWhenItsCloseControlWouldShow) {
  services::HouseAds ads(services::HouseAds::Fill::Always);
  // setAttended is left out here, so no one could press the control. The ad must end by itself or
  // the game would stay covered for good.
  auto w = shown(ads, AdKind::Interstitial);
  ads.pump(2.9);
  EXPECT_TRUE(ads.view().covering());
  ads.pump(3.0);
  EXPECT_FALSE(ads.view().covering());
  EXPECT_EQ(w->events, Events{"closed"});
}

TEST(HouseAds, RewardedCountsFiveSecondsDownThenEarnsAndCloses) {
  services::HouseAds ads(services::HouseAds::Fill::Always);
  ads.setAttended(true);
  auto w = shown(ads, AdKind::Rewarded);
  // Each count is five minus the time, rounded up: at 0.5 there are 4.5 seconds left, shown as 5,
  // and at 4.2 there are 0.8 left, shown as 1.
  const double at[] = {0, 0.5, 1.2, 2.2, 3.2, 4.2};
  const int left[] = {5, 5, 4, 3, 2, 1};
  for (int i = 0; i < 6; ++i) {
    ads.pump(at[i]);
    services::HouseAdsView v = ads.view();
    EXPECT_EQ(v.fullScreen, AdKind::Rewarded) << at[i];
    // Unlike an interstitial, a rewarded ad can be closed from its first moment, at the price of
    // the reward.
    EXPECT_TRUE(v.closeOffered) << at[i];
    EXPECT_EQ(v.secondsLeft, left[i]) << at[i];
  }
  EXPECT_EQ(w->events, Events{});
  ads.pump(5.0);
  // Both events come from the one pump that ends the countdown, the reward first, so a handler for
  // the close can already know whether it was earned.
  EXPECT_EQ(w->events, (Events{"earned", "closed"}));
  EXPECT_FALSE(ads.view().covering());
}

TEST(HouseAds, RewardedClosedEarlyEarnsNothing) {
  services::HouseAds ads(services::HouseAds::Fill::Always);
  ads.setAttended(true);
  auto w = shown(ads, AdKind::Rewarded);
  // A tenth of a second short of the reward. The pumps at 5 and 10 then pass the moment it was
  // due, to show that the closed ad's countdown is dead.
  ads.pump(4.9);
  ads.closeShowing();
  ads.pump(5.0);
  ads.pump(10.0);
  EXPECT_EQ(w->events, Events{"closed"});
}

TEST(HouseAds, OneFullScreenAdAtATime) {
  services::HouseAds ads(services::HouseAds::Fill::Always);
  ads.setAttended(true);
  auto first = shown(ads, AdKind::Rewarded);
  auto second = watch(ads, AdKind::Interstitial);
  second->ad->load();
  // The second ad loads while the first is showing: it starts at 0.5 and is ready at 1.5.
  ads.pump(0.5);
  ads.pump(1.5);
  ASSERT_TRUE(second->ad->isLoaded());
  second->ad->show();
  EXPECT_EQ(ads.view().fullScreen, AdKind::Rewarded);
  EXPECT_TRUE(second->ad->isLoaded());  // still there to show later
  ads.pump(5);
  // No new load comes in between: the refused show above must not have used the ad up.
  second->ad->show();
  EXPECT_EQ(ads.view().fullScreen, AdKind::Interstitial);
}

TEST(HouseAds, AShowOutlivesTheOwnerThatLetGoAndADestroyedAdIsSilent) {
  services::HouseAds ads(services::HouseAds::Fill::Always);
  ads.setAttended(true);
  auto w = shown(ads, AdKind::Interstitial);
  int closes = 0;
  w->ad->onClosed = [&closes] { ++closes; };
  // The test gives up its own pointer to the ad in mid-show. The close and its callback must still
  // arrive, so the show cannot depend on the owner keeping the ad.
  w->ad.reset();  // the screen that showed it is gone
  ads.pump(3);
  ads.closeShowing();
  ads.pump(3.1);
  EXPECT_EQ(closes, 1);

  auto gone = watch(ads, AdKind::Interstitial);
  gone->ad->load();
  // Destroyed with the load requested but not yet started. The pumps at 4 and 6 give it more than
  // the second it would have needed.
  gone->ad->destroy();
  ads.pump(4);
  ads.pump(6);
  EXPECT_FALSE(gone->ad->isLoaded());
  gone->ad->show();
  EXPECT_FALSE(ads.view().covering());
}

TEST(HouseAds, StartUpCallbackComesWithTheNextPump) {
  services::HouseAds ads(services::HouseAds::Fill::Never);
  int done = 0;
  // The callback waits for a pump, like the ad events, and runs once: the second pump must not
  // repeat it. Fill::Never has no say in this.
  ads.initialize([&done] { ++done; });
  ads.initialize("app");
  EXPECT_EQ(done, 0);
  ads.pump(0);
  EXPECT_EQ(done, 1);
  ads.pump(1);
  EXPECT_EQ(done, 1);
}

// ---- what is drawn ----------------------------------------------------------

const platform::Element* named(const platform::Element& root, const std::string& name) {
  const platform::Element* found = nullptr;
  // forEach is called on a non-const element, hence the cast; the lambda only reads. The walk goes
  // on after a match, so the test on found is what keeps the first one.
  const_cast<platform::Element&>(root).forEach([&](platform::Element& e) {
    if (!found && e.name() == name) found = &e;
  });
  return found;
}

TEST(HouseAdsScene, DrawsWhatTheViewSays) {
  // A view with nothing to show gives no scene at all, a null pointer and not an empty root.
  services::HouseAdsView none;
  EXPECT_EQ(view::houseAdsScene(none, 540, 960), nullptr);

  services::HouseAds ads(services::HouseAds::Fill::Always);
  ads.setAttended(true);
  auto w = shown(ads, AdKind::Interstitial);
  auto waiting = view::houseAdsScene(ads.view(), 540, 960);
  ASSERT_TRUE(waiting);
  // Until the close is offered, a wait count stands in for the button, so there is nothing to
  // press.
  EXPECT_EQ(named(*waiting, view::kHouseCloseName), nullptr);
  ASSERT_TRUE(named(*waiting, "HouseAdCloseWait"));
  EXPECT_EQ(named(*waiting, "HouseAdCloseWait")->text, u"3");
  const platform::Element* cover = named(*waiting, "HouseAdCover");
  ASSERT_TRUE(cover);
  EXPECT_EQ(cover->rect.w, 540);
  EXPECT_EQ(cover->rect.h, 960);
  EXPECT_GT(cover->background.a, 200);  // the game does not show through
  EXPECT_EQ(named(*waiting, "HouseAdCountdown"), nullptr);

  ads.pump(3);
  // Half the canvas size, to check that the drawn button and houseCloseControl still agree and
  // that the control stays inside the right edge.
  auto ready = view::houseAdsScene(ads.view(), 270, 480);
  const platform::Element* close = named(*ready, view::kHouseCloseName);
  ASSERT_TRUE(close);
  EXPECT_EQ(close->kind(), platform::ElementKind::Button);
  platform::Rect r = view::houseCloseControl(270, 480);
  EXPECT_EQ(close->rect.x, r.x);
  EXPECT_EQ(close->rect.w, r.w);
  EXPECT_TRUE(r.contains(r.x + r.w / 2, r.y + r.h / 2));
  EXPECT_LE(r.x + r.w, 270);

  services::HouseAds rewarded(services::HouseAds::Fill::Always);
  rewarded.setAttended(true);
  auto rw = shown(rewarded, AdKind::Rewarded);
  rewarded.pump(2.5);
  auto counting = view::houseAdsScene(rewarded.view(), 540, 960);
  ASSERT_TRUE(named(*counting, "HouseAdCountdown"));
  // 2.5 seconds remain and are rounded up to 3. Both languages appear because no screen has been
  // followed on these ads.
  EXPECT_EQ(platform::u8(named(*counting, "HouseAdCountdown")->text), "Recompensa em 3 s\nReward in 3 s");
  EXPECT_TRUE(named(*counting, view::kHouseCloseName));  // closing early is allowed
}

// Every word the scene shows, one text a line.
std::string words(const platform::Element& root) {
  std::string out;
  const_cast<platform::Element&>(root).forEach([&](platform::Element& e) {
    // The line break after each text lets a case match the end of one: "Ad\n" is found only where
    // a text ends in "Ad".
    if (!e.text.empty()) out += platform::u8(e.text) + "\n";
  });
  return out;
}

TEST(HouseAdsScene, SpeaksTheLanguageOfTheProgressionInPlay) {
  struct Case {
    std::vector<std::string> screens;  // followed in order
    // Each entry is searched for as a substring of all the scene's words together: those in said
    // must turn up somewhere, those in unsaid nowhere.
    std::vector<std::string> said, unsaid;
  };
  const Case cases[] = {
      {{"English"},
       {"Ad\n", "Reward in 3 s", "Play in Portuguese too", "Lumeno · words"},
       {"Anúncio", "Recompensa", "Jogue", "palavras"}},
      {{"nome", "Portugues"},
       {"Anúncio\n", "Recompensa em 3 s", "Jogue também em inglês", "Lumeno · palavras"},
       {"Ad\n", "Reward", "Play in", "words"}},
      // The shared screens keep the language in play, and a new choice changes it.
      {{"Portugues", "freeLuck", "luck", "Shop"}, {"Recompensa em 3 s", "Jogue"}, {"Reward", "Play in"}},
      {{"Portugues", "EscolhaOIdioma", "name"}, {"Reward in 3 s", "Play in"}, {"Recompensa", "Jogue"}},
      // Before any choice both are shown, as the language screen itself does.
      {{}, {"Recompensa em 3 s\nReward in 3 s", "Jogue", "Play in", "Lumeno · palavras · words"}, {"Lumeno · Lumeno"}},
  };
  for (const Case& c : cases) {
    // back() on an empty list is undefined, and the last case follows no screen, hence the check.
    SCOPED_TRACE(c.screens.empty() ? std::string("no screen") : c.screens.back());
    services::HouseAds ads(services::HouseAds::Fill::Always);
    ads.setAttended(true);
    for (const std::string& screen : c.screens) ads.followScreen(screen);
    auto banner = ads.createBanner("unit", BannerSize::Standard, BannerPosition::Bottom);
    banner->load();
    auto rewarded = shown(ads, AdKind::Rewarded);  // its pumps load the banner too
    // Halfway through the five seconds, which gives the "3 s" the cases expect.
    ads.pump(2.5);
    ASSERT_TRUE(ads.view().banner);
    auto scene = view::houseAdsScene(ads.view(), 540, 960);
    ASSERT_TRUE(scene);
    std::string text = words(*scene);
    for (const std::string& w : c.said) EXPECT_NE(text.find(w), std::string::npos) << w << "\n" << text;
    for (const std::string& w : c.unsaid) EXPECT_EQ(text.find(w), std::string::npos) << w << "\n" << text;
  }
}

// The slot is there from the banner's creation, so nothing at the bottom of the
// screens changes when the load (thirty seconds into a run) ends; a failed
// load gives it up.
TEST(HouseAds, BannerSlotIsKeptFromCreationUntilALoadFails) {
  for (services::HouseAds::Fill fill : {services::HouseAds::Fill::Always, services::HouseAds::Fill::Never}) {
    SCOPED_TRACE(fill == services::HouseAds::Fill::Always ? "always" : "never");
    services::HouseAds ads(fill);
    ads.pump(0);
    // The slot comes with the banner, not with the ads: before createBanner nothing is reserved
    // and there is no scene.
    EXPECT_FALSE(ads.view().bannerSlot);
    EXPECT_EQ(view::houseAdsScene(ads.view(), 540, 960), nullptr);
    auto banner = ads.createBanner("unit", BannerSize::Standard, BannerPosition::Bottom);
    auto empty = view::houseAdsScene(ads.view(), 540, 960);
    ASSERT_TRUE(empty);
    ASSERT_TRUE(named(*empty, "HouseBannerSlot"));
    // The strip is 60 high on this canvas, 960 - 900, and the slot is opaque, so the space looks
    // taken before any banner is there.
    EXPECT_EQ(named(*empty, "HouseBannerSlot")->rect.y, 900);
    EXPECT_EQ(named(*empty, "HouseBannerSlot")->background.a, 255);
    EXPECT_EQ(named(*empty, "HouseBanner"), nullptr);
    EXPECT_EQ(view::houseBannerStrip(ads.view(), 540, 960).y, 900);
    ads.pump(30);
    banner->load();
    ads.pump(30.5);                      // the load starts with this pump
    EXPECT_TRUE(ads.view().bannerSlot);  // still loading
    ads.pump(31.5);
    // The load ends at 31.5, a second after it started. Success swaps the slot for the banner in
    // the same strip; failure removes both, and the strip's height falls to 0 to give the space
    // back.
    if (fill == services::HouseAds::Fill::Always) {
      auto filled = view::houseAdsScene(ads.view(), 540, 960);
      ASSERT_TRUE(filled);
      EXPECT_TRUE(named(*filled, "HouseBanner"));
      EXPECT_EQ(named(*filled, "HouseBannerSlot"), nullptr);
    } else {
      EXPECT_FALSE(ads.view().bannerSlot);
      EXPECT_EQ(view::houseAdsScene(ads.view(), 540, 960), nullptr);
      EXPECT_EQ(view::houseBannerStrip(ads.view(), 540, 960).h, 0);
    }
  }
}

}  // namespace
}  // namespace lumeno::services
