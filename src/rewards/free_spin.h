// free_spin.h: the free-spin screen "freeLuck" (`winLuck`), shown after every passed level.
//
// The gauge jumps to the fill of the levels already counted, waits two
// seconds, grows by one fifth in fixed steps, and two seconds later shows one
// button: the free spin at the fifth level, otherwise OK back to the level.
#pragma once

#include <cstdint>

#include "platform/controller.h"
#include "platform/element.h"
#include "state/player_data.h"

namespace lumeno::rewards {

// Levels that fill the gauge and earn one free spin.
inline constexpr std::int32_t kFreeSpinLevels = 5;

class winLuck : public platform::Controller {
 public:
  platform::Element* ButtonOk = nullptr;
  platform::Element* ButtonGetFree = nullptr;
  platform::Element* ImageFillFree = nullptr;
  platform::Element* TextBrigadeiro = nullptr;
  float valorFill = 0.0f;   // the gauge's target
  bool block = true;        // lets the end of the fill schedule the button once
  bool typeButton = false;  // the free spin is due
  bool enableUpdate = false;

  void bind(platform::Binder& b) override;
  void onStart() override;
  void fixedUpdate(float step) override;

  // Sets the gauge for the counter on entry and starts the wait before the fill.
  void Verify(std::int32_t valor);

 private:
  void EventButtonOk();
  void EventButtonGetFree();
  void EnableButton();

  state::PlayerData* gameControlData = nullptr;
};

}  // namespace lumeno::rewards
