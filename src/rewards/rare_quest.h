// rare_quest.h: the rare quest (`RareQuest`): ten passed levels for 10,000
// medals, paid once, shared by both languages.
//
// Held ready on the level screens and never started by the game: the layout
// gives questRare, nothing reports levels to it and nothing refreshes its
// label. A caller that pays through it writes the language's save file itself.
#pragma once

#include <cstdint>

#include "platform/controller.h"
#include "platform/element.h"
#include "state/player_data.h"

namespace lumeno::rewards {

inline constexpr std::int32_t kRareQuestLevels = 10;
inline constexpr std::int32_t kRareQuestPrize = 10000;

class RareQuest : public platform::Controller {
 public:
  static inline platform::GameControl<RareQuest> gameControl;

  std::int32_t questRare = 0;  // 1 while running; the layout's value until "rare" is stored
  platform::Element* TextState = nullptr;
  std::int32_t questValor = 0;  // levels counted towards the goal

  void bind(platform::Binder& b) override;
  void onCreate() override;
  void onStart() override;

  // Counts one passed level while the quest runs, and pays at the tenth.
  void VerifyQuest();
  void AttTextQuest();

 private:
  void Check();

  state::PlayerData* gameControlData = nullptr;
};

}  // namespace lumeno::rewards
