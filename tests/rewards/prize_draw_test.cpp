// prize_draw_test.cpp: the spin, the nine displays and what each drawn value pays.
#include <gtest/gtest.h>

#include "rewards/prize_draw.h"
#include "platform/fakes.h"
#include "platform/key_value_file.h"
#include "game/game.h"
#include "support/game_fixture.h"

namespace lumeno {
namespace {

using test_support::kEnglish;
using test_support::kPortuguese;
using test_support::RewardGame;

const char* const kDisplays[] = {"Prize25",       "Prize75",       "Prize250",       "Prize2500",   "PrizeSeconds1",
                                 "PrizeSeconds3", "PrizeSeconds5", "PrizeSeconds10", "PrizeNothing"};

struct Prize {
  int first, last;
  int display;
  int medals, seconds;
};
const Prize kTable[] = {
    {1, 1, 8, 0, 0},   {2, 5, 0, 25, 0},  {6, 10, 1, 75, 0}, {11, 12, 2, 250, 0}, {13, 13, 3, 2500, 0},
    {14, 26, 4, 0, 1}, {27, 33, 5, 0, 3}, {34, 38, 6, 0, 5}, {39, 40, 7, 0, 10},  {41, 44, 8, 0, 0},
};

const Prize& prizeOf(int value) {
  for (const Prize& p : kTable)
    if (value >= p.first && value <= p.last) return p;
  throw std::logic_error("no prize for " + std::to_string(value));
}

TEST(PrizeDraw, EveryDrawnValuePaysItsRowIntoTheLanguageBeingPlayed) {
  for (int language : {kPortuguese, kEnglish}) {
    RewardGame g(language);
    const bool pt = language == kPortuguese;
    const char* file = pt ? state::kFilePortugues : state::kFileEnglish;
    const char* other = pt ? state::kFileEnglish : state::kFilePortugues;
    for (int value = 1; value <= 44; ++value) {
      SCOPED_TRACE("language " + std::to_string(language) + ", drawn " + std::to_string(value));
      const Prize& prize = prizeOf(value);
      state::PlayerData& d = g.data();
      const int medals = pt ? d.Medal_Br : d.Medal_Eua, seconds = pt ? d.Temp_Br : d.Temp_Eua;
      const int otherMedals = pt ? d.Medal_Eua : d.Medal_Br, otherSeconds = pt ? d.Temp_Eua : d.Temp_Br;
      const int saves = g.saves(file), otherSaves = g.saves(other);

      g.h.open("luck");
      g.h.system().nextRandom = {value};
      g.h.press("ButtonpSpin");
      EXPECT_FALSE(g.h.visible("ButtonpSpin"));
      EXPECT_TRUE(g.h.visible("ImageBrigadeiroComido"));
      g.h.advance(2.9);
      EXPECT_FALSE(g.h.visible("ImageFundoSpin"));
      EXPECT_EQ(g.saves(file), saves);
      g.h.advance(0.2);

      EXPECT_TRUE(g.h.visible("ImageFundoSpin"));
      for (int i = 0; i < 9; ++i) EXPECT_EQ(g.h.visible(kDisplays[i]), i == prize.display) << kDisplays[i];
      EXPECT_EQ(pt ? d.Medal_Br : d.Medal_Eua, medals + prize.medals);
      EXPECT_EQ(pt ? d.Temp_Br : d.Temp_Eua, seconds + prize.seconds);
      const bool paid = prize.medals + prize.seconds > 0;
      EXPECT_EQ(g.saves(file), saves + (paid ? 1 : 0));
      EXPECT_EQ(g.saved(file).medal, pt ? d.Medal_Br : d.Medal_Eua);
      EXPECT_EQ(g.saved(file).temp, pt ? d.Temp_Br : d.Temp_Eua);
      EXPECT_EQ(pt ? d.Medal_Eua : d.Medal_Br, otherMedals);
      EXPECT_EQ(pt ? d.Temp_Eua : d.Temp_Br, otherSeconds);
      EXPECT_EQ(g.saves(other), otherSaves);
      // One visit, one spin: the result stays until OK.
      EXPECT_FALSE(g.h.visible("ButtonpSpin"));
      g.h.advance(5);
      EXPECT_EQ(g.saves(file), saves + (paid ? 1 : 0));
    }
  }
}

// The spin is paid for before the screen opens, so OK waits for the draw to
// land: pressed before the spin or within its three seconds it does nothing.
TEST(PrizeDraw, OkLeavesOnlyOnceTheDrawHasLanded) {
  struct Case {
    const char* what;
    double spinAt;  // seconds after the screen opens
    int language;
    const char* levelScreen;
  };
  const Case cases[] = {
      {"before spinning", 2.5, kPortuguese, "Portugues"},
      {"within the three seconds", 0, kEnglish, "English"},
      {"within the three seconds, no language chosen", 0, 0, "English"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RewardGame g(c.language);
    const bool pt = c.language == kPortuguese;
    const char* file = pt ? state::kFilePortugues : state::kFileEnglish;
    const int saves = g.saves(file);
    g.h.open("luck");
    g.h.system().nextRandom = {13};
    if (c.spinAt == 0) g.h.press("ButtonpSpin");
    g.h.advance(2.5);
    g.h.press("ButtonOk");
    EXPECT_EQ(g.h.screenName(), "luck");
    if (c.spinAt > 0) g.h.press("ButtonpSpin");
    g.h.advance(c.spinAt > 0 ? 2.9 : 0.4);
    EXPECT_EQ(g.saves(file), saves);  // not landed yet
    g.h.press("ButtonOk");
    EXPECT_EQ(g.h.screenName(), "luck");
    g.h.advance(0.2);
    EXPECT_TRUE(g.h.visible("Prize2500"));
    EXPECT_EQ(pt ? g.data().Medal_Br : g.data().Medal_Eua, 2500);
    EXPECT_EQ(g.saves(file), saves + 1);
    g.h.press("ButtonOk");
    EXPECT_EQ(g.h.screenName(), c.levelScreen);
  }
}

// Counts what the game asks of the random source and answers from the fake.
class RecordingSystem final : public platform::System {
 public:
  explicit RecordingSystem(std::string folder)
      : inner_(std::move(folder), [](std::u16string_view s) { return std::u16string(s); }) {}
  std::string dataFolder() const override { return inner_.dataFolder(); }
  std::string systemLanguage() const override { return inner_.systemLanguage(); }
  platform::Reachability reachability() override { return inner_.reachability(); }
  void openUrl(const std::string& url) override { inner_.openUrl(url); }
  int randomRange(int lo, int hi) override {
    ranges.emplace_back(lo, hi);
    return inner_.randomRange(lo, hi);
  }
  platform::LocalDateTime now() override { return inner_.now(); }
  std::u16string toLower(std::u16string_view text) const override { return inner_.toLower(text); }
  void debugLog(const std::string& line) override { inner_.debugLog(line); }

  std::vector<std::pair<int, int>> ranges;

 private:
  platform::FakeSystem inner_;
};

TEST(PrizeDraw, DrawsFromOneToFortyFourWithTheUpperBoundExcluded) {
  std::string folder = driver::makeTempFolder();
  {
    RecordingSystem system(folder);
    platform::MemoryKeyValueStore store;
    platform::FakeAds ads;
    platform::FakeNotifications notifications;
    platform::ControllerRegistry registry;
    game::registerGame(registry);
    platform::Engine engine({&system, &store, &ads, &notifications}, test_support::rewardPack(), registry);
    engine.requestScreen("Splash");
    engine.requestScreen("luck");
    engine.queuePress(*engine.find("ButtonpSpin"));
    for (int i = 0; i < 4 * 60; ++i) engine.frame(1.0f / 60);
    EXPECT_EQ(system.ranges, (std::vector<std::pair<int, int>>{{1, 45}}));
  }
  driver::removeFolder(folder);
}

TEST(PrizeDraw, ALayoutWithoutNineDisplaysIsALayoutError) {
  platform::ResourcePack pack = test_support::packWith({{"luck", R"({"elements": [
      {"name": "Draw", "controllers": [{"type": "PrizeDraw", "refs": {"listObject": ["P0", "P1"]}}]},
      {"name": "ButtonOk", "kind": "button"}, {"name": "ButtonpSpin", "kind": "button"},
      {"name": "ImageBrigadeiroComido", "kind": "image"}, {"name": "ImageFundoSpin", "kind": "image"},
      {"name": "P0"}, {"name": "P1"}]})"}});
  driver::Headless h(pack);
  try {
    h.open("luck");
    FAIL() << "a luck screen with two displays loaded";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("listObject"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace lumeno
