// run_common.h: the game over the desktop's real services, shared by the window and the text mode.
#pragma once

#include <memory>
#include <string>

#include "desktop/desktop_system.h"
#include "desktop/frontends.h"
#include "services/reminders.h"
#include "platform/ads.h"
#include "platform/controller.h"
#include "platform/engine.h"
#include "platform/fakes.h"
#include "platform/key_value_file.h"

namespace lumeno::desktop {

// The ads service of a desktop run, and the one place it is chosen: the house
// advertisements, filling always (--ads=house) or never (--ads=none).
std::unique_ptr<platform::AdsService> makeAdsService(const Options& options);

// Services, controllers and engine for one run on the player's data folder.
// Lives as long as the front end's loop; the engine goes first.
class DesktopGame {
 public:
  explicit DesktopGame(const RunContext& context);
  ~DesktopGame();
  DesktopGame(const DesktopGame&) = delete;
  DesktopGame& operator=(const DesktopGame&) = delete;

  // Opens the game's first screen; throws LayoutError when it cannot load.
  void start();

  platform::Engine& engine() { return *engine_; }
  DesktopSystem& system() { return system_; }
  const std::string& firstScreen() const { return firstScreen_; }

 private:
  DesktopSystem system_;
  platform::FileKeyValueStore store_;
  std::unique_ptr<platform::AdsService> ads_;
  // The pending reminder lives in the data folder until `lumeno remind` or a later run shows it.
  services::DesktopNotifications notifications_;
  platform::ControllerRegistry registry_;
  std::string firstScreen_;
  std::unique_ptr<platform::Engine> engine_;
};

}  // namespace lumeno::desktop
