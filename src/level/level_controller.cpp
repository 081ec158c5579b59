// level_controller.cpp: level content and header labels, the level screen's
// controls, and the ways forward out of a level.
#include "level/level_controller.h"

#include <memory>
#include <stdexcept>
#include <utility>

#include "platform/engine.h"
#include "platform/format.h"
#include "platform/utf.h"
#include "play/level_rules.h"
#include "play/word_list.h"
#include "state/counters.h"

// The five addresses are build settings (CMake cache variables, see
// src/game/CMakeLists.txt). A compile that does not pass them, such as the
// web-toolchain check, gets the same defaults.
#ifndef LUMENO_URL_STORE
#define LUMENO_URL_STORE "https://lumeno.example/store"
#endif
#ifndef LUMENO_URL_INSTAGRAM
#define LUMENO_URL_INSTAGRAM "https://lumeno.example/instagram"
#endif
#ifndef LUMENO_URL_FACEBOOK
#define LUMENO_URL_FACEBOOK "https://lumeno.example/facebook"
#endif
#ifndef LUMENO_URL_TWITTER
#define LUMENO_URL_TWITTER "https://lumeno.example/twitter"
#endif
#ifndef LUMENO_URL_PRIVACY
#define LUMENO_URL_PRIVACY "https://lumeno.example/privacy"
#endif

namespace lumeno::level {

namespace {

// Medal counts from here on get a smaller font, so five digits fit the badge.
constexpr std::int32_t kLargeMedalCount = 10000;
constexpr int kLargeMedalFontSize = 33;

constexpr const char16_t* kSkipCode = u"cod1";
constexpr const char16_t* kSpinCode = u"cod2";

}  // namespace

const std::string& webAddress(WebPage page) {
  static const std::string store = LUMENO_URL_STORE;
  static const std::string instagram = LUMENO_URL_INSTAGRAM;
  static const std::string facebook = LUMENO_URL_FACEBOOK;
  static const std::string twitter = LUMENO_URL_TWITTER;
  static const std::string privacy = LUMENO_URL_PRIVACY;
  switch (page) {
    case WebPage::Store: return store;
    case WebPage::Instagram: return instagram;
    case WebPage::Facebook: return facebook;
    case WebPage::Twitter: return twitter;
    case WebPage::Privacy: return privacy;
  }
  return store;
}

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
  b.ref("ImageRateUs", ImageRateUs);
  b.ref("ImageRegras", ImageRegras);
  b.ref("CameraMusic", CameraMusic);
  b.ref("ButtonPularPerdeu", ButtonPularPerdeu);
  b.ref("ButtonContinue", ButtonContinue);
  b.ref("ButtonPular", ButtonPular);
  b.ref("ButtonTwiterEmbreve", ButtonTwiterEmbreve);
  b.ref("ButtonInstagramEmbreve", ButtonInstagramEmbreve);
  b.ref("ButtonFacebookEmbreve", ButtonFacebookEmbreve);
  b.ref("ButtonOn", ButtonOn);
  b.ref("ButtonOff", ButtonOff);
  b.ref("ButtonRegras", ButtonRegras);
  b.ref("ButtonRegrasOk", ButtonRegrasOk);
  b.ref("ButtonEngrenagem", ButtonEngrenagem);
  b.ref("ButtonEnableEngrenagem", ButtonEnableEngrenagem);
  b.ref("ButtonInstagram", ButtonInstagram);
  b.ref("ButtonFacebook", ButtonFacebook);
  b.ref("ButtonTwiter", ButtonTwiter);
  b.ref("ButtonPolicyPrivacy", ButtonPolicyPrivacy);
  b.ref("ButtonAvaliar", ButtonAvaliar);
  b.ref("ButtonRateNow", ButtonRateNow);
  b.ref("ButtonNotNow", ButtonNotNow);
  b.ref("ButtonNextLevel", ButtonNextLevel);
  b.ref("ButtonShop", ButtonShop);
}

template <class Lang>
void LevelController<Lang>::onCreate() {
  gameControl.registerIfEmpty(*this);
  Round::current.registerIfEmpty(*this);
  // Taken here rather than at start: EventLvWord needs it now.
  gameControlData = &state::runningPlayerData(*this);
  EventLvWord();
}

template <class Lang>
void LevelController<Lang>::onStart() {
  state::PlayerData& data = *gameControlData;
  const std::int32_t level = data.*Lang::level;

  gameControlPerdeu = Perdeu::gameControl.get();
  gameControlInterstitial = ads::ShowInterticial::gameControl.get();
  gameControlReward = ads::ShowReward::gameControl.get();
  gameControlQuest = rewards::Quest::gameControl.get();
  if (gameControlReward) {
    std::weak_ptr<platform::Controller> self = weak_from_this();
    gameControlReward->skipGranted = [self, this] {
      if (!self.expired()) DisableLoss();
    };
  }

  (data.mode ? ImageFundo1 : ImageFundo2)->setActive(true);

  // Whatever the level's state by then, unless the screen is left first.
  method("PularAtivo", [this] { PularAtivo(); });
  invoke("PularAtivo", kSkipButtonDelay);

  auto list = resources().text(Lang::levelList);
  Palavras = list ? play::splitWordList(*list) : std::vector<std::u16string>{};

  if (level >= 1 && static_cast<std::size_t>(level) <= Palavras.size()) {
    const std::u16string& entry = Palavras[static_cast<std::size_t>(level) - 1];
    TextWordActive->text = entry;
    PassaPalavra(engine()) = system().toLower(entry);
  } else if (play::wordsToForm(level)) {
    // A level of the game the list does not reach: rather than judging words
    // against the previous level's main word, treat it like the levels to come.
    system().warn(typeName() + ": level " + std::to_string(level) + " has no entry in " + Lang::levelList +
                  (list ? " (" + std::to_string(Palavras.size()) + " entries)" : " (no such list)"));
    ShowComingSoon();
  }

  const std::int32_t medals = data.*Lang::medal;
  if (medals >= kLargeMedalCount) TextMedal->fontSize = kLargeMedalFontSize;
  TextGeral->text = Lang::levelPrefix + platform::formatInt(level);
  engine().describeScreen(Lang::levelTitle(level), Lang::code);
  TextMedal->text = u"x" + platform::formatInt(medals);

  // The panels due on entry. Which music button shows, and whether the music
  // starts with the screen, is the layout's.
  if (data.*Lang::rateUs == kRateUsPromptAt) ImageRateUs->setActive(true);
  if (state::rulesOpen<Lang>(data)) ImageRegras->setActive(true);
  if (!state::musicOn<Lang>(data) && CameraMusic->sound) CameraMusic->sound->stop();

  WireButtons();
}

template <class Lang>
void LevelController<Lang>::WireButtons() {
  using Handler = void (LevelController::*)();
  // Handlers a layout may have set are dropped: each button runs exactly its own.
  const std::pair<platform::Element*, Handler> wiring[] = {
      {ButtonPularPerdeu, &LevelController::EventPular},
      {ButtonContinue, &LevelController::EventButtonGetReward},
      {ButtonPular, &LevelController::EventPular},
      {ButtonTwiterEmbreve, &LevelController::EventTwiterEmBreve},
      {ButtonInstagramEmbreve, &LevelController::EventInstaEmbreve},
      {ButtonFacebookEmbreve, &LevelController::EventFaceEmbreve},
      {ButtonOn, &LevelController::EventOn},
      {ButtonOff, &LevelController::EventOff},
      {ButtonRegras, &LevelController::EventRegras},
      {ButtonRegrasOk, &LevelController::EventButtonRegrasOk},
      {ButtonEngrenagem, &LevelController::EventButtonEngrenagem},
      {ButtonEnableEngrenagem, &LevelController::EventButtonEnableEngrenagem},
      {ButtonInstagram, &LevelController::EventInsta},
      {ButtonFacebook, &LevelController::EventFace},
      {ButtonTwiter, &LevelController::EventTwiter},
      {ButtonPolicyPrivacy, &LevelController::EventPolicyPrivacy},
      {ButtonAvaliar, &LevelController::EventAvaliar},
      {ButtonRateNow, &LevelController::EventButtonRateNow},
      {ButtonNotNow, &LevelController::EventButtonNotNow},
      {ButtonNextLevel, &LevelController::EventButtonNextLevel},
      {ButtonShop, &LevelController::EventButtonShop},
  };
  for (const auto& w : wiring) w.first->clearPressHandlers();
  for (const auto& w : wiring) {
    Handler handler = w.second;
    w.first->addPressHandler([this, handler] { (this->*handler)(); });
  }
}

template <class Lang>
void LevelController<Lang>::EventLvWord() {
  auto words = play::wordsToForm(gameControlData->*Lang::level);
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
  if (state::musicOn<Lang>(*gameControlData) && element().sound) element().sound->play();
}

// The music switch. Neither side saves: the flag reaches the file with the
// language's next save.
template <class Lang>
void LevelController<Lang>::EventOn() {
  if (CameraMusic->sound) CameraMusic->sound->pause();
  ButtonOn->setActive(false);
  ButtonOff->setActive(true);
  gameControlData->*Lang::music = u"Off";
}

template <class Lang>
void LevelController<Lang>::EventOff() {
  if (CameraMusic->sound) CameraMusic->sound->play();
  // The flag is still "Off" here, so the press sound is played directly...
  if (element().sound) element().sound->play();
  ButtonOn->setActive(true);
  ButtonOff->setActive(false);
  gameControlData->*Lang::music = u"On";
  // ...and once more, from its beginning, now that the flag is on.
  PlaySound();
}

template <class Lang>
void LevelController<Lang>::EventRegras() {
  PlaySound();
  ImageRegras->setActive(true);
}

template <class Lang>
void LevelController<Lang>::EventButtonRegrasOk() {
  PlaySound();
  ImageRegras->setActive(false);
  gameControlData->*Lang::rules = u"Closed";
}

template <class Lang>
void LevelController<Lang>::EventButtonEngrenagem() {
  PlaySound();
  ButtonEnableEngrenagem->setActive(true);
}

template <class Lang>
void LevelController<Lang>::EventButtonEnableEngrenagem() {
  PlaySound();
  ButtonEnableEngrenagem->setActive(false);
}

template <class Lang>
void LevelController<Lang>::EventButtonNotNow() {
  PlaySound();
  ImageRateUs->setActive(false);
  gameControlData->*Lang::rateUs = 0;
}

// The game neither waits for nor looks at what the platform does with the page.
template <class Lang>
void LevelController<Lang>::OpenPage(WebPage page) {
  PlaySound();
  system().openUrl(webAddress(page));
}

template <class Lang>
void LevelController<Lang>::EventButtonShop() {
  PlaySound();
  engine().requestScreen("Shop");
}

template <class Lang>
void LevelController<Lang>::EventButtonNextLevel() {
  state::PlayerData& data = *gameControlData;
  // The level has not advanced yet: this settles what is already settled.
  EventLvWord();

  // Saved before the cap, so the file may hold 4 while memory holds 3.
  data.Ad_Interstitial = state::saturatingAdd(data.Ad_Interstitial, 1);
  data.SaveDataAds();
  if (data.Ad_Interstitial > kInterstitialEvery) data.Ad_Interstitial = kInterstitialEvery;
  // Only a closed interstitial resets the counter; with none loaded every
  // following level asks again.
  if (data.Ad_Interstitial == kInterstitialEvery && gameControlInterstitial)
    gameControlInterstitial->LoadingInstersticial();

  PlaySound();
  // Before the medals and the save below, so a quest's prize is written with them.
  if (gameControlQuest) gameControlQuest->VerifyQuest();

  data.*Lang::rateUs = state::saturatingAdd(data.*Lang::rateUs, 1);
  data.*Lang::level = state::saturatingAdd(data.*Lang::level, 1);
  data.*Lang::medal = state::saturatingAdd(data.*Lang::medal, numberLetters);
  data.*Lang::freeLuck = state::saturatingAdd(data.*Lang::freeLuck, 1);
  (data.*Lang::save)();
  engine().requestScreen("freeLuck");
}

template <class Lang>
void LevelController<Lang>::PularAtivo() {
  PlaySound();
  ButtonPular->setActive(true);
}

template <class Lang>
void LevelController<Lang>::EventPular() {
  RequestReward(kSkipCode);
}

template <class Lang>
void LevelController<Lang>::EventButtonGetReward() {
  RequestReward(kSpinCode);
}

// The ads controller keeps the code until a reward is earned; without a
// connection or a loaded ad the level simply goes on.
template <class Lang>
void LevelController<Lang>::RequestReward(const char16_t* code) {
  PlaySound();
  if (!gameControlReward) return;
  gameControlReward->cod = code;
  gameControlReward->LoadingRewardShow();
}

template class LevelController<state::Portuguese>;
template class LevelController<state::English>;

}  // namespace lumeno::level
