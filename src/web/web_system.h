// web_system.h: what the browser gives the game, as the engine's System.
#pragma once

#include <string>

#include "platform/services.h"
#include "platform/split_mix.h"

namespace lumeno::web {

// Saves live here, an IndexedDB-backed folder mounted by the page before main.
inline constexpr const char* kDataFolder = "/data";

class WebSystem final : public platform::System {
 public:
  WebSystem();

  std::string dataFolder() const override { return kDataFolder; }
  std::string systemLanguage() const override { return language_; }
  platform::Reachability reachability() override;
  void openUrl(const std::string& url) override;
  int randomRange(int minInclusive, int maxExclusive) override;
  platform::LocalDateTime now() override;
  std::u16string toLower(std::u16string_view text) const override;
  void debugLog(const std::string& line) override;
  bool debugMode() const override { return debug_; }

 private:
  std::string language_;
  platform::SplitMix random_;
  bool debug_ = false;
};

// Lower-cases each code point alone with the browser's own Unicode tables,
// keeping one code point per code point (the simple mapping).
std::u16string browserLower(std::u16string_view text);

}  // namespace lumeno::web
