// player_data_test.cpp: start-up, first-run defaults and the save files on disk.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "driver/headless.h"
#include "driver/script.h"
#include "game/game.h"
#include "platform/atomic_file.h"
#include "platform/key_value_file.h"
#include "state/player_data.h"
#include "support/fixture_pack.h"

namespace lumeno {
namespace {

namespace fs = std::filesystem;
using state::PlayerData;

const platform::ResourcePack& bootPack() {
  static auto pack =
      test_support::packWith({{"Boot", R"({"elements": [{"name": "Data", "controllers": [{"type": "PlayerData"}]}]})"},
                              {"Next", R"({"elements": [{"name": "Other"}]})"}});
  return pack;
}

struct Folder {
  Folder() : path(driver::makeTempFolder()) {}
  ~Folder() { driver::removeFolder(path); }
  std::string file(const char* name) const { return path + name; }
  std::string path;
};

void writeRecord(const std::string& path, const state::ProgressRecord& r, bool portuguese) {
  std::vector<std::uint8_t> bytes;
  if (portuguese) {
    state::DataPortugues p;
    static_cast<state::ProgressRecord&>(p) = r;
    bytes = state::encode(p);
  } else {
    state::DataEnglish e;
    static_cast<state::ProgressRecord&>(e) = r;
    bytes = state::encode(e);
  }
  ASSERT_EQ(platform::writeFileAtomic(path, bytes), "");
}

state::ProgressRecord readRecord(const std::string& path) {
  auto bytes = platform::readFile(path);
  EXPECT_TRUE(bytes);
  auto d = state::decode(std::span<const std::uint8_t>(*bytes));
  EXPECT_TRUE(d) << d.error().message();
  if (auto* p = std::get_if<state::DataPortugues>(&*d)) return *p;
  return std::get<state::DataEnglish>(*d);
}

TEST(PlayerData, FirstRunWritesEachProgressFileFourTimesAndTheAdsFileOnce) {
  Folder dir;
  driver::Headless h(bootPack(), dir.path);
  h.open("Boot");
  EXPECT_EQ(state::PlayerData::gameControl->savesOf(dir.file(state::kFilePortugues)), 4);
  EXPECT_EQ(state::PlayerData::gameControl->savesOf(dir.file(state::kFileEnglish)), 4);
  EXPECT_EQ(state::PlayerData::gameControl->savesOf(dir.file(state::kFileAds)), 1);
  PlayerData& p = *PlayerData::gameControl.get();
  EXPECT_EQ(p.Level_Br, 1);
  EXPECT_EQ(p.Level_Eua, 1);
  EXPECT_EQ(p.Music_Eua, u"On");
  EXPECT_EQ(p.Rules_Br, u"Open");
  EXPECT_EQ(p.filePathAds, dir.path + "/FileDataAds.dat");
  state::ProgressRecord expected{0, u"On", 0, u"Open", 1, 0, 0};
  EXPECT_EQ(readRecord(dir.file(state::kFilePortugues)), expected);
  EXPECT_EQ(readRecord(dir.file(state::kFileEnglish)), expected);
  EXPECT_EQ(h.ads().initializeCount, 1);

  // A later run finds everything in place and writes nothing.
  h.restart();
  h.open("Boot");
  EXPECT_EQ(state::PlayerData::gameControl->savesOf(dir.file(state::kFilePortugues)), 0);
  EXPECT_EQ(state::PlayerData::gameControl->savesOf(dir.file(state::kFileEnglish)), 0);
  EXPECT_EQ(state::PlayerData::gameControl->savesOf(dir.file(state::kFileAds)), 0);
}

TEST(PlayerData, SavedValuesComeBackAndFireNoDefault) {
  Folder dir;
  writeRecord(dir.file(state::kFilePortugues), {13, u"Off", 250, u"Closed", 37, 61, 4}, true);
  writeRecord(dir.file(state::kFileEnglish), {0, u"On", -5, std::nullopt, 600, 0, 9}, false);
  driver::Headless h(bootPack(), dir.path);
  h.open("Boot");
  PlayerData& p = *PlayerData::gameControl.get();
  EXPECT_EQ(p.Level_Br, 37);
  EXPECT_EQ(p.Music_Br, u"Off");
  EXPECT_EQ(p.Rules_Br, u"Closed");
  EXPECT_EQ(p.Temp_Br, 61);
  EXPECT_EQ(p.RateUs_Br, 13);
  EXPECT_EQ(state::PlayerData::gameControl->savesOf(dir.file(state::kFilePortugues)), 0);
  // English rules unset: only the English default fires, and saves once.
  EXPECT_EQ(p.Rules_Eua, u"Open");
  EXPECT_EQ(p.Medal_Eua, -5);
  EXPECT_EQ(state::PlayerData::gameControl->savesOf(dir.file(state::kFileEnglish)), 1);
}

TEST(PlayerData, TheResetStateComesBackAsLevelOneWithTheRulesOpen) {
  Folder dir;
  writeRecord(dir.file(state::kFilePortugues), {0, u"On", 0, u"", 0, 0, 0}, true);
  writeRecord(dir.file(state::kFileEnglish), {0, u"On", 0, u"Closed", 3, 0, 0}, false);
  driver::Headless h(bootPack(), dir.path);
  h.open("Boot");
  EXPECT_EQ(state::PlayerData::gameControl->savesOf(dir.file(state::kFilePortugues)), 2);
  EXPECT_EQ(readRecord(dir.file(state::kFilePortugues)), (state::ProgressRecord{0, u"On", 0, u"Open", 1, 0, 0}));
  EXPECT_EQ(PlayerData::gameControl->Rules_Eua, u"Closed");
}

TEST(PlayerData, ANegativeLevelIsLeftAlone) {
  Folder dir;
  writeRecord(dir.file(state::kFilePortugues), {0, u"On", 0, u"Open", -3, 0, 0}, true);
  driver::Headless h(bootPack(), dir.path);
  h.open("Boot");
  EXPECT_EQ(PlayerData::gameControl->Level_Br, -3);
}

TEST(PlayerData, LivesAcrossScreenSwitchesAndFollowsReachability) {
  driver::Headless h(bootPack());
  h.open("Boot");
  PlayerData* p = PlayerData::gameControl.get();
  EXPECT_FALSE(p->internetConnection);
  h.advance(0.02);
  EXPECT_TRUE(p->internetConnection);
  h.open("Next");
  EXPECT_EQ(PlayerData::gameControl.get(), p);
  h.system().reach = platform::Reachability::NotReachable;
  h.advance(0.02);
  EXPECT_FALSE(p->internetConnection);
  h.system().reach = platform::Reachability::ViaCarrierDataNetwork;
  h.advance(0.02);
  EXPECT_TRUE(p->internetConnection);
}

TEST(PlayerData, AnUnreadableSaveIsKeptAsideAndStartUpGoesOn) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<std::uint8_t> good;
  {
    state::DataPortugues r;
    r.level = 9;
    good = state::encode(r);
  }
  state::Ad otherClass{5};
  std::vector<Case> cases = {
      {"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + 40)},
      {"another class", state::encode(otherClass)},
      {"not a save at all", {'h', 'e', 'l', 'l', 'o'}},
      {"empty", {}},
  };
  for (const auto& c : cases) {
    Folder dir;
    std::string path = dir.file(state::kFilePortugues);
    ASSERT_EQ(platform::writeFileAtomic(path, c.bytes), "");
    driver::Headless h(bootPack(), dir.path);
    h.open("Boot");
    PlayerData& p = *PlayerData::gameControl.get();
    EXPECT_EQ(p.Level_Br, 1) << c.what;
    EXPECT_EQ(p.Level_Eua, 1) << c.what;
    EXPECT_EQ(*platform::readFile(path + ".unreadable-1"), c.bytes) << c.what;
    EXPECT_EQ(readRecord(path).level, 1) << c.what;
    int lines = 0;
    for (const auto& line : h.system().logLines)
      if (line.find(path) != std::string::npos && line.find("kept aside") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1) << c.what;
  }
}

// A FIFO would block the open for ever, a huge file would be read whole, a
// link to a device would never end: each is kept aside unread and start-up goes on.
TEST(PlayerData, FilesThatAreNotWhatTheySeemAreKeptAsideAndStartUpGoesOn) {
  enum class Kind { Fifo, Huge, Device };
  const std::pair<Kind, const char*> kinds[] = {
      {Kind::Fifo, "a FIFO"}, {Kind::Huge, "a 1 GB sparse file"}, {Kind::Device, "a link to /dev/zero"}};
  const char* files[] = {state::kFilePortugues, state::kFileEnglish, state::kFileAds, game::kStoreFile};
  alarm(60);  // a blocking open fails the test instead of hanging it
  for (const auto& [kind, what] : kinds) {
    for (const char* name : files) {
      Folder dir;
      const std::string path = dir.file(name);
      switch (kind) {
        case Kind::Fifo: ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); break;
        case Kind::Huge:
          ASSERT_EQ(platform::writeFileAtomic(path, {}), "");
          fs::resize_file(path, std::uintmax_t{1} << 30);
          break;
        case Kind::Device: ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0); break;
      }
      const auto planted = fs::symlink_status(path).type();
      driver::Headless h(bootPack(), dir.path);
      h.open("Boot");
      PlayerData& p = *PlayerData::gameControl.get();
      EXPECT_EQ(p.Level_Br, 1) << what << " as " << name;
      EXPECT_EQ(fs::symlink_status(path + ".unreadable-1").type(), planted) << what << " as " << name;
      bool logged = false;
      for (const auto& line : h.system().logLines)
        logged = logged || (line.find(path) != std::string::npos && line.find("kept aside") != std::string::npos);
      EXPECT_TRUE(logged) << what << " as " << name;
      // Saving works again at the usual name.
      h.store().setInt("valorBr", 3);
      p.SaveDataPortugues();
      p.SaveDataEnglish();
      p.SaveDataAds();
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << what << " as " << name;
      EXPECT_LT(fs::file_size(path), 1000u) << what << " as " << name;
    }
  }
  alarm(0);
}

TEST(PlayerData, ADataFolderRemovedWhilePlayingIsMadeAgainAtTheNextSave) {
  Folder dir;
  const std::string folder = dir.path + "/data";
  driver::Headless h(bootPack(), folder);
  h.open("Boot");
  PlayerData& p = *PlayerData::gameControl.get();
  fs::remove_all(folder);
  const std::size_t before = h.system().logLines.size();
  p.Level_Br = 6;
  p.SaveDataPortugues();
  EXPECT_EQ(readRecord(dir.file("/data/FileDataPortugues.dat")).level, 6);
  h.store().setInt("valorBr", 2);
  EXPECT_EQ(platform::FileKeyValueStore(folder + game::kStoreFile, nullptr).getInt("valorBr", 0), 2);
  ASSERT_EQ(h.system().logLines.size(), before + 1);
  EXPECT_NE(h.system().logLines.back().find("made it again"), std::string::npos) << h.system().logLines.back();
}

TEST(PlayerData, AnUnwritableDataFolderStillStartsAndPlays) {
  // A file where the folder should be: every save fails, even for root.
  Folder dir;
  std::string blocked = dir.path + "/not-a-folder";
  ASSERT_EQ(platform::writeFileAtomic(blocked, {'x'}), "");
  driver::Headless h(bootPack(), blocked);
  h.open("Boot");
  PlayerData& p = *PlayerData::gameControl.get();
  EXPECT_EQ(p.Level_Br, 1);
  EXPECT_EQ(p.Music_Br, u"On");
  EXPECT_FALSE(h.system().logLines.empty());
  EXPECT_NE(h.system().logLines[0].find("cannot create folder " + blocked), std::string::npos)
      << h.system().logLines[0];
  h.open("Next");
  EXPECT_EQ(h.screenName(), "Next");
}

TEST(PlayerData, AFailedSaveKeepsTheOldFileAndTheNextSaveTriesAgain) {
  Folder dir;
  driver::Headless h(bootPack(), dir.path);
  h.open("Boot");
  PlayerData& p = *PlayerData::gameControl.get();
  std::string path = dir.file(state::kFilePortugues);
  // A file size limit of one byte fails the write, even for root.
  auto previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit before{};
  getrlimit(RLIMIT_FSIZE, &before);
  rlimit full{1, before.rlim_max};
  setrlimit(RLIMIT_FSIZE, &full);
  p.Level_Br = 2;
  p.SaveDataPortugues();
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(readRecord(path).level, 1);
  EXPECT_NE(h.system().logLines.back().find("cannot save " + path), std::string::npos);
  p.Level_Br = 3;
  p.SaveDataPortugues();
  EXPECT_EQ(readRecord(path).level, 3);
}

TEST(PlayerData, AStaleTemporaryFileBesideASaveChangesNothing) {
  // What a crash between writing and renaming leaves behind.
  Folder dir;
  writeRecord(dir.file(state::kFilePortugues), {0, u"On", 77, u"Open", 5, 0, 0}, true);
  ASSERT_EQ(platform::writeFileAtomic(dir.file(state::kFilePortugues) + ".tmp-99999", {0x00, 0x01}), "");
  driver::Headless h(bootPack(), dir.path);
  h.open("Boot");
  EXPECT_EQ(PlayerData::gameControl->Level_Br, 5);
  EXPECT_EQ(PlayerData::gameControl->Medal_Br, 77);
}

TEST(PlayerData, ScriptVerbsReadAndWriteFieldsAndFiles) {
  driver::Headless h(bootPack());
  auto r = driver::runScript(h,
                             "open Boot\n"
                             "expect writes FileDataPortugues.dat 4\n"
                             "expect writes FileDataAds.dat 1\n"
                             "expect field Music_Br On\n"
                             "expect field typeLanguage 0\n"
                             "set field Music_Eua null\n"
                             "expect field Music_Eua null\n"
                             "set field Medal_Br 250\n"
                             "expect saved FileDataPortugues.dat medal 0\n"
                             "expect saved FileDataEnglish.dat rules Open\n"
                             "restart\n"
                             "open Boot\n"
                             "expect field Medal_Br 0\n"
                             "expect writes FileDataPortugues.dat 0\n");
  EXPECT_TRUE(r.ok) << r.report("inline");
  auto bad = driver::runScript(h, "open Boot\nexpect saved FileDataPortugues.dat level 2\n");
  EXPECT_FALSE(bad.ok);
  EXPECT_EQ(bad.actual, "\"1\"");
  auto noField = driver::runScript(h, "open Boot\nset field Nope 1\n");
  EXPECT_FALSE(noField.ok);
}

}  // namespace
}  // namespace lumeno
