// notification_player.cpp: the channel, the reminder's two languages and its fire time.
#include "notify/notification_player.h"

namespace lumeno::notify {

namespace {

struct ReminderContent {
  const char16_t* title;
  const char16_t* text;
  const char* smallIcon;
  const char* largeIcon;
};

constexpr ReminderContent kPortugues{u"Lumeno", u"Vamos se divertir com palavras?", "small", "large"};
constexpr ReminderContent kIngles{u"Lumeno", u"Let's have fun with words?", "small", "large2"};

}  // namespace

bool isPortugueseLanguage(std::string_view code) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  if (code.size() < 2 || lower(code[0]) != 'p' || lower(code[1]) != 't') return false;
  return code.size() == 2 || code[2] == '-' || code[2] == '_';
}

void NotificationPlayer::onCreate() {
  language = isPortugueseLanguage(system().systemLanguage()) ? u"Portugues" : u"Ingles";
}

void NotificationPlayer::onStart() {
  // A front end without local notifications has nothing to schedule on.
  if (!services().notifications) return;
  platform::NotificationService& service = *services().notifications;
  service.cancelAll();

  defaultChannel = platform::NotificationChannel{};
  defaultChannel.id = kReminderChannel;
  defaultChannel.name = u"Default Channel";
  defaultChannel.description = u"Generic Notification";
  defaultChannel.importance = 3;  // the default importance
  service.registerChannel(defaultChannel);

  const ReminderContent* content = nullptr;
  if (language == u"Portugues") content = &kPortugues;
  else if (language == u"Ingles") content = &kIngles;
  else return;

  platform::Notification reminder;
  reminder.title = content->title;
  reminder.text = content->text;
  reminder.smallIcon = content->smallIcon;
  reminder.largeIcon = content->largeIcon;
  reminder.fireTime = platform::addHours(system().now(), kReminderHours);
  reminder.channel = defaultChannel.id;
  service.send(reminder);
}

}  // namespace lumeno::notify
