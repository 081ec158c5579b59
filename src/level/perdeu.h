// perdeu.h: the level countdown and the loss sequence (`Perdeu`, on ObjetoAds).
//
// Lives on the level screen; the level controller's DisableLoss switches its
// per-frame update off for good.
#pragma once

#include <cstdint>

#include "platform/controller.h"
#include "state/player_data.h"

namespace lumeno::ads {
class ShowInterticial;
}

namespace lumeno::level {

class Perdeu : public platform::Controller {
 public:
  static inline platform::GameControl<Perdeu> gameControl;

  float tempoCorrente = 0;   // seconds left in the running minute
  std::int32_t minutos = 0;  // whole minutes left; -1 when the time is up (layout preset)
  float tempoFinal = 0;      // the running minute ends at or below this
  platform::Element* chamaPerdeu = nullptr;
  platform::Element* imageTextPerdeu = nullptr;
  platform::Element* ImagePerdeu1 = nullptr;
  platform::Element* ImagePerdeu2 = nullptr;
  platform::Element* ImagePerdeuF1 = nullptr;
  platform::Element* ImagePerdeuF2 = nullptr;
  platform::Element* desistir = nullptr;
  bool travel = false;  // the loss sequence has started
  platform::Element* attTempoSeg = nullptr;
  platform::Element* attTempoMin = nullptr;

  void bind(platform::Binder& b) override;
  void onCreate() override;
  void onStart() override;
  void update(float elapsed) override;

 private:
  void EventPerdeu();
  void EventimageTextPerdeu();  // starts the timed sequence of that name
  void EventDesistir();
  ads::ShowInterticial* gameControlInterstitial = nullptr;
  state::PlayerData* gameControlData = nullptr;
};

}  // namespace lumeno::level
