// desktop_system.cpp: environment, interfaces, xdg-open, local time, ICU.
#include "desktop/desktop_system.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <ifaddrs.h>
#include <net/if.h>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/data_folder.h"
#include "services/unicode_lower.h"

extern char** environ;

namespace lumeno::desktop {

std::string defaultDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg == '/') return std::string(xdg) + "/lumeno";
  // A relative HOME would put the saves under whatever folder the game was
  // started from: taken as no home at all.
  const char* home = std::getenv("HOME");
  if (home && *home == '/') return std::string(home) + "/.local/share/lumeno";
  return {};
}

std::string ensureFolder(const std::string& path) {
  if (path.empty()) return "no data folder (set HOME to an absolute path, or XDG_DATA_HOME, or pass --data-dir)";
  std::string why;
  const int fd = platform::openFolderPath(path, true, why);
  if (fd < 0) return why;
  ::close(fd);
  return {};
}

std::string languageFromEnvironment() {
  for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(var);
    if (!value || !*value) continue;
    std::string v = value;
    v = v.substr(0, v.find(':'));  // LANGUAGE lists several; the first wins
    v = v.substr(0, v.find('.'));
    v = v.substr(0, v.find('@'));
    if (v.empty() || v == "C" || v == "POSIX") continue;
    for (char& c : v)
      if (c == '_') c = '-';
    return v;
  }
  return {};
}

bool hasNetworkRoute() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  for (ifaddrs* a = list; a && !found; a = a->ifa_next) {
    if (!a->ifa_addr || !(a->ifa_flags & IFF_UP) || (a->ifa_flags & IFF_LOOPBACK)) continue;
    int family = a->ifa_addr->sa_family;
    if (family == AF_INET || family == AF_INET6) found = true;
  }
  freeifaddrs(list);
  return found;
}

DesktopSystem::DesktopSystem(std::string dataFolder)
    : dataFolder_(std::move(dataFolder)), language_(languageFromEnvironment()), random_(std::random_device{}()) {}

platform::Reachability DesktopSystem::reachability() {
  // The game asks every fixed step; the interfaces are looked up at most once a second.
  auto now = std::chrono::steady_clock::now();
  if (!haveLookup_ || now - lastLookup_ >= std::chrono::seconds(1)) {
    reachable_ = hasNetworkRoute();
    reapChildren();
    lastLookup_ = now;
    haveLookup_ = true;
  }
  return reachable_ ? platform::Reachability::ViaLocalAreaNetwork : platform::Reachability::NotReachable;
}

void DesktopSystem::openUrl(const std::string& url) {
  if (!platform::isWebAddress(url)) {
    warn("not opening " + url + ": only http and https addresses are opened");
    return;
  }
  // An argument vector, never a shell: the address cannot become a command.
  char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (rc != 0) {
    warn(std::string("cannot start xdg-open: ") + std::strerror(rc));
    return;
  }
  children_.push_back(pid);
  reapChildren();
}

void DesktopSystem::reapChildren() {
  // xdg-open hands over to the browser and exits; reap it so no zombie stays.
  for (auto it = children_.begin(); it != children_.end();) {
    int status = 0;
    if (waitpid(*it, &status, WNOHANG) != 0) it = children_.erase(it);
    else ++it;
  }
}

int DesktopSystem::randomRange(int minInclusive, int maxExclusive) { return random_.range(minInclusive, maxExclusive); }

platform::LocalDateTime DesktopSystem::now() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::u16string DesktopSystem::toLower(std::u16string_view text) const { return services::icuLower(text); }

void DesktopSystem::debugLog(const std::string& line) {
  if (debug_) warn(line);
}

void DesktopSystem::warn(const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); }

}  // namespace lumeno::desktop
