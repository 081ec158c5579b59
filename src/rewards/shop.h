// shop.h: the shop on screen "Shop" (`Shop`): a spin of the prize draw for 50 medals.
#pragma once

#include <cstdint>

#include "platform/controller.h"
#include "platform/element.h"
#include "state/player_data.h"

namespace lumeno::rewards {

// The price of a spin, the same in both languages.
inline constexpr std::int32_t kSpinPrice = 50;

class Shop : public platform::Controller {
 public:
  platform::Element* ButtonBuy = nullptr;
  platform::Element* ButtonReturn = nullptr;
  platform::Element* TextNotMedal = nullptr;  // the not-enough-medals notice
  platform::Element* TextMedal = nullptr;     // the language's medals, digits only

  void bind(platform::Binder& b) override;
  void onStart() override;

  void AttTextMedal();

 private:
  void EventButtonBuy();
  void EventButtonReturn();

  state::PlayerData* gameControlData = nullptr;
};

}  // namespace lumeno::rewards
