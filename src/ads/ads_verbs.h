// ads_verbs.h: script verbs that play the ads service and look at what it shows.
#pragma once

#include <vector>

#include "platform/script.h"

namespace lumeno::ads {

// fake ads ..., expect ad shown, expect ad none.
void addAdsVerbs(std::vector<platform::ScriptVerb>& verbs);

}  // namespace lumeno::ads
