// free_spin.cpp: the gauge, its timeline and the two ways out.
#include "rewards/free_spin.h"

#include <algorithm>

#include "platform/engine.h"
#include "rewards/language_mode.h"

namespace lumeno::rewards {

namespace {

constexpr float kFifth = 0.2f;
constexpr double kWaitBeforeFill = 2.0;
constexpr double kWaitBeforeButton = 2.0;

// Counters 2 to 5: where the gauge starts and what goes on top of the first fifth.
struct GaugeRow {
  float start;
  float further;
  bool freeSpin;
};
constexpr GaugeRow kGauge[] = {
    {0.2f, 0.2f, false},  // 2
    {0.4f, 0.4f, false},  // 3
    {0.6f, 0.6f, false},  // 4
    {0.8f, 0.8f, true},   // 5: 0.2f + 0.8f is exactly 1 in single precision
};

// A counter past five still means the gauge is full: it was saved at five and
// the player left without taking the spin, and only the get-free button
// empties it. Read as it stands it would never offer a spin again.
std::int32_t countedLevels(std::int32_t counter) { return std::min(counter, kFreeSpinLevels); }

}  // namespace

void winLuck::bind(platform::Binder& b) {
  b.ref("ButtonOk", ButtonOk);
  b.ref("ButtonGetFree", ButtonGetFree);
  b.ref("ImageFillFree", ImageFillFree);
  b.ref("TextBrigadeiro", TextBrigadeiro);
}

void winLuck::onStart() {
  gameControlData = &state::runningPlayerData(*this);
  describeScreen(*this, [](auto lang) { return decltype(lang)::freeSpinTitle; });
  method("EnableUpdate", [this] { enableUpdate = true; });
  method("EnableButton", [this] { EnableButton(); });
  ButtonOk->clearPressHandlers();
  ButtonGetFree->clearPressHandlers();
  ButtonOk->addPressHandler([this] { EventButtonOk(); });
  ButtonGetFree->addPressHandler([this] { EventButtonGetFree(); });
  const state::PlayerData& d = *gameControlData;
  state::inLanguagePlayed(d, [&](auto lang) {
    using Lang = decltype(lang);
    TextBrigadeiro->text = Lang::didYouKnow;
    Verify(countedLevels(d.*Lang::freeLuck));
  });
}

void winLuck::Verify(std::int32_t valor) {
  valorFill += kFifth;
  // Counter 1 (and anything outside 1..5) keeps the fill the layout gives the gauge.
  if (valor >= 2 && valor <= kFreeSpinLevels) {
    const GaugeRow& row = kGauge[valor - 2];
    valorFill += row.further;
    ImageFillFree->fillAmount = row.start;
    typeButton = row.freeSpin;
  }
  invoke("EnableUpdate", kWaitBeforeFill);
}

// One whole gauge per second; the step that crosses the target is not trimmed.
void winLuck::fixedUpdate(float step) {
  if (!enableUpdate) return;
  if (ImageFillFree->fillAmount < valorFill) {
    ImageFillFree->fillAmount += step;
  } else if (block) {
    invoke("EnableButton", kWaitBeforeButton);
    enableUpdate = false;
    block = false;
  }
}

void winLuck::EnableButton() {
  system().debugLog(typeButton ? "True" : "False");
  (typeButton ? ButtonGetFree : ButtonOk)->setActive(true);
}

void winLuck::EventButtonOk() { engine().requestScreen(levelScreen(*gameControlData)); }

void winLuck::EventButtonGetFree() {
  state::PlayerData& d = *gameControlData;
  state::inLanguagePlayed(d, [&](auto lang) {
    using Lang = decltype(lang);
    d.*Lang::freeLuck = 0;
    (d.*Lang::save)();
  });
  engine().requestScreen("luck");
}

}  // namespace lumeno::rewards
