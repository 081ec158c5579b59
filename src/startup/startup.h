// startup.h: the way from the splash screen to a level screen.
//
// Splash (Initialize) -> "EscolhaOIdioma" (Choose) -> "nome"/"name" (theme
// choice, or a timed switch) -> "Portugues"/"English". The language and the
// theme are chosen anew on every run and never saved.
#pragma once

#include <string>

#include "platform/controller.h"
#include "state/player_data.h"

namespace lumeno::startup {

// Splash: moves on to the language choice after 3.5 s.
class Initialize : public platform::Controller {
 public:
  void onStart() override;
};

// Language choice.
class Choose : public platform::Controller {
 public:
  platform::Element* English = nullptr;
  platform::Element* Portuguese = nullptr;
  void bind(platform::Binder& b) override;
  void onStart() override;

 private:
  void EventChooseEnglish();
  void EventChoosePortuguese();
  state::PlayerData* gameControlData = nullptr;
};

// What differs between the two theme screens.
struct ThemeProfile {
  const char* dayButton;
  const char* nightButton;
  const char16_t* fase;  // the level screen switched to
};
inline constexpr ThemeProfile kEnglishTheme{"buttonDay", "buttonNight", u"English"};
inline constexpr ThemeProfile kPortugueseTheme{"buttonDia", "buttonNoite", u"Portugues"};

// Theme choice: day or night, then the language's level screen.
template <const ThemeProfile& P>
class ThemeChoice : public platform::Controller {
 public:
  platform::Element* day = nullptr;
  platform::Element* night = nullptr;
  void bind(platform::Binder& b) override {
    b.ref(P.dayButton, day);
    b.ref(P.nightButton, night);
  }
  void onStart() override;

 private:
  void choose(bool dayTheme);
  state::PlayerData* gameControlData = nullptr;
  std::u16string fase = P.fase;
};
using ChooseTheme = ThemeChoice<kEnglishTheme>;
using EscolhaTema = ThemeChoice<kPortugueseTheme>;

// Timed switch to a level screen 3.5 s after its screen starts.
template <const ThemeProfile& P>
class TimedSwitch : public platform::Controller {
 public:
  void onStart() override;

 private:
  std::u16string Fase = P.fase;
};
using TempName = TimedSwitch<kPortugueseTheme>;
using TempName2 = TimedSwitch<kEnglishTheme>;

// Turns its element by valor degrees per second.
class rotate : public platform::Controller {
 public:
  std::int32_t valor = 0;
  void bind(platform::Binder& b) override { b.field("valor", valor); }
  void update(float elapsed) override;
};

// The reset test button: both languages back to a new player's state.
class ButtonTest : public platform::Controller {
 public:
  platform::Element* Test = nullptr;
  void bind(platform::Binder& b) override { b.ref("Test", Test); }
  void onStart() override;

 private:
  void EventTest();
  state::PlayerData* gameControlData = nullptr;
};

void registerControllers(platform::ControllerRegistry& registry);

}  // namespace lumeno::startup
