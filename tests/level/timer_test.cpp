// timer_test.cpp: the level countdown, the loss sequence and the give-up button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/game_fixture.h"
#include "level/level_controller.h"

namespace lumeno {
namespace {

using platform::AdKind;
using platform::FakeAds;
using state::PlayerData;
using test_support::kEnglish;
using test_support::kPortuguese;
using test_support::LevelGame;

// Single-precision steps drift a few frames late over three minutes of play.
constexpr double kDrift = 0.15;

struct MinuteChange {
  const char* label;
  double at;  // seconds after the start
};

struct TimerRow {
  std::int32_t bonus;
  const char* minuteAtStart;
  const char* secondsAtStart;
  std::vector<MinuteChange> changes;
};

const TimerRow kTimerRows[] = {
    {0, "0", "60", {{"-1", 60}}},
    {1, "1", "1", {{"0", 1}, {"-1", 60}}},
    {59, "1", "59", {{"0", 59}, {"-1", 118}}},
    {60, "1", "60", {{"0", 60}, {"-1", 119}}},
    {61, "2", "1", {{"1", 1}, {"0", 60}, {"-1", 119}}},
    {120, "2", "60", {{"1", 60}, {"0", 119}, {"-1", 178}}},
};

TEST(LevelTimer, StartingLabelsMinuteChangesAndTheLossFrame) {
  // At 4 fps the count lands on exactly 0, which wraps there and then.
  for (int fps : {60, 30, 4}) {
    for (const TimerRow& row : kTimerRows) {
      SCOPED_TRACE(std::to_string(row.bonus) + " bonus seconds at " + std::to_string(fps) + " fps");
      LevelGame g;
      g.enter(kPortuguese, true, [&](PlayerData& d) { d.Temp_Br = row.bonus; });
      EXPECT_EQ(g.text("attTempoMin"), row.minuteAtStart);

      struct Seen {
        std::string label;
        long frame;
      };
      std::vector<Seen> seen;
      std::string minute = row.minuteAtStart;
      long lossFrame = -1;
      const long lastFrame = 200L * fps;
      for (long f = 1; f <= lastFrame && lossFrame < 0; ++f) {
        g.frame(fps);
        if (f == 1) {
          EXPECT_EQ(g.text("attTempoSeg"), row.secondsAtStart);
        }
        std::string seconds = g.text("attTempoSeg");
        ASSERT_FALSE(seconds.empty() || seconds[0] == '-') << "frame " << f << ": " << seconds;
        if (g.text("attTempoMin") != minute) {
          minute = g.text("attTempoMin");
          seen.push_back({minute, f});
          EXPECT_EQ(seconds, "59") << "frame " << f;
        }
        if (g.h.visible("imageTextPerdeu")) lossFrame = f;
      }

      ASSERT_EQ(seen.size(), row.changes.size());
      for (std::size_t i = 0; i < seen.size(); ++i) {
        double t = static_cast<double>(seen[i].frame) / fps;
        EXPECT_EQ(seen[i].label, row.changes[i].label);
        EXPECT_GE(t, row.changes[i].at - 1e-9) << seen[i].label;
        EXPECT_LE(t, row.changes[i].at + kDrift) << seen[i].label;
      }
      // The frame after the minute label reads "-1".
      ASSERT_GT(lossFrame, 0);
      EXPECT_EQ(lossFrame, seen.back().frame + 1);

      // Once, however many frames follow; the labels stay as they were.
      for (int f = 0; f < 3 * fps; ++f) {
        g.frame(fps);
        EXPECT_LE(g.pendingNamed("EventimageTextPerdeu"), 1);
      }
      EXPECT_EQ(g.pendingNamed("EventimageTextPerdeu"), 0);
      EXPECT_TRUE(g.h.visible("chamaPerdeu"));
      EXPECT_FALSE(g.h.visible("imageTextPerdeu"));
      EXPECT_EQ(g.text("attTempoMin"), "-1");
      EXPECT_EQ(g.text("attTempoSeg"), "59");
      EXPECT_TRUE(g.perdeu().travel);
      // No interstitial was ever loaded: the panel comes without one.
      EXPECT_FALSE(g.ads().showing);
    }
  }
}

TEST(LevelTimer, SecondsLabelRoundsToTheNearestWholeSecond) {
  LevelGame g;
  g.enter(kPortuguese, true, [](PlayerData& d) { d.Temp_Br = 0; });
  struct Moment {
    double at;
    const char* seconds;
  } moments[] = {{0.4, "60"}, {0.6, "59"}, {1.4, "59"}, {1.6, "58"}, {59.4, "1"}, {59.6, "0"}};
  double now = 0;
  for (const Moment& m : moments) {
    g.h.advance(m.at - now);
    now = m.at;
    EXPECT_EQ(g.text("attTempoSeg"), m.seconds) << m.at;
    EXPECT_EQ(g.text("attTempoMin"), "0") << m.at;
  }
}

TEST(LevelTimer, EachLanguageCountsItsOwnBonusSeconds) {
  struct Case {
    int language;
    const char* minuteAtStart;
  } cases[] = {{kPortuguese, "2"}, {kEnglish, "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    LevelGame g;
    g.enter(c.language, true, [](PlayerData& d) {
      d.Temp_Br = 61;
      d.Temp_Eua = 0;
    });
    EXPECT_EQ(g.text("attTempoMin"), c.minuteAtStart);
  }
}

TEST(LevelTimer, LossShowsTheMessageThenThePanelWithTheThemeBackdropsAndALoadedInterstitial) {
  for (bool day : {true, false}) {
    SCOPED_TRACE(day ? "day" : "night");
    LevelGame g;
    g.ads().answerLoads(AdKind::Interstitial, FakeAds::Outcome::Loaded);
    g.enter(kPortuguese, day, [](PlayerData& d) {
      d.Temp_Br = 0;
      d.Ad_Interstitial = 2;
    });
    const int adSaves = g.saves(state::kFileAds);
    g.h.advance(60.1);
    EXPECT_TRUE(g.h.visible("imageTextPerdeu"));
    EXPECT_EQ(g.h.visible("ImagePerdeu1"), day);
    EXPECT_EQ(g.h.visible("ImagePerdeu2"), !day);
    for (const char* hidden : {"chamaPerdeu", "ImagePerdeuF1", "ImagePerdeuF2"})
      EXPECT_FALSE(g.h.visible(hidden)) << hidden;
    EXPECT_FALSE(g.ads().showing);

    g.h.advance(2.3);
    EXPECT_TRUE(g.h.visible("imageTextPerdeu"));
    EXPECT_FALSE(g.h.visible("chamaPerdeu"));

    g.h.advance(0.3);
    EXPECT_FALSE(g.h.visible("imageTextPerdeu"));
    EXPECT_TRUE(g.h.visible("chamaPerdeu"));
    EXPECT_TRUE(g.h.visible("desistir"));
    EXPECT_EQ(g.h.visible("ImagePerdeuF1"), day);
    EXPECT_EQ(g.h.visible("ImagePerdeuF2"), !day);
    EXPECT_EQ(g.h.visible("ImagePerdeu1"), day);  // the first backdrop stays
    EXPECT_TRUE(g.ads().isShowing(AdKind::Interstitial));
    // The loss reads and changes no counter and saves nothing.
    EXPECT_EQ(g.data().Ad_Interstitial, 2);
    EXPECT_EQ(g.saves(state::kFileAds), adSaves);
  }
}

TEST(LevelTimer, GiveUpReloadsTheLanguagesLevelScreenAndKeepsTheProgress) {
  struct Case {
    int language;
    const char* screen;
    const char* file;
  } cases[] = {{kPortuguese, "Portugues", state::kFilePortugues}, {kEnglish, "English", state::kFileEnglish}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    LevelGame g;
    g.enter(c.language, true, [](PlayerData& d) {
      d.Level_Br = d.Level_Eua = 7;
      d.Medal_Br = d.Medal_Eua = 30;
      d.Temp_Br = d.Temp_Eua = 0;
    });
    const int saves = g.saves(c.file);
    const int adSaves = g.saves(state::kFileAds);
    const level::Perdeu* first = &g.perdeu();
    g.h.advance(63);
    ASSERT_TRUE(g.h.visible("chamaPerdeu"));
    g.h.press("desistir");

    EXPECT_EQ(g.h.screenName(), c.screen);
    EXPECT_NE(&g.perdeu(), first);  // a new countdown on a new screen
    EXPECT_FALSE(g.perdeu().travel);
    EXPECT_EQ(g.perdeu().minutos, 0);
    EXPECT_EQ(g.text("attTempoMin"), "0");
    EXPECT_FALSE(g.h.visible("chamaPerdeu"));
    g.h.advance(1.1);
    EXPECT_EQ(g.text("attTempoSeg"), "59");

    const PlayerData& d = g.data();
    EXPECT_EQ(c.language == kPortuguese ? d.Level_Br : d.Level_Eua, 7);
    EXPECT_EQ(c.language == kPortuguese ? d.Medal_Br : d.Medal_Eua, 30);
    EXPECT_EQ(c.language == kPortuguese ? d.Temp_Br : d.Temp_Eua, 0);
    EXPECT_EQ(g.saves(c.file), saves);
    EXPECT_EQ(g.saves(state::kFileAds), adSaves);
  }
}

TEST(LevelTimer, LeavingDuringTheLossMessageShowsNeitherPanelNorInterstitial) {
  LevelGame g;
  g.ads().answerLoads(AdKind::Interstitial, FakeAds::Outcome::Loaded);
  g.enter(kPortuguese, true, [](PlayerData& d) { d.Temp_Br = 0; });
  g.h.advance(61);
  ASSERT_TRUE(g.h.visible("imageTextPerdeu"));
  ASSERT_EQ(g.pendingNamed("EventimageTextPerdeu"), 1);
  g.h.open("luck");
  EXPECT_EQ(g.pendingNamed("EventimageTextPerdeu"), 0);
  g.h.advance(3);
  EXPECT_TRUE(g.ads().shownLog.empty());
  EXPECT_EQ(g.h.screenName(), "luck");
}

TEST(LevelTimer, NoCountdownRunsAboveLevel600) {
  struct Case {
    std::int32_t level;
    bool runs;
  } cases[] = {{600, true}, {601, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    LevelGame g;
    g.enter(kPortuguese, true, [&](PlayerData& d) {
      d.Level_Br = c.level;
      d.Temp_Br = 0;
    });
    g.h.advance(1.1);
    EXPECT_EQ(g.text("attTempoSeg"), c.runs ? "59" : "");
    g.h.advance(200);
    EXPECT_EQ(g.perdeu().travel, c.runs);
    EXPECT_EQ(g.h.visible("chamaPerdeu"), c.runs);
    EXPECT_EQ(g.text("attTempoMin"), c.runs ? "-1" : "0");
  }
}

TEST(LevelTimer, DisableLossFreezesTheLabelsForGood) {
  LevelGame g;
  g.enter(kPortuguese, true, [](PlayerData& d) { d.Temp_Br = 0; });
  g.h.advance(10.2);
  level::Niveis::gameControl->DisableLoss();
  g.h.advance(120);
  EXPECT_EQ(g.text("attTempoSeg"), "50");
  EXPECT_EQ(g.text("attTempoMin"), "0");
  EXPECT_FALSE(g.perdeu().travel);
  EXPECT_FALSE(g.h.visible("imageTextPerdeu"));
}

}  // namespace
}  // namespace lumeno
