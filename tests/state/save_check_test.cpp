// save_check_test.cpp: uploaded bytes judged as the game would load them.
#include <gtest/gtest.h>

#include "platform/atomic_file.h"
#include "state/save_check.h"
#include "state/save_format.h"

namespace lumeno {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(SaveCheck, OnlyARecordOfTheFilesOwnClassWithinTheCapPasses) {
  state::DataPortugues pt;
  pt.level = 40;
  state::DataEnglish en;
  en.level = 12;
  const Bytes portuguese = state::encode(pt), english = state::encode(en), ads = state::encode(state::Ad{3});
  Bytes truncated(portuguese.begin(), portuguese.begin() + 40);
  Bytes padded = portuguese;
  padded.resize(platform::kMaxSaveBytes + 1, 0);
  struct Case {
    const char* file;
    Bytes bytes;
    const char* why;  // "" passes
  };
  const Case cases[] = {
      {"FileDataPortugues.dat", portuguese, ""},
      {"FileDataEnglish.dat", english, ""},
      {"FileDataAds.dat", ads, ""},
      {"FileDataPortugues.dat", english, "not a save of that file"},
      {"FileDataAds.dat", portuguese, "not a save of that file"},
      {"FileDataEnglish.dat", truncated, "not a save of that file"},
      {"FileDataEnglish.dat", {}, "not a save of that file"},
      {"FileDataPortugues.dat", padded, "larger than any save"},
      {"preferences.store", ads, "not a save file"},
      {"../FileDataAds.dat", ads, "not a save file"},
  };
  for (const Case& c : cases) {
    std::string why = state::whySaveRefused(c.file, c.bytes);
    if (*c.why == '\0') {
      EXPECT_EQ(why, "") << c.file;
    } else {
      EXPECT_NE(why.find(c.why), std::string::npos) << c.file << ": " << why;
    }
  }
}

}  // namespace
}  // namespace lumeno
