// script.h: plays scenario scripts through the headless driver.
//
// One command per line; a line whose first non-blank character is "#" is a
// comment, and blank lines are skipped. A verb takes its arguments split on
// single spaces; a verb that ends in a text takes the rest of the line after
// its other arguments verbatim (spaces, a trailing space included), with
// "\n" standing for a line break and "\\" for a backslash. docs/scripts.md
// lists every verb.
#pragma once

#include <string>
#include <vector>

#include "driver/headless.h"
#include "platform/script.h"

namespace lumeno::driver {

struct ScriptResult {
  bool ok = true;
  int line = 0;          // the failing line, 1-based
  std::string command;   // its text
  std::string message;   // what went wrong
  std::string expected;  // for a failed expectation
  std::string actual;
  std::string report(const std::string& file) const;
};

// The engine-level verbs; the game's come from the driver.
std::vector<platform::ScriptVerb> engineVerbs();

// Runs the script on the driver and stops at the first failure.
ScriptResult runScript(Headless& driver, const std::string& text);

// Decodes "\n" and "\\" in a script text.
std::string unescapeScriptText(const std::string& text);

}  // namespace lumeno::driver
