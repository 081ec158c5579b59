// notification_player.h: the reminder that invites the player back eight hours later.
//
// Every start cancels what was scheduled before and schedules one reminder,
// so only the latest showing of its screen counts. Its language follows the
// device, not the language chosen in the game. Nothing is saved.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/controller.h"
#include "platform/services.h"

namespace lumeno::notify {

inline constexpr const char* kReminderChannel = "default_channel";
inline constexpr int kReminderHours = 8;

// True for a Portuguese system language: "pt" alone or with a region ("pt-BR", "pt_PT").
bool isPortugueseLanguage(std::string_view code);

class NotificationPlayer : public platform::Controller {
 public:
  platform::NotificationChannel defaultChannel;
  std::int32_t id = 0;      // the service hands back no identifier yet, so it stays 0
  std::u16string language;  // "Portugues" or "Ingles"

  void onCreate() override;
  void onStart() override;
};

}  // namespace lumeno::notify
