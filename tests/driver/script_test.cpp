// script_test.cpp: the scenario-script runner over a small fixture screen.
#include <gtest/gtest.h>

#include "driver/script.h"
#include "platform/utf.h"
#include "support/fixture_pack.h"

namespace lumeno {
namespace {

// Ok copies the input into the label; the label hides itself a second later.
struct Echo : platform::Controller {
  void bind(platform::Binder& b) override {
    b.ref("Entrada", input);
    b.ref("Ok", ok);
    b.ref("Shown", shown);
  }
  void onStart() override {
    method("Hide", [this] { shown->setActive(false); });
    ok->clearPressHandlers();
    ok->addPressHandler([this] {
      shown->text = input->text;
      shown->setActive(true);
      invoke("Hide", 1.0);
      system().debugLog("echo " + platform::u8(input->text));
    });
  }
  platform::Element* input = nullptr;
  platform::Element* ok = nullptr;
  platform::Element* shown = nullptr;
};

const char* kEcho = R"({"elements": [
  {"name": "Entrada", "kind": "input", "maxLength": 24},
  {"name": "Ok", "kind": "button", "controllers": [{"type": "Echo"}]},
  {"name": "Shown", "kind": "label", "visible": false}]})";

driver::ScriptResult run(const std::string& script) {
  static auto pack = test_support::packWith({{"Main", kEcho}});
  driver::Headless h(pack, {}, [](platform::ControllerRegistry& r) { r.add<Echo>("Echo"); });
  return driver::runScript(h, script);
}

TEST(Script, PlaysAScenarioWithTextsTakenVerbatim) {
  auto r =
      run("# a comment\n"
          "open Main\n"
          "expect screen Main\n"
          "expect hidden Shown\n"
          "type Entrada  two  spaces \n"
          "press Ok\n"
          "expect visible Shown\n"
          "expect text Shown  two  spaces \n"
          "expect log echo  two  spaces \n"
          "expect pending Hide\n"
          "wait 0.99\n"
          "expect visible Shown\n"
          "wait 0.02\n"
          "expect hidden Shown\n"
          "expect not-pending Hide\n"
          "type Entrada line\\nbreak\n"
          "expect text Entrada linebreak\n"
          "set key valorBr 4\n"
          "expect key valorBr 4\n"
          "set key br livre\n"
          "expect key br livre\n"
          "expect key eua (absent)\n"
          "fake clock 2026-12-22T20:30\n"
          "fake weekday Friday\n"
          "fake random 13 26\n"
          "fake online false\n");
  EXPECT_TRUE(r.ok) << r.report("inline");
}

TEST(Script, AFailedExpectationGivesTheLineTheExpectedAndTheActualValue) {
  auto r = run("open Main\n\ntype Entrada casa\npress Ok\nexpect text Shown casas\n");
  ASSERT_FALSE(r.ok);
  EXPECT_EQ(r.line, 5);
  EXPECT_EQ(r.expected, "\"casas\"");
  EXPECT_EQ(r.actual, "\"casa\"");
  EXPECT_NE(r.report("x.lms").find("x.lms:5: expect text Shown casas"), std::string::npos);
}

TEST(Script, BadCommandsFailWithAReason) {
  struct Case {
    const char* script;
    const char* reason;
  } cases[] = {
      {"open Main\nfly away\n", "unknown command"},
      {"open Main\npress\n", "usage: press ELEMENT"},
      {"open Main\npress Ok extra\n", "usage: press ELEMENT"},
      {"open Main\npress Shown\n", "not a button"},
      {"open Main\npress Nothing\n", "no element named 'Nothing'"},
      {"open Main\nwait soon\n", "seconds must be a number"},
      {"open Nowhere\n", "no such screen"},
      {"fake clock 2026-13-01T00:00\n", "not a date"},
      {"fake weekday Funday\n", "not a weekday"},
  };
  for (const auto& c : cases) {
    auto r = run(c.script);
    ASSERT_FALSE(r.ok) << c.script;
    EXPECT_NE(r.message.find(c.reason), std::string::npos) << c.script << " -> " << r.message;
  }
}

}  // namespace
}  // namespace lumeno
