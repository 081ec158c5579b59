// level_controller.h: the level controller (`Niveis`, English twin `Niveis2`),
// its level-content side: how many words the level asks for, the main word,
// the header labels, the coming-soon case and the level's counters.
//
// Created anew with every load of a level screen, so the counters start from 0
// for every level shown; only the static main word carries over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "play/language.h"
#include "platform/controller.h"
#include "platform/element.h"
#include "rewards/quest.h"
#include "state/player_data.h"

namespace lumeno::play {

template <class Lang>
class LevelController : public platform::Controller {
 public:
  static inline platform::GameControl<LevelController> gameControl;
  // The current level's main word in lower case, for the word check. Outlives
  // screens; only a start handler that finds the level's entry replaces it.
  static inline std::u16string PassaPalavra;

  state::PlayerData* gameControlData = nullptr;
  std::vector<std::u16string> Palavras;
  std::int32_t numberWords = 0;    // words the level asks for, minus one
  std::int32_t numberLetters = 0;  // letters of the accepted words: the medals the level pays
  std::int32_t score = 0;          // refused tries

  platform::Element* TextWordActive = nullptr;
  platform::Element* TextForme = nullptr;
  platform::Element* TextGeral = nullptr;
  platform::Element* TextMedal = nullptr;
  platform::Element* ImageFundo1 = nullptr;
  platform::Element* ImageFundo2 = nullptr;
  platform::Element* ImageEmBreve = nullptr;
  platform::Element* ImageFundoEmBreve1 = nullptr;
  platform::Element* ImageFundoEmBreve2 = nullptr;
  platform::Element* ObjetoAds = nullptr;

  void bind(platform::Binder& b) override;
  void onCreate() override;
  void onStart() override;

  // Settles numberWords and the words-to-form label for the current level, or
  // shows the coming-soon panel outside 1-600.
  void EventLvWord();
  // Stops the level countdown: the per-frame update of whatever runs on ObjetoAds.
  void DisableLoss();
  // The press sound, when the language's music is on.
  void PlaySound();

 private:
  void ShowComingSoon();

  rewards::Quest* gameControlQuest = nullptr;
};

extern template class LevelController<Portuguese>;
extern template class LevelController<English>;

using Niveis = LevelController<Portuguese>;
using Niveis2 = LevelController<English>;

}  // namespace lumeno::play
