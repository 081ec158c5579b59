// save_order_test.cpp: what a press saves in several files lands together.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <tuple>

#include "driver/headless.h"
#include "platform/atomic_file.h"
#include "platform/key_value_file.h"
#include "play/level_fixture.h"
#include "state/save_format.h"

namespace lumeno {
namespace {

// The level, the medals, the quest counter and the ads counter as the files hold them.
using Saved = std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t>;

Saved savedIn(const std::string& folder) {
  auto progress = platform::readFile(folder + state::kFilePortugues);
  auto ads = platform::readFile(folder + state::kFileAds);
  if (!progress || !ads) return {-1, -1, -1, -1};
  auto p = state::decodePortugues(std::span<const std::uint8_t>(*progress));
  auto a = state::decodeAd(std::span<const std::uint8_t>(*ads));
  platform::FileKeyValueStore store(folder + game::kStoreFile, nullptr);
  return {p ? p->level : -1, p ? p->medal : -1, store.getInt(state::Portuguese::questCounterKey, 0), a ? a->ad : -1};
}

int killAt = 0;  // the flush the press dies at; 0 never, -1 before the press

// Plays level 1 in a child process and presses next level.
int playAndPress(const std::string& folder) {
  pid_t child = fork();
  if (child != 0) {
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  driver::Headless h(play_test::sharedPack(), folder);
  h.open("Boot");
  h.advance(0.05);
  state::PlayerData& data = *state::PlayerData::gameControl.get();
  data.typeLanguage = 1;
  h.open("Portugues");
  const auto& words = play_test::acceptedWords(test_support::kPortuguese);
  for (std::int32_t i = 0; i <= level::Niveis::gameControl->numberWords; ++i) {
    h.type("Entrada", words.at(static_cast<std::size_t>(i)));
    h.press("Ok");
  }
  h.advance(1.9);
  if (killAt < 0) _exit(0);
  static int calls = 0;
  platform::setFsyncForTests([](int fd) {
    if (++calls == killAt) _exit(9);
    return ::fsync(fd);
  });
  h.press("ButtonNextLevel");
  _exit(0);
}

// The press pays the first quest's prize with the level: killed at any
// flush, the next start finds the counter, the prize, the level and the ads
// counter all from before the press or all from after it.
TEST(SaveOrder, ANextLevelPressKilledAtAnyFlushNeverCountsAQuestWithoutItsPrize) {
  const std::string folder = driver::makeTempFolder();
  const auto fresh = [&] {
    driver::removeFolder(folder);
    driver::Headless first(play_test::sharedPack(), folder);
    first.open("Boot");
  };
  fresh();
  killAt = -1;
  ASSERT_EQ(playAndPress(folder), 0);
  const Saved before = savedIn(folder);
  fresh();
  killAt = 0;
  ASSERT_EQ(playAndPress(folder), 0);
  const Saved after = savedIn(folder);
  ASSERT_EQ(std::get<0>(after), std::get<0>(before) + 1);
  ASSERT_EQ(std::get<2>(after), 1) << "the first quest counted";
  ASSERT_GE(std::get<1>(after), std::get<1>(before) + rewards::kQuestPrizeOne) << "and paid";

  int killed = 0;
  for (killAt = 1; killAt < 40; ++killAt) {
    fresh();
    const int rc = playAndPress(folder);
    ASSERT_TRUE(rc == 0 || rc == 9) << rc;
    {
      driver::Headless next(play_test::sharedPack(), folder);  // finishes what the journal holds
      next.open("Boot");
    }
    const Saved now = savedIn(folder);
    EXPECT_TRUE(now == before || now == after) << "killed at flush " << killAt << ": level " << std::get<0>(now)
                                               << ", medals " << std::get<1>(now) << ", quest " << std::get<2>(now);
    if (rc == 0) break;
    ++killed;
  }
  EXPECT_GE(killed, 5) << "the press flushes a journal and three files";
  driver::removeFolder(folder);
}

}  // namespace
}  // namespace lumeno
