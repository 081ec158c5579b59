// perdeu.cpp: the countdown's start-up arithmetic, the per-frame count and the loss.
#include "level/perdeu.h"

#include <stdexcept>

#include "ads/ad_placements.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "state/language.h"

namespace lumeno::level {

namespace {

constexpr std::int32_t kMinute = 60;
// After a wrap the next minute starts at 59, not 60: every later minute is a second short.
constexpr float kWrapSeconds = 59.0f;
constexpr double kLossMessageSeconds = 2.5;

}  // namespace

void Perdeu::bind(platform::Binder& b) {
  b.field("minutos", minutos);
  b.ref("chamaPerdeu", chamaPerdeu);
  b.ref("imageTextPerdeu", imageTextPerdeu);
  b.ref("ImagePerdeu1", ImagePerdeu1);
  b.ref("ImagePerdeu2", ImagePerdeu2);
  b.ref("ImagePerdeuF1", ImagePerdeuF1);
  b.ref("ImagePerdeuF2", ImagePerdeuF2);
  b.ref("desistir", desistir);
  b.ref("attTempoSeg", attTempoSeg);
  b.ref("attTempoMin", attTempoMin);
}

void Perdeu::onCreate() { gameControl.registerIfEmpty(*this); }

void Perdeu::onStart() {
  gameControlInterstitial = ads::ShowInterticial::gameControl.get();
  travel = false;
  gameControlData = &state::runningPlayerData(*this);
  const state::PlayerData& data = *gameControlData;

  // Whole seconds; 64 bits so no bonus, however large, wraps the sum.
  const std::int64_t total = std::int64_t{state::playsPortuguese(data) ? data.Temp_Br : data.Temp_Eua} + kMinute;
  // One more minute for every multiple of 60 below the total: 61..120 add 1.
  if (total > kMinute) minutos += static_cast<std::int32_t>((total - 1) / kMinute);
  tempoCorrente = static_cast<float>(total - std::int64_t{kMinute} * minutos);
  attTempoMin->text = platform::formatInt(minutos);

  desistir->clearPressHandlers();
  desistir->addPressHandler([this] { EventDesistir(); });
}

void Perdeu::update(float elapsed) {
  if (minutos >= 0) {
    tempoCorrente -= elapsed;
    attTempoSeg->text = platform::formatF0(tempoCorrente);
    if (tempoCorrente <= tempoFinal) {
      tempoCorrente = kWrapSeconds;
      minutos -= 1;
      attTempoMin->text = platform::formatInt(minutos);
      attTempoSeg->text = platform::formatF0(tempoCorrente);
    }
  } else if (!travel) {
    travel = true;
    EventPerdeu();
  }
}

void Perdeu::EventPerdeu() {
  imageTextPerdeu->setActive(true);
  (gameControlData->mode ? ImagePerdeu1 : ImagePerdeu2)->setActive(true);
  EventimageTextPerdeu();
}

void Perdeu::EventimageTextPerdeu() {
  startSequence("EventimageTextPerdeu", {{kLossMessageSeconds, [this] {
                                            imageTextPerdeu->setActive(false);
                                            chamaPerdeu->setActive(true);
                                            (gameControlData->mode ? ImagePerdeuF1 : ImagePerdeuF2)->setActive(true);
                                            // Shown if one is loaded; the pacing count is neither read nor changed.
                                            if (gameControlInterstitial)
                                              gameControlInterstitial->LoadingInstersticial();
                                          }}});
}

void Perdeu::EventDesistir() {
  engine().requestScreen(state::playsPortuguese(*gameControlData) ? "Portugues" : "English");
}

}  // namespace lumeno::level
