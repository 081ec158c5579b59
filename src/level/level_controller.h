// level_controller.h: the level controller (`Niveis`, English twin `Niveis2`):
// the level's content (how many words, the main word, the header labels, the
// coming-soon case, the level's counters), the ring of controls around it
// (rules, settings and music switch, rate-us prompt, links, shop) and the ways
// forward out of the level (next level, skip, a spin).
//
// Created anew with every load of a level screen, so the counters start from 0
// for every level shown; only the static main word carries over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ads/ad_placements.h"
#include "level/perdeu.h"
#include "platform/controller.h"
#include "platform/element.h"
#include "play/level_round.h"
#include "rewards/quest.h"
#include "state/language.h"
#include "state/player_data.h"

namespace lumeno::level {

// The web pages the level screen opens; each address is a build setting.
enum class WebPage { Store, Instagram, Facebook, Twitter, Privacy };
inline constexpr WebPage kWebPages[] = {WebPage::Store, WebPage::Instagram, WebPage::Facebook, WebPage::Twitter,
                                        WebPage::Privacy};
const std::string& webAddress(WebPage page);

// The rate-us prompt shows on entry at exactly this many levels since it was last dismissed.
inline constexpr std::int32_t kRateUsPromptAt = 13;
// The skip button shows this long after the screen starts.
inline constexpr double kSkipButtonDelay = 90.0;
// The interstitial comes when the pacing counter reaches this.
inline constexpr std::int32_t kInterstitialEvery = 3;

template <class Lang>
class LevelController : public platform::Controller, public play::LevelRound<Lang> {
 public:
  using Round = play::LevelRound<Lang>;
  using Round::numberLetters;
  using Round::numberWords;
  using Round::PassaPalavra;
  using Round::score;

  static inline platform::GameControl<LevelController> gameControl;

  state::PlayerData* gameControlData = nullptr;
  std::vector<std::u16string> Palavras;

  platform::Element* TextWordActive = nullptr;
  platform::Element* TextForme = nullptr;
  platform::Element* TextGeral = nullptr;
  platform::Element* TextMedal = nullptr;
  platform::Element* ImageFundo1 = nullptr;
  platform::Element* ImageFundo2 = nullptr;
  platform::Element* ImageEmBreve = nullptr;
  platform::Element* ImageFundoEmBreve1 = nullptr;
  platform::Element* ImageFundoEmBreve2 = nullptr;
  platform::Element* ObjetoAds = nullptr;

  platform::Element* ImageRateUs = nullptr;  // the rate-us prompt
  platform::Element* ImageRegras = nullptr;  // the rules panel
  platform::Element* CameraMusic = nullptr;  // carries the background music
  // The buttons, in the order the start handler wires them. The settings
  // panel is itself a button: pressing it closes it.
  platform::Element* ButtonPularPerdeu = nullptr;
  platform::Element* ButtonContinue = nullptr;
  platform::Element* ButtonPular = nullptr;
  platform::Element* ButtonTwiterEmbreve = nullptr;
  platform::Element* ButtonInstagramEmbreve = nullptr;
  platform::Element* ButtonFacebookEmbreve = nullptr;
  platform::Element* ButtonOn = nullptr;   // shown while the music plays; turns it off
  platform::Element* ButtonOff = nullptr;  // shown while it is off; turns it on
  platform::Element* ButtonRegras = nullptr;
  platform::Element* ButtonRegrasOk = nullptr;
  platform::Element* ButtonEngrenagem = nullptr;
  platform::Element* ButtonEnableEngrenagem = nullptr;
  platform::Element* ButtonInstagram = nullptr;
  platform::Element* ButtonFacebook = nullptr;
  platform::Element* ButtonTwiter = nullptr;
  platform::Element* ButtonPolicyPrivacy = nullptr;
  platform::Element* ButtonAvaliar = nullptr;
  platform::Element* ButtonRateNow = nullptr;
  platform::Element* ButtonNotNow = nullptr;
  platform::Element* ButtonNextLevel = nullptr;
  platform::Element* ButtonShop = nullptr;

  void bind(platform::Binder& b) override;
  void onCreate() override;
  void onStart() override;

  // Settles numberWords and the words-to-form label for the current level, or
  // shows the coming-soon panel outside 1-600.
  void EventLvWord();
  // Stops the level countdown: the per-frame update of whatever runs on ObjetoAds.
  void DisableLoss() override;
  // The press sound, when the language's music is on.
  void PlaySound() override;

 private:
  void ShowComingSoon();
  void WireButtons();
  void OpenPage(WebPage page);

  // The links. The coming-soon panel's three open the settings panel's pages;
  // rating from the prompt leaves the prompt shown and its counter as it is.
  void EventInsta() { OpenPage(WebPage::Instagram); }
  void EventFace() { OpenPage(WebPage::Facebook); }
  void EventTwiter() { OpenPage(WebPage::Twitter); }
  void EventPolicyPrivacy() { OpenPage(WebPage::Privacy); }
  void EventAvaliar() { OpenPage(WebPage::Store); }
  void EventInstaEmbreve() { EventInsta(); }
  void EventFaceEmbreve() { EventFace(); }
  void EventTwiterEmBreve() { EventTwiter(); }
  void EventButtonRateNow() { EventAvaliar(); }

  void EventPular();
  void EventButtonGetReward();
  void EventOn();
  void EventOff();
  void EventRegras();
  void EventButtonRegrasOk();
  void EventButtonEngrenagem();
  void EventButtonEnableEngrenagem();
  void EventButtonNotNow();
  void EventButtonNextLevel();
  void EventButtonShop();
  void PularAtivo();
  void RequestReward(const char16_t* code);

  Perdeu* gameControlPerdeu = nullptr;
  ads::ShowInterticial* gameControlInterstitial = nullptr;
  ads::ShowReward* gameControlReward = nullptr;
  rewards::Quest* gameControlQuest = nullptr;
};

extern template class LevelController<state::Portuguese>;
extern template class LevelController<state::English>;

using Niveis = LevelController<state::Portuguese>;
using Niveis2 = LevelController<state::English>;

}  // namespace lumeno::level
