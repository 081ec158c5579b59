// shop.cpp: buying a spin, and the notice when the medals fall short.
#include "rewards/shop.h"

#include "platform/engine.h"
#include "platform/format.h"
#include "rewards/language_mode.h"

namespace lumeno::rewards {

namespace {

constexpr double kNoticeSeconds = 2.0;

}  // namespace

void Shop::bind(platform::Binder& b) {
  b.ref("ButtonBuy", ButtonBuy);
  b.ref("ButtonReturn", ButtonReturn);
  b.ref("TextNotMedal", TextNotMedal);
  b.ref("TextMedal", TextMedal);
}

void Shop::onStart() {
  gameControlData = &state::runningPlayerData(*this);
  describeScreen(*this, [](auto lang) { return decltype(lang)::shopTitle; });
  method("DisableTextNotMoney", [this] { TextNotMedal->setActive(false); });
  ButtonBuy->clearPressHandlers();
  ButtonReturn->clearPressHandlers();
  ButtonBuy->addPressHandler([this] { EventButtonBuy(); });
  ButtonReturn->addPressHandler([this] { EventButtonReturn(); });
  AttTextMedal();
}

void Shop::AttTextMedal() {
  const state::PlayerData& d = *gameControlData;
  TextMedal->text =
      platform::formatInt(state::inLanguagePlayed(d, [&](auto lang) { return d.*decltype(lang)::medal; }));
}

// Every refused press schedules its own hide; the first one due hides the
// notice, so it goes two seconds after the first press of a burst.
void Shop::EventButtonBuy() {
  state::PlayerData& d = *gameControlData;
  state::inLanguagePlayed(d, [&](auto lang) {
    using Lang = decltype(lang);
    std::int32_t& medals = d.*Lang::medal;
    if (medals >= kSpinPrice) {
      medals -= kSpinPrice;
      AttTextMedal();
      (d.*Lang::save)();
      engine().requestScreen("luck");
    } else {
      TextNotMedal->setActive(true);
      TextNotMedal->text = Lang::noMedals;
      invoke("DisableTextNotMoney", kNoticeSeconds);
    }
  });
}

void Shop::EventButtonReturn() { engine().requestScreen(levelScreen(*gameControlData)); }

}  // namespace lumeno::rewards
