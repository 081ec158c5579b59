// services.h: what the operating system gives the game, as interfaces.
//
// Each service has a real implementation per front end and a scriptable fake
// (fakes.h) for tests. The engine holds them for the run; controllers reach
// them through Controller::services(). Nothing here is saved by the engine
// itself except what the key-value store writes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace lumeno::platform {

// Persistent integers and strings by key. A read of an absent key returns the fallback.
class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  virtual bool hasKey(const std::string& key) const = 0;
  virtual std::int32_t getInt(const std::string& key, std::int32_t fallback) const = 0;
  virtual std::u16string getString(const std::string& key, const std::u16string& fallback) const = 0;
  virtual void setInt(const std::string& key, std::int32_t value) = 0;
  virtual void setString(const std::string& key, const std::u16string& value) = 0;
};

// Whether a route to the internet exists; no request is made.
enum class Reachability {
  NotReachable,
  ViaCarrierDataNetwork,
  ViaLocalAreaNetwork,
};

// One local notification as the game hands it over.
struct Notification {
  std::string channel;
  std::u16string title;
  std::u16string text;
  std::string smallIcon;  // resource names
  std::string largeIcon;
  LocalDateTime fireTime;
};

// A notification channel (a category the player can silence).
struct NotificationChannel {
  std::string id;
  std::u16string name;
  std::u16string description;
  int importance = 3;
};

// Local notifications scheduled for later.
class NotificationService {
 public:
  virtual ~NotificationService() = default;
  virtual void cancelAll() = 0;
  virtual void registerChannel(const NotificationChannel& channel) = 0;
  virtual void send(const Notification& notification) = 0;
};

// Everything the game asks of the operating system besides ads.
class System {
 public:
  virtual ~System() = default;
  // Folder for save files; exists once the game runs.
  virtual std::string dataFolder() const = 0;
  // The user's language as "ll" or "ll-RR" (e.g. "pt-BR", "en"); "" when unknown.
  virtual std::string systemLanguage() const = 0;
  virtual Reachability reachability() = 0;
  // Opens an http or https address in the user's browser; anything else is refused.
  virtual void openUrl(const std::string& url) = 0;
  // Uniform integer from [minInclusive, maxExclusive); minInclusive when the range is empty.
  virtual int randomRange(int minInclusive, int maxExclusive) = 0;
  virtual LocalDateTime now() = 0;
  // Unicode simple lower-case mapping, per code point.
  virtual std::u16string toLower(std::u16string_view text) const = 0;
  // A line for the developer; the desktop prints it only with lumeno --debug.
  virtual void debugLog(const std::string& line) = 0;
  // A problem the player should hear of even without --debug (a save that failed).
  virtual void warn(const std::string& line) { debugLog(line); }
  // True when the player asked for the test aids (lumeno --debug).
  virtual bool debugMode() const { return false; }
};

class AdsService;

// The service bundle a run holds. Not owned by the engine.
struct Services {
  System* system = nullptr;
  KeyValueStore* store = nullptr;
  AdsService* ads = nullptr;
  NotificationService* notifications = nullptr;
};

// True for http:// and https:// addresses with something after the scheme and
// no control characters or spaces.
bool isWebAddress(std::string_view url);

}  // namespace lumeno::platform
