// player_data.h: the one game-wide state object, alive from the first screen to the end.
//
// Saved: the fields ending in Br (Portuguese file), in Eua (English file) and
// Ad_Interstitial (ads file). Lives for the run: internetConnection, mode,
// typeLanguage and the three paths. The controller that changes a saved
// field calls that file's save itself.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/controller.h"
#include "state/save_format.h"
#include "state/word_book_file.h"

namespace lumeno::state {

class PlayerData : public platform::Controller {
 public:
  static inline platform::GameControl<PlayerData> gameControl;

  bool internetConnection = false;
  std::int32_t RateUs_Br = 0;
  Text Music_Br;  // "On" / "Off"
  std::int32_t Medal_Br = 0;
  Text Rules_Br;  // "Open" / "Closed"
  std::int32_t Level_Br = 0;
  std::int32_t Temp_Br = 0;  // bonus seconds
  std::int32_t Free_LuckBr = 0;
  std::int32_t RateUs_Eua = 0;
  Text Music_Eua;
  std::int32_t Medal_Eua = 0;
  Text Rules_Eua;
  std::int32_t Level_Eua = 0;
  std::int32_t Temp_Eua = 0;
  std::int32_t Free_LuckEua = 0;
  std::int32_t Ad_Interstitial = 0;
  std::string filePathPortugues;
  std::string filePathEnglish;
  std::string filePathAds;
  bool mode = false;              // true day, false night
  std::int32_t typeLanguage = 0;  // 1 Portuguese, 2 English, 0 not chosen yet

  void bind(platform::Binder& binder) override;
  void onCreate() override;
  void onStart() override;
  void fixedUpdate(float step) override;

  void SaveDataPortugues();
  void LoadDataPortugues();
  void SaveDataEnglish();
  void LoadDataEnglish();
  void SaveDataAds();
  void LoadDataAds();

  // Every field by its name, as text ("null" for unset text), for scripts and tools.
  std::optional<std::string> fieldText(const std::string& name) const;
  // Sets a field from text; false when the name or the value does not fit.
  bool setFieldText(const std::string& name, const std::string& value);

  // The word book of one language (kBookPortugues, kBookEnglish), read once
  // for the run; both are read at start, so a data folder made again gets both.
  HeldBook& wordBook(const char* file);

  // Successful saves of each path by this PlayerData, for tests and scripts.
  int savesOf(const std::string& path) const;

 private:
  std::map<std::string, int> saves_;
  std::map<std::string, HeldBook> books_;
  bool save(const std::string& path, const std::vector<std::uint8_t>& bytes);
  // Reads a file for loading: nothing when it is missing (after creating it)
  // or unreadable (after keeping it aside and creating it afresh).
  template <class Rec, class DecodeFn>
  std::optional<Rec> load(const std::string& path, DecodeFn decode, void (PlayerData::*saveFn)());
};

// The running PlayerData. It lives on the first screen, so a screen opened
// without it is a broken setup, reported by the screen's type name.
PlayerData& runningPlayerData(const platform::Controller& screen);

// The save files in the data folder.
inline constexpr const char* kFilePortugues = "/FileDataPortugues.dat";
inline constexpr const char* kFileEnglish = "/FileDataEnglish.dat";
inline constexpr const char* kFileAds = "/FileDataAds.dat";

}  // namespace lumeno::state
