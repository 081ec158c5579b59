// level_progression_test.cpp: the next-level button, the interstitial pacing,
// the skip button that shows after ninety seconds, and skipping or spinning
// through a rewarded advertisement.
#include <gtest/gtest.h>

#include "ads/ad_placements.h"
#include "level_fixture.h"
#include "platform/fakes.h"
#include "state/player_data.h"

namespace lumeno {
namespace {

using platform::AdKind;
using platform::FakeAds;
using play_test::Game;
using play_test::kEnglish;
using play_test::kPortuguese;

int interstitialsShown(Game& g) {
  int n = 0;
  for (AdKind k : g.h.ads().shownLog) n += k == AdKind::Interstitial;
  return n;
}

TEST(NextLevel, PaysAdvancesCountsAndSavesBeforeTheFreeSpinScreen) {
  struct Case {
    int language;
    const char* file;
  } cases[] = {{kPortuguese, state::kFilePortugues}, {kEnglish, state::kFileEnglish}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Game g;
    g.open(c.language, [](state::PlayerData& d) {
      d.Level_Br = d.Level_Eua = 12;
      d.Medal_Br = d.Medal_Eua = 100;
      d.RateUs_Br = d.RateUs_Eua = 5;
      d.Free_LuckBr = d.Free_LuckEua = 2;
      d.Temp_Br = d.Temp_Eua = 7;
    });
    const bool pt = c.language == kPortuguese;
    g.completeLevel();  // two words: asa+as (5 letters) or gear+sing (8)
    const std::int32_t letters = pt ? 5 : 8;
    ASSERT_EQ(pt ? level::Niveis::gameControl->numberLetters : level::Niveis2::gameControl->numberLetters, letters);
    const int writes = g.saves(c.file);
    const int otherWrites = g.saves(pt ? state::kFileEnglish : state::kFilePortugues);
    g.h.press("ButtonNextLevel");
    EXPECT_EQ(g.h.screenName(), "freeLuck");
    EXPECT_EQ(g.saves(c.file), writes + 1);
    EXPECT_EQ(g.saves(pt ? state::kFileEnglish : state::kFilePortugues), otherWrites);

    // A first quest level pays 25 in the same save.
    state::ProgressRecord file = g.saved(c.file);
    EXPECT_EQ(file.level, 13);
    EXPECT_EQ(file.medal, 100 + letters + 25);
    EXPECT_EQ(file.rateUs, 6);
    EXPECT_EQ(file.freeLuck, 3);
    EXPECT_EQ(file.temp, 7);
    EXPECT_EQ(g.savedAds(), 1);

    // The other language is left as it was.
    const state::PlayerData& d = g.data();
    EXPECT_EQ(pt ? d.Level_Eua : d.Level_Br, 12);
    EXPECT_EQ(pt ? d.Medal_Eua : d.Medal_Br, 100);

    // Ending the game on the free-spin screen keeps it all.
    g.restartGame();
    EXPECT_EQ(pt ? g.data().Level_Br : g.data().Level_Eua, 13);
    EXPECT_EQ(pt ? g.data().Medal_Br : g.data().Medal_Eua, 100 + letters + 25);
    EXPECT_EQ(g.data().Ad_Interstitial, 1);
  }
}

TEST(NextLevel, InterstitialComesAtTheThirdLevelWhenOneIsLoaded) {
  Game g;
  // Every level screen brings its own interstitial; each one loads.
  g.h.ads().answerLoads(AdKind::Interstitial, FakeAds::Outcome::Loaded);
  g.openPortuguese();
  g.h.advance(0.1);  // the load finishes
  for (std::int32_t level = 1; level <= 3; ++level) {
    SCOPED_TRACE(level);
    g.completeLevel();
    g.h.press("ButtonNextLevel");
    EXPECT_EQ(g.savedAds(), level);
    EXPECT_EQ(g.data().Ad_Interstitial, level);
    EXPECT_EQ(interstitialsShown(g), level == 3 ? 1 : 0);
    g.openPortuguese();
    g.h.advance(0.1);
  }
}

TEST(NextLevel, WithNoInterstitialEverLoadedEachLevelSavesFourAndKeepsThree) {
  Game g;
  g.openPortuguese();
  const std::int32_t expectedSaved[] = {1, 2, 3, 4, 4, 4};
  for (std::int32_t saved : expectedSaved) {
    SCOPED_TRACE(saved);
    g.completeLevel();
    g.h.press("ButtonNextLevel");
    EXPECT_EQ(g.savedAds(), saved);
    EXPECT_EQ(g.data().Ad_Interstitial, std::min(saved, 3));
    g.openPortuguese();
  }
  // The next level asks again: one that has loaded by then is shown.
  g.h.ads().nextLoads[AdKind::Interstitial].push_back(FakeAds::Outcome::Loaded);
  g.openPortuguese();
  g.h.advance(0.1);
  g.completeLevel();
  g.h.press("ButtonNextLevel");
  EXPECT_EQ(interstitialsShown(g), 1);

  // After a restart the file's 4 comes back: 5 saved, 3 kept.
  g.restartGame();
  EXPECT_EQ(g.data().Ad_Interstitial, 4);
  g.openPortuguese();
  g.completeLevel();
  g.h.press("ButtonNextLevel");
  EXPECT_EQ(g.savedAds(), 5);
  EXPECT_EQ(g.data().Ad_Interstitial, 3);
}

TEST(NextLevel, ComingSoonLevelStillAdvancesAndPaysNothing) {
  Game g;
  g.openPortuguese([](state::PlayerData& d) {
    d.Level_Br = 601;
    d.Medal_Br = 40;
  });
  ASSERT_TRUE(g.h.visible("ImageEmBreve"));
  g.reveal("ButtonNextLevel");
  g.h.press("ButtonNextLevel");
  EXPECT_EQ(g.savedPortuguese().level, 602);
  EXPECT_EQ(g.savedPortuguese().medal, 40 + 25);  // only the quest's first goal
}

TEST(SkipButton, ShowsNinetySecondsAfterTheStartWhateverTheLevelsState) {
  struct Case {
    const char* state;
    std::int32_t level;
    std::function<void(Game&)> play;  // within the first ninety seconds
  } cases[] = {
      {"running", 1, [](Game&) {}},
      {"finished", 1, [](Game& g) { g.completeLevel(); }},
      {"lost", 1, [](Game& g) { g.h.advance(65); }},
      {"coming soon", 601, [](Game&) {}},
  };
  for (const auto& c : cases) {
    for (bool musicOn : {true, false}) {
      SCOPED_TRACE(std::string(c.state) + (musicOn ? " music on" : " music off"));
      Game g;
      g.openPortuguese([&](state::PlayerData& d) {
        d.Level_Br = c.level;
        d.Music_Br = musicOn ? u"On" : u"Off";
      });
      const double start = g.h.engine().now();
      EXPECT_FALSE(g.h.visible("ButtonPular"));
      EXPECT_EQ(g.pendingNamed("PularAtivo"), 1);
      c.play(g);
      g.h.advance(start + 89.9 - g.h.engine().now());
      EXPECT_FALSE(g.h.visible("ButtonPular"));
      const int sounds = g.pressSounds();
      g.h.advance(0.2);
      EXPECT_TRUE(g.h.visible("ButtonPular"));
      EXPECT_EQ(g.pressSounds() - sounds, musicOn ? 1 : 0);
      EXPECT_EQ(g.pendingNamed("PularAtivo"), 0);
    }
  }
}

TEST(SkipButton, EveryLoadOfTheScreenStartsTheNinetySecondsAgain) {
  Game g;
  g.openPortuguese();
  g.h.advance(60);
  g.h.press("ButtonShop");
  g.h.press("ButtonReturn");
  ASSERT_EQ(g.h.screenName(), "Portugues");
  const double entered = g.h.engine().now();
  g.h.advance(89.8);
  EXPECT_FALSE(g.h.visible("ButtonPular"));
  EXPECT_EQ(g.pendingNamed("PularAtivo"), 1);
  g.h.advance(0.4);
  EXPECT_TRUE(g.h.visible("ButtonPular"));
  EXPECT_GT(g.h.engine().now() - entered, 90.0);
}

// Online, with a rewarded ad loaded on this screen.
void openWithRewardedAd(Game& g, const Game::Setup& setup = {}) {
  g.h.ads().nextLoads[AdKind::Rewarded].push_back(FakeAds::Outcome::Loaded);
  g.openPortuguese(setup);
  g.h.advance(0.1);
}

TEST(Skip, SkippedLevelCountsLikeAPassedOneAndLeavesThePacingWhereItWas) {
  Game g;
  openWithRewardedAd(g, [](state::PlayerData& d) {
    d.Ad_Interstitial = 2;
    d.Medal_Br = 10;
    d.Level_Br = 4;
  });
  g.h.advance(90.5);
  g.h.press("ButtonPular");
  EXPECT_EQ(ads::ShowReward::gameControl->cod, u"cod1");
  ASSERT_TRUE(g.h.ads().isShowing(AdKind::Rewarded));
  g.h.ads().earnReward();
  g.h.advance(0.1);
  ASSERT_TRUE(g.h.visible("ImgNextLevel"));
  EXPECT_EQ(g.h.text("TextNota"), u"n/d");
  EXPECT_EQ(g.h.text("TextNextLevel"), u"Nível pulado");  // the layout's title, no level completed
  EXPECT_EQ(g.savedAds(), 1);

  g.h.press("ButtonNextLevel");
  EXPECT_EQ(g.h.screenName(), "freeLuck");
  EXPECT_EQ(g.savedAds(), 2);  // -1 for the skip, +1 here
  EXPECT_EQ(interstitialsShown(g), 0);
  state::ProgressRecord file = g.savedPortuguese();
  EXPECT_EQ(file.level, 5);
  EXPECT_EQ(file.medal, 10 + 25);  // no word accepted: only the quest pays
  EXPECT_EQ(file.rateUs, 1);
  EXPECT_EQ(file.freeLuck, 1);
  EXPECT_EQ(g.h.store().getInt("valorBr", -1), 1);
}

TEST(Skip, SecondSkipButtonAsksForTheSameReward) {
  Game g;
  openWithRewardedAd(g);
  g.reveal("ButtonPularPerdeu");
  const int sounds = g.pressSounds();
  g.h.press("ButtonPularPerdeu");
  EXPECT_EQ(g.pressSounds() - sounds, 1);
  EXPECT_EQ(ads::ShowReward::gameControl->cod, u"cod1");
  EXPECT_TRUE(g.h.ads().isShowing(AdKind::Rewarded));
}

TEST(Skip, WithoutAnAdTheLevelGoesOnAndTheCodeStays) {
  Game g;
  g.openPortuguese();  // nothing loaded
  g.h.advance(90.5);
  g.h.press("ButtonPular");
  EXPECT_EQ(ads::ShowReward::gameControl->cod, u"cod1");
  EXPECT_FALSE(g.h.ads().showing);
  EXPECT_FALSE(g.h.visible("ImgNextLevel"));
  EXPECT_EQ(g.h.screenName(), "Portugues");
}

TEST(Continue, SpinRewardLeadsToThePrizeDrawAndBackToTheSameLevel) {
  Game g;
  openWithRewardedAd(g, [](state::PlayerData& d) { d.Level_Br = 9; });
  g.h.press("ButtonContinue");
  EXPECT_EQ(ads::ShowReward::gameControl->cod, u"cod2");
  g.h.ads().earnReward();
  g.h.advance(0.1);
  ASSERT_EQ(g.h.screenName(), "luck");
  g.h.system().nextRandom = {1};  // nothing won
  g.h.press("ButtonpSpin");
  g.h.advance(3.1);
  g.h.press("ButtonOk");
  EXPECT_EQ(g.h.screenName(), "Portugues");
  EXPECT_EQ(g.h.text("TextGeral"), u"nivel:9");
  EXPECT_EQ(g.savedAds(), 0);
}

}  // namespace
}  // namespace lumeno
