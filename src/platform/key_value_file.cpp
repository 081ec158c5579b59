// key_value_file.cpp: "lumeno-store 1" then one "i|s <TAB> key <TAB> value" line per key.
#include "platform/key_value_file.h"

#include <cerrno>
#include <cstdlib>

#include "platform/atomic_file.h"
#include "platform/data_folder.h"
#include "platform/utf.h"

namespace lumeno::platform {

namespace {

constexpr std::string_view kHeader = "lumeno-store 1\n";

std::string escape(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == '\\') out += "\\\\";
    else if (c == '\t') out += "\\t";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out.push_back(c);
  }
  return out;
}

bool unescape(std::string_view s, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out.push_back(s[i]);
      continue;
    }
    if (++i >= s.size()) return false;
    switch (s[i]) {
      case '\\': out.push_back('\\'); break;
      case 't': out.push_back('\t'); break;
      case 'n': out.push_back('\n'); break;
      case 'r': out.push_back('\r'); break;
      default: return false;
    }
  }
  return true;
}

}  // namespace

std::string FileKeyValueStore::serialize(const std::map<std::string, Value>& values) {
  std::string out(kHeader);
  for (const auto& [key, value] : values) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      out += "i\t" + escape(key) + "\t" + std::to_string(*i) + "\n";
    } else {
      out += "s\t" + escape(key) + "\t" + escape(utf16ToUtf8(std::get<std::u16string>(value))) + "\n";
    }
  }
  return out;
}

bool FileKeyValueStore::parse(std::string_view text, std::map<std::string, Value>& out, std::string& error) {
  out.clear();
  if (text.substr(0, kHeader.size()) != kHeader) {
    error = "no store header";
    return false;
  }
  std::size_t pos = kHeader.size();
  int line = 1;
  while (pos < text.size()) {
    ++line;
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) {
      error = "line " + std::to_string(line) + " is cut short";
      return false;
    }
    std::string_view row = text.substr(pos, end - pos);
    pos = end + 1;
    std::size_t t1 = row.find('\t');
    std::size_t t2 = t1 == std::string_view::npos ? t1 : row.find('\t', t1 + 1);
    if (t1 != 1 || t2 == std::string_view::npos || row.find('\t', t2 + 1) != std::string_view::npos) {
      error = "line " + std::to_string(line) + " is malformed";
      return false;
    }
    std::string key, value;
    if (!unescape(row.substr(t1 + 1, t2 - t1 - 1), key) || !unescape(row.substr(t2 + 1), value)) {
      error = "line " + std::to_string(line) + " has a bad escape";
      return false;
    }
    if (row[0] == 'i') {
      if (value.empty() || value.size() > 11) {
        error = "line " + std::to_string(line) + " has a bad integer";
        return false;
      }
      char* stop = nullptr;
      errno = 0;
      long long n = std::strtoll(value.c_str(), &stop, 10);
      if (errno != 0 || *stop != '\0' || n < INT32_MIN || n > INT32_MAX) {
        error = "line " + std::to_string(line) + " has a bad integer";
        return false;
      }
      out[key] = static_cast<std::int32_t>(n);
    } else if (row[0] == 's') {
      auto text16 = utf8ToUtf16(value);
      if (!text16) {
        error = "line " + std::to_string(line) + " is not UTF-8";
        return false;
      }
      out[key] = *text16;
    } else {
      error = "line " + std::to_string(line) + " has an unknown type";
      return false;
    }
  }
  return true;
}

FileKeyValueStore::FileKeyValueStore(std::string path, LogFn log) : path_(std::move(path)), log_(std::move(log)) {
  removeStaleTemporaries(path_);
  SaveRead read = readSaveFile(path_, kMaxSaveBytes);
  if (read.fault == ReadFault::Missing) return;
  if (read.fault == ReadFault::CannotRead) {
    // Not known to be damaged: left as it is, and not written over in this run.
    leaveSaveAlone(path_);
    if (log_) log_("key-value store " + path_ + " " + read.why + "; left alone and not saved this run, starting empty");
    return;
  }
  std::string error = read.why;
  const auto& bytes = read.bytes;
  if (bytes && parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), values_, error))
    return;
  values_.clear();
  std::string aside = keepSaveAside(path_);
  if (aside.empty()) leaveSaveAlone(path_);
  if (log_)
    log_("key-value store " + path_ + " " + error + "; kept aside as " +
         (aside.empty() ? std::string("(rename failed)") : aside) + ", starting empty");
}

bool FileKeyValueStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

std::int32_t FileKeyValueStore::getInt(const std::string& key, std::int32_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const auto* i = std::get_if<std::int32_t>(&it->second)) return *i;
  return fallback;
}

std::u16string FileKeyValueStore::getString(const std::string& key, const std::u16string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const auto* s = std::get_if<std::u16string>(&it->second)) return *s;
  return fallback;
}

void FileKeyValueStore::setInt(const std::string& key, std::int32_t value) {
  values_[key] = value;
  save();
}

void FileKeyValueStore::setString(const std::string& key, const std::u16string& value) {
  values_[key] = value;
  save();
}

void FileKeyValueStore::save() {
  std::string text = serialize(values_);
  std::string error = writeSaveFile(path_, std::vector<std::uint8_t>(text.begin(), text.end()), log_);
  if (!error.empty()) {
    if (log_) log_("cannot save key-value store " + path_ + ": " + error + "; kept in memory");
    return;
  }
  ++writes_;
}

std::int32_t MemoryKeyValueStore::getInt(const std::string& key, std::int32_t fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const auto* i = std::get_if<std::int32_t>(&it->second)) return *i;
  return fallback;
}

std::u16string MemoryKeyValueStore::getString(const std::string& key, const std::u16string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  if (const auto* s = std::get_if<std::u16string>(&it->second)) return *s;
  return fallback;
}

}  // namespace lumeno::platform
