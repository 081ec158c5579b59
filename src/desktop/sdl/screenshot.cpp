// screenshot.cpp: one frame of a screen, through the headless driver, to a PNG.
#include <cstdio>
#include <stdexcept>

#include "desktop/frontends.h"
#include "desktop/sdl/ads_overlay.h"
#include "desktop/sdl/offscreen.h"
#include "driver/headless.h"
#include "game/game.h"

namespace lumeno::desktop {

namespace {

// --level and --night are the player's state, which only the game can set:
// they go through its script verbs, and wait for those verbs to exist.
void applyPlayerState(driver::Headless& game, const Options& options) {
  struct Wanted {
    bool asked;
    const char* verb;
    std::string argument;
    const char* flag;
  };
  const Wanted wanted[] = {
      {options.level != 0, "set level", std::to_string(options.level), "--level"},
      {options.night, "set theme", "night", "--night"},
  };
  for (const Wanted& w : wanted) {
    if (!w.asked) continue;
    const platform::ScriptVerb* found = nullptr;
    for (const platform::ScriptVerb& v : game.gameVerbs())
      if (v.name == w.verb) found = &v;
    if (!found) {
      std::fprintf(stderr, "lumeno: %s is not applied: the game has no \"%s\" script verb yet\n",
                   w.flag, w.verb);
      continue;
    }
    found->run(game, {w.argument});
  }
}

}  // namespace

int runScreenshot(const RunContext& context) {
  const Options& options = context.options;
  try {
    // A screenshot never touches the player's saves unless --data-dir says where.
    driver::Headless game(context.pack,
                          options.dataDir.empty() ? std::string() : context.dataFolder);
    applyPlayerState(game, options);
    // Other screens expect what the first one sets up (the player state
    // lives there), so the game starts as a player's would, then moves on.
    platform::ControllerRegistry names;
    if (context.pack.contains("screens/" + game::registerGame(names))) game.start();
    if (!options.screen.empty()) game.open(options.screen);
    game.advance(0.1);
    // --panel ad:interstitial (ad:rewarded, ad:banner) draws a house advertisement on top.
    auto houseAd = stageHouseAd(options.panel);
    if (!options.panel.empty() && !houseAd) {
      platform::Element* panel = game.engine().find(options.panel);
      if (!panel) {
        std::fprintf(stderr, "lumeno: no element named '%s' on screen '%s'\n",
                     options.panel.c_str(), game.screenName().c_str());
        return 1;
      }
      for (platform::Element* e = panel; e; e = e->parent()) e->setActive(true);
    }
    Offscreen canvas(context.pack, options.width, options.height, [](const std::string& line) {
      std::fprintf(stderr, "lumeno: %s\n", line.c_str());
    });
    if (houseAd) {
      AdsOverlay overlay(&houseAd->ads);
      const platform::Screen* screen = game.engine().screen();
      canvas.draw(screen ? &screen->layout : nullptr, overlay.roots(game.engine()));
    } else {
      canvas.draw(game.engine());
    }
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
