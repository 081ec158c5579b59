// notification_player_test.cpp: the reminder's language, content, channel and fire time.
#include <gtest/gtest.h>

#include "driver/headless.h"
#include "notify/notification_player.h"
#include "platform/clock.h"
#include "platform/fakes.h"
#include "platform/key_value_file.h"
#include "game/game.h"
#include "state/player_data.h"
#include "support/fixture_pack.h"

namespace lumeno {
namespace {

// A screen with the player state, and a screen with only the reminder on it.
const platform::ResourcePack& reminderPack() {
  static const auto pack = test_support::packWith(
      {{"Boot", R"({"elements": [{"name": "Data", "controllers": [{"type": "PlayerData"}]}]})"},
       {"Remind", R"({"elements": [{"name": "Reminder", "controllers": [{"type": "NotificationPlayer"}]}]})"}});
  return pack;
}

TEST(NotificationPlayer, TheDeviceLanguageChoosesTheReminderNotTheGameLanguage) {
  struct Case {
    const char* system;
    bool portuguese;
  };
  const Case cases[] = {
      {"pt-BR", true}, {"pt", true},     {"pt-PT", true},  {"pt_BR", true}, {"en-US", false},
      {"en", false},   {"es-ES", false}, {"pl-PL", false}, {"ptx", false},  {"", false},
  };
  for (const Case& c : cases) {
    for (int typeLanguage : {1, 2}) {
      SCOPED_TRACE(std::string("system language \"") + c.system + "\", game language " + std::to_string(typeLanguage));
      driver::Headless h(reminderPack());
      h.system().language = c.system;
      h.open("Boot");
      state::PlayerData::gameControl->typeLanguage = typeLanguage;
      h.open("Remind");
      ASSERT_EQ(h.notifications().pending.size(), 1u);
      const platform::Notification& n = h.notifications().pending[0];
      EXPECT_EQ(n.title, u"Lumeno");
      EXPECT_EQ(n.text, c.portuguese ? u"Vamos se divertir com palavras?" : u"Let's have fun with words?");
      EXPECT_EQ(n.smallIcon, "small");
      EXPECT_EQ(n.largeIcon, c.portuguese ? "large" : "large2");
      EXPECT_EQ(n.channel, "default_channel");
      auto* player = dynamic_cast<notify::NotificationPlayer*>(h.engine().findController("NotificationPlayer"));
      ASSERT_TRUE(player);
      EXPECT_EQ(player->language, c.portuguese ? u"Portugues" : u"Ingles");
    }
  }
}

TEST(NotificationPlayer, FiresEightHoursAfterScheduling) {
  struct Case {
    const char* now;
    const char* fires;
  };
  const Case cases[] = {
      {"2026-01-05T12:00", "2026-01-05T20:00"}, {"2026-01-05T20:30", "2026-01-06T04:30"},
      {"2026-12-31T20:30", "2027-01-01T04:30"}, {"2028-02-28T23:15", "2028-02-29T07:15"},
      {"2027-02-28T16:00", "2027-03-01T00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now);
    driver::Headless h(reminderPack());
    ASSERT_TRUE(platform::parseMinute(c.now, h.system().clock));
    h.open("Remind");
    ASSERT_EQ(h.notifications().pending.size(), 1u);
    EXPECT_EQ(platform::formatMinute(h.notifications().pending[0].fireTime), c.fires);
  }
}

TEST(NotificationPlayer, EveryShowingReplacesTheReminderWithOneDueAfterTheLatest) {
  driver::Headless h(reminderPack());
  h.system().clock = {2026, 1, 5, 9, 0, 0};
  h.open("Remind");
  h.system().clock = {2026, 1, 5, 10, 45, 0};
  h.open("Boot");
  h.open("Remind");
  ASSERT_EQ(h.notifications().pending.size(), 1u);
  EXPECT_EQ(h.notifications().pending[0].fireTime, (platform::LocalDateTime{2026, 1, 5, 18, 45, 0}));
}

// Writes down every call in order.
class RecordingNotifications final : public platform::NotificationService {
 public:
  void cancelAll() override { calls.push_back("cancelAll"); }
  void registerChannel(const platform::NotificationChannel& c) override {
    calls.push_back("registerChannel " + c.id);
    channel = c;
  }
  void send(const platform::Notification& n) override { calls.push_back("send " + n.channel); }
  std::vector<std::string> calls;
  platform::NotificationChannel channel;
};

TEST(NotificationPlayer, CancelsRegistersTheChannelThenSends) {
  std::string folder = driver::makeTempFolder();
  {
    platform::FakeSystem system(folder, [](std::u16string_view s) { return std::u16string(s); });
    platform::MemoryKeyValueStore store;
    platform::FakeAds ads;
    RecordingNotifications notifications;
    platform::ControllerRegistry registry;
    game::registerGame(registry);
    platform::Engine engine({&system, &store, &ads, &notifications}, reminderPack(), registry);
    engine.requestScreen("Remind");
    EXPECT_EQ(notifications.calls,
              (std::vector<std::string>{"cancelAll", "registerChannel default_channel", "send default_channel"}));
    EXPECT_EQ(notifications.channel.name, u"Default Channel");
    EXPECT_EQ(notifications.channel.description, u"Generic Notification");
    EXPECT_EQ(notifications.channel.importance, 3);
    auto* player = dynamic_cast<notify::NotificationPlayer*>(engine.findController("NotificationPlayer"));
    ASSERT_TRUE(player);
    EXPECT_EQ(player->defaultChannel.id, "default_channel");
    EXPECT_EQ(player->defaultChannel.name, u"Default Channel");
  }
  driver::removeFolder(folder);
}

TEST(NotificationPlayer, TheIconsItNamesAreInThePack) {
  for (const char* name : {"small", "large", "large2"})
    EXPECT_TRUE(test_support::realPack().contains(std::string("art/notify/") + name)) << name;
}

}  // namespace
}  // namespace lumeno
