// game.cpp: the game's controllers and script verbs, in one table.
#include "game/game.h"

#include "startup/startup.h"
#include "play/level_controller.h"
#include "play/word_check.h"
#include "notify/notification_player.h"
#include "notify/notify_verbs.h"
#include "rewards/free_spin.h"
#include "rewards/prize_draw.h"
#include "rewards/quest.h"
#include "rewards/shop.h"
#include "state/player_data.h"
#include "state/state_verbs.h"

namespace lumeno::game {

std::string registerGame(platform::ControllerRegistry& registry,
                         std::vector<platform::ScriptVerb>* verbs) {
  registry.add<state::PlayerData>("PlayerData");
  registry.add<play::Niveis>("Niveis");
  registry.add<play::Niveis2>("Niveis2");
  registry.add<play::GeralApi>("GeralApi");
  registry.add<play::GeralApi2>("GeralApi2");
  registry.add<rewards::Quest>("Quest");
  registry.add<rewards::PrizeDraw>("PrizeDraw");
  registry.add<rewards::winLuck>("winLuck");
  registry.add<rewards::Shop>("Shop");
  registry.add<notify::NotificationPlayer>("NotificationPlayer");
  startup::registerControllers(registry);
  if (verbs) state::addStateVerbs(*verbs);
  if (verbs) notify::addNotifyVerbs(*verbs);
  return "Splash";
}

}  // namespace lumeno::game
