// quest.h: the level quests; the rest of the quest logic joins this class.
#pragma once

#include <cstdint>

#include "platform/controller.h"

namespace lumeno::rewards {

class Quest : public platform::Controller {
 public:
  static inline platform::GameControl<Quest> gameControl;
  std::int32_t questValor = 0;
  void onCreate() override { gameControl.registerIfEmpty(*this); }
};

}  // namespace lumeno::rewards
