// language_mode.cpp: the running PlayerData for the reward screens.
#include "rewards/language_mode.h"

#include <stdexcept>

namespace lumeno::rewards {

state::PlayerData& runningPlayerData(const platform::Controller& screen) {
  state::PlayerData* data = state::PlayerData::gameControl.get();
  if (!data) throw std::logic_error(screen.typeName() + ": no PlayerData yet; it lives on the first screen");
  return *data;
}

}  // namespace lumeno::rewards
