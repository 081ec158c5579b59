// state_verbs.cpp: PlayerData fields and save files as scripts see them.
#include "state/state_verbs.h"

#include "platform/atomic_file.h"
#include "platform/utf.h"
#include "state/player_data.h"

namespace lumeno::state {

namespace {

using platform::ScriptError;
using platform::ScriptHost;
using Args = std::vector<std::string>;

PlayerData& player() {
  PlayerData* p = PlayerData::gameControl.get();
  if (!p) throw ScriptError("no PlayerData is running (start the game first)");
  return *p;
}

std::string pathOf(ScriptHost& host, const std::string& file) {
  std::string name = file.rfind('/', 0) == 0 ? file : "/" + file;
  if (name != kFilePortugues && name != kFileEnglish && name != kFileAds)
    throw ScriptError("not a save file: " + file + " (FileDataPortugues.dat, FileDataEnglish.dat or FileDataAds.dat)");
  return host.dataFolder() + name;
}

std::string textOf(const Text& t) { return t ? platform::u8(*t) : "null"; }

std::string savedField(const std::string& path, const std::string& field) {
  if (!platform::fileExists(path)) return "(no file)";
  std::string why;
  auto bytes = platform::readFile(path, platform::kMaxSaveBytes, &why);
  if (!bytes) return "(unreadable: " + why + ")";
  auto decoded = decode(std::span<const std::uint8_t>(*bytes));
  if (!decoded) return "(unreadable: " + decoded.error().message() + ")";
  const Record& rec = *decoded;
  if (const auto* ad = std::get_if<Ad>(&rec)) {
    if (field == "ad") return std::to_string(ad->ad);
    throw ScriptError("the ads file has only the field ad");
  }
  const ProgressRecord& r = std::holds_alternative<DataPortugues>(rec)
                                ? static_cast<const ProgressRecord&>(std::get<DataPortugues>(rec))
                                : std::get<DataEnglish>(rec);
  if (field == "rateUs") return std::to_string(r.rateUs);
  if (field == "music") return textOf(r.music);
  if (field == "medal") return std::to_string(r.medal);
  if (field == "rules") return textOf(r.rules);
  if (field == "level") return std::to_string(r.level);
  if (field == "temp") return std::to_string(r.temp);
  if (field == "freeLuck") return std::to_string(r.freeLuck);
  throw ScriptError("no field " + field + " in a progress file (rateUs music medal rules level temp freeLuck)");
}

}  // namespace

void addStateVerbs(std::vector<platform::ScriptVerb>& verbs) {
  verbs.push_back({"set field", 1, true, "set field NAME VALUE", [](ScriptHost&, const Args& a) {
                     if (!player().setFieldText(a[0], a[1]))
                       throw ScriptError("cannot set " + a[0] + " to \"" + a[1] + "\"");
                   }});
  verbs.push_back({"expect field", 1, true, "expect field NAME VALUE", [](ScriptHost&, const Args& a) {
                     auto actual = player().fieldText(a[0]);
                     if (!actual) throw ScriptError("PlayerData has no field " + a[0]);
                     platform::expectEqual(a[1], *actual);
                   }});
  verbs.push_back({"expect saved", 2, true, "expect saved FILE FIELD VALUE", [](ScriptHost& h, const Args& a) {
                     platform::expectEqual(a[2], savedField(pathOf(h, a[0]), a[1]));
                   }});
  verbs.push_back({"expect writes", 2, false, "expect writes FILE N", [](ScriptHost& h, const Args& a) {
                     platform::expectEqual(a[1], std::to_string(player().savesOf(pathOf(h, a[0]))));
                   }});
}

}  // namespace lumeno::state
