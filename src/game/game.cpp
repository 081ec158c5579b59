// game.cpp: the game's controllers and script verbs, in one table.
#include "game/game.h"

#include "ads/ad_placements.h"
#include "ads/ads_verbs.h"
#include "level/perdeu.h"
#include "startup/startup.h"
#include "level/level_controller.h"
#include "play/learn.h"
#include "play/word_check.h"
#include "notify/notification_player.h"
#include "notify/notify_verbs.h"
#include "rewards/free_spin.h"
#include "rewards/prize_draw.h"
#include "rewards/quest.h"
#include "rewards/rare_quest.h"
#include "rewards/shop.h"
#include "state/player_data.h"
#include "state/state_verbs.h"
#include "platform/script.h"

namespace lumeno::game {

namespace {

// The names scripts give the level screen's web pages.
const char* pageName(level::WebPage page) {
  switch (page) {
    case level::WebPage::Store: return "store";
    case level::WebPage::Instagram: return "instagram";
    case level::WebPage::Facebook: return "facebook";
    case level::WebPage::Twitter: return "twitter";
    case level::WebPage::Privacy: return "privacy";
  }
  return "?";
}

// The page the game opened last, by its name; the address itself when it is none of them.
std::string lastPage(platform::ScriptHost& host) {
  const auto& opened = host.system().openedUrls;
  if (opened.empty()) return "(no page opened)";
  for (level::WebPage page : level::kWebPages)
    if (level::webAddress(page) == opened.back()) return pageName(page);
  return opened.back();
}

void addLevelVerbs(std::vector<platform::ScriptVerb>& verbs) {
  verbs.push_back(
      {"expect link", 1, false, "expect link store|instagram|facebook|twitter|privacy",
       [](platform::ScriptHost& h, const std::vector<std::string>& a) { platform::expectEqual(a[0], lastPage(h)); }});
}

}  // namespace

std::string registerGame(platform::ControllerRegistry& registry, std::vector<platform::ScriptVerb>* verbs) {
  registry.add<state::PlayerData>("PlayerData");
  registry.add<level::Niveis>("Niveis");
  registry.add<level::Niveis2>("Niveis2");
  registry.add<play::GeralApi>("GeralApi");
  registry.add<play::GeralApi2>("GeralApi2");
  registry.add<play::Learn1>("Learn");
  registry.add<play::Learn2>("Learn2");
  registry.add<rewards::Quest>("Quest");
  registry.add<rewards::RareQuest>("RareQuest");
  registry.add<rewards::PrizeDraw>("PrizeDraw");
  registry.add<rewards::winLuck>("winLuck");
  registry.add<rewards::Shop>("Shop");
  registry.add<notify::NotificationPlayer>("NotificationPlayer");
  registry.add<ads::InitializeSdk>("InitializeSdk");
  registry.add<ads::ShowBaner>("ShowBaner");
  registry.add<ads::ShowInterticial>("ShowInterticial");
  registry.add<ads::ShowReward>("ShowReward");
  registry.add<level::Perdeu>("Perdeu");
  startup::registerControllers(registry);
  if (verbs) state::addStateVerbs(*verbs);
  if (verbs) notify::addNotifyVerbs(*verbs);
  if (verbs) ads::addAdsVerbs(*verbs);
  if (verbs) addLevelVerbs(*verbs);
  return "Splash";
}

}  // namespace lumeno::game
