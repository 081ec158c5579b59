// script.h: the verbs of scenario scripts, and what they may reach.
//
// A script is a text file of one command per line, played through the
// headless driver. The driver owns the runner; the engine defines the verb
// table so the game can add verbs about its own state without knowing the
// driver. Verbs live for the run of one script.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/fakes.h"

namespace lumeno::platform {

// What a verb can reach: the running game and its fakes.
class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  virtual Engine& engine() = 0;
  virtual FakeSystem& system() = 0;
  virtual FakeAds& ads() = 0;
  virtual FakeNotifications& notifications() = 0;
  virtual KeyValueStore& store() = 0;
  virtual const std::string& dataFolder() const = 0;
  // Ends the run and starts afresh on the same data folder.
  virtual void restart() = 0;
  // Starts the game from its first screen, as a player opening it.
  virtual void start() = 0;
  virtual void advance(double seconds) = 0;
  // Element by name on the current screen; throws ScriptError when missing.
  virtual Element& element(const std::string& name) = 0;
};

// A command that could not run (bad arguments, a missing element).
class ScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An expectation that did not hold.
class ScriptMismatch : public std::runtime_error {
 public:
  ScriptMismatch(std::string expected, std::string actual)
      : std::runtime_error("expected " + expected + ", got " + actual),
        expected(std::move(expected)),
        actual(std::move(actual)) {}
  std::string expected;
  std::string actual;
};

struct ScriptVerb {
  std::string name;   // one or two words: "press", "expect text"
  int words = 0;      // arguments split on single spaces
  bool rest = false;  // then the rest of the line, verbatim, as the last argument
  std::string usage;  // for error messages
  std::function<void(ScriptHost&, const std::vector<std::string>& args)> run;
};

// Throws ScriptMismatch when actual differs from expected.
inline void expectEqual(const std::string& expected, const std::string& actual) {
  if (expected != actual) throw ScriptMismatch("\"" + expected + "\"", "\"" + actual + "\"");
}

}  // namespace lumeno::platform
