// screenshot.cpp: one frame of a screen, through the headless driver, to a PNG.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "desktop/frontends.h"
#include "view/letter_tiles.h"
#include "sdl/ads_overlay.h"
#include "desktop/sdl/offscreen.h"
#include "driver/headless.h"
#include "driver/script.h"
#include "game/game.h"

namespace lumeno::desktop {

namespace {

// The player's state is the game's, so it is set through the game's own
// script verb, "set field", on the PlayerData the first screen starts.
// Without one (a pack with no game) a field asked for on the command line
// is reported; the theme and language a screen implies are left alone.
class PlayerFields {
 public:
  explicit PlayerFields(driver::Headless& game) : game_(game) {
    for (const platform::ScriptVerb& v : game.gameVerbs()) {
      if (v.name == "set field") set_ = &v;
      if (v.name == "expect field") expect_ = &v;
    }
  }

  bool set(const std::string& field, const std::string& value, const char* flag) {
    try {
      if (!set_) throw platform::ScriptError("the game has no \"set field\" script verb");
      set_->run(game_, {field, value});
      return true;
    } catch (const platform::ScriptError& e) {
      if (flag) std::fprintf(stderr, "lumeno: %s is not applied: %s\n", flag, e.what());
      return false;
    }
  }

  // The field's value, when the game has it.
  bool is(const std::string& field, const std::string& value) {
    try {
      if (!expect_) return false;
      expect_->run(game_, {field, value});
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }

 private:
  driver::Headless& game_;
  const platform::ScriptVerb* set_ = nullptr;
  const platform::ScriptVerb* expect_ = nullptr;
};

void applyPlayerState(driver::Headless& game, const Options& options) {
  PlayerFields fields(game);
  // The screens of both languages keep whatever the run has.
  if (services::AdLanguage language = services::languageOfScreen(options.screen);
      language != services::AdLanguage::Unchosen)
    fields.set("typeLanguage", language == services::AdLanguage::Portuguese ? "1" : "2", nullptr);
  // Day unless --night: mode true is the day theme.
  fields.set("mode", options.night ? "false" : "true", options.night ? "--night" : nullptr);
  if (options.level != 0) {
    // Only 1 plays in Portuguese; 2, and 0 before a choice, in English.
    bool portuguese = fields.is("typeLanguage", "1");
    fields.set(portuguese ? "Level_Br" : "Level_Eua", std::to_string(options.level), "--level");
  }
}

std::string readScript(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read script " + file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int runScreenshot(const RunContext& context) {
  const Options& options = context.options;
  try {
    // A screenshot never touches the player's saves unless --data-dir says where.
    driver::Headless game(context.pack, options.dataDir.empty() ? std::string() : context.dataFolder);
    if (!options.script.empty()) {
      // The script sets the scene, from its own "start" on.
      auto result = driver::runScript(game, readScript(options.script));
      if (!result.ok) {
        std::fprintf(stderr, "%s\n", result.report(options.script).c_str());
        return 1;
      }
    } else {
      // Other screens expect what the first one sets up (the player state
      // lives there), so the game starts as a player's would, then moves on.
      platform::ControllerRegistry names;
      if (context.pack.contains("screens/" + game::registerGame(names))) game.start();
    }
    if (!options.screen.empty()) {
      applyPlayerState(game, options);
      game.open(options.screen);
    }
    game.advance(0.1);
    // --panel ad:interstitial (ad:rewarded, ad:banner) draws a house advertisement on top.
    auto houseAd = sdl::stageHouseAd(options.panel);
    if (!options.panel.empty() && !houseAd) {
      platform::Element* panel = game.engine().find(options.panel);
      if (!panel) {
        std::fprintf(stderr, "lumeno: no element named '%s' on screen '%s'\n", options.panel.c_str(),
                     game.screenName().c_str());
        return 1;
      }
      for (platform::Element* e = panel; e; e = e->parent()) e->setActive(true);
    }
    Offscreen canvas(context.pack, options.width, options.height,
                     [](const std::string& line) { std::fprintf(stderr, "lumeno: %s\n", line.c_str()); });
    const platform::Screen* screen = game.engine().screen();
    std::unique_ptr<sdl::AdsOverlay> overlay;
    if (houseAd) overlay = std::make_unique<sdl::AdsOverlay>(&houseAd->ads);
    view::Roots roots = overlay ? overlay->roots(game.engine()) : game.engine().drawRoots();
    view::LetterTiles tiles = view::letterTiles(roots, screen ? screen->layout.canvasWidth : 540);
    sdl::DrawState state;
    state.tiles = &tiles;
    canvas.draw(screen ? &screen->layout : nullptr, roots, state);
    if (std::string why = canvas.savePng(options.screenshot); !why.empty()) {
      std::fprintf(stderr, "lumeno: cannot write %s\n", why.c_str());
      return 1;
    }
    return 0;
  } catch (const platform::LayoutError&) {
    throw;  // main reports these
  } catch (const std::exception& e) {
    // A bad screen or panel name, a failing verb, no drawing surface.
    std::fprintf(stderr, "lumeno: %s\n", e.what());
    return 1;
  }
}

}  // namespace lumeno::desktop
