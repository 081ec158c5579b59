// game.h: the one call through which a front end installs the game.
#pragma once

#include <string>
#include <vector>

#include "platform/controller.h"
#include "platform/script.h"

namespace lumeno::game {

// Registers every controller type the layouts name and, when verbs is given,
// the script verbs about the game's own state. Returns the first screen.
std::string registerGame(platform::ControllerRegistry& registry, std::vector<platform::ScriptVerb>* verbs = nullptr);

// The data-folder file of the key-value store.
inline constexpr const char* kStoreFile = "/preferences.store";

}  // namespace lumeno::game
