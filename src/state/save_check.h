// save_check.h: whether bytes from outside (an uploaded file) would load as a save.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace lumeno::state {

// Checks bytes meant for the save file of that name ("FileDataPortugues.dat",
// "FileDataEnglish.dat", "FileDataAds.dat") as the game reads it: the size cap,
// then the record of that file's class. "" when the game would load it,
// otherwise one line saying why not.
std::string whySaveRefused(std::string_view fileName, std::span<const std::uint8_t> bytes);

}  // namespace lumeno::state
