// startup_test.cpp: timed switches, the spinning decoration and the theme choice.
#include <gtest/gtest.h>

#include "driver/headless.h"
#include "state/player_data.h"
#include "support/fixture_pack.h"

namespace lumeno {
namespace {

TEST(Startup, TimedSwitchesGoToTheirLanguageAfterThreeAndAHalfSeconds) {
  struct Case {
    const char* type;
    const char* target;
  } cases[] = {{"TempName", "Portugues"}, {"TempName2", "English"}};
  for (const auto& c : cases) {
    auto pack = test_support::packWith(
        {{"Wait", std::string(R"({"elements": [{"name": "T", "controllers": [{"type": ")") + c.type + R"("}]}]})"},
         {c.target, R"({"elements": [{"name": "Arrived"}]})"}});
    driver::Headless h(pack);
    h.open("Wait");
    h.advance(3.49);
    EXPECT_EQ(h.screenName(), "Wait") << c.type;
    h.advance(0.02);
    EXPECT_EQ(h.screenName(), c.target) << c.type;
  }
}

TEST(Startup, RotateTurnsByItsRateWhateverTheFrameRate) {
  auto pack = test_support::packWith({{"Spin", R"({"elements": [
      {"name": "Quarter", "controllers": [{"type": "rotate", "fields": {"valor": 90}}]},
      {"name": "Back", "controllers": [{"type": "rotate", "fields": {"valor": -30}}]},
      {"name": "Still", "controllers": [{"type": "rotate"}]}]})"}});
  for (int fps : {30, 60, 144}) {
    driver::Headless h(pack);
    h.open("Spin");
    h.advance(1.0, fps);
    EXPECT_NEAR(h.element("Quarter").rotation, 90.0f, 0.01f) << fps;
    EXPECT_NEAR(h.element("Back").rotation, -30.0f, 0.01f) << fps;
    EXPECT_EQ(h.element("Still").rotation, 0.0f) << fps;
  }
}

TEST(Startup, TheThemeChoiceGivesItsBackgroundsOnTheLevelScreen) {
  struct Case {
    const char* language;
    const char* button;
    const char* screen;
    bool day;
  } cases[] = {{"Portuguese", "buttonDia", "Portugues", true},
               {"Portuguese", "buttonNoite", "Portugues", false},
               {"English", "buttonDay", "English", true},
               {"English", "buttonNight", "English", false}};
  for (const auto& c : cases) {
    driver::Headless h(test_support::realPack());
    h.start();
    h.advance(3.5);
    h.press(c.language);
    h.press(c.button);
    EXPECT_EQ(h.screenName(), c.screen) << c.button;
    EXPECT_EQ(state::PlayerData::gameControl->mode, c.day) << c.button;
    EXPECT_EQ(h.visible("ImageFundo1"), c.day) << c.button;
    EXPECT_EQ(h.visible("ImageFundo2"), !c.day) << c.button;
  }
}

}  // namespace
}  // namespace lumeno
