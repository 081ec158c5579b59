// ad_placements_test.cpp: the banner, the interstitial and the rewarded advertisement on the real screens.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "support/game_fixture.h"

namespace lumeno {
namespace {

using platform::AdKind;
using platform::FakeAds;
using state::PlayerData;
using test_support::kEnglish;
using test_support::kPortuguese;
using test_support::LevelGame;

constexpr auto kLoaded = FakeAds::Outcome::Loaded;
constexpr auto kFailed = FakeAds::Outcome::Failed;

std::size_t created(LevelGame& g, AdKind kind) { return g.ads().units[kind].size(); }

// ---- start-up and banner ----------------------------------------------------

TEST(Banner, RequestedOnceAtTheBottomAndLoadedThirtySecondsAfterStart) {
  LevelGame g;  // 3.5 s into the run, on the language choice
  FakeAds& ads = g.ads();
  // PlayerData, InitializeSdk and the banner each start the service.
  EXPECT_EQ(ads.initializeCount, 3);
  EXPECT_EQ(ads.appIds, std::vector<std::string>{ads::applicationId()});
  ASSERT_EQ(ads.units[AdKind::Banner], std::vector<std::string>{ads::bannerUnitId()});
  EXPECT_EQ(ads.bannerSize, platform::BannerSize::Standard);
  EXPECT_EQ(ads.bannerPosition, platform::BannerPosition::Bottom);
  ads.answerLoads(AdKind::Banner, kLoaded);

  g.enter();
  g.h.advance(30 - 3.5 - 0.1);
  EXPECT_EQ(ads.loads[AdKind::Banner], 0);
  g.h.advance(0.2);  // the banner's sequence survived the switches
  EXPECT_EQ(ads.loads[AdKind::Banner], 1);
  g.h.advance(0.1);
  EXPECT_TRUE(ads.isShowing(AdKind::Banner));

  // Never again, whatever the screens do.
  g.h.open("English");
  g.h.open("Portugues");
  g.h.advance(60);
  EXPECT_EQ(ads.loads[AdKind::Banner], 1);
  EXPECT_EQ(ads.units[AdKind::Banner].size(), 1u);
}

TEST(AdIdentifiers, AreTheBuildSettingsAndUsedByEachPlacement) {
  const std::string ids[] = {ads::applicationId(), ads::bannerUnitId(), ads::interstitialUnitId(),
                             ads::rewardedUnitId()};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_FALSE(ids[i].empty());
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(ids[i], ids[j]);
  }
  LevelGame g;
  g.enter();
  EXPECT_EQ(g.ads().units[AdKind::Interstitial], std::vector<std::string>{ads::interstitialUnitId()});
  EXPECT_EQ(g.ads().units[AdKind::Rewarded], std::vector<std::string>{ads::rewardedUnitId()});
}

// ---- interstitial -----------------------------------------------------------

TEST(Interstitial, ClosedAfterALossRestartsThePacingCountAndSavesIt) {
  LevelGame g;
  g.ads().answerLoads(AdKind::Interstitial, kLoaded);
  g.enter(kPortuguese, true, [](PlayerData& d) {
    d.Temp_Br = 0;
    d.Ad_Interstitial = 2;
  });
  g.h.advance(63);
  ASSERT_TRUE(g.ads().isShowing(AdKind::Interstitial));
  EXPECT_EQ(g.data().Ad_Interstitial, 2);
  const int adSaves = g.saves(state::kFileAds);

  g.ads().closeShowing();
  g.h.advance(1.0 / 60);
  EXPECT_EQ(g.data().Ad_Interstitial, 0);
  EXPECT_EQ(g.saves(state::kFileAds), adSaves + 1);
  EXPECT_EQ(g.savedAds(), 0);
  // The closed one is replaced by a new one, loading.
  EXPECT_EQ(created(g, AdKind::Interstitial), 2u);
  EXPECT_EQ(g.ads().loads[AdKind::Interstitial], 2);
}

TEST(Interstitial, AFailingLoadIsReplacedEveryTenSecondsUntilOneLoadsAndShows) {
  LevelGame g;
  g.ads().answerLoads(AdKind::Interstitial, kFailed);
  g.enter();
  EXPECT_EQ(created(g, AdKind::Interstitial), 1u);
  g.h.advance(1.0 / 60);  // the first failure arrives
  EXPECT_EQ(g.pendingNamed("ReloadInterstitial"), 1);
  g.h.advance(9.9);
  EXPECT_EQ(created(g, AdKind::Interstitial), 1u);
  g.h.advance(0.2);
  EXPECT_EQ(created(g, AdKind::Interstitial), 2u);
  g.h.advance(20);
  EXPECT_EQ(created(g, AdKind::Interstitial), 4u);
  g.interstitial().LoadingInstersticial();
  EXPECT_FALSE(g.ads().showing);  // none is loaded

  g.ads().answerLoads(AdKind::Interstitial, kLoaded);
  g.h.advance(10.1);
  EXPECT_EQ(created(g, AdKind::Interstitial), 5u);
  EXPECT_EQ(g.pendingNamed("ReloadInterstitial"), 0);
  g.h.advance(20);
  EXPECT_EQ(created(g, AdKind::Interstitial), 5u);  // a loaded one stays
  g.interstitial().LoadingInstersticial();
  EXPECT_TRUE(g.ads().isShowing(AdKind::Interstitial));
}

TEST(Interstitial, ClosedAfterItsScreenWasLeftStillRestartsThePacingCount) {
  // The next-level press shows it and moves on to the free-spin screen at once.
  LevelGame g;
  g.ads().answerLoads(AdKind::Interstitial, kLoaded);
  g.enter(kPortuguese, true, [](PlayerData& d) { d.Ad_Interstitial = 3; });
  g.h.advance(0.5);
  g.interstitial().LoadingInstersticial();
  g.h.open("freeLuck");
  ASSERT_TRUE(g.ads().isShowing(AdKind::Interstitial));
  g.ads().closeShowing();
  g.h.advance(0.1);
  EXPECT_EQ(g.data().Ad_Interstitial, 0);
  EXPECT_EQ(g.savedAds(), 0);
  EXPECT_EQ(created(g, AdKind::Interstitial), 1u);  // the gone screen asks for no new one
}

// ---- rewarded advertisement -------------------------------------------------

// On the level screen with a rewarded advertisement loaded, asked for with the code.
void watch(LevelGame& g, const char* code) {
  g.h.advance(0.1);
  ASSERT_TRUE(g.reward().rewardedAd && g.reward().rewardedAd->isLoaded());
  g.reward().cod = platform::u16(code);
  g.reward().LoadingRewardShow();
  ASSERT_TRUE(g.ads().isShowing(AdKind::Rewarded));
}

TEST(Rewarded, OfflineAtTheStartNoneExistsAndGoingOfflineShowsTheNoticeForThreeSeconds) {
  LevelGame g;
  g.ads().answerLoads(AdKind::Rewarded, kLoaded);
  g.h.press("Portuguese");
  g.h.system().reach = platform::Reachability::NotReachable;
  g.h.advance(0.1);
  ASSERT_FALSE(g.data().internetConnection);
  g.h.press("buttonDia");
  EXPECT_EQ(created(g, AdKind::Rewarded), 0u);

  g.h.system().reach = platform::Reachability::ViaCarrierDataNetwork;
  g.h.advance(0.1);
  ASSERT_TRUE(g.data().internetConnection);
  g.reward().cod = u"cod1";
  g.reward().LoadingRewardShow();
  EXPECT_FALSE(g.ads().showing);
  EXPECT_FALSE(g.h.visible("ImageNotConnection"));
  EXPECT_EQ(created(g, AdKind::Rewarded), 0u);
  EXPECT_EQ(g.data().Music_Br, u"On");

  g.h.system().reach = platform::Reachability::NotReachable;
  g.h.advance(0.1);
  g.reward().LoadingRewardShow();
  EXPECT_TRUE(g.h.visible("ImageNotConnection"));
  g.h.advance(2.9);
  EXPECT_TRUE(g.h.visible("ImageNotConnection"));
  g.h.advance(0.2);
  EXPECT_FALSE(g.h.visible("ImageNotConnection"));
  EXPECT_EQ(g.reward().cod, u"cod1");
}

TEST(Rewarded, SkipRewardOpensTheNextLevelPanelWithoutAGradeAndLowersThePacingCount) {
  struct Case {
    int language;
    bool day;
    const char* grade;
    const char* background;
    const char* otherBackground;
  } cases[] = {
      {kPortuguese, true, "n/d", "GeralApi.ImageFundo1", "GeralApi.ImageFundo2"},
      {kEnglish, false, "n/a", "GeralApi2.ImageFundo2", "GeralApi2.ImageFundo1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grade);
    LevelGame g;
    g.ads().answerLoads(AdKind::Rewarded, kLoaded);
    g.enter(c.language, c.day, [](PlayerData& d) { d.Ad_Interstitial = 2; });
    const int adSaves = g.saves(state::kFileAds);
    watch(g, "cod1");
    platform::SoundSource& music = *g.h.element("CameraAudio").sound;
    const int plays = music.playCount;
    EXPECT_FALSE(g.h.visible("ImgNextLevel"));
    g.ads().earnReward();
    g.h.advance(1.0 / 60);

    EXPECT_TRUE(g.h.visible("ImgNextLevel"));
    EXPECT_TRUE(g.h.visible(c.background));
    EXPECT_FALSE(g.h.visible(c.otherBackground));
    EXPECT_EQ(g.text("TextNota"), c.grade);
    EXPECT_EQ(g.data().Ad_Interstitial, 1);
    EXPECT_EQ(g.saves(state::kFileAds), adSaves + 1);
    EXPECT_EQ(g.savedAds(), 1);
    EXPECT_EQ(g.reward().cod, u"cod0");
    EXPECT_EQ(music.state, platform::SoundState::Playing);  // paused, then played again
    EXPECT_EQ(music.playCount, plays + 1);
  }
}

// The pacing count comes from the ads save, which can hold anything.
TEST(Rewarded, SkipRewardHoldsThePacingCountAtItsLowestInsteadOfOverflowing) {
  LevelGame g;
  g.ads().answerLoads(AdKind::Rewarded, kLoaded);
  g.enter(kPortuguese, true, [](PlayerData& d) { d.Ad_Interstitial = std::numeric_limits<std::int32_t>::min(); });
  const int adSaves = g.saves(state::kFileAds);
  watch(g, "cod1");
  g.ads().earnReward();
  g.h.advance(1.0 / 60);
  EXPECT_TRUE(g.h.visible("ImgNextLevel"));
  EXPECT_EQ(g.data().Ad_Interstitial, std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(g.saves(state::kFileAds), adSaves + 1);
  EXPECT_EQ(g.savedAds(), std::numeric_limits<std::int32_t>::min());
}

TEST(Rewarded, SkipRewardWithoutAGradeElementDoesEverythingElse) {
  static const platform::ResourcePack pack = [] {
    platform::ResourcePack p = test_support::realPack();
    auto layout = nlohmann::json::parse(*p.find("screens/Portugues"));
    bool untagged = false;
    for (auto& e : layout["elements"])
      if (e.value("name", "") == "ImgNextLevel")
        for (auto& child : e["children"])
          if (child.value("tag", "") == "Nota") untagged = child.erase("tag") == 1;
    EXPECT_TRUE(untagged);
    p.put("screens/Portugues", layout.dump());
    return p;
  }();
  LevelGame g(pack);
  g.ads().answerLoads(AdKind::Rewarded, kLoaded);
  g.enter(kPortuguese, true, [](PlayerData& d) { d.Ad_Interstitial = 2; });
  ASSERT_EQ(g.h.engine().findWithTag("Nota"), nullptr);
  watch(g, "cod1");
  g.ads().earnReward();
  g.h.advance(1.0 / 60);
  EXPECT_TRUE(g.h.visible("ImgNextLevel"));
  EXPECT_TRUE(g.h.visible("GeralApi.ImageFundo1"));
  EXPECT_EQ(g.text("TextNota"), "");
  EXPECT_EQ(g.savedAds(), 1);
  EXPECT_EQ(g.reward().cod, u"cod0");
}

// A skipped level cannot be lost behind its next-level panel: the granted
// skip stops the countdown where it stands.
TEST(Rewarded, SkipRewardStopsTheCountdown) {
  LevelGame g;
  g.ads().answerLoads(AdKind::Rewarded, kLoaded);
  g.enter(kPortuguese, true, [](PlayerData& d) { d.Temp_Br = 0; });
  g.h.advance(10);
  watch(g, "cod1");
  g.ads().earnReward();
  g.ads().closeShowing();
  g.h.advance(5);
  ASSERT_TRUE(g.h.visible("ImgNextLevel"));
  EXPECT_EQ(g.text("attTempoSeg"), "50");
  EXPECT_FALSE(g.perdeu().updateEnabled());
  g.h.advance(60);
  EXPECT_EQ(g.text("attTempoSeg"), "50");
  EXPECT_FALSE(g.h.visible("imageTextPerdeu"));
  EXPECT_FALSE(g.perdeu().travel);
}

TEST(Rewarded, SpinRewardLoadsThePrizeDrawAndClearsTheCode) {
  LevelGame g;
  g.ads().answerLoads(AdKind::Rewarded, kLoaded);
  g.enter();
  watch(g, "cod2");
  // Kept past its screen, to read the code it was left with.
  auto keep = std::static_pointer_cast<ads::ShowReward>(g.reward().shared_from_this());
  g.ads().earnReward();
  g.ads().closeShowing();  // in the same pump: the screen is already on its way out
  g.h.advance(1.0 / 60);
  EXPECT_EQ(g.h.screenName(), "luck");
  EXPECT_EQ(keep->cod, u"cod0");
  EXPECT_EQ(created(g, AdKind::Rewarded), 1u);  // the closed event went unheard
}

TEST(Rewarded, ClosedWithoutTheRewardLoadsAnotherAndKeepsTheCode) {
  LevelGame g;
  g.ads().answerLoads(AdKind::Rewarded, kLoaded);
  g.enter(kPortuguese, true, [](PlayerData& d) { d.Ad_Interstitial = 2; });
  watch(g, "cod1");
  g.ads().closeShowing();
  g.h.advance(1.0 / 60);
  EXPECT_FALSE(g.h.visible("ImgNextLevel"));
  EXPECT_EQ(g.reward().cod, u"cod1");
  EXPECT_EQ(g.data().Ad_Interstitial, 2);
  EXPECT_EQ(created(g, AdKind::Rewarded), 2u);
  g.h.advance(1.0 / 60);
  EXPECT_TRUE(g.reward().rewardedAd->isLoaded());
}

TEST(Rewarded, FailedLoadShowsTheNoAdNoticeForThreeAndAHalfSecondsThenLoadsAgain) {
  LevelGame g;
  g.ads().nextLoads[AdKind::Rewarded] = {kFailed};  // the next one stays loading
  g.enter();
  EXPECT_FALSE(g.h.visible("imageNotAds"));
  g.h.advance(1.0 / 60);
  EXPECT_TRUE(g.h.visible("imageNotAds"));
  g.h.advance(3.4);
  EXPECT_TRUE(g.h.visible("imageNotAds"));
  EXPECT_EQ(created(g, AdKind::Rewarded), 1u);
  g.h.advance(0.15);
  EXPECT_FALSE(g.h.visible("imageNotAds"));
  EXPECT_EQ(created(g, AdKind::Rewarded), 2u);
  EXPECT_EQ(g.ads().loads[AdKind::Rewarded], 2);

  // And so on, for as long as loads fail, asked for or not.
  g.ads().answerLoads(AdKind::Rewarded, kFailed);
  g.h.advance(1.0 / 60);
  EXPECT_TRUE(g.h.visible("imageNotAds"));
  EXPECT_EQ(g.pendingNamed("NotAds"), 1);
}

TEST(Rewarded, MusicFlagComesBackOnWhenTheAdvertisementEnds) {
  struct Case {
    int language;
    const char* before;
    bool earned;
    const char* after;
  } cases[] = {
      {kPortuguese, "On", true, "On"}, {kPortuguese, "On", false, "On"},  {kEnglish, "On", true, "On"},
      {kEnglish, "On", false, "On"},   {kPortuguese, "Off", true, "Off"}, {kEnglish, "Off", false, "Off"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.before) + (c.earned ? " earned" : " closed") + " language " +
                 std::to_string(c.language));
    LevelGame g;
    g.ads().answerLoads(AdKind::Rewarded, kLoaded);
    g.enter(c.language, true, [&](PlayerData& d) { d.Music_Br = d.Music_Eua = platform::u16(c.before); });
    state::Text PlayerData::*flag = c.language == kPortuguese ? &PlayerData::Music_Br : &PlayerData::Music_Eua;
    state::Text PlayerData::*other = c.language == kPortuguese ? &PlayerData::Music_Eua : &PlayerData::Music_Br;
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      watch(g, "cod0");
      EXPECT_EQ(g.data().*flag, u"Off");  // while it shows
      if (c.earned) g.ads().earnReward();
      g.ads().closeShowing();
      g.h.advance(1.0 / 60);
      EXPECT_EQ(g.data().*flag, platform::u16(c.after));
      EXPECT_EQ(g.data().*other, platform::u16(c.before));
    }
  }
}

TEST(Rewarded, MusicFlagComesBackOnAfterASpinRewardLeftTheScreen) {
  LevelGame g;
  g.ads().answerLoads(AdKind::Rewarded, kLoaded);
  g.enter(kPortuguese, true, [](PlayerData& d) { d.Music_Br = u"On"; });
  watch(g, "cod2");
  g.ads().earnReward();
  g.h.advance(1.0 / 60);
  ASSERT_EQ(g.h.screenName(), "luck");
  EXPECT_EQ(g.data().Music_Br, u"On");
}

}  // namespace
}  // namespace lumeno
