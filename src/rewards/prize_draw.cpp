// prize_draw.cpp: the spin, the prize table and the payment.
#include "rewards/prize_draw.h"

#include <string>

#include "platform/engine.h"
#include "platform/layout.h"
#include "rewards/language_mode.h"
#include "state/counters.h"

namespace lumeno::rewards {

namespace {

// 44 values: nothing wins with 5 of them, and display 8 serves both empty ranges.
constexpr PrizeRow kPrizeTable[] = {
    {1, 1, 8, PrizeKind::Nothing, 0},    {2, 5, 0, PrizeKind::Medals, 25},     {6, 10, 1, PrizeKind::Medals, 75},
    {11, 12, 2, PrizeKind::Medals, 250}, {13, 13, 3, PrizeKind::Medals, 2500}, {14, 26, 4, PrizeKind::Seconds, 1},
    {27, 33, 5, PrizeKind::Seconds, 3},  {34, 38, 6, PrizeKind::Seconds, 5},   {39, 40, 7, PrizeKind::Seconds, 10},
    {41, 44, 8, PrizeKind::Nothing, 0},
};

constexpr std::size_t kDisplays = 9;
constexpr double kDrawSeconds = 3.0;
// randomRange excludes its upper bound: the draw is 1..44.
constexpr int kDrawLow = 1;
constexpr int kDrawHighExclusive = 45;

// Adds valor to the counter `field` picks from the profile of the language
// being played, and saves that language's file.
template <class Field>
void addAndSave(state::PlayerData& d, std::int32_t valor, Field field) {
  state::inLanguagePlayed(d, [&](auto lang) {
    std::int32_t& counter = d.*field(lang);
    counter = state::saturatingAdd(counter, valor);
    (d.*decltype(lang)::save)();
  });
}

}  // namespace

const PrizeRow* prizeFor(int valor) {
  for (const PrizeRow& row : kPrizeTable)
    if (valor >= row.first && valor <= row.last) return &row;
  return nullptr;
}

void PrizeDraw::bind(platform::Binder& b) {
  b.ref("ButtonOk", ButtonOk);
  b.ref("ButtonpSpin", ButtonpSpin);
  b.ref("ImageBrigadeiroComido", ImageBrigadeiroComido);
  b.ref("ImageFundoSpin", ImageFundoSpin);
  b.refs("listObject", listObject);
  if (listObject.size() != kDisplays)
    throw platform::LayoutError("element '" + element().name() + "': controller PrizeDraw: listObject names " +
                                std::to_string(listObject.size()) + " elements; the prize table has " +
                                std::to_string(kDisplays) + " displays");
}

void PrizeDraw::onStart() {
  gameControlData = &state::runningPlayerData(*this);
  describeScreen(*this, [](auto lang) { return decltype(lang)::prizeDrawTitle; });
  method("CallLuckSpin", [this] { CallLuckSpin(); });
  ButtonOk->clearPressHandlers();
  ButtonpSpin->clearPressHandlers();
  ButtonOk->addPressHandler([this] { EventButtonOk(); });
  ButtonpSpin->addPressHandler([this] { EventButtonSpin(); });
}

void PrizeDraw::EventButtonSpin() {
  ButtonpSpin->setActive(false);
  ImageBrigadeiroComido->setActive(true);
  invoke("CallLuckSpin", kDrawSeconds);
}

void PrizeDraw::CallLuckSpin() {
  int valor = system().randomRange(kDrawLow, kDrawHighExclusive);
  ImageFundoSpin->setActive(true);
  LuckSpin(valor);
  drawLanded = true;
}

void PrizeDraw::LuckSpin(int valor) {
  const PrizeRow* row = prizeFor(valor);
  if (!row) return;
  listObject[static_cast<std::size_t>(row->display)]->setActive(true);
  switch (row->kind) {
    case PrizeKind::Medals: Medal(row->amount); break;
    case PrizeKind::Seconds: Temp(row->amount); break;
    case PrizeKind::Nothing: break;
  }
}

void PrizeDraw::Medal(std::int32_t valor) {
  addAndSave(*gameControlData, valor, [](auto lang) { return decltype(lang)::medal; });
}

void PrizeDraw::Temp(std::int32_t valor) {
  addAndSave(*gameControlData, valor, [](auto lang) { return decltype(lang)::temp; });
}

// Leaving sooner would end the pending draw with the screen, and the spin paid for with it.
void PrizeDraw::EventButtonOk() {
  if (!drawLanded) return;
  engine().requestScreen(levelScreen(*gameControlData));
}

}  // namespace lumeno::rewards
