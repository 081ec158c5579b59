// engine_test.cpp: lifecycle, frame order, timers, switches and input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "driver/headless.h"
#include "platform/engine.h"
#include "platform/utf.h"
#include "support/fixture_pack.h"

namespace lumeno {
namespace {

using platform::Controller;
using platform::Element;

std::vector<std::string>* gLog = nullptr;
void note(const std::string& s) { gLog->push_back(s); }
// What the timer tests' controllers schedule.
double gDelay = 0;
std::vector<std::pair<std::string, double>>* gPlan = nullptr;

// Logs every handler it receives under its element's name.
class Probe : public Controller {
 public:
  static inline platform::GameControl<Probe> gameControl;
  void bind(platform::Binder& b) override {
    b.ref("Go", go, false);
    b.field("switchTo", switchTo);
    b.field("keep", keep);
  }
  void onCreate() override {
    gameControl.registerIfEmpty(*this);
    note("create " + element().name());
    method("Later", [this] { note("later " + element().name()); });
  }
  void onStart() override {
    note("start " + element().name());
    if (keep) engine().keepAcrossScreens(element());
    if (go) {
      go->clearPressHandlers();
      go->addPressHandler([this] {
        note("press " + element().name());
        if (!switchTo.empty()) {
          engine().requestScreen(platform::u8(switchTo));
          note("after request " + element().name());
        }
      });
    }
  }
  void fixedUpdate(float) override { ++fixedSteps; }
  void update(float dt) override {
    ++frames;
    total += dt;
  }
  Element* go = nullptr;
  std::u16string switchTo;
  bool keep = false;
  int fixedSteps = 0;
  int frames = 0;
  double total = 0;
};

const char* kTwoProbes = R"({"elements": [
  {"name": "A", "controllers": [{"type": "Probe"}]},
  {"name": "B", "children": [{"name": "C", "controllers": [{"type": "Probe"}]}]},
  {"name": "Go", "kind": "button"}
]})";

const char* kSwitcher = R"({"elements": [
  {"name": "S", "controllers": [{"type": "Probe", "fields": {"switchTo": "Other"}}]},
  {"name": "Go", "kind": "button"}
]})";

const char* kOther = R"({"elements": [{"name": "O", "controllers": [{"type": "Probe"}]}]})";

void registerProbe(platform::ControllerRegistry& r) { r.add<Probe>("Probe"); }

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { gLog = &log; }
  void TearDown() override { gLog = nullptr; }
  std::vector<std::string> log;
};

TEST_F(EngineTest, CreationHandlersAllRunBeforeAnyStartHandlerInLayoutOrder) {
  auto pack = test_support::packWith({{"Main", kTwoProbes}});
  driver::Headless h(pack, {}, registerProbe);
  h.open("Main");
  EXPECT_EQ(log, (std::vector<std::string>{"create A", "create C", "start A", "start C"}));
  EXPECT_EQ(&Probe::gameControl.get()->element(), h.engine().find("A"));
}

TEST_F(EngineTest, FixedStepsAccumulateAndFramesAreCapped) {
  auto pack = test_support::packWith({{"Main", kTwoProbes}});
  driver::Headless h(pack, {}, registerProbe);
  h.open("Main");
  Probe* a = Probe::gameControl.get();
  h.engine().frame(0.01f);
  EXPECT_EQ(a->fixedSteps, 0);
  h.engine().frame(0.01f);
  EXPECT_EQ(a->fixedSteps, 1);
  h.engine().frame(0.1f);
  EXPECT_EQ(a->fixedSteps, 6);
  // A stall of five seconds counts as a third of a second.
  h.engine().frame(5.0f);
  EXPECT_NEAR(a->total, 0.12 + 1.0 / 3.0, 1e-6);
  EXPECT_NEAR(h.engine().now(), 0.12 + 1.0 / 3.0, 1e-6);
  EXPECT_EQ(a->frames, 4);
}

TEST_F(EngineTest, FramePhasesRunInTheirDocumentedOrder) {
  struct Order : Controller {
    void onStart() override {
      method("Call", [] { note("call"); });
      invoke("Call", 0.01);
      element().addPressHandler([] { note("input"); });
    }
    void fixedUpdate(float) override { note("fixed"); }
    void update(float) override { note("frame"); }
  };
  auto pack = test_support::packWith(
      {{"Main", R"({"elements": [{"name": "Btn", "kind": "button", "controllers": [{"type": "Order"}]}]})"}});
  driver::Headless h(pack, {}, [](platform::ControllerRegistry& r) { r.add<Order>("Order"); });
  h.open("Main");
  h.engine().queuePress(*h.engine().find("Btn"));
  h.engine().frame(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"fixed", "frame", "call", "input"}));
}

TEST_F(EngineTest, SwitchWaitsForTheHandlerAndDropsTheOldScreen) {
  struct Timed : Controller {
    void onStart() override {
      method("Fire", [] { note("fired"); });
      invoke("Fire", 1.0);
      startSequence("Seq", {{0.5, [] { note("seq"); }}});
    }
  };
  auto pack = test_support::packWith({{"Main", R"({"elements": [
          {"name": "S", "controllers": [{"type": "Probe", "fields": {"switchTo": "Other"}}]},
          {"name": "T", "controllers": [{"type": "Timed"}]},
          {"name": "Go", "kind": "button"}]})"},
                                      {"Other", kOther}});
  driver::Headless h(pack, {}, [](platform::ControllerRegistry& r) {
    registerProbe(r);
    r.add<Timed>("Timed");
  });
  h.open("Main");
  EXPECT_EQ(h.pending().size(), 2u);
  log.clear();
  // Two presses queued before the frame: the second belongs to a screen that is gone.
  h.queuePress("Go");
  h.queuePress("Go");
  h.engine().pumpInput();
  EXPECT_EQ(log, (std::vector<std::string>{"press S", "after request S", "create O", "start O"}));
  EXPECT_EQ(h.screenName(), "Other");
  EXPECT_TRUE(h.pending().empty());
  h.advance(2.0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "fired"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "seq"), 0);
  // The old screen's statics read as empty; the new screen registered its own.
  EXPECT_EQ(Probe::gameControl.get()->element().name(), "O");
}

TEST_F(EngineTest, HandlersAfterASwitchRequestOnTheSameButtonDoNotRun) {
  auto pack = test_support::packWith({{"Main", kSwitcher}, {"Other", kOther}});
  driver::Headless h(pack, {}, registerProbe);
  h.open("Main");
  h.engine().find("Go")->addPressHandler([] { note("second handler"); });
  h.press("Go");
  EXPECT_EQ(std::count(log.begin(), log.end(), "second handler"), 0);
  EXPECT_EQ(h.screenName(), "Other");
}

TEST_F(EngineTest, DisabledUpdateStopsFramesButNotCallsOrPresses) {
  auto pack = test_support::packWith({{"Main", kTwoProbes}});
  driver::Headless h(pack, {}, registerProbe);
  h.open("Main");
  Probe* a = Probe::gameControl.get();
  a->invoke("Later", 0.5);
  a->disableUpdate();
  h.advance(1.0);
  EXPECT_EQ(a->frames, 0);
  EXPECT_GT(a->fixedSteps, 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "later A"), 1);
}

TEST_F(EngineTest, KeptElementsSurviveSwitchesAndKeepUpdating) {
  auto pack = test_support::packWith({{"Main", R"({"elements": [
          {"name": "Keep", "controllers": [{"type": "Probe", "fields": {"keep": true}}]},
          {"name": "S", "controllers": [{"type": "Probe", "fields": {"switchTo": "Other"}}]},
          {"name": "Go", "kind": "button"}]})"},
                                      {"Other", kOther}});
  driver::Headless h(pack, {}, registerProbe);
  h.open("Main");
  Probe* kept = Probe::gameControl.get();
  ASSERT_EQ(kept->element().name(), "Keep");
  h.press("Go");
  ASSERT_EQ(h.screenName(), "Other");
  int before = kept->frames;
  h.advance(0.5);
  EXPECT_EQ(kept->frames, before + 30);
  EXPECT_EQ(Probe::gameControl.get(), kept);  // still alive, still registered
  EXPECT_NE(h.engine().find("Keep"), nullptr);
}

// Lines said about what changed unasked outlive the screen that said them,
// are taken once, and only the latest are kept for a front end that never
// takes them.
TEST_F(EngineTest, AnnouncementsCrossScreensAreTakenOnceAndStayFew) {
  auto pack = test_support::packWith({{"Main", kSwitcher}, {"Other", kOther}});
  driver::Headless h(pack, {}, registerProbe);
  h.open("Main");
  h.engine().announce(u"+25");
  h.press("Go");
  ASSERT_EQ(h.screenName(), "Other");
  EXPECT_EQ(h.engine().takeAnnouncements(), std::vector<std::u16string>{u"+25"});
  EXPECT_TRUE(h.engine().takeAnnouncements().empty());
  for (int i = 0; i < 40; ++i) h.engine().announce(platform::u16(std::to_string(i)));
  auto kept = h.engine().takeAnnouncements();
  ASSERT_EQ(kept.size(), platform::Engine::kAnnouncementsKept);
  EXPECT_EQ(kept.front(), platform::u16(std::to_string(40 - platform::Engine::kAnnouncementsKept)));
  EXPECT_EQ(kept.back(), u"39");
}

TEST_F(EngineTest, DelayedCallsAndSequencesFireOnTimeAndAreListedByName) {
  struct Steps : Controller {
    void onStart() override {
      method("PularAtivo", [] { note("skip shown"); });
      invoke("PularAtivo", 90.0);
      startSequence("Feedback", {{1.0, [] { note("hide 1"); }}, {0.3, [] { note("step 2"); }}});
    }
  };
  auto pack =
      test_support::packWith({{"Main", R"({"elements": [{"name": "X", "controllers": [{"type": "Steps"}]}]})"}});
  driver::Headless h(pack, {}, [](platform::ControllerRegistry& r) { r.add<Steps>("Steps"); });
  h.open("Main");
  auto pending = h.pending();
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_EQ(pending[0].name, "Feedback");
  EXPECT_EQ(pending[1].name, "PularAtivo");
  h.advance(0.99);
  EXPECT_TRUE(log.empty());
  h.advance(0.02);
  EXPECT_EQ(log, std::vector<std::string>{"hide 1"});
  h.advance(0.3);
  EXPECT_EQ(log, (std::vector<std::string>{"hide 1", "step 2"}));
  h.advance(90 - 1.31 - 0.05);
  EXPECT_EQ(log.size(), 2u);
  h.advance(0.06);
  EXPECT_EQ(log.back(), "skip shown");
  EXPECT_TRUE(h.pending().empty());
}

// A delay of d seconds at f frames a second falls due on frame round(d * f),
// the first frame at which that much virtual time has passed; frames are the
// float 1/f a front end passes.
TEST_F(EngineTest, ADelayFiresOnTheFrameItsTimeIsReached) {
  struct Delay : Controller {
    void onStart() override {
      method("Due", [] { note("due"); });
      invoke("Due", gDelay);
    }
  };
  struct Case {
    int fps;
    double delay;
  };
  for (const Case c : {Case{100, 3.5}, Case{100, 1.0}, Case{100, 1.8}, Case{100, 90.0}, Case{50, 3.5}, Case{50, 1.0},
                       Case{50, 1.8}, Case{50, 90.0}, Case{60, 3.5}, Case{30, 90.0}}) {
    log.clear();
    gDelay = c.delay;
    auto pack =
        test_support::packWith({{"Main", R"({"elements": [{"name": "X", "controllers": [{"type": "Delay"}]}]})"}});
    driver::Headless h(pack, {}, [](platform::ControllerRegistry& r) { r.add<Delay>("Delay"); });
    h.open("Main");
    const auto onFrame = static_cast<long>(std::lround(c.delay * c.fps));
    const float frame = 1.0f / static_cast<float>(c.fps);
    long fired = 0;
    for (long i = 1; i <= onFrame + 2 && fired == 0; ++i) {
      h.engine().frame(frame);
      if (!log.empty()) fired = i;
    }
    EXPECT_EQ(fired, onFrame) << c.delay << " s at " << c.fps << " fps";
  }
}

// Calls and sequence steps due at the same moment run in the order they were
// scheduled, across controllers too; an earlier due time still goes first.
TEST_F(EngineTest, TimersDueAtTheSameMomentRunInTheOrderTheyWereScheduled) {
  struct Scheduler : Controller {
    void onStart() override {
      for (const auto& [name, delay] : *gPlan) {
        if (name.rfind("seq", 0) == 0) {
          std::string n = name;
          startSequence(name, {{delay, [n] { note(n); }}});
        } else {
          std::string n = name;
          method(name, [n] { note(n); });
          invoke(name, delay);
        }
      }
    }
  };
  struct Case {
    std::vector<std::pair<std::string, double>> plan;
    std::vector<std::string> order;
  };
  const std::vector<Case> cases = {
      {{{"a", 0.5}, {"b", 0.5}, {"c", 0.5}}, {"a", "b", "c"}},
      {{{"c", 0.5}, {"b", 0.5}, {"a", 0.5}}, {"c", "b", "a"}},
      {{{"seq1", 0.5}, {"a", 0.5}, {"seq2", 0.5}}, {"seq1", "a", "seq2"}},
      {{{"late", 0.5}, {"early", 0.3}, {"tie", 0.5}}, {"early", "late", "tie"}},
      // 0.1 + 0.2 is not 0.3 in floating point; in ticks they are one moment.
      {{{"x", 0.3}, {"y", 0.1 + 0.2}}, {"x", "y"}},
  };
  for (const Case& c : cases) {
    log.clear();
    auto plan = c.plan;
    gPlan = &plan;
    auto pack =
        test_support::packWith({{"Main", R"({"elements": [{"name": "X", "controllers": [{"type": "Scheduler"}]}]})"}});
    driver::Headless h(pack, {}, [](platform::ControllerRegistry& r) { r.add<Scheduler>("Scheduler"); });
    h.open("Main");
    h.engine().frame(0.25f);
    h.engine().frame(0.25f);  // everything is due by the end of this frame
    EXPECT_EQ(log, c.order) << c.order.front();
  }
  // Two controllers: the one that scheduled first runs first, whatever the layout order.
  log.clear();
  std::vector<std::pair<std::string, double>> plan = {{"first", 0.4}};
  gPlan = &plan;
  auto pack = test_support::packWith({{"Main", R"({"elements": [{"name": "A", "controllers": [{"type": "Scheduler"}]},
                                                          {"name": "B", "controllers": [{"type": "Scheduler"}]}]})"}});
  driver::Headless h(pack, {}, [](platform::ControllerRegistry& r) { r.add<Scheduler>("Scheduler"); });
  h.open("Main");
  h.engine().frame(0.3f);
  h.engine().frame(0.3f);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "first"}));
}

// NaN, negative and zero frame times move nothing; huge ones count as the cap.
TEST_F(EngineTest, BadFrameTimesAreGuarded) {
  struct Case {
    float elapsed;
    double advanced;
    int fixedSteps;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (const Case c : {Case{nan, 0, 0}, Case{-nan, 0, 0}, Case{-0.5f, 0, 0}, Case{-inf, 0, 0}, Case{0.0f, 0, 0},
                       Case{-0.0f, 0, 0}, Case{inf, 1.0 / 3.0, 16}, Case{5.0f, 1.0 / 3.0, 16}, Case{0.04f, 0.04, 2}}) {
    auto pack = test_support::packWith({{"Main", kTwoProbes}});
    driver::Headless h(pack, {}, registerProbe);
    h.open("Main");
    Probe* a = Probe::gameControl.get();
    h.engine().frame(c.elapsed);
    EXPECT_NEAR(h.engine().now(), c.advanced, 1e-6) << c.elapsed;
    EXPECT_NEAR(a->total, c.advanced, 1e-6) << c.elapsed;  // what update() was handed
    EXPECT_EQ(a->fixedSteps, c.fixedSteps) << c.elapsed;
    EXPECT_EQ(a->frames, 1) << c.elapsed;
    // A bad frame leaves the clock sound: the next good one counts normally.
    h.engine().frame(0.02f);
    EXPECT_NEAR(h.engine().now(), c.advanced + 0.02, 1e-6) << c.elapsed;
  }
}

TEST_F(EngineTest, InvokingAnUnregisteredMethodIsAnError) {
  struct Bad : Controller {
    void onStart() override { invoke("Nope", 1.0); }
  };
  auto pack = test_support::packWith({{"Main", R"({"elements": [{"name": "X", "controllers": [{"type": "Bad"}]}]})"},
                                      {"Main2", R"({"elements": [{"name": "Y"}]})"}});
  driver::Headless h(pack, {}, [](platform::ControllerRegistry& r) { r.add<Bad>("Bad"); });
  EXPECT_THROW(h.open("Main"), driver::DriverError);
  // The engine is not left waiting: a later switch still happens.
  h.open("Main2");
  EXPECT_EQ(h.screenName(), "Main2");
}

TEST_F(EngineTest, HiddenButtonsIgnorePressesAndTheDriverSaysWhy) {
  auto pack = test_support::packWith({{"Main", R"({"elements": [
      {"name": "Panel", "visible": false, "children": [{"name": "Inner", "kind": "button"}]},
      {"name": "Label", "kind": "label"}]})"}});
  driver::Headless h(pack, {}, registerProbe);
  h.open("Main");
  int presses = 0;
  h.engine().find("Inner")->addPressHandler([&] { ++presses; });
  h.engine().queuePress(*h.engine().find("Inner"));
  h.engine().pumpInput();
  EXPECT_EQ(presses, 0);
  try {
    h.press("Inner");
    FAIL() << "pressing a hidden button must fail";
  } catch (const driver::DriverError& e) {
    EXPECT_NE(std::string(e.what()).find("hidden"), std::string::npos) << e.what();
  }
  EXPECT_THROW(h.press("Missing"), driver::DriverError);
  EXPECT_THROW(h.press("Label"), driver::DriverError);
}

TEST_F(EngineTest, NinetySecondsOfVirtualTimeGiveTheSameResultEveryRun) {
  auto run = [] {
    auto pack = test_support::packWith({{"Main", kTwoProbes}});
    driver::Headless h(pack, {}, registerProbe);
    h.open("Main");
    h.advance(90.0, 60);
    Probe* a = Probe::gameControl.get();
    return std::make_tuple(a->frames, a->fixedSteps, a->total, h.engine().now());
  };
  auto first = run();
  EXPECT_EQ(first, run());
  EXPECT_EQ(std::get<0>(first), 5400);
  EXPECT_EQ(std::get<1>(first), 4500);
}

TEST_F(EngineTest, FindWithTagReturnsTheFirstTaggedElementInTreeOrder) {
  auto pack = test_support::packWith({{"Main", R"({"elements": [
      {"name": "P", "visible": false, "children": [{"name": "N1", "kind": "label", "tag": "Nota"}]},
      {"name": "N2", "kind": "label", "tag": "Nota"}]})"}});
  driver::Headless h(pack, {}, registerProbe);
  h.open("Main");
  EXPECT_EQ(h.engine().findWithTag("Nota")->name(), "N1");
  EXPECT_EQ(h.engine().findWithTag("Other"), nullptr);
}

TEST_F(EngineTest, SoundsMarkedToPlayOnLoadStartWithTheScreen) {
  auto pack = test_support::packWith({{"Main", R"({"elements": [
      {"name": "Music", "sound": {"clip": "sound/m", "loop": true, "playOnLoad": true}},
      {"name": "Click", "sound": {"clip": "sound/c"}}]})"}});
  driver::Headless h(pack, {}, registerProbe);
  h.open("Main");
  EXPECT_EQ(h.sound("Music"), platform::SoundState::Playing);
  EXPECT_EQ(h.sound("Click"), platform::SoundState::Stopped);
}

}  // namespace
}  // namespace lumeno
