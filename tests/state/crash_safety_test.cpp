// crash_safety_test.cpp: a player killed mid-save, and a disk that fills up.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "driver/headless.h"
#include "platform/atomic_file.h"
#include "platform/fakes.h"
#include "platform/key_value_file.h"
#include "state/player_data.h"
#include "support/fixture_pack.h"

namespace lumeno {
namespace {

using state::PlayerData;

const platform::ResourcePack& bootPack() {
  static auto pack = testing::packWith(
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

    for (const char* name : {state::kFilePortugues, state::kFileEnglish}) {
      auto bytes = platform::readFile(folder + name);
      if (!bytes) continue;  // killed before the very first save
      auto d = state::decode(std::span<const std::uint8_t>(*bytes));
      ASSERT_TRUE(d) << name << " after kill " << round << ": " << d.error().message();
      const auto& r = std::holds_alternative<state::DataPortugues>(*d)
                          ? static_cast<const state::ProgressRecord&>(std::get<state::DataPortugues>(*d))
                          : std::get<state::DataEnglish>(*d);
      EXPECT_EQ(r.medal, 3 * r.level) << name << " after kill " << round;
      if (std::string(name) == state::kFilePortugues) {
        EXPECT_GE(r.level, previousLevel);
        previousLevel = r.level;
      }
    }
    if (auto bytes = platform::readFile(folder + state::kFileAds)) {
      ASSERT_TRUE(state::decodeAd(std::span<const std::uint8_t>(*bytes))) << "after kill " << round;
    }
    std::vector<std::string> log;
    platform::FileKeyValueStore store(folder + "/preferences.store", [&](const std::string& l) { log.push_back(l); });
    EXPECT_TRUE(log.empty()) << "store after kill " << round << ": " << (log.empty() ? "" : log[0]);
  }
  EXPECT_GT(previousLevel, 1);  // the children really got to save
}

TEST(CrashSafety, AFullDiskKeepsEarlierSavesAndSavingWorksAgainOnceThereIsRoom) {
  driver::Headless owner(bootPack());
  const std::string folder = owner.dataFolder();
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Run in a child: the file-size limit and the signal stay out of the test process.
    std::signal(SIGXFSZ, SIG_IGN);
    int code = 0;
    {
      driver::Headless h(bootPack(), folder);
      h.open("Boot");
      PlayerData& p = *PlayerData::gameControl.get();
      p.Level_Br = 7;
      p.SaveDataPortugues();
      rlimit full{20, RLIM_INFINITY};
      rlimit room{RLIM_INFINITY, RLIM_INFINITY};
      setrlimit(RLIMIT_FSIZE, &full);
      p.Level_Br = 8;
      p.SaveDataPortugues();
      auto bytes = platform::readFile(p.filePathPortugues);
      auto d = state::decodePortugues(std::span<const std::uint8_t>(*bytes));
      if (!d || d->level != 7) code = 1;                        // the old save stays whole
      if (h.system().logLines.empty() ||
          h.system().logLines.back().find("cannot save") == std::string::npos) code = 2;
      if (p.Level_Br != 8) code = 3;                            // play goes on in memory
      setrlimit(RLIMIT_FSIZE, &room);
      p.SaveDataPortugues();
      bytes = platform::readFile(p.filePathPortugues);
      d = state::decodePortugues(std::span<const std::uint8_t>(*bytes));
      if (!d || d->level != 8) code = 4;                        // and saving works again
    }
    _exit(code);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace lumeno
