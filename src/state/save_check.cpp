// save_check.cpp: the size cap and the class reader of each save file.
#include "state/save_check.h"

#include "platform/atomic_file.h"
#include "state/player_data.h"
#include "state/save_format.h"

namespace lumeno::state {

namespace {

template <class Decoded>
std::string why(const Decoded& decoded) {
  return decoded ? std::string() : "not a save of that file: " + decoded.error().message();
}

}  // namespace

std::string whySaveRefused(std::string_view fileName, std::span<const std::uint8_t> bytes) {
  if (bytes.size() > platform::kMaxSaveBytes)
    return "larger than any save (" + std::to_string(bytes.size()) + " bytes, at most " +
           std::to_string(platform::kMaxSaveBytes) + ")";
  const std::string path = std::string("/").append(fileName);
  if (path == kFilePortugues) return why(decodePortugues(bytes));
  if (path == kFileEnglish) return why(decodeEnglish(bytes));
  if (path == kFileAds) return why(decodeAd(bytes));
  return "not a save file of the game";
}

}  // namespace lumeno::state
