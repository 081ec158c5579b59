// player_data.cpp: start-up, first-run defaults, and the six file operations.
#include "state/player_data.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "platform/ads.h"
#include "platform/atomic_file.h"
#include "platform/data_folder.h"
#include "platform/engine.h"
#include "platform/utf.h"

namespace lumeno::state {

namespace {

bool unsetOrEmpty(const Text& t) { return !t || t->empty(); }

void toRecord(const PlayerData& p, bool portuguese, ProgressRecord& r) {
  if (portuguese) {
    r = {p.RateUs_Br, p.Music_Br, p.Medal_Br, p.Rules_Br, p.Level_Br, p.Temp_Br, p.Free_LuckBr};
  } else {
    r = {p.RateUs_Eua, p.Music_Eua, p.Medal_Eua, p.Rules_Eua, p.Level_Eua, p.Temp_Eua, p.Free_LuckEua};
  }
}

void fromRecord(PlayerData& p, bool portuguese, const ProgressRecord& r) {
  if (portuguese) {
    p.RateUs_Br = r.rateUs, p.Music_Br = r.music, p.Medal_Br = r.medal, p.Rules_Br = r.rules;
    p.Level_Br = r.level, p.Temp_Br = r.temp, p.Free_LuckBr = r.freeLuck;
  } else {
    p.RateUs_Eua = r.rateUs, p.Music_Eua = r.music, p.Medal_Eua = r.medal, p.Rules_Eua = r.rules;
    p.Level_Eua = r.level, p.Temp_Eua = r.temp, p.Free_LuckEua = r.freeLuck;
  }
}

// The fields by name, for the text forms below.
struct Fields {
  std::map<std::string, std::int32_t PlayerData::*> ints = {{"RateUs_Br", &PlayerData::RateUs_Br},
                                                            {"Medal_Br", &PlayerData::Medal_Br},
                                                            {"Level_Br", &PlayerData::Level_Br},
                                                            {"Temp_Br", &PlayerData::Temp_Br},
                                                            {"Free_LuckBr", &PlayerData::Free_LuckBr},
                                                            {"RateUs_Eua", &PlayerData::RateUs_Eua},
                                                            {"Medal_Eua", &PlayerData::Medal_Eua},
                                                            {"Level_Eua", &PlayerData::Level_Eua},
                                                            {"Temp_Eua", &PlayerData::Temp_Eua},
                                                            {"Free_LuckEua", &PlayerData::Free_LuckEua},
                                                            {"Ad_Interstitial", &PlayerData::Ad_Interstitial},
                                                            {"typeLanguage", &PlayerData::typeLanguage}};
  std::map<std::string, Text PlayerData::*> texts = {{"Music_Br", &PlayerData::Music_Br},
                                                     {"Rules_Br", &PlayerData::Rules_Br},
                                                     {"Music_Eua", &PlayerData::Music_Eua},
                                                     {"Rules_Eua", &PlayerData::Rules_Eua}};
  std::map<std::string, bool PlayerData::*> bools = {{"internetConnection", &PlayerData::internetConnection},
                                                     {"mode", &PlayerData::mode}};
  std::map<std::string, std::string PlayerData::*> paths = {{"filePathPortugues", &PlayerData::filePathPortugues},
                                                            {"filePathEnglish", &PlayerData::filePathEnglish},
                                                            {"filePathAds", &PlayerData::filePathAds}};
};

const Fields& fields() {
  static const Fields f;
  return f;
}

}  // namespace

PlayerData& runningPlayerData(const platform::Controller& screen) {
  PlayerData* data = PlayerData::gameControl.get();
  if (!data) throw std::logic_error(screen.typeName() + ": no PlayerData yet; it lives on the first screen");
  return *data;
}

HeldBook& PlayerData::wordBook(const char* file) {
  HeldBook& book = books_[file];
  if (!book.loaded()) book.load(system().dataFolder() + file, [this](const std::string& line) { system().warn(line); });
  return book;
}

int PlayerData::savesOf(const std::string& path) const {
  auto it = saves_.find(path);
  return it == saves_.end() ? 0 : it->second;
}

void PlayerData::bind(platform::Binder& b) {
  // The layout may preset any field; a first run then saves the presets.
  for (const auto& [name, member] : fields().ints) b.field(name, this->*member);
  for (const auto& [name, member] : fields().texts) b.field(name, this->*member);
  for (const auto& [name, member] : fields().bools) b.field(name, this->*member);
}

void PlayerData::onCreate() { gameControl.registerIfEmpty(*this); }

void PlayerData::onStart() {
  if (auto* ads = services().ads) ads->initialize([] {});
  std::string folder = system().dataFolder();
  filePathPortugues = folder + kFilePortugues;
  filePathEnglish = folder + kFileEnglish;
  filePathAds = folder + kFileAds;

  LoadDataPortugues();
  LoadDataEnglish();
  LoadDataAds();
  for (const char* book : {kBookPortugues, kBookEnglish}) wordBook(book);

  if (unsetOrEmpty(Music_Br)) {
    Music_Br = u"On";
    SaveDataPortugues();
  }
  if (unsetOrEmpty(Music_Eua)) {
    Music_Eua = u"On";
    SaveDataEnglish();
  }
  if (unsetOrEmpty(Rules_Br)) {
    Rules_Br = u"Open";
    SaveDataPortugues();
  }
  if (unsetOrEmpty(Rules_Eua)) {
    Rules_Eua = u"Open";
    SaveDataEnglish();
  }
  if (Level_Br == 0) {
    Level_Br = 1;
    SaveDataPortugues();
  }
  if (Level_Eua == 0) {
    Level_Eua = 1;
    SaveDataEnglish();
  }
  engine().keepAcrossScreens(element());
}

void PlayerData::fixedUpdate(float) {
  internetConnection = system().reachability() != platform::Reachability::NotReachable;
}

bool PlayerData::save(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // Written whole to a temporary file and renamed over the old one: a crash
  // or a full disk leaves the old save intact. A failure is logged and the
  // game goes on with the state in memory; the next save tries again.
  std::string error = platform::writeSaveFile(path, bytes, [this](const std::string& line) { system().warn(line); });
  if (!error.empty()) {
    system().warn("cannot save " + path + ": " + error + "; progress kept in memory");
    return false;
  }
  ++saves_[path];
  return true;
}

void PlayerData::SaveDataPortugues() {
  DataPortugues r;
  toRecord(*this, true, r);
  save(filePathPortugues, encode(r));
}

void PlayerData::SaveDataEnglish() {
  DataEnglish r;
  toRecord(*this, false, r);
  save(filePathEnglish, encode(r));
}

void PlayerData::SaveDataAds() { save(filePathAds, encode(Ad{Ad_Interstitial})); }

template <class Rec, class DecodeFn>
std::optional<Rec> PlayerData::load(const std::string& path, DecodeFn decode, void (PlayerData::*saveFn)()) {
  platform::removeStaleTemporaries(path);
  // A FIFO or device in its place is refused without blocking, one too big
  // for a save without being read.
  platform::SaveRead read = platform::readSaveFile(path, platform::kMaxSaveBytes);
  if (read.fault == platform::ReadFault::Missing) {
    (this->*saveFn)();
    return std::nullopt;
  }
  if (read.fault == platform::ReadFault::CannotRead) {
    // Nothing says it is damaged (a permission, a failing disk): left as it
    // is, and never written over in this run.
    platform::leaveSaveAlone(path);
    system().warn("save file " + path + " " + read.why +
                  "; left alone and not saved this run, playing from the current values");
    return std::nullopt;
  }
  std::string why = read.why;
  if (read.bytes) {
    auto decoded = decode(std::span<const std::uint8_t>(*read.bytes));
    if (decoded) return *decoded;
    why = decoded.error().message();
  }
  // Never overwrite what could not be decoded: keep it aside, then carry on
  // as for a missing file.
  std::string aside = platform::keepSaveAside(path);
  if (aside.empty()) platform::leaveSaveAlone(path);
  system().warn("save file " + path + " cannot be read (" + why + "); kept aside as " +
                (aside.empty() ? std::string("(rename failed)") : aside) + "; starting from the current values");
  if (!aside.empty()) (this->*saveFn)();
  return std::nullopt;
}

void PlayerData::LoadDataPortugues() {
  if (auto r = load<DataPortugues>(filePathPortugues, decodePortugues, &PlayerData::SaveDataPortugues))
    fromRecord(*this, true, *r);
}

void PlayerData::LoadDataEnglish() {
  if (auto r = load<DataEnglish>(filePathEnglish, decodeEnglish, &PlayerData::SaveDataEnglish))
    fromRecord(*this, false, *r);
}

void PlayerData::LoadDataAds() {
  if (auto r = load<Ad>(filePathAds, decodeAd, &PlayerData::SaveDataAds)) Ad_Interstitial = r->ad;
}

std::optional<std::string> PlayerData::fieldText(const std::string& name) const {
  const Fields& f = fields();
  if (auto it = f.ints.find(name); it != f.ints.end()) return std::to_string(this->*(it->second));
  if (auto it = f.texts.find(name); it != f.texts.end()) {
    const Text& t = this->*(it->second);
    return t ? platform::u8(*t) : std::string("null");
  }
  if (auto it = f.bools.find(name); it != f.bools.end()) return this->*(it->second) ? "true" : "false";
  if (auto it = f.paths.find(name); it != f.paths.end()) return this->*(it->second);
  return std::nullopt;
}

bool PlayerData::setFieldText(const std::string& name, const std::string& value) {
  const Fields& f = fields();
  if (auto it = f.ints.find(name); it != f.ints.end()) {
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(value.c_str(), &end, 10);
    if (value.empty() || *end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX) return false;
    this->*(it->second) = static_cast<std::int32_t>(v);
    return true;
  }
  if (auto it = f.texts.find(name); it != f.texts.end()) {
    if (value == "null") (this->*(it->second)).reset();
    else this->*(it->second) = platform::u16(value);
    return true;
  }
  if (auto it = f.bools.find(name); it != f.bools.end()) {
    if (value != "true" && value != "false") return false;
    this->*(it->second) = value == "true";
    return true;
  }
  return false;
}

}  // namespace lumeno::state
