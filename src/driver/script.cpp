// script.cpp: the line parser and the engine-level verbs.
#include "driver/script.h"

#include <cerrno>
#include <cstdlib>

#include "platform/clock.h"
#include "platform/utf.h"

namespace lumeno::driver {

using platform::ScriptError;
using platform::ScriptHost;
using platform::ScriptMismatch;
using platform::ScriptVerb;
using Args = std::vector<std::string>;

namespace {

long long parseInteger(const std::string& s, const char* what) {
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(s.c_str(), &end, 10);
  if (s.empty() || *end != '\0' || errno != 0)
    throw ScriptError(std::string(what) + " must be a whole number, not \"" + s + "\"");
  return v;
}

double parseNumber(const std::string& s, const char* what) {
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(s.c_str(), &end);
  if (s.empty() || *end != '\0' || errno != 0)
    throw ScriptError(std::string(what) + " must be a number, not \"" + s + "\"");
  return v;
}

bool parseBool(const std::string& s) {
  if (s == "true") return true;
  if (s == "false") return false;
  throw ScriptError("expected true or false, not \"" + s + "\"");
}

const char* soundName(platform::SoundState s) {
  switch (s) {
    case platform::SoundState::Playing: return "playing";
    case platform::SoundState::Paused: return "paused";
    case platform::SoundState::Stopped: return "stopped";
  }
  return "?";
}

Headless& driverOf(ScriptHost& host) { return static_cast<Headless&>(host); }

}  // namespace

std::string unescapeScriptText(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == '\\')) {
      out.push_back(text[i + 1] == 'n' ? '\n' : '\\');
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::vector<ScriptVerb> engineVerbs() {
  std::vector<ScriptVerb> v;
  v.push_back({"open", 1, false, "open SCREEN", [](ScriptHost& h, const Args& a) { driverOf(h).open(a[0]); }});
  v.push_back({"start", 0, false, "start", [](ScriptHost& h, const Args&) { h.start(); }});
  v.push_back({"restart", 0, false, "restart", [](ScriptHost& h, const Args&) { h.restart(); }});
  v.push_back({"type", 1, true, "type ELEMENT TEXT",
               [](ScriptHost& h, const Args& a) { driverOf(h).type(a[0], platform::u16(a[1])); }});
  v.push_back({"press", 1, false, "press ELEMENT", [](ScriptHost& h, const Args& a) { driverOf(h).press(a[0]); }});
  v.push_back({"wait", 1, false, "wait SECONDS",
               [](ScriptHost& h, const Args& a) { h.advance(parseNumber(a[0], "seconds")); }});
  v.push_back({"fps", 1, false, "fps N", [](ScriptHost& h, const Args& a) {
                 driverOf(h).setFps(static_cast<int>(parseInteger(a[0], "frames per second")));
               }});
  v.push_back({"expect text", 1, true, "expect text ELEMENT TEXT",
               [](ScriptHost& h, const Args& a) { platform::expectEqual(a[1], platform::u8(h.element(a[0]).text)); }});
  v.push_back({"expect font", 2, false, "expect font ELEMENT SIZE", [](ScriptHost& h, const Args& a) {
                 platform::expectEqual(a[1], std::to_string(h.element(a[0]).fontSize));
               }});
  v.push_back({"expect visible", 1, false, "expect visible ELEMENT", [](ScriptHost& h, const Args& a) {
                 if (!h.element(a[0]).shown()) throw ScriptMismatch(a[0] + " visible", "hidden");
               }});
  v.push_back({"expect hidden", 1, false, "expect hidden ELEMENT", [](ScriptHost& h, const Args& a) {
                 if (h.element(a[0]).shown()) throw ScriptMismatch(a[0] + " hidden", "visible");
               }});
  v.push_back({"expect screen", 1, false, "expect screen NAME",
               [](ScriptHost& h, const Args& a) { platform::expectEqual(a[0], h.engine().screenName()); }});
  v.push_back({"expect title", 0, true, "expect title TEXT", [](ScriptHost& h, const Args& a) {
                 const platform::Screen* screen = h.engine().screen();
                 platform::expectEqual(a[0], screen ? platform::u8(screen->title) : std::string());
               }});
  v.push_back({"expect said", 0, true, "expect said TEXT", [](ScriptHost& h, const Args& a) {
                 const auto& said = h.engine().announcements();
                 for (const auto& line : said)
                   if (platform::u8(line) == a[0]) return;
                 throw ScriptMismatch("a line \"" + a[0] + "\" said",
                                      said.empty() ? "(nothing said)" : "\"" + platform::u8(said.back()) + "\" last");
               }});
  v.push_back({"expect fill", 2, false, "expect fill ELEMENT VALUE", [](ScriptHost& h, const Args& a) {
                 double want = parseNumber(a[1], "fill");
                 float got = h.element(a[0]).fillAmount;
                 if (std::abs(got - want) > 1e-4) throw ScriptMismatch(a[1], std::to_string(got));
               }});
  v.push_back(
      {"expect sound", 2, false, "expect sound ELEMENT playing|paused|stopped", [](ScriptHost& h, const Args& a) {
         auto& e = h.element(a[0]);
         if (!e.sound) throw ScriptError("'" + a[0] + "' has no sound source");
         platform::expectEqual(a[1], soundName(e.sound->state));
       }});
  v.push_back({"expect pending", 1, false, "expect pending NAME", [](ScriptHost& h, const Args& a) {
                 for (const auto& p : h.engine().pendingCalls())
                   if (p.name == a[0]) return;
                 throw ScriptMismatch(a[0] + " pending", "not pending");
               }});
  v.push_back({"expect not-pending", 1, false, "expect not-pending NAME", [](ScriptHost& h, const Args& a) {
                 for (const auto& p : h.engine().pendingCalls())
                   if (p.name == a[0]) throw ScriptMismatch(a[0] + " not pending", "pending");
               }});
  v.push_back({"expect log", 0, true, "expect log TEXT", [](ScriptHost& h, const Args& a) {
                 for (const auto& line : h.system().logLines)
                   if (line == a[0]) return;
                 std::string last =
                     h.system().logLines.empty() ? "(no log line)" : "\"" + h.system().logLines.back() + "\" last";
                 throw ScriptMismatch("a log line \"" + a[0] + "\"", last);
               }});
  v.push_back({"set key", 2, false, "set key NAME VALUE", [](ScriptHost& h, const Args& a) {
                 char* end = nullptr;
                 errno = 0;
                 long long n = std::strtoll(a[1].c_str(), &end, 10);
                 if (!a[1].empty() && *end == '\0' && errno == 0 && n >= INT32_MIN && n <= INT32_MAX)
                   h.store().setInt(a[0], static_cast<std::int32_t>(n));
                 else h.store().setString(a[0], platform::u16(a[1]));
               }});
  v.push_back({"expect key", 2, false, "expect key NAME VALUE", [](ScriptHost& h, const Args& a) {
                 auto& store = h.store();
                 std::string actual = "(absent)";
                 if (store.hasKey(a[0])) {
                   // Tell an integer from a string by two different fallbacks.
                   std::int32_t i1 = store.getInt(a[0], 0), i2 = store.getInt(a[0], 1);
                   actual = i1 == i2 ? std::to_string(i1) : platform::u8(store.getString(a[0], u""));
                 }
                 platform::expectEqual(a[1], actual);
               }});
  v.push_back({"fake language", 1, false, "fake language CODE",
               [](ScriptHost& h, const Args& a) { h.system().language = a[0]; }});
  v.push_back({"fake online", 1, false, "fake online true|false", [](ScriptHost& h, const Args& a) {
                 h.system().reach = parseBool(a[0]) ? platform::Reachability::ViaLocalAreaNetwork
                                                    : platform::Reachability::NotReachable;
               }});
  v.push_back({"fake debug", 1, false, "fake debug true|false",
               [](ScriptHost& h, const Args& a) { h.system().debug = parseBool(a[0]); }});
  v.push_back({"fake random", 0, true, "fake random N...", [](ScriptHost& h, const Args& a) {
                 std::string rest = a[0];
                 std::size_t pos = 0;
                 while (pos < rest.size()) {
                   std::size_t space = rest.find(' ', pos);
                   std::string word = rest.substr(pos, space == std::string::npos ? std::string::npos : space - pos);
                   if (!word.empty()) h.system().nextRandom.push_back(static_cast<int>(parseInteger(word, "a draw")));
                   if (space == std::string::npos) break;
                   pos = space + 1;
                 }
               }});
  v.push_back({"fake clock", 1, false, "fake clock YYYY-MM-DDTHH:MM", [](ScriptHost& h, const Args& a) {
                 platform::LocalDateTime t;
                 if (!platform::parseMinute(a[0], t)) throw ScriptError("not a date and time: " + a[0]);
                 h.system().clock = t;
               }});
  v.push_back({"fake weekday", 1, false, "fake weekday NAME", [](ScriptHost& h, const Args& a) {
                 // Moves the clock forward to the next day of that name, same time of day.
                 auto t = h.system().clock;
                 for (int i = 0; i < 7; ++i) {
                   if (platform::weekdayName(t) == a[0]) {
                     h.system().clock = t;
                     return;
                   }
                   t = platform::addHours(t, 24);
                 }
                 throw ScriptError("not a weekday: " + a[0] + " (Sunday ... Saturday)");
               }});
  return v;
}

std::string ScriptResult::report(const std::string& file) const {
  if (ok) return file + ": ok";
  std::string out = file + ":" + std::to_string(line) + ": " + command + "\n  " + message;
  if (!expected.empty() || !actual.empty()) out += "\n  expected: " + expected + "\n  actual:   " + actual;
  return out;
}

ScriptResult runScript(Headless& driver, const std::string& text) {
  std::vector<ScriptVerb> verbs = engineVerbs();
  ScriptResult result;
  int lineNo = 0;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find('\n', pos);
    std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? text.size() + 1 : end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    line = line.substr(first);

    // The game adds its verbs at every (re)start; look them up afresh.
    const ScriptVerb* verb = nullptr;
    std::size_t argStart = 0;
    auto match = [&](const std::vector<ScriptVerb>& list) {
      for (const auto& v : list) {
        if (line.compare(0, v.name.size(), v.name) == 0 &&
            (line.size() == v.name.size() || line[v.name.size()] == ' ')) {
          if (!verb || v.name.size() > verb->name.size()) {
            verb = &v;
            argStart = v.name.size();
          }
        }
      }
    };
    match(verbs);
    match(driver.gameVerbs());
    auto fail = [&](const std::string& message) {
      result.ok = false;
      result.line = lineNo;
      result.command = line;
      result.message = message;
    };
    if (!verb) {
      fail("unknown command");
      return result;
    }
    std::string rest = argStart < line.size() ? line.substr(argStart + 1) : std::string();
    Args args;
    bool bad = false;
    for (int i = 0; i < verb->words; ++i) {
      std::size_t space = rest.find(' ');
      std::string word = rest.substr(0, space);
      if (word.empty()) {
        bad = true;
        break;
      }
      args.push_back(word);
      rest = space == std::string::npos ? std::string() : rest.substr(space + 1);
    }
    if (verb->rest) {
      args.push_back(unescapeScriptText(rest));
    } else if (!bad && !rest.empty()) {
      bad = true;
    }
    if (bad) {
      fail("usage: " + verb->usage);
      return result;
    }
    try {
      ScriptVerb run = *verb;  // a restart replaces the game's verb table
      run.run(driver, args);
    } catch (const ScriptMismatch& m) {
      fail("expectation failed");
      result.expected = m.expected;
      result.actual = m.actual;
      return result;
    } catch (const std::exception& e) {
      fail(e.what());
      return result;
    }
  }
  return result;
}

}  // namespace lumeno::driver
