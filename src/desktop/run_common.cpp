// run_common.cpp: building the services of a desktop run.
#include "desktop/run_common.h"

#include <chrono>

#include "desktop/notify/libnotify_show.h"
#include "services/house_ads.h"
#include "game/game.h"

namespace lumeno::desktop {

namespace {

std::chrono::steady_clock::time_point& startTime() {
  static std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  return start;
}

}  // namespace

void markStart() { startTime() = std::chrono::steady_clock::now(); }

double secondsSinceStart() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - startTime()).count();
}

std::unique_ptr<platform::AdsService> makeAdsService(const Options& options) {
  // Our own advertisements, offline: --ads=none makes every load fail.
  return std::make_unique<services::HouseAds>(options.ads == "none" ? services::HouseAds::Fill::Never
                                                                    : services::HouseAds::Fill::Always);
}

DesktopGame::DesktopGame(const RunContext& context)
    : system_(context.dataFolder),
      store_(context.dataFolder + game::kStoreFile, [this](const std::string& line) { system_.warn(line); }),
      ads_(makeAdsService(context.options)),
      notifications_(context.dataFolder, &context.pack, [this](const std::string& line) { system_.warn(line); }) {
  system_.setDebugMode(context.options.debug);
  firstScreen_ = game::registerGame(registry_);
  platform::Services services;
  services.system = &system_;
  services.store = &store_;
  services.ads = ads_.get();
  services.notifications = &notifications_;
  engine_ = std::make_unique<platform::Engine>(services, context.pack, registry_);
}

DesktopGame::~DesktopGame() { engine_.reset(); }

void DesktopGame::start() {
  // A reminder that fell due while the game was closed shows now.
  auto report = deliverDueReminders(system_.dataFolder(), system_.now());
  if (!report.problem.empty()) system_.warn(report.problem);
  engine_->requestScreen(firstScreen_);
}

}  // namespace lumeno::desktop
