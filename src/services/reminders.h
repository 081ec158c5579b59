// reminders.h: local reminders kept in the data folder, for the desktop and
// the web build alike.
//
// The game runs only while the player plays, so a reminder due hours later
// cannot wait in memory. DesktopNotifications keeps the one pending reminder
// as a small file in the data folder. Once it is due, a front end shows it and
// removes it: on the desktop `lumeno remind`, run now and then by a systemd
// user timer, through libnotify; in the web build the open page, through the
// browser's notifications.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/resource_pack.h"
#include "platform/services.h"

namespace lumeno::services {

// Below the data folder: the pending reminder, and the icons it names.
inline constexpr const char* kReminderFile = "/reminder.pending";
inline constexpr const char* kReminderIconFolder = "/notify-icons";

struct PendingReminder {
  platform::Notification notification;
  int importance = 3;  // of its channel, as registered
};

// The file's text, and back; decode returns nothing and says why on any fault.
std::string encodeReminder(const PendingReminder& reminder);
std::optional<PendingReminder> decodeReminder(std::string_view text, std::string& error);

// Local times compared field by field; due once the fire time has come.
bool isDue(const platform::LocalDateTime& fire, const platform::LocalDateTime& now);

// The icon to hand the notification server: the exported image when there is
// one, otherwise the name itself (an icon of the desktop's theme); "" for none.
std::string reminderIcon(const std::string& dataFolder, const std::string& name);

// The game's notification service on the desktop and the web: one pending
// reminder, kept on disk and replaced as a whole. Channels have no counterpart
// there; a channel's importance travels with the reminder as its urgency.
class DesktopNotifications final : public platform::NotificationService {
 public:
  using LogFn = std::function<void(const std::string&)>;
  // icons: the pack whose "art/notify/<name>" images the reminders name; may be null.
  DesktopNotifications(std::string dataFolder, const platform::ResourcePack* icons, LogFn log);

  void cancelAll() override;
  void registerChannel(const platform::NotificationChannel& channel) override;
  // Replaces any pending reminder: the game schedules one at a time.
  void send(const platform::Notification& notification) override;

  // The reminder on disk, if any and readable.
  std::optional<PendingReminder> pending() const;

 private:
  void exportIcon(const std::string& name);

  std::string dataFolder_;
  const platform::ResourcePack* icons_;
  LogFn log_;
  std::vector<platform::NotificationChannel> channels_;
};

// Shows one reminder: "" when shown, otherwise why not.
using ShowReminder = std::function<std::string(const PendingReminder&, const std::string& dataFolder)>;

struct DeliveryReport {
  int shown = 0;
  std::string problem;  // "" when nothing went wrong
};

// Shows the pending reminder when it is due and removes it once shown. One that
// cannot be shown stays for the next run; one the game replaces meanwhile is
// kept, not removed.
DeliveryReport deliverDueReminders(const std::string& dataFolder, const platform::LocalDateTime& now,
                                   const ShowReminder& show);
}  // namespace lumeno::services
