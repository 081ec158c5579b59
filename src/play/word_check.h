// word_check.h: the word-check controller (`GeralApi`, English twin
// `GeralApi2`): judges each word typed into Entrada when Ok is pressed, shows
// the feedback, fills the found-word slots, and runs the level-complete
// sequence on the last word the level asks for.
//
// One per level screen, created anew with every load. The verdict itself is
// judgeWord's (word_verdict.h); a press applies it. Per-press state lives in
// "Yes"/"Not" flags that every press leaves as it found them; only the found
// words, the slot index, SoGuarda, OneWord, Tr2 and the level's counters
// carry from one press to the next.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "state/language.h"
#include "platform/controller.h"
#include "platform/element.h"
#include "play/level_round.h"
#include "play/word_list.h"
#include "play/word_verdict.h"
#include "rewards/quest.h"
#include "state/player_data.h"

namespace lumeno::play {

inline constexpr const char16_t* kYes = u"Yes";
inline constexpr const char16_t* kNot = u"Not";

// Words remembered per level; a level asks for at most 14.
inline constexpr std::size_t kFoundListSize = 36;

template <class Lang>
class WordCheck : public platform::Controller {
 public:
  using Level = LevelRound<Lang>;

  platform::Element* Entrada = nullptr;
  platform::Element* Ok = nullptr;
  platform::Element* ImgNextLevel = nullptr;
  platform::Element* ImageFundo1 = nullptr;
  platform::Element* ImageFundo2 = nullptr;
  platform::Element* ImageCompletedQuest = nullptr;
  std::u16string WordSpellChecker;                       // the letter check's scratch, like Letras: always empty
  std::vector<platform::Element*> Words;                 // found-word slots, filled in order
  std::array<std::u16string, kFoundListSize> ClearWord;  // accepted words, lower case
  // Words accepted once ClearWord is full: a level remembers every word it
  // paid, however many came before.
  std::vector<std::u16string> ClearWordBeyond;
  std::u16string WordInput;
  std::int32_t NumberActiveText = 0;
  platform::Element* Certo = nullptr;
  platform::Element* Errado = nullptr;
  platform::Element* InadequadoText = nullptr;
  platform::Element* JaFoi = nullptr;
  platform::Element* Aguarde = nullptr;
  platform::Element* TextNextLevel = nullptr;
  platform::Element* TextMedal = nullptr;
  std::u16string SoGuarda;
  std::u16string TT = kNot;
  std::u16string SoTravaJaFoi = kYes;
  std::u16string Tr = kNot;
  std::u16string Tr2 = kNot;
  platform::Element* CameraAudio = nullptr;
  platform::Element* Musica = nullptr;
  std::vector<std::u16string> words;  // the inappropriate list, sorted
  // The letter check's scratch; judgeWord works on its own copies, so these
  // only ever hold zeros between presses, as the end of a press leaves them.
  std::u16string Letras = std::u16string(15, u'\0');
  std::u16string LetrasPrincipais = std::u16string(15, u'\0');
  std::u16string Ph = kNot;
  char16_t OneWord = 0;

  void bind(platform::Binder& b) override;
  void onStart() override;

  // One press of Ok.
  void EventVerifyOk();

 private:
  bool musicOn() const;
  void showWithSound(platform::Element& label);
  void hideLater(const char* sequence, platform::Element& label);
  LevelWords levelWords();
  void flag(platform::Element& label, const char* sequence, std::size_t times);
  void accept();
  void refuse();
  void fillSlot(const std::u16string& typed);
  void levelComplete();
  void playWinMusic();        // EventMusicWin
  void showNextLevelPanel();  // EventTempLoading
  void endOfPress();

  state::PlayerData* gameControlData = nullptr;
  Level* gameControlNiveis = nullptr;
  rewards::Quest* gameControlQuest = nullptr;
  ListSearch dictionary_;  // the dictionary lists pressed against, and their order

  // Kept across presses so that a press of a short word allocates nothing: the
  // word as typed, the main word lowered (again only when it changes) and the
  // name of the dictionary list looked up.
  std::u16string typed_;
  std::u16string mainWordSeen_, mainWordLower_;
  std::string listName_;
  std::optional<std::string_view> dictionaryList(char16_t first);
  void lowerInto(std::u16string& out, std::u16string_view text) const;
};

extern template class WordCheck<state::Portuguese>;
extern template class WordCheck<state::English>;

using GeralApi = WordCheck<state::Portuguese>;
using GeralApi2 = WordCheck<state::English>;

}  // namespace lumeno::play
