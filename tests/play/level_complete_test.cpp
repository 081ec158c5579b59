// level_complete_test.cpp: feedback labels closing, the win music and the next-level panel.
#include <gtest/gtest.h>

#include "platform/utf.h"
#include "level_fixture.h"

namespace lumeno {
namespace {

using platform::SoundState;
using play_test::Session;
using state::PlayerData;

TEST(WordFeedback, EachLabelClosesOneSecondAfterItsVerdict) {
  struct Case {
    std::vector<std::u16string> before;
    std::u16string typed;
    const char* label;
    const char* sequence;
  } cases[] = {
      {{}, u"asa", "Certo", "EventCertoOpen"},
      {{}, u"caso", "Errado", "EventErradoClose"},
      {{}, u"saco", "InadequadoText", "EventInadequadoText"},
      {{u"asa"}, u"asa", "JaFoi", "EventJaFoi"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Session s;
    s.openLevel(11);
    for (const auto& w : c.before) s.submit(w);
    s.h.advance(1.5);
    s.submit(c.typed);
    EXPECT_EQ(s.pendingNamed(c.sequence), 1);
    s.h.advance(0.98);
    EXPECT_TRUE(s.h.visible(c.label));
    s.h.advance(0.04);
    EXPECT_FALSE(s.h.visible(c.label));
    EXPECT_EQ(s.pendingNamed(c.sequence), 0);
  }
}

TEST(WordFeedback, AnEarlierRunHidesTheLabelThatALaterVerdictShowedAgain) {
  Session s;
  s.openLevel(31);  // three words
  s.submit(u"asa");
  s.h.advance(0.5);
  s.submit(u"as");
  EXPECT_EQ(s.pendingNamed("EventCertoOpen"), 2);
  s.h.advance(0.48);
  EXPECT_TRUE(s.h.visible("Certo"));
  s.h.advance(0.04);  // one second after the first word, half a second after the second
  EXPECT_FALSE(s.h.visible("Certo"));
  EXPECT_EQ(s.pendingNamed("EventCertoOpen"), 1);
}

TEST(LevelComplete, CompletesOnTheWordWhoseSlotIsNumberWordsAndNeverAgain) {
  struct Case {
    std::int32_t level;
    int completingWord;  // 1-based among the accepted words
  } cases[] = {{1, 1}, {11, 2}, {31, 3}};
  const std::u16string accepted[] = {u"asa", u"as", u"saca", u"ar"};
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    Session s;
    s.openLevel(c.level);
    // "ar" is refused (no r in casa) and sits in between to show refusals do not count.
    for (int i = 0; i < 4; ++i) {
      s.submit(u"caso");
      s.submit(accepted[i]);
      bool completing = i + 1 == c.completingWord;
      bool accept = accepted[i] != u"ar";
      EXPECT_EQ(s.pendingNamed("EventTempLoading"), completing ? 1 : 0) << "word " << i + 1;
      EXPECT_EQ(s.pendingNamed("EventMusicWin"), completing ? 1 : 0) << "word " << i + 1;
      if (accept) {
        EXPECT_TRUE(s.h.visible("Slot" + std::to_string(i)));
      }
      if (completing) {
        s.h.advance(1.7);
        EXPECT_FALSE(s.h.visible("ImgNextLevel"));
        s.h.advance(0.2);
        EXPECT_TRUE(s.h.visible("ImgNextLevel"));
      } else {
        s.h.advance(2.0);
        EXPECT_EQ(s.h.visible("ImgNextLevel"), i + 1 > c.completingWord) << "word " << i + 1;
      }
    }
  }
}

TEST(LevelComplete, WinMusicReplacesTheBackgroundMusicWhileTheSwitchStaysOn) {
  Session s;
  s.openLevel(1);
  ASSERT_EQ(s.h.sound("CameraAudio"), SoundState::Playing);
  s.submit(u"asa");
  EXPECT_EQ(s.h.sound("CameraAudio"), SoundState::Paused);
  s.h.advance(0.28);
  EXPECT_EQ(s.h.sound("Musica"), SoundState::Stopped);
  s.h.advance(0.04);
  EXPECT_EQ(s.h.sound("Musica"), SoundState::Playing);
  EXPECT_EQ(s.sound("Musica").playCount, 1);
  s.h.advance(2.0);
  EXPECT_TRUE(s.h.visible("ImgNextLevel"));
  EXPECT_EQ(s.h.sound("CameraAudio"), SoundState::Paused);  // nothing resumes it
}

TEST(LevelComplete, SwitchTurnedOffBeforeTheWinMusicKeepsBothQuiet) {
  Session s;
  s.openLevel(1);
  s.submit(u"asa");
  s.h.advance(0.1);
  s.data().Music_Br = u"Off";
  s.h.advance(0.5);
  EXPECT_EQ(s.h.sound("Musica"), SoundState::Stopped);
  EXPECT_EQ(s.h.sound("CameraAudio"), SoundState::Paused);
}

TEST(LevelComplete, MusicOffSkipsTheWinMusicButNotThePanel) {
  Session s;
  s.openLevel(1, [](PlayerData& p) { p.Music_Br = u"Off"; });
  s.submit(u"asa");
  // Stopped on entry with the music off, and the completion leaves it so.
  EXPECT_EQ(s.h.sound("CameraAudio"), SoundState::Stopped);
  EXPECT_EQ(s.pendingNamed("EventMusicWin"), 0);
  s.h.advance(1.9);
  EXPECT_EQ(s.h.sound("Musica"), SoundState::Stopped);
  EXPECT_TRUE(s.h.visible("ImgNextLevel"));
  EXPECT_EQ(s.h.text("TextNextLevel"), u"Nível 1 completo!");
}

TEST(LevelComplete, PanelShowsTheResultAsItStandsWhenItOpens) {
  struct Case {
    int refusedBefore;
    std::vector<std::u16string> after;  // typed between the winning word and the panel
    const char16_t* grade;
    const char16_t* medals;
  } cases[] = {
      {0, {}, u"S+", u"x3"},  {10, {}, u"E+", u"x3"},       {11, {}, u"E-", u"x3"},
      {40, {}, u"E-", u"x3"}, {0, {u"caso"}, u"S-", u"x3"}, {9, {u"caso", u"as"}, u"E+", u"x5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refusedBefore);
    Session s;
    s.openLevel(1);
    for (int i = 0; i < c.refusedBefore; ++i) s.submit(u"caso");
    s.submit(u"asa");
    s.h.advance(0.5);
    for (const auto& w : c.after) s.submit(w);
    EXPECT_EQ(s.h.text("TextNota"), u"");
    s.h.advance(1.31);
    EXPECT_TRUE(s.h.visible("ImgNextLevel"));
    EXPECT_EQ(s.h.text("TextNota"), c.grade);
    EXPECT_EQ(s.h.text("GeralApi.TextMedal"), c.medals);
    EXPECT_EQ(s.h.text("TextNextLevel"), u"Nível 1 completo!");
  }
}

// Stopped at the winning word, not 1.8 s later with the panel: the clock
// cannot run out while the panel is on its way.
TEST(LevelComplete, LastWordStopsTheCountdown) {
  Session s;
  s.openLevel(11);  // two words
  s.h.advance(0.5);
  ASSERT_GT(s.ticker().frames, 0);
  s.submit(u"asa");
  s.h.advance(0.5);
  EXPECT_TRUE(s.ticker().updateEnabled());
  s.submit(u"as");
  EXPECT_FALSE(s.ticker().updateEnabled());
  int frames = s.ticker().frames;
  s.h.advance(5.0);
  EXPECT_EQ(s.ticker().frames, frames);
  EXPECT_TRUE(s.h.visible("ImgNextLevel"));
}

TEST(LevelComplete, PanelBackgroundFollowsTheTheme) {
  for (bool day : {true, false}) {
    SCOPED_TRACE(day ? "day" : "night");
    Session s;
    s.openLevel(1, [&](PlayerData& p) { p.mode = day; });
    s.submit(u"asa");
    s.h.advance(1.9);
    EXPECT_EQ(s.h.visible("GeralApi.ImageFundo1"), day);
    EXPECT_EQ(s.h.visible("GeralApi.ImageFundo2"), !day);
  }
}

TEST(LevelComplete, QuestBadgeShowsWhenTheNextLevelPaysAQuest) {
  const std::pair<std::int32_t, bool> cases[] = {{0, true}, {1, false}, {2, true}, {3, false},
                                                 {4, true}, {5, false}, {6, false}};
  for (const auto& [quest, badge] : cases) {
    SCOPED_TRACE(quest);
    Session s;
    s.openLevel(1);
    rewards::Quest::gameControl.get()->questValor = quest;
    s.submit(u"asa");
    s.h.advance(1.9);
    EXPECT_EQ(s.h.visible("ImageCompletedQuest"), badge);
  }
}

TEST(LevelComplete, LeavingTheScreenBeforeThePanelCancelsIt) {
  Session s;
  s.openLevel(1);
  s.submit(u"asa");
  s.h.advance(1.0);
  s.openLevel(1);  // a fresh load of the same level, as giving up does
  s.h.advance(1.5);
  EXPECT_FALSE(s.h.visible("ImgNextLevel"));
  EXPECT_EQ(s.h.text("TextNota"), u"");
  EXPECT_TRUE(s.ticker().updateEnabled());
  EXPECT_EQ(s.pendingNamed("EventTempLoading"), 0);
  EXPECT_EQ(s.h.sound("Musica"), SoundState::Stopped);
}

TEST(LevelComplete, EnglishTwinReadsItsOwnFieldsAndTexts) {
  Session s(play_test::englishLists());
  s.open("English", [](PlayerData& p) {
    p.Level_Eua = 12;
    p.Level_Br = 3;
    p.Music_Eua = u"Off";
    p.Music_Br = u"On";
    p.mode = true;
  });
  EXPECT_EQ(s.h.text("TextForme"), u"Form 2 words with:");
  s.submit(u"GENERATION");
  s.submit(u"snot");
  s.submit(u"senator");
  EXPECT_EQ(s.sound("Certo").playCount, 0);
  EXPECT_EQ(s.sound("LevelControl").playCount, 0);
  EXPECT_EQ(s.h.text("Slot0"), u"GENERATION");
  EXPECT_TRUE(s.h.visible("InadequadoText"));
  s.h.advance(1.9);
  EXPECT_TRUE(s.h.visible("ImgNextLevel"));
  EXPECT_TRUE(s.h.visible("GeralApi2.ImageFundo1"));
  EXPECT_EQ(s.h.text("TextNextLevel"), u"Level 12 complete!");
  EXPECT_EQ(s.h.text("GeralApi2.TextMedal"), u"x17");
  EXPECT_EQ(s.h.text("TextNota"), u"S+");
  EXPECT_FALSE(s.ticker().updateEnabled());
}

}  // namespace
}  // namespace lumeno
