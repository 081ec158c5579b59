// word_check.cpp: judging a typed word, its feedback, and the level-complete sequence.
#include "play/word_check.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>

#include "platform/engine.h"
#include "platform/format.h"
#include "platform/utf.h"
#include "play/level_rules.h"
#include "play/word_list.h"
#include "state/counters.h"

namespace lumeno::play {

namespace {

constexpr double kFeedbackSeconds = 1.0;
constexpr double kWinMusicDelay = 0.3;
constexpr double kNextLevelPanelDelay = 1.8;

// Half of a character: no resource name can hold it alone.
bool isSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDFFF; }

std::int32_t lengthOf(const std::u16string& word) {
  return static_cast<std::int32_t>(std::min<std::size_t>(word.size(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

template <class Lang>
void WordCheck<Lang>::bind(platform::Binder& b) {
  b.ref("Entrada", Entrada);
  b.ref("Ok", Ok);
  b.ref("ImgNextLevel", ImgNextLevel);
  b.ref("ImageFundo1", ImageFundo1);
  b.ref("ImageFundo2", ImageFundo2);
  b.ref("ImageCompletedQuest", ImageCompletedQuest);
  b.refs("Words", Words);
  b.ref("Certo", Certo);
  b.ref("Errado", Errado);
  b.ref("InadequadoText", InadequadoText);
  b.ref("JaFoi", JaFoi);
  b.ref("Aguarde", Aguarde);
  b.ref("TextNextLevel", TextNextLevel);
  b.ref("TextMedal", TextMedal);
  b.ref("CameraAudio", CameraAudio);
  b.ref("Musica", Musica);
}

template <class Lang>
void WordCheck<Lang>::onStart() {
  gameControlData = &state::runningPlayerData(*this);
  gameControlNiveis = &Level::requiredBy(*this);
  gameControlQuest = rewards::Quest::gameControl.get();

  Tr = kNot;
  TT = kNot;
  Ph = kNot;
  Tr2 = kNot;
  SoTravaJaFoi = kYes;
  NumberActiveText = 0;

  if (auto list = resources().text(Lang::inappropriateList)) {
    words = splitWordList(*list);
    std::sort(words.begin(), words.end());  // searched by halving at every press
  } else {
    // Judging goes on without it; nothing is inappropriate then.
    words.clear();
    system().warn(typeName() + ": no inappropriate-word list " + Lang::inappropriateList);
  }

  Ok->clearPressHandlers();
  Ok->addPressHandler([this] { EventVerifyOk(); });
}

template <class Lang>
void WordCheck<Lang>::EventVerifyOk() {
  gameControlNiveis->PlaySound();

  // The slot shows the word as typed; every comparison uses it in lower case.
  typed_ = Entrada->text;
  const std::u16string& typed = typed_;
  lowerInto(WordInput, typed);

  const Judgement judgement = judgeWord(WordInput, levelWords());
  if (judgement.opensDictionary) Tr2 = kYes;
  if (!WordInput.empty() && judgement.verdict != Verdict::Inappropriate && judgement.verdict != Verdict::AlreadyFound)
    OneWord = WordInput.front();
  if (judgement.dictionaryRead) Aguarde->setActive(false);

  switch (judgement.verdict) {
    case Verdict::Inappropriate:
      Ph = kYes;
      flag(*InadequadoText, "EventInadequadoText", judgement.times);
      break;
    case Verdict::AlreadyFound:
      SoTravaJaFoi = kNot;
      flag(*JaFoi, "EventJaFoi", judgement.times);
      break;
    case Verdict::None: break;
    case Verdict::Letters:
    case Verdict::MainWord:
    case Verdict::NotAWord: refuse(); break;
    case Verdict::Accepted:
      // Every equal entry pays, so a word listed twice is paid twice; it fills one slot.
      for (std::size_t i = 0; i < judgement.times; ++i) accept();
      fillSlot(typed);
      break;
  }
  Tr = kNot;
  TT = kNot;
  SoTravaJaFoi = kYes;
  endOfPress();
}

template <class Lang>
LevelWords WordCheck<Lang>::levelWords() {
  const std::u16string& mainWord = Level::PassaPalavra(engine());
  if (mainWord != mainWordSeen_) {
    mainWordSeen_ = mainWord;
    mainWordLower_ = system().toLower(mainWord);
  }
  return LevelWords{
      mainWord,
      mainWordLower_,
      words,
      ClearWord,
      ClearWordBeyond,
      Tr2 == kYes,
      [this](char16_t first) { return dictionaryList(first); },
      &dictionary_,
  };
}

template <class Lang>
std::optional<std::string_view> WordCheck<Lang>::dictionaryList(char16_t first) {
  // Looked up in the pack by exact name at every press; a typed "/" or "."
  // names nothing, and half of a character names no list. The name is built
  // in a buffer kept across presses.
  if (isSurrogate(first)) return std::nullopt;
  listName_.assign(Lang::dictionaryPrefix);
  platform::appendUtf8(listName_, first);
  return resources().find(listName_);
}

template <class Lang>
void WordCheck<Lang>::lowerInto(std::u16string& out, std::u16string_view text) const {
  // Plain ASCII lowers the same in both of the game's languages: A to Z only.
  if (std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; })) {
    out.resize(text.size());
    std::transform(text.begin(), text.end(), out.begin(),
                   [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; });
    return;
  }
  out = system().toLower(text);
}

template <class Lang>
void WordCheck<Lang>::flag(platform::Element& label, const char* sequence, std::size_t times) {
  for (std::size_t i = 0; i < times; ++i) {
    showWithSound(label);
    hideLater(sequence, label);
  }
}

template <class Lang>
void WordCheck<Lang>::accept() {
  Level& level = *gameControlNiveis;
  showWithSound(*Certo);
  level.numberLetters = state::saturatingAdd(level.numberLetters, lengthOf(WordInput));
  hideLater("EventCertoOpen", *Certo);
  SoGuarda = WordInput;
  Tr = kYes;
  TT = kYes;
  auto free = std::find_if(ClearWord.begin(), ClearWord.end(), [](const std::u16string& slot) { return slot.empty(); });
  if (free != ClearWord.end()) *free = SoGuarda;
  else ClearWordBeyond.push_back(SoGuarda);
}

template <class Lang>
void WordCheck<Lang>::refuse() {
  Level& level = *gameControlNiveis;
  Errado->setActive(true);
  level.score = state::saturatingAdd(level.score, 1);
  if (musicOn() && Errado->sound) Errado->sound->play();
  hideLater("EventErradoClose", *Errado);
}

template <class Lang>
void WordCheck<Lang>::fillSlot(const std::u16string& typed) {
  if (NumberActiveText >= 0 && static_cast<std::size_t>(NumberActiveText) < Words.size()) {
    platform::Element& slot = *Words[static_cast<std::size_t>(NumberActiveText)];
    slot.text = typed;
    slot.setActive(true);
  }
  // Equality only: acceptances after the last required word never complete again.
  if (NumberActiveText == gameControlNiveis->numberWords) levelComplete();
  NumberActiveText = state::saturatingAdd(NumberActiveText, 1);
}

template <class Lang>
void WordCheck<Lang>::levelComplete() {
  // A finished level cannot be lost in the wait for its panel.
  gameControlNiveis->DisableLoss();
  if (musicOn()) {
    if (CameraAudio->sound) CameraAudio->sound->pause();
    startSequence("EventMusicWin", {{kWinMusicDelay, [this] { playWinMusic(); }}});
  }
  startSequence("EventTempLoading", {{kNextLevelPanelDelay, [this] { showNextLevelPanel(); }}});
}

template <class Lang>
void WordCheck<Lang>::playWinMusic() {
  // The switch may have been turned off since the winning word.
  if (musicOn() && Musica->sound) Musica->sound->play();
}

template <class Lang>
void WordCheck<Lang>::showNextLevelPanel() {
  // Read now, not at the winning word: tries in between still count.
  const state::PlayerData& data = *gameControlData;
  Level& level = *gameControlNiveis;
  ImgNextLevel->setActive(true);
  (data.mode ? ImageFundo1 : ImageFundo2)->setActive(true);
  TextNextLevel->text = Lang::completeText(data.*Lang::level);
  TextMedal->text = u"x" + platform::formatInt(level.numberLetters);
  level.DisableLoss();
  // The counts at which passing this level pays a quest reward.
  if (gameControlQuest) {
    const std::int32_t quest = gameControlQuest->questValor;
    if (quest == 0 || quest == 2 || quest == 4) ImageCompletedQuest->setActive(true);
  }
  if (platform::Element* nota = engine().findWithTag("Nota")) nota->text = gradeFor(level.score);
}

template <class Lang>
void WordCheck<Lang>::endOfPress() {
  Ph = kNot;
  std::fill(LetrasPrincipais.begin(), LetrasPrincipais.end(), u'\0');
  std::fill(Letras.begin(), Letras.end(), u'\0');
  WordSpellChecker.clear();
}

template <class Lang>
bool WordCheck<Lang>::musicOn() const {
  return state::musicOn<Lang>(*gameControlData);
}

template <class Lang>
void WordCheck<Lang>::showWithSound(platform::Element& label) {
  label.setActive(true);
  if (musicOn() && label.sound) label.sound->play();
}

template <class Lang>
void WordCheck<Lang>::hideLater(const char* sequence, platform::Element& label) {
  // Each run hides unconditionally, even a label a later press showed again.
  startSequence(sequence, {{kFeedbackSeconds, [&label] { label.setActive(false); }}});
}

template class WordCheck<state::Portuguese>;
template class WordCheck<state::English>;

}  // namespace lumeno::play
