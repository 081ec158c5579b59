// quest.cpp: the quest panel, the counting of passed levels and the payouts.
#include "rewards/quest.h"

#include "platform/clock.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/utf.h"
#include "state/language.h"
#include "rewards/language_mode.h"
#include "state/counters.h"

namespace lumeno::rewards {

namespace {

// The counts of passed levels at which a goal pays.
constexpr std::int32_t kLevelsOne = 1;
constexpr std::int32_t kLevelsThree = 3;
constexpr std::int32_t kLevelsFive = 5;

template <class Lang>
std::u16string Quest::*wardOf();
template <>
std::u16string Quest::*wardOf<state::Portuguese>() {
  return &Quest::wardBr;
}
template <>
std::u16string Quest::*wardOf<state::English>() {
  return &Quest::wardEua;
}

platform::KeyValueStore& storeOf(const platform::Controller& c) { return *c.services().store; }

// Pays the goal the counter has just reached; nothing between goals or past the fifth.
template <class Lang>
void pay(Quest& q, state::PlayerData& data, const std::u16string& today) {
  std::int32_t prize = 0;
  if (q.questValor == kLevelsFive) {
    prize = kQuestPrizeFive;
    q.*wardOf<Lang>() = today;
    storeOf(q).setString(Lang::questMarkerKey, today);
  } else if (q.questValor == kLevelsThree) {
    prize = kQuestPrizeThree;
  } else if (q.questValor == kLevelsOne) {
    prize = kQuestPrizeOne;
  }
  if (prize == 0) return;
  std::int32_t& medals = data.*Lang::medal;
  medals = state::saturatingAdd(medals, prize);
  // Paid as the level is left, so no screen shows it: it is said instead.
  q.engine().announce(Lang::questPaid(prize));
}

// The label shows the cycle's whole count: the second goal starts at 1/3, the third at 3/5.
template <class Lang>
void showGoal(Quest& q) {
  const std::u16string count = platform::formatInt(q.questValor);
  if (q.questValor <= 0) {
    q.TextState->text = Lang::questGoalOne + count + u"/1";
    q.AttTextMedalWin(kQuestPrizeOne);
  } else if (q.questValor <= 2) {
    q.TextState->text = Lang::questGoalThree + count + u"/3";
    q.AttTextMedalWin(kQuestPrizeThree);
  } else if (q.questValor <= 4) {
    q.TextState->text = Lang::questGoalFive + count + u"/5";
    q.AttTextMedalWin(kQuestPrizeFive);
  }
  // Five and up: the cycle is paid; the labels keep what they show.
}

template <class Lang>
void load(Quest& q) {
  platform::KeyValueStore& store = storeOf(q);
  std::u16string& ward = q.*wardOf<Lang>();
  if (store.hasKey(Lang::questMarkerKey)) ward = store.getString(Lang::questMarkerKey, ward);
  if (store.hasKey(Lang::questCounterKey)) q.questValor = store.getInt(Lang::questCounterKey, q.questValor);
}

// True when the panel may show the goal: the cycle is open, or was paid on another weekday
// and opens again now.
template <class Lang>
bool reopen(Quest& q, const std::u16string& today) {
  std::u16string& ward = q.*wardOf<Lang>();
  if (today == ward) return false;
  platform::KeyValueStore& store = storeOf(q);
  ward = Lang::questOpenMarker;
  store.setString(Lang::questMarkerKey, ward);
  // An unfinished cycle carries over to the new day; a paid one starts afresh.
  if (q.questValor > 4) {
    q.questValor = 0;
    store.setInt(Lang::questCounterKey, 0);
  }
  return true;
}

}  // namespace

void Quest::bind(platform::Binder& b) {
  b.ref("TextState", TextState);
  b.ref("TextNotQuest", TextNotQuest);
  b.ref("TextMedalWin", TextMedalWin);
  b.ref("obj", obj);
  b.ref("ButtonQuest", ButtonQuest);
  b.ref("ButtonQuestDisable", ButtonQuestDisable);
  b.ref("ImageFundoQuest", ImageFundoQuest);
}

void Quest::onCreate() { gameControl.registerIfEmpty(*this); }

void Quest::onStart() {
  gameControlData = &state::runningPlayerData(*this);
  if (state::playsPortuguese(*gameControlData)) load<state::Portuguese>(*this);
  else load<state::English>(*this);
  ButtonQuest->clearPressHandlers();
  ButtonQuestDisable->clearPressHandlers();
  ButtonQuest->addPressHandler([this] { EventButtonQuest(); });
  ButtonQuestDisable->addPressHandler([this] { EventButtonQuestDisable(); });
}

void Quest::EventButtonQuest() {
  ImageFundoQuest->setActive(true);
  Days();
}

void Quest::EventButtonQuestDisable() { ImageFundoQuest->setActive(false); }

void Quest::Days() {
  const std::u16string now = today();
  const bool portuguese = state::playsPortuguese(*gameControlData);
  const bool open = portuguese ? reopen<state::Portuguese>(*this, now) : reopen<state::English>(*this, now);
  if (open) {
    if (portuguese) AttTextQuestPortugues();
    else AttTextQuestIngles();
    return;
  }
  // Paid today: the layout shows the goal display again on the next load.
  obj->setActive(false);
  TextNotQuest->setActive(true);
}

void Quest::VerifyQuest() {
  questValor = state::saturatingAdd(questValor, 1);
  if (state::playsPortuguese(*gameControlData)) {
    services().store->setInt(state::Portuguese::questCounterKey, questValor);
    QuestPortugues();
  } else {
    services().store->setInt(state::English::questCounterKey, questValor);
    QuestIngles();
  }
}

void Quest::QuestPortugues() { pay<state::Portuguese>(*this, *gameControlData, today()); }
void Quest::QuestIngles() { pay<state::English>(*this, *gameControlData, today()); }
void Quest::AttTextQuestPortugues() { showGoal<state::Portuguese>(*this); }
void Quest::AttTextQuestIngles() { showGoal<state::English>(*this); }

void Quest::AttTextMedalWin(std::int32_t valor) { TextMedalWin->text = platform::formatInt(valor); }

std::u16string Quest::today() const { return platform::u16(platform::weekdayName(system().now())); }

}  // namespace lumeno::rewards
