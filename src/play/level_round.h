// level_round.h: what the word check needs of the level being played.
//
// The level controller of each language is that language's round and
// registers itself here, so the word check knows nothing of the level
// screen's other controls.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/controller.h"
#include "platform/engine.h"

namespace lumeno::play {

template <class Lang>
class LevelRound {
 public:
  // The round on screen; empty once its controller is gone.
  static inline platform::GameControl<LevelRound> current;
  // The round for a controller of the level screen; a clear error on a screen without one.
  static LevelRound& requiredBy(const platform::Controller& controller) {
    if (!current.get()) throw std::logic_error(controller.typeName() + ": its level controller is not on this screen");
    return *current.get();
  }
  // The current level's main word in lower case, for the word check. Lives as
  // long as the engine, across screens; only a start handler that finds the
  // level's entry replaces it.
  static std::u16string& PassaPalavra(platform::Engine& engine) { return engine.local<MainWord>().word; }

  std::int32_t numberWords = 0;    // words the level asks for, minus one
  std::int32_t numberLetters = 0;  // letters of the accepted words: the medals the level pays
  std::int32_t score = 0;          // refused tries

  // Stops the level countdown: the level is won.
  virtual void DisableLoss() = 0;
  // The press sound, when the language's music is on.
  virtual void PlaySound() = 0;

 protected:
  ~LevelRound() = default;

 private:
  struct MainWord {
    std::u16string word;
  };
};

}  // namespace lumeno::play
