// prize_draw.h: the prize draw on screen "luck" (`PrizeDraw`).
//
// One visit, one spin: the spin button hides itself, the eaten sweet shows for
// three seconds, then a value from 1 to 44 picks one of nine displays and pays
// medals or bonus seconds into the language being played, saved at once. The
// spin that led here is already spent, so OK leaves only once the draw has
// landed: before the spin and during the draw it does nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/controller.h"
#include "platform/element.h"
#include "state/player_data.h"

namespace lumeno::rewards {

enum class PrizeKind { Nothing, Medals, Seconds };

// One row of the prize table: drawn values first..last show listObject[display].
struct PrizeRow {
  int first;
  int last;
  int display;
  PrizeKind kind;
  std::int32_t amount;
};

// The row for a drawn value, or nullptr outside 1..44.
const PrizeRow* prizeFor(int valor);

class PrizeDraw : public platform::Controller {
 public:
  platform::Element* ButtonOk = nullptr;
  platform::Element* ButtonpSpin = nullptr;
  platform::Element* ImageBrigadeiroComido = nullptr;
  platform::Element* ImageFundoSpin = nullptr;
  std::vector<platform::Element*> listObject;  // nine displays, by the table's index
  bool drawLanded = false;                     // the prize is shown and paid: OK may leave

  void bind(platform::Binder& b) override;
  void onStart() override;

  void LuckSpin(int valor);
  void Medal(std::int32_t valor);
  void Temp(std::int32_t valor);

 private:
  void EventButtonOk();
  void EventButtonSpin();
  void CallLuckSpin();

  state::PlayerData* gameControlData = nullptr;
};

}  // namespace lumeno::rewards
