// notify_verbs.h: script verbs about the reminders the game has scheduled.
#pragma once

#include <vector>

#include "platform/script.h"

namespace lumeno::notify {

// expect notification, expect notifications.
void addNotifyVerbs(std::vector<platform::ScriptVerb>& verbs);

}  // namespace lumeno::notify
