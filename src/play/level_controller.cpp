// level_controller.cpp: level content, header labels and the coming-soon case.
#include "play/level_controller.h"

#include <stdexcept>

#include "platform/engine.h"
#include "platform/format.h"
#include "platform/utf.h"
#include "play/level_rules.h"
#include "play/word_list.h"

namespace lumeno::play {

namespace {

// Medal counts from here on get a smaller font, so five digits fit the badge.
constexpr std::int32_t kLargeMedalCount = 10000;
constexpr int kLargeMedalFontSize = 33;

}  // namespace

template <class Lang>
void LevelController<Lang>::bind(platform::Binder& b) {
  b.ref("TextWordActive", TextWordActive);
  b.ref("TextForme", TextForme);
  b.ref("TextGeral", TextGeral);
  b.ref("TextMedal", TextMedal);
  b.ref("ImageFundo1", ImageFundo1);
  b.ref("ImageFundo2", ImageFundo2);
  b.ref("ImageEmBreve", ImageEmBreve);
  b.ref("ImageFundoEmBreve1", ImageFundoEmBreve1);
  b.ref("ImageFundoEmBreve2", ImageFundoEmBreve2);
  b.ref("ObjetoAds", ObjetoAds);
}

template <class Lang>
void LevelController<Lang>::onCreate() {
  gameControl.registerIfEmpty(*this);
  // Taken here rather than at start: EventLvWord needs it now.
  gameControlData = state::PlayerData::gameControl.get();
  if (!gameControlData)
    throw std::logic_error(typeName() + ": no PlayerData yet; it lives on the first screen");
  EventLvWord();
}

template <class Lang>
void LevelController<Lang>::onStart() {
  state::PlayerData& data = *gameControlData;
  const std::int32_t level = data.*Lang::level;

  // The countdown and ad controllers' references, and the skip button's
  // delayed call, join here together with those controllers.
  gameControlQuest = rewards::Quest::gameControl.get();

  (data.mode ? ImageFundo1 : ImageFundo2)->setActive(true);

  auto list = resources().text(Lang::levelList);
  Palavras = list ? splitWordList(*list) : std::vector<std::u16string>{};

  if (level >= 1 && static_cast<std::size_t>(level) <= Palavras.size()) {
    const std::u16string& entry = Palavras[static_cast<std::size_t>(level) - 1];
    TextWordActive->text = entry;
    PassaPalavra = system().toLower(entry);
  } else if (wordsToForm(level)) {
    // A level of the game the list does not reach: rather than judging words
    // against the previous level's main word, treat it like the levels to come.
    system().debugLog(typeName() + ": level " + std::to_string(level) + " has no entry in " +
                      Lang::levelList +
                      (list ? " (" + std::to_string(Palavras.size()) + " entries)" : " (no such list)"));
    ShowComingSoon();
  }

  const std::int32_t medals = data.*Lang::medal;
  if (medals >= kLargeMedalCount) TextMedal->fontSize = kLargeMedalFontSize;
  TextGeral->text = Lang::levelPrefix + platform::formatInt(level);
  TextMedal->text = u"x" + platform::formatInt(medals);
}

template <class Lang>
void LevelController<Lang>::EventLvWord() {
  auto words = wordsToForm(gameControlData->*Lang::level);
  if (!words) {
    ShowComingSoon();
    return;
  }
  numberWords = *words;
  // One-word levels keep the layout's singular text.
  if (numberWords > 0) TextForme->text = Lang::formText(numberWords + 1);
}

template <class Lang>
void LevelController<Lang>::ShowComingSoon() {
  ImageEmBreve->setActive(true);
  (gameControlData->mode ? ImageFundoEmBreve1 : ImageFundoEmBreve2)->setActive(true);
  DisableLoss();
}

template <class Lang>
void LevelController<Lang>::DisableLoss() {
  for (platform::Controller* c : engine().controllersOn(*ObjetoAds)) c->disableUpdate();
}

template <class Lang>
void LevelController<Lang>::PlaySound() {
  if (musicOn<Lang>(*gameControlData) && element().sound) element().sound->play();
}

template class LevelController<Portuguese>;
template class LevelController<English>;

}  // namespace lumeno::play
