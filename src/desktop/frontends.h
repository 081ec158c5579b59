// frontends.h: the ways the lumeno program can run the game.
#pragma once

#include <string>

#include "desktop/options.h"
#include "platform/resource_pack.h"

namespace lumeno::desktop {

// What every front end gets: the parsed command line, the pack, the data folder.
struct RunContext {
  const Options& options;
  const platform::ResourcePack& pack;
  std::string dataFolder;
};

// The SDL2 window. Returns the exit code; 3 when no display can be opened.
int runWindow(const RunContext& context);
// One frame of a screen rendered to a PNG through the software renderer.
int runScreenshot(const RunContext& context);
// The accessible terminal view.
int runText(const RunContext& context);

inline constexpr int kNoDisplay = 3;

// The program's clock for start-up timing: main marks its start first thing.
void markStart();
double secondsSinceStart();

}  // namespace lumeno::desktop
