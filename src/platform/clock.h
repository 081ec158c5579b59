// clock.h: local calendar time as the game sees it, and its arithmetic.
#pragma once

#include <string>

namespace lumeno::platform {

// A local wall-clock moment with minute precision and seconds.
struct LocalDateTime {
  int year = 2000;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;

  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// The moment h hours later (h may be negative), across days, months and years.
LocalDateTime addHours(const LocalDateTime& t, int h);

// English weekday name of the date: "Sunday" ... "Saturday".
std::string weekdayName(const LocalDateTime& t);

// "YYYY-MM-DDTHH:MM".
std::string formatMinute(const LocalDateTime& t);

// Parses "YYYY-MM-DDTHH:MM" (optionally ":SS"); false when malformed or not a real date.
bool parseMinute(const std::string& text, LocalDateTime& out);

}  // namespace lumeno::platform
