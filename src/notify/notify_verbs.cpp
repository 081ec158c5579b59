// notify_verbs.cpp: the pending reminders as scripts see them.
#include "notify/notify_verbs.h"

#include "platform/clock.h"
#include "platform/utf.h"

namespace lumeno::notify {

namespace {

using platform::ScriptError;
using platform::ScriptHost;
using Args = std::vector<std::string>;

constexpr const char* kSeparator = " | ";

// "TITLE | TEXT | LARGE_ICON | YYYY-MM-DDTHH:MM": what a reminder shows and when.
std::string describe(const platform::Notification& n) {
  return platform::u8(n.title) + kSeparator + platform::u8(n.text) + kSeparator + n.largeIcon + kSeparator +
         platform::formatMinute(n.fireTime);
}

}  // namespace

void addNotifyVerbs(std::vector<platform::ScriptVerb>& verbs) {
  verbs.push_back({"expect notification", 0, true, "expect notification TITLE | TEXT | LARGE_ICON | YYYY-MM-DDTHH:MM",
                   [](ScriptHost& h, const Args& a) {
                     std::size_t parts = 1;
                     for (std::size_t at = a[0].find(kSeparator); at != std::string::npos;
                          at = a[0].find(kSeparator, at + 1))
                       ++parts;
                     if (parts != 4)
                       throw ScriptError("usage: expect notification TITLE | TEXT | LARGE_ICON | YYYY-MM-DDTHH:MM");
                     const auto& pending = h.notifications().pending;
                     // The latest one sent: the one a player would get.
                     std::string actual = pending.empty() ? "(no pending notification)" : describe(pending.back());
                     platform::expectEqual(a[0], actual);
                   }});
  verbs.push_back({"expect notifications", 1, false, "expect notifications N", [](ScriptHost& h, const Args& a) {
                     platform::expectEqual(a[0], std::to_string(h.notifications().pending.size()));
                   }});
}

}  // namespace lumeno::notify
