// game.cpp: the game's controllers and script verbs, in one table.
#include "game/game.h"

namespace lumeno::game {

std::string registerGame(platform::ControllerRegistry& registry,
                         std::vector<platform::ScriptVerb>* verbs) {
  (void)registry;
  (void)verbs;
  return "Splash";
}

}  // namespace lumeno::game
