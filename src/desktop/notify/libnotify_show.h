// libnotify_show.h: the desktop's showing of a due reminder, through libnotify.
#pragma once

#include <string>

#include "platform/clock.h"
#include "services/reminders.h"

namespace lumeno::desktop {

// One reminder on the desktop's notification server: "" when shown, otherwise why not.
std::string showWithLibnotify(const services::PendingReminder& reminder, const std::string& dataFolder);

// The due reminder shown through libnotify: what `lumeno remind` runs.
services::DeliveryReport deliverDueReminders(const std::string& dataFolder, const platform::LocalDateTime& now);

}  // namespace lumeno::desktop
