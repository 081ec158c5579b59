// lumeno-save: prints a save file as JSON, or writes one from field=value pairs.
//
// Exit codes: 0 done, 1 the file could not be read, decoded or written,
// 2 the command line was wrong.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/folder_lock.h"
#include "platform/utf.h"
#include "state/save_format.h"
#include "state/word_book.h"

namespace {

using lumeno::state::Ad;
using lumeno::state::DataEnglish;
using lumeno::state::DataPortugues;
using lumeno::state::ProgressRecord;
using lumeno::state::Record;
using lumeno::state::Text;

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

constexpr const char* kUsageText =
    "usage: lumeno-save show FILE\n"
    "       lumeno-save write CLASS FILE [field=value ...]\n"
    "       lumeno-save --version | -h | --help\n"
    "\n"
    "show   prints the record in FILE as one line of JSON (a word book too).\n"
    "write  writes FILE from the zero record of CLASS with the given fields set.\n"
    "\n"
    "CLASS is DataPortugues, DataEnglish or Ad.\n"
    "Fields of DataPortugues and DataEnglish: rateUs, music, medal, rules, level,\n"
    "temp, freeLuck. Field of Ad: ad.\n"
    "Integer fields take a decimal int32. Text fields take UTF-8 text;\n"
    "music=null leaves the text unset, music= sets the empty text.\n"
    "\n"
    "write refuses while the game runs on the file's folder; show still works.\n"
    "\n"
    "Exit status: 0 done, 1 file unreadable, not a save record or not written\n"
    "(or the game is running there),\n"
    "2 bad command line.\n";

int usageError(const std::string& why) {
  std::cerr << "lumeno-save: " << why << "\n"
            << "try 'lumeno-save --help'\n";
  return kUsage;
}

bool parseInt32(std::string_view s, std::int32_t& out) {
  const char* end = s.data() + s.size();
  auto [ptr, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && ptr == end && !s.empty();
}

// Sets one field of a record; returns an error message, empty on success.
std::string setInt(std::int32_t& field, std::string_view name, std::string_view value) {
  if (!parseInt32(value, field)) {
    return "field " + std::string(name) + ": '" + std::string(value) + "' is not a 32-bit integer";
  }
  return {};
}

std::string setText(Text& field, std::string_view name, std::string_view value) {
  if (value == "null") {
    field.reset();
    return {};
  }
  auto text = lumeno::platform::utf8ToUtf16(value);
  if (!text) return "field " + std::string(name) + ": value is not valid UTF-8";
  field = std::move(*text);
  return {};
}

// Empty optional: no such field.
std::optional<std::string> setField(ProgressRecord& r, std::string_view name, std::string_view value) {
  if (name == "rateUs") return setInt(r.rateUs, name, value);
  if (name == "music") return setText(r.music, name, value);
  if (name == "medal") return setInt(r.medal, name, value);
  if (name == "rules") return setText(r.rules, name, value);
  if (name == "level") return setInt(r.level, name, value);
  if (name == "temp") return setInt(r.temp, name, value);
  if (name == "freeLuck") return setInt(r.freeLuck, name, value);
  return std::nullopt;
}

std::optional<std::string> setField(Ad& r, std::string_view name, std::string_view value) {
  if (name == "ad") return setInt(r.ad, name, value);
  return std::nullopt;
}

std::optional<Record> zeroRecord(std::string_view className) {
  if (className == "DataPortugues") return Record(DataPortugues{});
  if (className == "DataEnglish") return Record(DataEnglish{});
  if (className == "Ad") return Record(Ad{});
  return std::nullopt;
}

int show(const std::string& path) {
  if (!lumeno::platform::fileExists(path)) {
    std::cerr << "lumeno-save: " << path << ": no such file\n";
    return kFailed;
  }
  std::string why;
  // As large as the game's own books; a save record is far smaller.
  auto bytes = lumeno::platform::readFile(path, lumeno::state::kMaxBookFileBytes, &why);
  if (!bytes) {
    std::cerr << "lumeno-save: " << path << ": " << why << "\n";
    return kFailed;
  }
  if (lumeno::state::looksLikeBook(*bytes)) {
    lumeno::state::BookDecoded book = lumeno::state::decodeBook(*bytes);
    if (!book.book) {
      std::cerr << "lumeno-save: " << path << ": not a word book: " << book.error << "\n";
      return kFailed;
    }
    for (const std::string& line : book.skipped) std::cerr << "lumeno-save: " << path << ": " << line << "; skipped\n";
    std::cout << lumeno::state::bookToJson(*book.book) << "\n";
    return kOk;
  }
  if (bytes->size() > lumeno::platform::kMaxSaveBytes) {
    std::cerr << "lumeno-save: " << path << ": not a save record: it is larger than " << lumeno::platform::kMaxSaveBytes
              << " bytes\n";
    return kFailed;
  }
  auto decoded = lumeno::state::decode(*bytes);
  if (!decoded) {
    std::cerr << "lumeno-save: " << path << ": not a save record: " << decoded.error().message() << "\n";
    return kFailed;
  }
  std::cout << lumeno::state::toJson(*decoded) << "\n";
  return kOk;
}

int write(const std::string& className, const std::string& path, const std::vector<std::string>& assignments) {
  auto record = zeroRecord(className);
  if (!record) {
    return usageError("unknown class '" + className + "' (use DataPortugues, DataEnglish or Ad)");
  }
  for (const std::string& a : assignments) {
    auto eq = a.find('=');
    if (eq == std::string::npos) return usageError("'" + a + "' is not field=value");
    std::string_view name = std::string_view(a).substr(0, eq);
    std::string_view value = std::string_view(a).substr(eq + 1);
    auto result = std::visit([&](auto& r) { return setField(r, name, value); }, *record);
    if (!result) return usageError("class " + className + " has no field '" + std::string(name) + "'");
    if (!result->empty()) return usageError(*result);
  }
  // The running game would overwrite this file with its own state, or load it
  // half-way through: refuse while it holds the folder, and hold it meanwhile.
  std::string folder = std::filesystem::path(path).parent_path().string();
  if (folder.empty()) folder = ".";
  lumeno::platform::FolderLock lock;
  std::string why;
  auto taken = lock.acquire(folder, why);
  if (taken == lumeno::platform::FolderLock::Result::Busy) {
    std::cerr << "lumeno-save: the game is running on the data folder " << folder << "; close it first\n";
    return kFailed;
  }
  if (taken == lumeno::platform::FolderLock::Result::Failed) {
    std::cerr << "lumeno-save: " << why << "\n";
    return kFailed;
  }
  why = lumeno::platform::writeFileAtomic(path, lumeno::state::encode(*record));
  if (!why.empty()) {
    std::cerr << "lumeno-save: " << path << ": " << why << "\n";
    return kFailed;
  }
  return kOk;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return usageError("no command given");
  const std::string& command = args[0];
  if (command == "--help" || command == "-h" || command == "help") {
    std::cout << kUsageText;
    return kOk;
  }
  if (command == "--version") {
    std::cout << "lumeno-save " LUMENO_VERSION "\n";
    return kOk;
  }
  if (command == "show") {
    if (args.size() != 2) return usageError("show takes exactly one FILE");
    return show(args[1]);
  }
  if (command == "write") {
    if (args.size() < 3) return usageError("write takes CLASS FILE [field=value ...]");
    return write(args[1], args[2], std::vector<std::string>(args.begin() + 3, args.end()));
  }
  return usageError("unknown command '" + command + "'");
}
