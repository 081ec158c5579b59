// crash_safety_test.cpp: a player killed mid-save, a disk that fills up, and
// a data folder the game cannot write to.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "driver/headless.h"
#include "platform/atomic_file.h"
#include "platform/fakes.h"
#include "platform/key_value_file.h"
#include "state/player_data.h"
#include "support/fixture_pack.h"
#include "support/in_child.h"

namespace lumeno {
namespace {

using state::PlayerData;

const platform::ResourcePack& bootPack() {
  static auto pack = test_support::packWith(
      {{"Boot", R"({"elements": [{"name": "Data", "controllers": [{"type": "PlayerData"}]}]})"}});
  return pack;
}

// Saves every file and the store in a loop; every record keeps medal == 3 * level,
// so a record mixed from two saves would show.
[[noreturn]] void saveForever(const std::string& folder, int ready) {
  driver::Headless h(bootPack(), folder);
  h.open("Boot");
  // Tell the parent start-up is over, so its kill lands among the saves.
  char byte = 1;
  if (write(ready, &byte, 1) != 1) _exit(2);
  PlayerData& p = *PlayerData::gameControl.get();
  for (std::int32_t i = p.Level_Br;; ++i) {
    p.Level_Br = p.Level_Eua = i;
    p.Medal_Br = p.Medal_Eua = 3 * i;
    p.Music_Br = i % 2 ? u"On" : u"Off";
    p.Ad_Interstitial = i;
    p.SaveDataPortugues();
    p.SaveDataEnglish();
    p.SaveDataAds();
    h.store().setInt("valorBr", i);
    h.store().setString("br", i % 2 ? u"livre" : u"Tuesday");
  }
}

TEST(CrashSafety, KilledAtRandomMomentsEveryFileStillLoadsWhole) {
  driver::Headless owner(bootPack());  // owns the folder
  const std::string folder = owner.dataFolder();
  // Start from saves that already keep the invariant, so the first-run
  // defaults (level 1, no medals) never count as a mix.
  {
    state::DataPortugues p;
    state::DataEnglish e;
    for (state::ProgressRecord* r : {static_cast<state::ProgressRecord*>(&p), static_cast<state::ProgressRecord*>(&e)})
      *r = {0, u"On", 3, u"Open", 1, 0, 0};
    ASSERT_EQ(platform::writeFileAtomic(folder + state::kFilePortugues, state::encode(p)), "");
    ASSERT_EQ(platform::writeFileAtomic(folder + state::kFileEnglish, state::encode(e)), "");
  }
  platform::SplitMix random(20261222);
  int previousLevel = 0;
  for (int round = 0; round < 200; ++round) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) saveForever(folder, ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    close(ready[1]);
    usleep(static_cast<useconds_t>(random.range(0, 30000)));
    ::kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);

    // Each round of the loop writes one number to every file, Portuguese
    // first: the others hold it or the one before.
    int level = 0;
    for (const char* name : {state::kFilePortugues, state::kFileEnglish}) {
      auto bytes = platform::readFile(folder + name);
      ASSERT_TRUE(bytes) << name << " missing after kill " << round;
      auto d = state::decode(std::span<const std::uint8_t>(*bytes));
      ASSERT_TRUE(d) << name << " after kill " << round << ": " << d.error().message();
      const auto& r = std::holds_alternative<state::DataPortugues>(*d)
                          ? static_cast<const state::ProgressRecord&>(std::get<state::DataPortugues>(*d))
                          : std::get<state::DataEnglish>(*d);
      EXPECT_EQ(r.medal, 3 * r.level) << name << " after kill " << round;
      if (std::string(name) == state::kFilePortugues) {
        EXPECT_GE(r.level, previousLevel);
        previousLevel = level = r.level;
      } else {
        EXPECT_TRUE(r.level == level || r.level == level - 1)
            << "English at " << r.level << ", Portuguese at " << level << " after kill " << round;
      }
    }
    auto ads = platform::readFile(folder + state::kFileAds);
    ASSERT_TRUE(ads) << "the ads file is missing after kill " << round;
    auto ad = state::decodeAd(std::span<const std::uint8_t>(*ads));
    ASSERT_TRUE(ad) << "after kill " << round;
    EXPECT_TRUE(ad->ad == level || ad->ad == level - 1) << "ads at " << ad->ad << ", Portuguese at " << level;
    std::vector<std::string> log;
    platform::FileKeyValueStore store(folder + "/preferences.store", [&](const std::string& l) { log.push_back(l); });
    EXPECT_TRUE(log.empty()) << "store after kill " << round << ": " << (log.empty() ? "" : log[0]);
    if (store.hasKey("valorBr")) {
      const std::int32_t v = store.getInt("valorBr", -1);
      EXPECT_TRUE(v == level || v == level - 1) << "store at " << v << ", Portuguese at " << level;
      // A kill between the two writes of the very first round leaves "br" unwritten.
      if (store.hasKey("br")) {
        const std::u16string br = store.getString("br", u"");
        EXPECT_TRUE(br == u"livre" || br == u"Tuesday") << "after kill " << round;
      }
    }
  }
  EXPECT_GT(previousLevel, 1);  // the children really got to save

  // The next start clears the temporary files the killed saves left.
  driver::Headless next(bootPack(), folder);
  next.open("Boot");
  for (const auto& e : std::filesystem::directory_iterator(folder))
    EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

const char* const kSaveFiles[] = {state::kFilePortugues, state::kFileEnglish, state::kFileAds, "/preferences.store"};

// A returning player's folder: the three saves and the store, all at level 7.
void writeEarlierSaves(const std::string& folder) {
  driver::Headless h(bootPack(), folder);
  h.open("Boot");
  PlayerData& p = *PlayerData::gameControl.get();
  p.Level_Br = p.Level_Eua = p.Ad_Interstitial = 7;
  p.SaveDataPortugues();
  p.SaveDataEnglish();
  p.SaveDataAds();
  h.store().setInt("valorBr", 7);
}

std::map<std::string, std::vector<std::uint8_t>> bytesOf(const std::string& folder) {
  std::map<std::string, std::vector<std::uint8_t>> out;
  for (const char* name : kSaveFiles)
    if (auto bytes = platform::readFile(folder + name)) out[name] = *bytes;
  return out;
}

// The level in a progress save, or -1 when it cannot be read.
std::int32_t savedLevel(const std::string& path) {
  auto bytes = platform::readFile(path);
  if (!bytes) return -1;
  auto d = state::decode(std::span<const std::uint8_t>(*bytes));
  if (!d) return -1;
  if (const auto* p = std::get_if<state::DataPortugues>(&*d)) return p->level;
  if (const auto* e = std::get_if<state::DataEnglish>(&*d)) return e->level;
  return -1;
}

int temporaryFilesIn(const std::string& folder) {
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    n += e.path().filename().string().find(".tmp-") != std::string::npos && e.is_regular_file();
  return n;
}

// Start-up on a returning player's folder the game cannot write to, play,
// saves that fail, then saves once writing works again. `blocked` makes
// writing fail and `unblocked` lets it work again, both in the process that
// runs this.
void playThroughFailingSaves(Findings& f, const std::string& folder, const std::function<void()>& blocked,
                             const std::function<void()>& unblocked) {
  const auto before = bytesOf(folder);
  f.expect(before.size() == 4, "the earlier saves are not all there");
  blocked();
  driver::Headless h(bootPack(), folder);
  h.open("Boot");  // start-up completes
  PlayerData& p = *PlayerData::gameControl.get();
  f.expect(p.Level_Br == 7 && p.Level_Eua == 7 && p.Ad_Interstitial == 7, "the earlier saves were not loaded");
  const std::size_t logged = h.system().logLines.size();

  p.Level_Br = p.Level_Eua = p.Ad_Interstitial = 8;
  p.SaveDataPortugues();
  p.SaveDataEnglish();
  p.SaveDataAds();
  h.store().setInt("valorBr", 8);
  const auto& lines = h.system().logLines;
  f.expect(lines.size() == logged + 4, "4 failed saves logged " + std::to_string(lines.size() - logged) + " lines");
  for (std::size_t i = 0; i < 4 && logged + i < lines.size(); ++i) {
    const std::string& line = lines[logged + i];
    f.expect(line.find("cannot save") != std::string::npos && line.find(folder + kSaveFiles[i]) != std::string::npos &&
                 line.find('\n') == std::string::npos,
             "unclear log line for " + std::string(kSaveFiles[i]) + ": " + line);
  }
  f.expect(bytesOf(folder) == before, "a failed save changed an earlier save");
  f.expect(temporaryFilesIn(folder) == 0, "a failed save left a temporary file");
  // Play goes on with what is in memory.
  f.expect(p.Level_Br == 8 && h.store().getInt("valorBr", 0) == 8, "play lost the values it could not save");

  unblocked();
  const std::size_t failures = lines.size();
  p.SaveDataPortugues();
  p.SaveDataEnglish();
  p.SaveDataAds();
  h.store().setInt("valorBr", 8);
  f.expect(lines.size() == failures,
           "a save failed once writing worked again: " + (lines.empty() ? std::string() : lines.back()));
  f.expect(savedLevel(folder + state::kFilePortugues) == 8, "the Portuguese save did not reach the disk again");
  f.expect(savedLevel(folder + state::kFileEnglish) == 8, "the English save did not reach the disk again");
  auto ads = platform::readFile(folder + state::kFileAds);
  f.expect(ads && state::decodeAd(std::span<const std::uint8_t>(*ads)) &&
               state::decodeAd(std::span<const std::uint8_t>(*ads))->ad == 8,
           "the ads save did not reach the disk again");
  platform::FileKeyValueStore again(folder + "/preferences.store", nullptr);
  f.expect(again.getInt("valorBr", 0) == 8, "the store did not reach the disk again");
}

TEST(CrashSafety, AFullDiskKeepsEarlierSavesAndSavingWorksAgainOnceThereIsRoom) {
  driver::Headless owner(bootPack());
  const std::string folder = owner.dataFolder();
  writeEarlierSaves(folder);
  EXPECT_EQ(inChild([&](Findings& f) {
              std::signal(SIGXFSZ, SIG_IGN);
              playThroughFailingSaves(
                  f, folder,
                  [] {
                    rlimit full{1, RLIM_INFINITY};
                    setrlimit(RLIMIT_FSIZE, &full);
                  },
                  [] {
                    rlimit room{RLIM_INFINITY, RLIM_INFINITY};
                    setrlimit(RLIMIT_FSIZE, &room);
                  });
            }),
            "");
}

TEST(CrashSafety, AFirstStartOnAFullDiskPlaysOnFromMemory) {
  driver::Headless owner(bootPack());
  const std::string folder = owner.dataFolder();
  EXPECT_EQ(inChild([&](Findings& f) {
              std::signal(SIGXFSZ, SIG_IGN);
              rlimit full{1, RLIM_INFINITY};
              setrlimit(RLIMIT_FSIZE, &full);
              driver::Headless h(bootPack(), folder);
              h.open("Boot");
              PlayerData& p = *PlayerData::gameControl.get();
              f.expect(p.Level_Br == 1 && p.Level_Eua == 1, "the first-run defaults are not in memory");
              const auto& lines = h.system().logLines;
              f.expect(!lines.empty(), "the failed first saves were not logged");
              for (const std::string& line : lines)
                f.expect(line.rfind("cannot save " + folder + "/FileData", 0) == 0, "unexpected log line: " + line);
              f.expect(bytesOf(folder).empty() && temporaryFilesIn(folder) == 0, "a failed save left a file");
              rlimit room{RLIM_INFINITY, RLIM_INFINITY};
              setrlimit(RLIMIT_FSIZE, &room);
              p.SaveDataPortugues();
              f.expect(platform::fileExists(folder + state::kFilePortugues), "saving did not work again");
            }),
            "");
}

TEST(CrashSafety, AReadOnlyDataFolderKeepsEarlierSavesAndSavingWorksAgainOnceWritable) {
  driver::Headless owner(bootPack());
  const std::string folder = owner.dataFolder();
  writeEarlierSaves(folder);
  // Root writes into a read-only folder all the same, so as root the child
  // hands the folder to an ordinary user and becomes that user first.
  EXPECT_EQ(inChild([&](Findings& f) {
              playThroughFailingSaves(
                  f, folder,
                  [&] {
                    becomeOrdinaryUser(f, folder);
                    chmod(folder.c_str(), 0555);
                  },
                  [&] { chmod(folder.c_str(), 0755); });
            }),
            "");
  chmod(folder.c_str(), 0755);  // for the folder's removal, whatever happened
}

TEST(CrashSafety, ADataFolderThatIsAFileStillStartsAndPlays) {
  driver::Headless owner(bootPack());
  const std::string notAFolder = owner.dataFolder() + "/lumeno";
  ASSERT_EQ(platform::writeFileAtomic(notAFolder, {'x'}), "");
  driver::Headless h(bootPack(), notAFolder);
  h.open("Boot");
  PlayerData& p = *PlayerData::gameControl.get();
  EXPECT_EQ(p.Level_Br, 1);
  const std::size_t logged = h.system().logLines.size();
  EXPECT_GT(logged, 0u);
  // Each line names the folder: it cannot be made, nor any file in it
  // read or saved.
  for (const std::string& line : h.system().logLines) EXPECT_NE(line.find(notAFolder), std::string::npos) << line;
  p.Level_Br = 2;
  p.SaveDataPortugues();
  h.store().setInt("valorBr", 1);
  EXPECT_EQ(h.system().logLines.size(), logged + 2);
  EXPECT_EQ(p.Level_Br, 2);
  EXPECT_EQ(h.store().getInt("valorBr", 0), 1);
  EXPECT_EQ(*platform::readFile(notAFolder), std::vector<std::uint8_t>{'x'});
}

}  // namespace
}  // namespace lumeno
