// reminders.cpp: the pending-reminder file, the icons it names and the delivery of due ones.
#include "services/reminders.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <tuple>

#include "platform/atomic_file.h"
#include "platform/data_folder.h"
#include "platform/utf.h"

namespace lumeno::services {

namespace fs = std::filesystem;

namespace {

constexpr const char* kHeader = "lumeno reminder 1";
constexpr const char* kIconPrefix = "art/notify/";
constexpr const char* kClaimSuffix = ".delivering";

std::string escape(std::string_view value) {
  std::string out;
  for (char c : value) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

bool unescape(std::string_view value, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\') {
      out += value[i];
      continue;
    }
    if (++i == value.size()) return false;
    if (value[i] == '\\') out += '\\';
    else if (value[i] == 'n') out += '\n';
    else if (value[i] == 'r') out += '\r';
    else return false;
  }
  return true;
}

std::string formatSecond(const platform::LocalDateTime& t) {
  char seconds[8];
  std::snprintf(seconds, sizeof seconds, ":%02d", t.second);
  return platform::formatMinute(t) + seconds;
}

// Icon names become file names, so only plain ones are exported.
bool plainName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
      return false;
  return true;
}

std::string iconFile(const std::string& dataFolder, const std::string& name) {
  return dataFolder + kReminderIconFolder + "/" + name + ".svg";
}

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace

std::string encodeReminder(const PendingReminder& r) {
  const platform::Notification& n = r.notification;
  std::string out = std::string(kHeader) + "\n";
  auto line = [&](const char* key, std::string_view value) { out += std::string(key) + "=" + escape(value) + "\n"; };
  line("channel", n.channel);
  line("importance", std::to_string(r.importance));
  line("title", platform::u8(n.title));
  line("text", platform::u8(n.text));
  line("smallIcon", n.smallIcon);
  line("largeIcon", n.largeIcon);
  line("fire", formatSecond(n.fireTime));
  return out;
}

std::optional<PendingReminder> decodeReminder(std::string_view text, std::string& error) {
  std::map<std::string, std::string> values;
  std::size_t pos = 0;
  bool first = true;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) {
      error = "the last line is cut off";
      return std::nullopt;
    }
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (first) {
      if (line != kHeader) {
        error = "not a reminder file";
        return std::nullopt;
      }
      first = false;
      continue;
    }
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      error = "a line without '='";
      return std::nullopt;
    }
    std::string key(line.substr(0, eq)), value;
    if (!unescape(line.substr(eq + 1), value)) {
      error = "a bad escape in " + key;
      return std::nullopt;
    }
    if (!values.emplace(key, value).second) {
      error = "twice: " + key;
      return std::nullopt;
    }
  }
  if (first) {
    error = "empty";
    return std::nullopt;
  }
  for (const char* key : {"channel", "importance", "title", "text", "smallIcon", "largeIcon", "fire"}) {
    if (!values.count(key)) {
      error = std::string("no ") + key;
      return std::nullopt;
    }
  }
  if (values.size() != 7) {
    error = "unknown keys";
    return std::nullopt;
  }
  PendingReminder r;
  platform::Notification& n = r.notification;
  n.channel = values["channel"];
  auto title = platform::utf8ToUtf16(values["title"]);
  auto body = platform::utf8ToUtf16(values["text"]);
  if (!title || !body) {
    error = "the title or the text is not UTF-8";
    return std::nullopt;
  }
  n.title = *title;
  n.text = *body;
  n.smallIcon = values["smallIcon"];
  n.largeIcon = values["largeIcon"];
  if (!platform::parseMinute(values["fire"], n.fireTime)) {
    error = "not a date and time: " + values["fire"];
    return std::nullopt;
  }
  const std::string& importance = values["importance"];
  if (importance.size() != 1 || importance[0] < '0' || importance[0] > '5') {
    error = "importance must be 0 to 5";
    return std::nullopt;
  }
  r.importance = importance[0] - '0';
  return r;
}

bool isDue(const platform::LocalDateTime& fire, const platform::LocalDateTime& now) {
  auto key = [](const platform::LocalDateTime& t) {
    return std::tie(t.year, t.month, t.day, t.hour, t.minute, t.second);
  };
  return key(fire) <= key(now);
}

std::string reminderIcon(const std::string& dataFolder, const std::string& name) {
  if (name.empty()) return "";
  if (plainName(name)) {
    std::string file = iconFile(dataFolder, name);
    if (platform::fileExists(file)) return file;
  }
  return name;
}

DesktopNotifications::DesktopNotifications(std::string dataFolder, const platform::ResourcePack* icons, LogFn log)
    : dataFolder_(std::move(dataFolder)), icons_(icons), log_(std::move(log)) {}

void DesktopNotifications::cancelAll() {
  std::error_code ec;
  fs::remove(dataFolder_ + kReminderFile, ec);
  if (ec && log_) log_("cannot cancel the pending reminder: " + ec.message());
}

void DesktopNotifications::registerChannel(const platform::NotificationChannel& channel) {
  for (auto& known : channels_) {
    if (known.id == channel.id) {
      known = channel;
      return;
    }
  }
  channels_.push_back(channel);
}

void DesktopNotifications::send(const platform::Notification& notification) {
  PendingReminder r;
  r.notification = notification;
  for (const auto& channel : channels_)
    if (channel.id == notification.channel) r.importance = channel.importance;
  exportIcon(notification.smallIcon);
  exportIcon(notification.largeIcon);
  std::string why = platform::writeSaveFile(dataFolder_ + kReminderFile, bytesOf(encodeReminder(r)), log_);
  if (!why.empty() && log_) log_("cannot keep the reminder: " + why);
}

std::optional<PendingReminder> DesktopNotifications::pending() const {
  auto bytes = platform::readFile(dataFolder_ + kReminderFile, platform::kMaxSaveBytes);
  if (!bytes) return std::nullopt;
  std::string error;
  return decodeReminder(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), error);
}

// The notification server needs a file, so the pack's image is copied out,
// once, and again only when it changes.
void DesktopNotifications::exportIcon(const std::string& name) {
  if (!icons_ || !plainName(name)) return;
  auto image = icons_->find(kIconPrefix + name);
  if (!image) return;
  std::string file = iconFile(dataFolder_, name);
  auto existing = platform::readFile(file);
  if (existing && std::string_view(reinterpret_cast<const char*>(existing->data()), existing->size()) == *image) return;
  std::error_code ec;
  fs::create_directories(dataFolder_ + kReminderIconFolder, ec);
  std::string why = ec ? ec.message() : platform::writeFileAtomic(file, bytesOf(*image));
  if (!why.empty() && log_) log_("cannot export the icon " + name + ": " + why);
}

DeliveryReport deliverDueReminders(const std::string& dataFolder, const platform::LocalDateTime& now,
                                   const ShowReminder& show) {
  const std::string path = dataFolder + kReminderFile;
  const std::string claimed = path + kClaimSuffix;
  std::error_code ec;

  // A delivery cut short earlier left its claim behind: the reminder goes back,
  // unless the game has scheduled a newer one since.
  if (platform::fileExists(claimed)) {
    if (platform::fileExists(path)) fs::remove(claimed, ec);
    else fs::rename(claimed, path, ec);
  }

  if (!platform::fileExists(path)) return {};
  std::string error;
  auto bytes = platform::readFile(path, platform::kMaxSaveBytes, &error);
  std::optional<PendingReminder> reminder;
  if (bytes)
    reminder = decodeReminder(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), error);
  if (!reminder) {
    std::string aside = platform::keepAside(path);
    return {0, "the pending reminder is unreadable (" + error + ")" +
                   (aside.empty() ? std::string() : "; kept aside as " + aside)};
  }
  if (!isDue(reminder->notification.fireTime, now)) return {};

  // Claimed by a rename, so a reminder the game writes meanwhile is a new file
  // that this delivery never touches.
  fs::rename(path, claimed, ec);
  if (ec) return {0, "cannot take the pending reminder: " + ec.message()};
  std::string why = show(*reminder, dataFolder);
  if (why.empty()) {
    fs::remove(claimed, ec);
    return {1, ""};
  }
  if (platform::fileExists(path)) fs::remove(claimed, ec);
  else fs::rename(claimed, path, ec);
  return {0, "the reminder was not shown: " + why};
}

}  // namespace lumeno::services
