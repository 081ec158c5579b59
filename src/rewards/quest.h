// quest.h: the level quests (`Quest`), on both level screens.
//
// One cycle pays 25, 75 and 250 medals at the 1st, 3rd and 5th level passed;
// paying the 5th closes the quests until the panel is opened on another
// weekday. Each language keeps its own counter and weekday marker in the
// key-value store; the branch is chosen by typeLanguage when a call runs.
#pragma once

#include <cstdint>
#include <string>

#include "platform/controller.h"
#include "platform/element.h"
#include "state/player_data.h"

namespace lumeno::rewards {

// The medals of the three goals of a cycle, and the levels that pay them.
inline constexpr std::int32_t kQuestPrizeOne = 25;
inline constexpr std::int32_t kQuestPrizeThree = 75;
inline constexpr std::int32_t kQuestPrizeFive = 250;

class Quest : public platform::Controller {
 public:
  static inline platform::GameControl<Quest> gameControl;

  platform::Element* TextState = nullptr;     // the goal with its progress
  platform::Element* TextNotQuest = nullptr;  // closed for today; its wording is the layout's
  platform::Element* TextMedalWin = nullptr;  // the goal's prize, digits only
  platform::Element* obj = nullptr;           // the goal display
  platform::Element* ButtonQuest = nullptr;
  platform::Element* ButtonQuestDisable = nullptr;
  platform::Element* ImageFundoQuest = nullptr;  // the quest panel
  std::int32_t questValor = 0;                   // levels passed in the running cycle, screen's language
  std::u16string wardBr;                         // weekday the cycle was paid, "livre" while open, empty before
  std::u16string wardEua;                        // the same in English mode, "free" while open

  void bind(platform::Binder& b) override;
  void onCreate() override;
  void onStart() override;

  // Counts one passed (or skipped) level and pays the goal it reaches.
  void VerifyQuest();
  void AttTextQuestPortugues();
  void AttTextQuestIngles();
  void AttTextMedalWin(std::int32_t valor);

 private:
  void EventButtonQuest();
  void EventButtonQuestDisable();
  // Reopens a cycle paid on another weekday, or shows the quests closed for today.
  void Days();
  void QuestPortugues();
  void QuestIngles();
  std::u16string today() const;

  state::PlayerData* gameControlData = nullptr;
};

}  // namespace lumeno::rewards
