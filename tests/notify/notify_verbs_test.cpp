// notify_verbs_test.cpp: what the reminder verbs report when an expectation fails.
#include <gtest/gtest.h>

#include "driver/script.h"
#include "support/fixture_pack.h"

namespace lumeno {
namespace {

TEST(NotifyVerbs, AWrongReminderReportsTheOnePending) {
  struct Case {
    const char* script;
    const char* message;
    const char* expected;
    const char* actual;
  };
  const Case cases[] = {
      {"expect notification Lumeno | Let's have fun with words? | large | 2026-01-05T20:00", "expectation failed",
       "\"Lumeno | Let's have fun with words? | large | 2026-01-05T20:00\"",
       "\"Lumeno | Let's have fun with words? | large2 | 2026-01-05T20:00\""},
      {"expect notification Lumeno | Let's have fun with words? | large2 | 2026-01-05T21:00", "expectation failed",
       "\"Lumeno | Let's have fun with words? | large2 | 2026-01-05T21:00\"",
       "\"Lumeno | Let's have fun with words? | large2 | 2026-01-05T20:00\""},
      {"expect notifications 2", "expectation failed", "\"2\"", "\"1\""},
      {"expect notification Lumeno | large2 | 2026-01-05T20:00",
       "usage: expect notification TITLE | TEXT | LARGE_ICON | YYYY-MM-DDTHH:MM", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    driver::Headless h(test_support::realPack());
    auto r = driver::runScript(h, std::string("start\n") + c.script + "\n");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.line, 2);
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(r.expected, c.expected);
    EXPECT_EQ(r.actual, c.actual);
  }
}

TEST(NotifyVerbs, NothingPendingBeforeTheGameStarts) {
  driver::Headless h(test_support::realPack());
  auto r = driver::runScript(h, "expect notifications 0\nexpect notification Lumeno | a | large | 2026-01-05T20:00\n");
  EXPECT_EQ(r.line, 2);
  EXPECT_EQ(r.actual, "\"(no pending notification)\"");
}

}  // namespace
}  // namespace lumeno
