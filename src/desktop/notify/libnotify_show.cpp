// libnotify_show.cpp: a reminder on the desktop's notification server.
#include "desktop/notify/libnotify_show.h"

#include "platform/utf.h"

#ifdef LUMENO_WITH_LIBNOTIFY
#include <libnotify/notify.h>
#endif

namespace lumeno::desktop {

namespace {

// The server wants a URI for an image file and takes a plain name as a theme icon.
std::string imageHint(const std::string& icon) { return !icon.empty() && icon[0] == '/' ? "file://" + icon : icon; }

}  // namespace

std::string showWithLibnotify(const services::PendingReminder& reminder, const std::string& dataFolder) {
#ifdef LUMENO_WITH_LIBNOTIFY
  if (!notify_is_initted() && !notify_init("Lumeno")) return "no notification server to talk to";
  const platform::Notification& n = reminder.notification;
  std::string title = platform::u8(n.title), body = platform::u8(n.text);
  std::string small = services::reminderIcon(dataFolder, n.smallIcon),
              large = services::reminderIcon(dataFolder, n.largeIcon);
  NotifyNotification* shown =
      notify_notification_new(title.c_str(), body.c_str(), small.empty() ? nullptr : small.c_str());
  if (!large.empty()) notify_notification_set_hint(shown, "image-path", g_variant_new_string(imageHint(large).c_str()));
  // Importance 3 is the default; below it is a quiet reminder.
  notify_notification_set_urgency(shown, reminder.importance < 3 ? NOTIFY_URGENCY_LOW : NOTIFY_URGENCY_NORMAL);
  GError* error = nullptr;
  std::string why;
  if (!notify_notification_show(shown, &error)) why = error ? error->message : "the notification server refused it";
  if (error) g_error_free(error);
  g_object_unref(G_OBJECT(shown));
  return why;
#else
  (void)reminder;
  (void)dataFolder;
  return "this build has no libnotify";
#endif
}

services::DeliveryReport deliverDueReminders(const std::string& dataFolder, const platform::LocalDateTime& now) {
  services::DeliveryReport report = services::deliverDueReminders(dataFolder, now, showWithLibnotify);
#ifdef LUMENO_WITH_LIBNOTIFY
  if (notify_is_initted()) notify_uninit();
#endif
  return report;
}

}  // namespace lumeno::desktop
