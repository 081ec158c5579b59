// desktop_system.h: the operating system's services on a Linux desktop.
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/services.h"
#include "platform/split_mix.h"

namespace lumeno::desktop {

// $XDG_DATA_HOME/lumeno, default ~/.local/share/lumeno; "" when neither an
// absolute XDG_DATA_HOME nor an absolute HOME is set.
std::string defaultDataFolder();
// Creates the folder and its parents, each flushed into its parent; returns
// "" or a one-line reason.
std::string ensureFolder(const std::string& path);
// The first of LANGUAGE, LC_ALL, LC_MESSAGES, LANG that names a language, as
// "ll" or "ll-RR" ("pt_BR.UTF-8" -> "pt-BR"); "C" and "POSIX" name none.
std::string languageFromEnvironment();
// True when a non-loopback interface is up with an address.
bool hasNetworkRoute();

class DesktopSystem final : public platform::System {
 public:
  explicit DesktopSystem(std::string dataFolder);

  std::string dataFolder() const override { return dataFolder_; }
  std::string systemLanguage() const override { return language_; }
  platform::Reachability reachability() override;
  void openUrl(const std::string& url) override;
  int randomRange(int minInclusive, int maxExclusive) override;
  platform::LocalDateTime now() override;
  std::u16string toLower(std::u16string_view text) const override;
  void debugLog(const std::string& line) override;  // on stderr with --debug only
  void warn(const std::string& line) override;      // always on stderr
  bool debugMode() const override { return debug_; }
  void setDebugMode(bool on) { debug_ = on; }

 private:
  void reapChildren();

  std::string dataFolder_;
  std::vector<pid_t> children_;
  std::string language_;
  platform::SplitMix random_;
  std::chrono::steady_clock::time_point lastLookup_{};
  bool haveLookup_ = false;
  bool reachable_ = false;
  bool debug_ = false;
};

}  // namespace lumeno::desktop
