// Pointer, touch and keyboard rules of the window, fed with made-up SDL events.
#if defined(LUMENO_WITH_SDL)

#include "sdl/window_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>

#include "support/screen_fixture.h"
#include "view/scene_queries.h"
#include "driver/headless.h"

namespace lumeno::sdl {
namespace {

using test_support::inputPack;
using test_support::screenJson;

class WindowInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game_.open("Play");
    for (const char* name : {"Ok", "Hint", "Later", "DialogFechar"})
      game_.element(name).addPressHandler([this, name] { presses_.push_back(name); });
    input_.refresh(engine());
  }

  platform::Engine& engine() { return game_.engine(); }

  void send(const SDL_Event& e) {
    input_.handle(e, engine(), viewport_, scaleX_, scaleY_, 0);
    engine().pumpInput();
  }
  void click(int x, int y) { clickFromTo(x, y, x, y); }
  void clickFromTo(int x0, int y0, int x1, int y1) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x0;
    e.button.y = y0;
    send(e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.x = x1;
    e.button.y = y1;
    send(e);
  }
  void key(SDL_Keycode code, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    send(e);
  }
  void text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    send(e);
  }

  platform::ResourcePack pack_ = inputPack();
  driver::Headless game_{pack_, std::string(), [](platform::ControllerRegistry&) {}};
  WindowInput input_;
  view::Viewport viewport_ = view::fitCanvas(540, 960, 540, 960);
  float scaleX_ = 1, scaleY_ = 1;
  std::vector<std::string> presses_;
};

TEST_F(WindowInputTest, ClicksPressTheButtonUnderThePointer) {
  click(140, 340);  // on the caption label inside Ok
  click(400, 340);
  click(140, 440);  // where the hidden button would be
  click(10, 600);   // nothing there
  EXPECT_EQ(presses_, (std::vector<std::string>{"Ok", "Hint"}));
}

TEST_F(WindowInputTest, ReleasingElsewhereCancelsTheClick) {
  clickFromTo(140, 340, 400, 340);
  clickFromTo(140, 340, 140, 700);
  EXPECT_TRUE(presses_.empty());
}

TEST_F(WindowInputTest, AnOpenDialogKeepsClicksOffWhatIsBeneath) {
  game_.element("Dialog").setActive(true);
  input_.refresh(engine());
  click(140, 340);  // Ok lies under the dialog's panel
  click(270, 480);  // the dialog's own button
  EXPECT_EQ(presses_, (std::vector<std::string>{"DialogFechar"}));
}

TEST_F(WindowInputTest, HighDensityPointerIsScaledToThePixels) {
  // A 540 x 960 window whose renderer has twice as many pixels each way.
  viewport_ = view::fitCanvas(540, 960, 1080, 1920);
  scaleX_ = scaleY_ = 2;
  click(400, 340);
  // A wide window: the canvas sits between bars and the pointer is shifted back.
  viewport_ = view::fitCanvas(540, 960, 1600, 960);
  scaleX_ = scaleY_ = 1;
  click(530 + 140, 340);
  click(140, 340);  // in the bar
  EXPECT_EQ(presses_, (std::vector<std::string>{"Hint", "Ok"}));
}

TEST_F(WindowInputTest, TypingGoesToTheFirstInputWithAccents) {
  ASSERT_EQ(input_.focused(), &game_.element("Word"));
  text("c");
  text("ç");
  text("ã");
  text("ê");
  EXPECT_EQ(game_.text("Word"), u"cçãê");
  key(SDLK_BACKSPACE);
  EXPECT_EQ(game_.text("Word"), u"cçã");
  text("abcdef");  // the input's maxLength stops it at six
  EXPECT_EQ(game_.text("Word"), u"cçãabc");
}

TEST_F(WindowInputTest, EnterPressesOk) {
  text("casa");
  key(SDLK_RETURN);
  key(SDLK_KP_ENTER);
  EXPECT_EQ(presses_, (std::vector<std::string>{"Ok", "Ok"}));
  game_.element("Ok").setActive(false);
  key(SDLK_RETURN);
  EXPECT_EQ(presses_.size(), 2u);
}

TEST_F(WindowInputTest, TabMovesFocusAndEnterOrSpacePressIt) {
  // Reading order: Word, Ok, Hint.
  key(SDLK_TAB);
  EXPECT_EQ(input_.focused(), &game_.element("Ok"));
  key(SDLK_TAB);
  EXPECT_EQ(input_.focused(), &game_.element("Hint"));
  EXPECT_TRUE(input_.drawState(0).focusRing);
  key(SDLK_RETURN);
  key(SDLK_SPACE);
  text(" ");  // the text event that comes with Space types nothing now
  EXPECT_EQ(game_.text("Word"), u"");
  key(SDLK_TAB);
  EXPECT_EQ(input_.focused(), &game_.element("Word"));
  key(SDLK_TAB, KMOD_LSHIFT);
  EXPECT_EQ(input_.focused(), &game_.element("Hint"));
  EXPECT_EQ(presses_, (std::vector<std::string>{"Hint", "Hint"}));
}

TEST_F(WindowInputTest, EscapePressesTheTopmostPanelsCloseButton) {
  key(SDLK_ESCAPE);  // no dialog: the screen's own Ok
  game_.element("Dialog").setActive(true);
  key(SDLK_ESCAPE);
  EXPECT_EQ(presses_, (std::vector<std::string>{"Ok", "DialogFechar"}));
}

TEST_F(WindowInputTest, FocusFollowsScreensAndVisibility) {
  key(SDLK_TAB);
  ASSERT_EQ(input_.focused(), &game_.element("Ok"));
  game_.element("Ok").setActive(false);
  input_.refresh(engine());
  EXPECT_EQ(input_.focused(), &game_.element("Word"));

  game_.open("Next");
  input_.refresh(engine());
  EXPECT_EQ(input_.focused(), &game_.element("Name"));
  text("Zé");
  EXPECT_EQ(game_.text("Name"), u"Zé");
  // Hover and press state of the old screen is gone, not dangling.
  DrawState s = input_.drawState(0);
  EXPECT_EQ(s.hovered, nullptr);
  EXPECT_EQ(s.pressed, nullptr);
}

TEST_F(WindowInputTest, CaretBlinksInRealTimeAndShowsAfterTyping) {
  EXPECT_TRUE(input_.drawState(0.2).caretOn);
  EXPECT_FALSE(input_.drawState(0.7).caretOn);
  EXPECT_TRUE(input_.drawState(1.2).caretOn);
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, "a", sizeof e.text.text);
  input_.handle(e, engine(), viewport_, 1, 1, 0.7);
  EXPECT_TRUE(input_.drawState(0.8).caretOn);
  // Ten seconds after the last key it holds still, shown.
  for (double now : {10.5, 10.69}) EXPECT_FALSE(input_.drawState(now).caretOn) << now;
  for (double now : {10.7, 11.0, 11.3, 60.0}) EXPECT_TRUE(input_.drawState(now).caretOn) << now;
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_LEFT;
  input_.handle(e, engine(), viewport_, 1, 1, 60.0);
  EXPECT_FALSE(input_.drawState(60.6).caretOn);  // and blinks again after a key
}

// ---- letter tiles, covered controls, backdrops ----

platform::ResourcePack levelPack() {
  platform::ResourcePack pack;
  pack.put("screens/Level", screenJson(R"(
    {"name": "TextWordActive", "kind": "label", "rect": [20, 150, 500, 80], "text": "MÃE"},
    {"name": "Entrada", "kind": "input", "rect": [40, 250, 330, 64]},
    {"name": "Ok", "kind": "button", "rect": [385, 250, 115, 64]},
    {"name": "Shop", "kind": "button", "rect": [20, 800, 100, 60]},
    {"name": "Settings", "kind": "button", "rect": [0, 0, 540, 960], "background": "#000000CC",
     "visible": false, "children": [
      {"name": "Music", "kind": "button", "rect": [90, 300, 360, 60]},
      {"name": "Privacy", "kind": "button", "rect": [90, 400, 360, 60]}]}
  )"));
  return pack;
}

class WindowTilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game_.open("Level");
    for (const char* name : {"Ok", "Shop", "Settings", "Music", "Privacy"})
      game_.element(name).addPressHandler([this, name] { presses_.push_back(name); });
    input_.refresh(game_.engine());
  }
  void send(const SDL_Event& e) {
    input_.handle(e, game_.engine(), viewport_, 1, 1, 0);
    game_.engine().pumpInput();
  }
  void click(float x, float y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(x);
    e.button.y = static_cast<int>(y);
    send(e);
    e.type = SDL_MOUSEBUTTONUP;
    send(e);
  }
  void key(SDL_Keycode code, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    send(e);
  }
  void text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    send(e);
  }
  const view::LetterTile& tile(std::size_t i) { return input_.tiles().tiles.at(i); }
  void clickTile(std::size_t i) {
    const platform::Rect& r = tile(i).rect;
    click(r.x + r.w / 2, r.y + r.h / 2);
  }
  std::u16string typed() { return game_.element("Entrada").text; }

  platform::ResourcePack pack_ = levelPack();
  driver::Headless game_{pack_, std::string(), [](platform::ControllerRegistry&) {}};
  WindowInput input_;
  view::Viewport viewport_ = view::fitCanvas(540, 960, 540, 960);
  std::vector<std::string> presses_;
};

TEST_F(WindowTilesTest, ClickingTilesTypesAndTheKeyboardStillTypesAfter) {
  ASSERT_TRUE(input_.tiles().shown());
  ASSERT_EQ(input_.tiles().tiles.size(), 6u);  // M Ã E, delete, clear, shuffle
  clickTile(1);
  clickTile(0);
  EXPECT_EQ(typed(), u"ÃM");
  input_.refresh(game_.engine());
  EXPECT_TRUE(tile(0).used && tile(1).used && !tile(2).used);
  clickTile(0);  // used: nothing more
  EXPECT_EQ(typed(), u"ÃM");
  text("e");  // the input kept the focus
  EXPECT_EQ(typed(), u"ÃMe");
  clickTile(3);
  EXPECT_EQ(typed(), u"ÃM");
  clickTile(4);
  EXPECT_EQ(typed(), u"");
  EXPECT_TRUE(presses_.empty());
}

TEST_F(WindowTilesTest, TabReachesTheTilesAndEnterOrSpaceTypesThem) {
  // Reading order: the input and Ok, the tiles under them, then Shop.
  key(SDLK_TAB);
  EXPECT_EQ(input_.focused(), &game_.element("Ok"));
  key(SDLK_TAB);
  EXPECT_EQ(input_.focusedTile(), 0);
  EXPECT_TRUE(input_.drawState(0).focusRing);
  EXPECT_EQ(input_.drawState(0).focusedTile, 0);
  key(SDLK_RETURN);
  key(SDLK_TAB);
  key(SDLK_TAB);
  key(SDLK_SPACE);
  EXPECT_EQ(typed(), u"ME");
  for (int i = 0; i < 4; ++i) key(SDLK_TAB);  // delete, clear, shuffle, Shop
  EXPECT_EQ(input_.focused(), &game_.element("Shop"));
  for (int i = 0; i < 3; ++i) key(SDLK_TAB, KMOD_LSHIFT);
  EXPECT_EQ(input_.focusedTile(), 3);
  key(SDLK_RETURN);  // delete
  EXPECT_EQ(typed(), u"M");
  key(SDLK_TAB, KMOD_LSHIFT);
  key(SDLK_TAB, KMOD_LSHIFT);
  key(SDLK_TAB, KMOD_LSHIFT);
  key(SDLK_TAB, KMOD_LSHIFT);
  EXPECT_EQ(input_.focused(), &game_.element("Ok"));
  key(SDLK_RETURN);
  EXPECT_EQ(presses_, (std::vector<std::string>{"Ok"}));
}

TEST_F(WindowTilesTest, AfterOkTheWordIsSelectedAndTheNextKeyOrTileReplacesIt) {
  struct Case {
    const char* what;
    std::function<void()> then;
    const char16_t* after;  // the input once "s" is typed after `then`
  };
  const Case cases[] = {
      {"a typed letter", [this] { text("e"); }, u"es"},
      {"a letter tile", [this] { clickTile(0); }, u"Ms"},
      {"Backspace", [this] { key(SDLK_BACKSPACE); }, u"s"},
      {"the delete tile", [this] { clickTile(3); }, u"s"},
      {"the clear tile", [this] { clickTile(4); }, u"s"},
      {"an arrow key", [this] { key(SDLK_LEFT); }, u"mães"},
      {"End", [this] { key(SDLK_END); }, u"mães"},
      {"a click in the box", [this] { click(100, 280); }, u"mães"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game_.element("Entrada").text.clear();
    text("mãe");
    key(SDLK_RETURN);
    input_.refresh(game_.engine());
    // OK pressed, the word as typed left for the game to read, and selected.
    EXPECT_EQ(presses_.back(), "Ok");
    EXPECT_EQ(typed(), u"mãe");
    EXPECT_EQ(input_.selected(), &game_.element("Entrada"));
    EXPECT_EQ(input_.drawState(0).selected, &game_.element("Entrada"));
    EXPECT_TRUE(input_.tiles().replacing);
    EXPECT_FALSE(tile(0).used);  // every tile can start the next word
    c.then();
    input_.refresh(game_.engine());
    EXPECT_EQ(input_.selected(), nullptr);
    text("s");
    EXPECT_EQ(typed(), c.after);
  }
}

TEST_F(WindowTilesTest, OkJudgesTheWordBeforeItWhenTheNextKeysComeInTheSameFrame) {
  std::vector<std::u16string> judged;
  game_.element("Ok").addPressHandler([this, &judged] { judged.push_back(typed()); });
  text("mãe");
  // Enter, then the next word, in one batch of events before the engine's frame.
  auto raw = [this](SDL_Event e) { input_.handle(e, game_.engine(), viewport_, 1, 1, 0); };
  SDL_Event enter{};
  enter.type = SDL_KEYDOWN;
  enter.key.keysym.sym = SDLK_RETURN;
  SDL_Event typing{};
  typing.type = SDL_TEXTINPUT;
  SDL_strlcpy(typing.text.text, "me", sizeof typing.text.text);
  raw(enter);
  raw(typing);
  raw(enter);
  game_.engine().pumpInput();
  EXPECT_EQ(judged, (std::vector<std::u16string>{u"mãe", u"me"}));
  EXPECT_EQ(typed(), u"me");
}

TEST_F(WindowTilesTest, EveryOkSelectsCtrlASelectsAndOtherChangesEndIt) {
  text("ma");
  clickTile(5);  // shuffling is no press of OK
  EXPECT_EQ(input_.selected(), nullptr);
  click(440, 280);  // OK with the pointer
  EXPECT_EQ(input_.selected(), &game_.element("Entrada"));
  key(SDLK_RETURN);  // OK again, the word still selected
  EXPECT_EQ(presses_, (std::vector<std::string>{"Ok", "Ok"}));
  EXPECT_EQ(input_.selected(), &game_.element("Entrada"));
  // The game changing the text ends the selection.
  game_.element("Entrada").text = u"x";
  input_.refresh(game_.engine());
  EXPECT_EQ(input_.selected(), nullptr);
  text("y");
  EXPECT_EQ(typed(), u"xy");

  key(SDLK_a, KMOD_LCTRL);
  EXPECT_EQ(input_.selected(), &game_.element("Entrada"));
  text("é");
  EXPECT_EQ(typed(), u"é");
  key(SDLK_a);  // without Ctrl: nothing selected
  EXPECT_EQ(input_.selected(), nullptr);
  // An empty input has nothing to select, after OK or Ctrl+A.
  key(SDLK_BACKSPACE);
  key(SDLK_RETURN);
  key(SDLK_a, KMOD_RCTRL);
  EXPECT_EQ(input_.selected(), nullptr);
  // A new screen starts with nothing selected.
  text("me");
  key(SDLK_RETURN);
  game_.open("Level");
  input_.refresh(game_.engine());
  EXPECT_EQ(input_.selected(), nullptr);
}

TEST_F(WindowTilesTest, TheShuffleTileShowsANewOrderEachPressByPointerOrKeyboard) {
  auto shown = [this] {
    std::u16string out;
    for (const view::LetterTile& t : input_.tiles().tiles)
      if (t.kind == view::LetterTile::Kind::Letter) out += t.letter;
    return out;
  };
  ASSERT_EQ(tile(5).kind, view::LetterTile::Kind::Shuffle);
  std::u16string before = shown();
  EXPECT_EQ(before, u"MÃE");
  for (int press = 0; press < 12; ++press) {
    clickTile(5);
    input_.refresh(game_.engine());
    std::u16string now = shown();
    EXPECT_NE(now, before) << press;
    EXPECT_TRUE(std::is_permutation(now.begin(), now.end(), before.begin(), before.end()));
    before = now;
  }
  // The keyboard reaches it: Ok, three letters, delete, clear, shuffle.
  for (int i = 0; i < 7; ++i) key(SDLK_TAB);
  ASSERT_EQ(input_.focusedTile(), 5);
  key(SDLK_RETURN);
  input_.refresh(game_.engine());
  EXPECT_NE(shown(), before);
  // The word the rules read and the input stay; the first tile types what it shows.
  EXPECT_EQ(game_.element("TextWordActive").text, u"MÃE");
  EXPECT_EQ(typed(), u"");
  clickTile(0);
  EXPECT_EQ(typed(), shown().substr(0, 1));
  EXPECT_TRUE(presses_.empty());
  // A new main word is shown in its own order.
  game_.element("TextWordActive").text = u"SOL";
  input_.refresh(game_.engine());
  EXPECT_EQ(shown(), u"SOL");
}

TEST_F(WindowTilesTest, WhatAPanelCoversTakesNoKeysAndEscapeClosesABackdrop) {
  game_.element("Settings").setActive(true);
  input_.refresh(game_.engine());
  EXPECT_FALSE(input_.tiles().shown());
  text("x");  // the input lies under the panel
  EXPECT_EQ(typed(), u"");
  key(SDLK_RETURN);  // so does Ok
  EXPECT_TRUE(presses_.empty());
  // Tab goes round what the panel shows: the backdrop itself and its buttons.
  std::vector<platform::Element*> seen;
  for (int i = 0; i < 3; ++i) {
    key(SDLK_TAB);
    seen.push_back(input_.focused());
  }
  EXPECT_EQ(seen, (std::vector<platform::Element*>{&game_.element("Settings"), &game_.element("Music"),
                                                   &game_.element("Privacy")}));
  key(SDLK_TAB);
  EXPECT_EQ(input_.focused(), &game_.element("Settings"));
  key(SDLK_ESCAPE);  // no button named as a way out: the backdrop closes itself
  EXPECT_EQ(presses_, (std::vector<std::string>{"Settings"}));
}

TEST_F(WindowTilesTest, ATapInTheBarsClosesOnlyABackdropPanel) {
  // A tall window: bars of 120 pixels above and below the canvas.
  viewport_ = view::fitCanvas(540, 960, 540, 1200);
  click(60, 1190);  // below Shop, in the bar
  click(60, 5);
  EXPECT_TRUE(presses_.empty());
  click(60, 950);  // Shop itself, shifted down by the bar
  game_.element("Settings").setActive(true);
  input_.refresh(game_.engine());
  click(270, 5);
  click(530, 1195);
  EXPECT_EQ(presses_, (std::vector<std::string>{"Shop", "Settings", "Settings"}));
}

}  // namespace
}  // namespace lumeno::sdl

#endif
