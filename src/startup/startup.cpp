// startup.cpp: splash timer, language and theme choice, timed switches, decoration, reset.
#include "startup/startup.h"

#include "platform/engine.h"
#include "platform/utf.h"
#include "state/language.h"
#include "state/word_book_file.h"

namespace lumeno::startup {

void Initialize::onStart() {
  method("Tempo", [this] { engine().requestScreen("EscolhaOIdioma"); });
  invoke("Tempo", 3.5);
}

void Choose::bind(platform::Binder& b) {
  b.ref("English", English);
  b.ref("Portuguese", Portuguese);
}

void Choose::onStart() {
  gameControlData = state::PlayerData::gameControl.get();
  English->clearPressHandlers();
  Portuguese->clearPressHandlers();
  English->addPressHandler([this] { EventChooseEnglish(); });
  Portuguese->addPressHandler([this] { EventChoosePortuguese(); });
}

// The switch waits for the handler, so the new screen already sees the language.
void Choose::EventChooseEnglish() {
  engine().requestScreen("name");
  state::setLanguage(*gameControlData, state::Language::English);
}

void Choose::EventChoosePortuguese() {
  engine().requestScreen("nome");
  state::setLanguage(*gameControlData, state::Language::Portuguese);
}

template <const ThemeProfile& P>
void ThemeChoice<P>::onStart() {
  gameControlData = state::PlayerData::gameControl.get();
  day->clearPressHandlers();
  night->clearPressHandlers();
  day->addPressHandler([this] { choose(true); });
  night->addPressHandler([this] { choose(false); });
}

template <const ThemeProfile& P>
void ThemeChoice<P>::choose(bool dayTheme) {
  gameControlData->mode = dayTheme;
  engine().requestScreen(platform::u8(fase));
}

template <const ThemeProfile& P>
void TimedSwitch<P>::onStart() {
  startSequence("Tempo", {{3.5, [this] { engine().requestScreen(platform::u8(Fase)); }}});
}

void rotate::update(float elapsed) { element().rotation += elapsed * static_cast<float>(valor); }

void ButtonTest::onStart() {
  gameControlData = state::PlayerData::gameControl.get();
  Test->clearPressHandlers();
  Test->addPressHandler([this] { EventTest(); });
  // A test aid: the layout keeps the button hidden unless the game runs with --debug.
  if (system().debugMode()) Test->setActive(true);
}

void ButtonTest::EventTest() {
  // Level 0 and empty rules become level 1 and "Open" at the next start-up.
  state::PlayerData& d = *gameControlData;
  d.RateUs_Br = 0, d.Music_Br = u"On", d.Medal_Br = 0, d.Rules_Br = u"";
  d.Level_Br = 0, d.Temp_Br = 0, d.Free_LuckBr = 0;
  d.SaveDataPortugues();
  d.RateUs_Eua = 0, d.Music_Eua = u"On", d.Medal_Eua = 0, d.Rules_Eua = u"";
  d.Level_Eua = 0, d.Temp_Eua = 0, d.Free_LuckEua = 0;
  d.SaveDataEnglish();
  // The word books start again with the progressions.
  const auto log = [this](const std::string& line) { system().warn(line); };
  for (const char* book : {state::kBookPortugues, state::kBookEnglish}) d.wordBook(book).reset(log);
}

template class ThemeChoice<kEnglishTheme>;
template class ThemeChoice<kPortugueseTheme>;
template class TimedSwitch<kEnglishTheme>;
template class TimedSwitch<kPortugueseTheme>;

void registerControllers(platform::ControllerRegistry& r) {
  r.add<Initialize>("Initialize");
  r.add<Choose>("Choose");
  r.add<ChooseTheme>("ChooseTheme");
  r.add<EscolhaTema>("EscolhaTema");
  r.add<TempName>("TempName");
  r.add<TempName2>("TempName2");
  r.add<rotate>("rotate");
  r.add<ButtonTest>("ButtonTest");
}

}  // namespace lumeno::startup
