// window_unavailable.cpp: the window and screenshots in a build without SDL2.
#include <cstdio>

#include "desktop/frontends.h"

#if !defined(LUMENO_WITH_SDL)

namespace lumeno::desktop {

// main falls back to the text mode.
int runWindow(const RunContext&) { return kNoDisplay; }

int runScreenshot(const RunContext&) {
  std::fprintf(stderr, "lumeno: this build has no SDL2, so it cannot take screenshots\n");
  return 1;
}

}  // namespace lumeno::desktop

#endif
