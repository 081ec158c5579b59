// game.cpp: the game's controllers and script verbs, in one table.
#include "game/game.h"

#include "startup/startup.h"
#include "state/player_data.h"
#include "state/state_verbs.h"

namespace lumeno::game {

std::string registerGame(platform::ControllerRegistry& registry,
                         std::vector<platform::ScriptVerb>* verbs) {
  registry.add<state::PlayerData>("PlayerData");
  startup::registerControllers(registry);
  if (verbs) state::addStateVerbs(*verbs);
  return "Splash";
}

}  // namespace lumeno::game
