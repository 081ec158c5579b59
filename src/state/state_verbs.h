// state_verbs.h: script verbs about the player state and the save files.
#pragma once

#include <vector>

#include "platform/script.h"

namespace lumeno::state {

// set field, expect field, expect saved, expect writes.
void addStateVerbs(std::vector<platform::ScriptVerb>& verbs);

}  // namespace lumeno::state
