// main.cpp: the lumeno program: window, text mode, scripts and screenshots.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <unistd.h>
#if LUMENO_WITH_SDL
#include <SDL.h>
#endif

#include "desktop/desktop_system.h"
#include "desktop/frontends.h"
#include "desktop/notify/libnotify_show.h"
#include "desktop/options.h"
#include "driver/headless.h"
#include "driver/script.h"
#include "platform/atomic_file.h"
#include "platform/data_folder.h"
#include "platform/layout.h"

namespace fs = std::filesystem;
using namespace lumeno;

namespace {

std::string programFolder() {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.parent_path().string();
}

// --pack, then LUMENO_PACK, then beside the program (a build tree), then its
// prefix's share folder (an install). Nothing of the machine that built it:
// an installed game never reads a path another user could plant a pack at.
// Empty, with the places looked at in `looked`, when none is there.
std::string findPack(const desktop::Options& options, std::string& looked) {
  if (!options.pack.empty()) return options.pack;
  if (const char* env = std::getenv("LUMENO_PACK"); env && *env) return env;
  std::string here = programFolder();
  if (here.empty()) {
    looked = "the program's own folder (/proc/self/exe cannot be read)";
    return {};
  }
  for (const fs::path& candidate :
       {fs::path(here) / "lumeno.pack", (fs::path(here) / "../share/lumeno/lumeno.pack").lexically_normal()}) {
    std::error_code ec;
    if (fs::exists(candidate, ec)) return candidate.string();
    looked += (looked.empty() ? "" : " and ") + candidate.string();
  }
  return {};
}

// In a temporary folder of its own, or in the one --data-dir names.
int runScriptFile(const std::string& file, const std::string& text, const platform::ResourcePack& pack,
                  const std::string& folder) {
  driver::Headless game(pack, folder);
  auto result = driver::runScript(game, text);
  std::printf("%s\n", result.report(file).c_str());
  return result.ok ? 0 : 1;
}

// The line goes to stderr; a game that would open a window shows it in a
// message box as well, since a player who started it from a menu sees no terminal.
void reportBusy(const std::string& line, bool window) {
  std::fprintf(stderr, "lumeno: %s\n", line.c_str());
#if LUMENO_WITH_SDL
  if (window) SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Lumeno", line.c_str(), nullptr);
#else
  (void)window;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  desktop::markStart();
  desktop::Options options;
  std::string error;
  if (!desktop::parseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "lumeno: %s\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(desktop::helpText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("lumeno %s\n", LUMENO_VERSION);
    return 0;
  }
  // A script that cannot be read (missing, a folder) is a wrong command line,
  // found before anything else is loaded.
  std::string scriptText;
  if (!options.script.empty()) {
    // A scenario is a few hundred lines; anything past a mebibyte is no script.
    auto bytes = platform::readFile(options.script, std::size_t{1} << 20, &error);
    if (!bytes) {
      std::fprintf(stderr, "lumeno: cannot read script %s: %s\n", options.script.c_str(), error.c_str());
      return 2;
    }
    scriptText.assign(bytes->begin(), bytes->end());
  }
  std::string looked;
  std::string packFile = findPack(options, looked);
  if (packFile.empty()) {
    std::fprintf(stderr, "lumeno: no resource pack found: looked for %s; give one with --pack FILE or LUMENO_PACK\n",
                 looked.c_str());
    return 1;
  }
  auto pack = platform::ResourcePack::open(packFile, error);
  if (!pack) {
    std::fprintf(stderr, "lumeno: %s\n", error.c_str());
    return 1;
  }
  try {
    // A screenshot or a script without --data-dir plays in a folder of its
    // own and touches no data folder at all.
    const bool ownFolder = (!options.screenshot.empty() || !options.script.empty()) && options.dataDir.empty();
    std::string folder = options.dataDir.empty() ? desktop::defaultDataFolder() : options.dataDir;
    if (ownFolder) folder.clear();
    if (!ownFolder && folder.empty()) {
      std::fprintf(stderr, "lumeno: %s\n", desktop::ensureFolder(folder).c_str());
      return 1;
    }
    if (!options.command.empty() && options.command[0] == "remind") {
      if (std::string why = desktop::ensureFolder(folder); !why.empty()) {
        std::fprintf(stderr, "lumeno: %s\n", why.c_str());
        return 1;
      }
      auto report = desktop::deliverDueReminders(folder, desktop::DesktopSystem(folder).now());
      if (!report.problem.empty()) {
        std::fprintf(stderr, "lumeno: %s\n", report.problem.c_str());
        return 1;
      }
      return 0;
    }
    // One game per data folder, locked on the folder itself and written
    // through the descriptor that holds the lock.
    platform::DataFolder data;
    if (!ownFolder) {
      const auto log = [](const std::string& line) { std::fprintf(stderr, "lumeno: %s\n", line.c_str()); };
      switch (data.open(folder, platform::DataFolder::Locking::Exclusive, error, log)) {
        case platform::DataFolder::Opened::Held: break;
        case platform::DataFolder::Opened::Busy:
          reportBusy(platform::folderBusyMessage(folder), options.screenshot.empty() && !options.text);
          return 1;
        case platform::DataFolder::Opened::NotLocked:
          // Without the lock another game could play the same folder: the
          // game plays on from memory and saves nothing.
          std::fprintf(stderr, "lumeno: %s; playing on without saving\n", error.c_str());
          break;
        case platform::DataFolder::Opened::Failed: std::fprintf(stderr, "lumeno: %s\n", error.c_str()); return 1;
      }
    }
    // With --screenshot the script sets the scene of the picture instead.
    if (!options.script.empty() && options.screenshot.empty())
      return runScriptFile(options.script, scriptText, *pack, options.dataDir.empty() ? std::string() : folder);
    desktop::RunContext context{options, *pack, folder};
    if (!options.screenshot.empty()) return desktop::runScreenshot(context);
    if (options.text) return desktop::runText(context);
    int rc = desktop::runWindow(context);
    if (rc == desktop::kNoDisplay) {
      std::fprintf(stderr, "lumeno: no display could be opened; playing in the terminal instead\n");
      return desktop::runText(context);
    }
    return rc;
  } catch (const platform::LayoutError& e) {
    std::fprintf(stderr, "lumeno: %s\n", e.what());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lumeno: internal error: %s\n", e.what());
    return 1;
  }
}
