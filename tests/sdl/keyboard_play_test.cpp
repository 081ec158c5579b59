// The real game with the keyboard alone: a level played with Tab and Enter on
// the letter tiles, and Escape closing every panel that has a way out.
#if defined(LUMENO_WITH_SDL)

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "support/screen_fixture.h"
#include "view/scene_queries.h"
#include "sdl/window_input.h"
#include "scene_geometry.h"
#include "screen_catalogue.h"

namespace lumeno::sdl_test {
namespace {

class KeyboardPlay : public ::testing::Test {
 protected:
  void SetUp() override { test_support::useNoDisplay(); }

  void key(SDL_Keycode code, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = code;
    e.key.keysym.mod = mod;
    input_.handle(e, stage_->h.engine(), viewport_, 1, 1, 0);
    // As the window runs: the engine's frame, then the input follows the tree.
    stage_->h.advance(1.0 / 60);
    input_.refresh(stage_->h.engine());
  }

  void text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    input_.handle(e, stage_->h.engine(), viewport_, 1, 1, 0);
    stage_->h.advance(1.0 / 60);
    input_.refresh(stage_->h.engine());
  }

  // Tabs until the focus is on the tile of that letter (or the element), at most once round.
  void tabToTile(const std::u16string& letter) {
    for (int i = 0; i < 40; ++i) {
      int t = input_.focusedTile();
      if (t >= 0) {
        const view::LetterTile& tile = input_.tiles().tiles[static_cast<std::size_t>(t)];
        if (tile.letter == letter && !tile.used) return;
      }
      key(SDLK_TAB);
    }
    FAIL() << "no tile " << platform::u8(letter) << " on the way";
  }
  void tabTo(const std::string& name) {
    for (int i = 0; i < 40; ++i) {
      if (input_.focused() && input_.focused()->name() == name) return;
      key(SDLK_TAB);
    }
    FAIL() << name << " is not on the way";
  }

  std::unique_ptr<SceneStage> stage_;
  sdl::WindowInput input_;
  view::Viewport viewport_ = view::fitCanvas(540, 960, 540, 960);
};

TEST_F(KeyboardPlay, ALevelIsPlayedWithTabAndEnterOnTheTiles) {
  for (int language : {kPortuguese, kEnglish}) {
    const std::string screen = language == kPortuguese ? "Portugues" : "English";
    SCOPED_TRACE(screen);
    stage_ = std::make_unique<SceneStage>();
    input_ = sdl::WindowInput();
    stage_->stage({screen, language, true, "first-level"});
    input_.refresh(stage_->h.engine());
    ASSERT_TRUE(input_.tiles().shown());
    // Level 1: ALGO gives LAGO, THIS gives HITS, typed as the word is stored.
    std::u16string word = language == kPortuguese ? u"LAGO" : u"HITS";
    for (char16_t c : word) {
      tabToTile(std::u16string(1, c));
      key(SDLK_RETURN);
    }
    EXPECT_EQ(stage_->h.text("Entrada"), word);
    tabTo("Ok");
    key(SDLK_RETURN);
    EXPECT_TRUE(stage_->h.visible("Certo"));
    stage_->h.advance(2.5);
    input_.refresh(stage_->h.engine());
    ASSERT_TRUE(stage_->h.visible("ImgNextLevel"));
    EXPECT_FALSE(input_.tiles().shown());
    // Only the panel's button is on the way now.
    EXPECT_EQ(view::focusOrder(stage_->h.engine().drawRoots()),
              (std::vector<platform::Element*>{&stage_->h.element("ButtonNextLevel")}));
    tabTo("ButtonNextLevel");
    key(SDLK_RETURN);
    EXPECT_EQ(stage_->h.screenName(), "freeLuck");
  }
}

TEST_F(KeyboardPlay, AfterARefusedWordTheNextOneIsTypedWithoutClearingFirst) {
  stage_ = std::make_unique<SceneStage>();
  stage_->stage({"Portugues", kPortuguese, true, "first-level"});
  input_.refresh(stage_->h.engine());
  text("gal");
  key(SDLK_RETURN);
  EXPECT_TRUE(stage_->h.visible("Errado"));  // judged on the word as typed
  EXPECT_EQ(stage_->h.text("Entrada"), u"gal");
  EXPECT_EQ(input_.selected(), &stage_->h.element("Entrada"));
  // ALGO is the main word; LAGO goes in over the refused word.
  text("l");
  EXPECT_EQ(stage_->h.text("Entrada"), u"l");
  EXPECT_EQ(input_.selected(), nullptr);
  text("ago");
  key(SDLK_RETURN);
  EXPECT_TRUE(stage_->h.visible("Certo"));
}

TEST_F(KeyboardPlay, EscapeFindsTheWayOutOfEveryPanel) {
  struct Case {
    std::string screen;
    std::string state;
    std::string panel;  // hidden after Escape; empty when the screen changes
    std::string screenAfter;
  };
  const Case cases[] = {
      {"Portugues", "rules", "ImageRegras", "Portugues"},
      {"Portugues", "settings", "ButtonEnableEngrenagem", "Portugues"},
      {"English", "rate-us", "ImageRateUs", "English"},
      {"English", "quest", "ImageFundoQuest", "English"},
      {"Portugues", "quest-done", "ImageFundoQuest", "Portugues"},
      {"Portugues", "next-level", "", "freeLuck"},
      {"English", "loss", "", "English"},  // giving up starts the level again
      {"Portugues", "free-spin", "", ""},  // no way out: the spin is the way on
      {"Portugues", "ok", "", "Portugues"},
      {"English", "prize3", "", "English"},
      {"Portugues", "no-medals", "", "Portugues"},
      {"Portugues", "coming-soon", "", ""},  // the last level: nothing to close
  };
  for (const Case& c : cases) {
    std::string screen = c.state == "free-spin" || c.state == "ok" ? "freeLuck"
                         : c.state == "prize3"                     ? "luck"
                         : c.state == "no-medals"                  ? "Shop"
                                                                   : c.screen;
    int language = c.screen == "English" ? kEnglish : kPortuguese;
    SCOPED_TRACE(screen + "/" + c.state);
    stage_ = std::make_unique<SceneStage>();
    input_ = sdl::WindowInput();
    stage_->stage({screen, language, true, c.state});
    input_.refresh(stage_->h.engine());
    const platform::Screen* before = stage_->h.engine().screen();
    std::uint64_t serial = before->serial;
    platform::Element* way = view::escapeButton(stage_->h.engine().drawRoots());
    if (c.screenAfter.empty()) {
      EXPECT_EQ(way, nullptr) << way->name();
      continue;
    }
    ASSERT_NE(way, nullptr);
    key(SDLK_ESCAPE);
    EXPECT_EQ(stage_->h.screenName(), c.screenAfter);
    if (!c.panel.empty()) {
      EXPECT_EQ(stage_->h.engine().screen()->serial, serial);
      EXPECT_FALSE(stage_->h.visible(c.panel));
    } else {
      EXPECT_NE(stage_->h.engine().screen()->serial, serial);  // a new screen, or the same afresh
    }
  }
}

TEST_F(KeyboardPlay, TabStaysOnTheTopmostPanel) {
  for (const std::string state : {"rules", "settings", "rate-us", "quest", "loss", "next-level"}) {
    SCOPED_TRACE(state);
    stage_ = std::make_unique<SceneStage>();
    stage_->stage({"Portugues", kPortuguese, false, state});
    auto roots = stage_->h.engine().drawRoots();
    auto order = view::focusOrder(roots);
    ASSERT_FALSE(order.empty());
    // Everything on the way belongs to the one panel on top.
    const platform::Element* top = order.front();
    while (top->parent() && top->parent()->parent()) top = top->parent();
    for (platform::Element* e : order) {
      EXPECT_TRUE(e == top || isAncestor(*top, *e)) << e->name() << " is not on " << top->name();
      EXPECT_TRUE(view::reachable(roots, e)) << e->name();
    }
    EXPECT_EQ(std::find(order.begin(), order.end(), &stage_->h.element("Entrada")), order.end());
  }
}

}  // namespace
}  // namespace lumeno::sdl_test

#endif
