// rare_quest.cpp: counting towards the rare goal and its one payout.
#include "rewards/rare_quest.h"

#include "platform/format.h"
#include "state/language.h"
#include "rewards/language_mode.h"
#include "state/counters.h"

namespace lumeno::rewards {

namespace {

constexpr const char* kRareKey = "rare";
constexpr const char* kRareValorKey = "rareValor";
constexpr std::int32_t kRunning = 1;

}  // namespace

void RareQuest::bind(platform::Binder& b) {
  b.field("questRare", questRare);
  b.ref("TextState", TextState);
}

void RareQuest::onCreate() { gameControl.registerIfEmpty(*this); }

void RareQuest::onStart() {
  gameControlData = &state::runningPlayerData(*this);
  platform::KeyValueStore& store = *services().store;
  if (store.hasKey(kRareKey)) questRare = store.getInt(kRareKey, questRare);
  if (store.hasKey(kRareValorKey)) questValor = store.getInt(kRareValorKey, questValor);
}

void RareQuest::VerifyQuest() {
  if (questRare != kRunning) return;
  questValor = state::saturatingAdd(questValor, 1);
  services().store->setInt(kRareValorKey, questValor);
  Check();
}

void RareQuest::Check() {
  if (questValor != kRareQuestLevels) return;
  state::PlayerData& d = *gameControlData;
  state::inLanguagePlayed(d, [&](auto lang) {
    std::int32_t& medals = d.*decltype(lang)::medal;
    medals = state::saturatingAdd(medals, kRareQuestPrize);
  });
  // Off for good: "rare" is only ever stored as 0.
  questRare = 0;
  questValor = 0;
  services().store->setInt(kRareKey, 0);
  services().store->setInt(kRareValorKey, 0);
}

void RareQuest::AttTextQuest() {
  if (questRare != kRunning) return;
  TextState->setActive(true);
  const char16_t* goal =
      state::inLanguagePlayed(*gameControlData, [](auto lang) { return decltype(lang)::rareQuestGoal; });
  TextState->text = goal + platform::formatInt(questValor) + u"/10";
}

}  // namespace lumeno::rewards
