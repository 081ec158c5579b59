// key_value_file.h: the key-value store kept as one small file in the data folder.
//
// Every write replaces the file atomically. A file that cannot be read is kept
// aside under another name, the store starts empty and one log line says so.
// A write that fails leaves the old file whole, is logged, and the value stays
// in memory; the next write tries again.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>

#include "platform/services.h"

namespace lumeno::platform {

class FileKeyValueStore final : public KeyValueStore {
 public:
  using LogFn = std::function<void(const std::string&)>;
  FileKeyValueStore(std::string path, LogFn log);

  bool hasKey(const std::string& key) const override;
  std::int32_t getInt(const std::string& key, std::int32_t fallback) const override;
  std::u16string getString(const std::string& key, const std::u16string& fallback) const override;
  void setInt(const std::string& key, std::int32_t value) override;
  void setString(const std::string& key, const std::u16string& value) override;

  const std::string& path() const { return path_; }
  int writes() const { return writes_; }

  using Value = std::variant<std::int32_t, std::u16string>;
  // The file's text for these values, and back; parse returns false on any fault.
  static std::string serialize(const std::map<std::string, Value>& values);
  static bool parse(std::string_view text, std::map<std::string, Value>& out, std::string& error);

 private:
  void save();

  std::string path_;
  LogFn log_;
  std::map<std::string, Value> values_;
  int writes_ = 0;
};

// A store in memory only, for tests.
class MemoryKeyValueStore final : public KeyValueStore {
 public:
  bool hasKey(const std::string& key) const override { return values_.count(key) != 0; }
  std::int32_t getInt(const std::string& key, std::int32_t fallback) const override;
  std::u16string getString(const std::string& key, const std::u16string& fallback) const override;
  void setInt(const std::string& key, std::int32_t value) override { values_[key] = value; }
  void setString(const std::string& key, const std::u16string& value) override { values_[key] = value; }

 private:
  std::map<std::string, std::variant<std::int32_t, std::u16string>> values_;
};

}  // namespace lumeno::platform
