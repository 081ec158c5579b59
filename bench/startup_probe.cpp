// startup_probe.cpp: one start of the game as the start-up benchmark counts it.
//
//   lumeno_startup_probe DATA_DIR PACK            prints "NS KB" and exits at the first frame
//   lumeno_startup_probe --prepare DATA_DIR PACK  plays once, leaving a returning player's folder
//
// NS is CLOCK_MONOTONIC (steady_clock) at the first frame of the level screen,
// KB the peak resident memory of this process so far (VmHWM).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "driver/headless.h"
#include "platform/resource_pack.h"
#include "state/player_data.h"

namespace {

long long peakResidentKb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6));
  return -1;
}

// The returning player of the benchmark: level 12, with a quest under way.
constexpr std::int32_t kLevel = 12;

}  // namespace

int main(int argc, char** argv) {
  using namespace lumeno;
  const bool prepare = argc == 4 && std::strcmp(argv[1], "--prepare") == 0;
  if (!prepare && argc != 3) {
    std::fprintf(stderr, "usage: %s [--prepare] DATA_DIR PACK\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[prepare ? 2 : 1];
  std::string error;
  auto pack = platform::ResourcePack::open(argv[prepare ? 3 : 2], error);
  if (!pack) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  driver::Headless h(*pack, folder);
  h.start();
  h.advance(3.5);
  h.press("Portuguese");
  if (h.screenName() == "nome") h.press("buttonDia");
  if (prepare) {
    state::PlayerData::gameControl->Level_Br = kLevel;
    state::PlayerData::gameControl->SaveDataPortugues();
    state::PlayerData::gameControl->SaveDataAds();
    h.store().setInt("valorBr", 2);
    return 0;
  }
  h.advance(1.0 / 60);
  const long long ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
  // The saves were read: the level screen shows the saved level.
  if (h.screenName() != "Portugues" || h.text("TextGeral") != u"nivel:" + std::u16string(u"12")) {
    std::fprintf(stderr, "start-up ended on %s, not the saved level\n", h.screenName().c_str());
    _exit(1);
  }
  std::printf("%lld %lld\n", ns, peakResidentKb());
  std::fflush(stdout);
  _exit(0);  // the figure ends at the first frame, before any teardown
}
