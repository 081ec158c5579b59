// held_files_test.cpp: saves the game cannot read are left alone, and the
// word books are held for the whole run.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/utf.h"
#include "play/level_fixture.h"
#include "state/word_book_file.h"
#include "support/in_child.h"

namespace lumeno {
namespace {

namespace fs = std::filesystem;
using play_test::Game;

std::vector<std::u16string> wordsIn(const std::string& path) {
  std::vector<std::u16string> words;
  auto bytes = platform::readFile(path);
  if (!bytes) return words;
  state::BookDecoded d = state::decodeBook(*bytes);
  if (d.book)
    for (const auto& e : d.book->entries()) words.push_back(e.word);
  return words;
}

std::string textOf(const std::string& path) {
  auto bytes = platform::readFile(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("(none)");
}

// A save the game may not open is not damaged: it is neither moved aside nor
// written over, and the player is told.
TEST(UnreadableSave, ASaveThatCannotBeOpenedIsLeftAloneAndNeverOverwritten) {
  const std::string folder = driver::makeTempFolder();
  std::string found = inChild([&](Findings& f) {
    // Read while still root: the build folder may be closed to other users.
    const platform::ResourcePack& pack = play_test::sharedPack();
    becomeOrdinaryUser(f, folder);
    // The save at level 4, made unreadable to its owner.
    {
      driver::Headless setup(pack, folder);
      setup.open("Boot");
      state::PlayerData& d = *state::PlayerData::gameControl.get();
      d.Level_Br = 4;
      d.Medal_Br = 173;
      d.SaveDataPortugues();
    }
    const std::string path = folder + state::kFilePortugues;
    const auto before = platform::readFile(path);
    if (chmod(path.c_str(), 0) != 0) return f.expect(false, "cannot chmod");
    driver::Headless h(pack, folder);
    h.open("Boot");
    state::PlayerData& d = *state::PlayerData::gameControl.get();
    f.expect(d.Level_Br == 1, "plays from level " + std::to_string(d.Level_Br));
    d.Level_Br = 2;
    d.SaveDataPortugues();
    bool told = false;
    for (const auto& line : h.system().logLines)
      told = told || (line.find(path) != std::string::npos && line.find("left alone") != std::string::npos);
    f.expect(told, "the player was not told");
    f.expect(!fs::exists(path + ".unreadable-1"), "moved aside");
    chmod(path.c_str(), 0644);
    f.expect(platform::readFile(path) == before, "written over");
  });
  EXPECT_EQ(found, "");
  driver::removeFolder(folder);
}

int diskFull(int) {
  errno = ENOSPC;
  return -1;
}

// While the book cannot be saved its words live on in memory, across levels,
// and land in the file with the next save once there is room.
TEST(HeldBook, WordsFoundWhileTheDiskIsFullAreKeptAcrossLevelsAndSavedLater) {
  Game g;
  const std::string path = g.h.dataFolder() + state::kBookPortugues;
  platform::setFsyncForTests(diskFull);
  g.openPortuguese([](state::PlayerData& d) { d.Level_Br = 11; });  // two words
  g.completeLevel();                                                // asa, as
  g.h.press("ButtonNextLevel");
  g.h.open("Portugues");
  g.h.type("Entrada", u"saca");
  g.h.press("Ok");
  g.h.advance(0.05);
  EXPECT_TRUE(wordsIn(path).empty());
  platform::setFsyncForTests(nullptr);
  g.data().SaveDataAds();  // any later save brings the book along
  EXPECT_EQ(wordsIn(path), (std::vector<std::u16string>{u"as", u"asa", u"saca"}));
}

// A damaged book that cannot be moved aside (every aside name taken) is
// never written over, however many words the run finds.
TEST(HeldBook, ADamagedBookWhoseAsideNamesAreAllTakenIsNeverOverwritten) {
  Game g;
  const std::string path = g.h.dataFolder() + state::kBookPortugues;
  std::ofstream(path) << "garbage";
  for (int n = 1; n < 1000; ++n) std::ofstream(path + ".unreadable-" + std::to_string(n)) << n;
  g.restartGame();
  g.openPortuguese([](state::PlayerData& d) { d.Level_Br = 11; });
  g.completeLevel();
  g.h.press("ButtonNextLevel");
  EXPECT_EQ(textOf(path), "garbage");
  EXPECT_EQ(textOf(path + ".unreadable-999"), "999");
  EXPECT_FALSE(fs::exists(path + ".unreadable-1000"));
}

// The cap: the 20,000 words stay, the 20,001st (on line 20,002, after the
// header) is named and left out with the rest.
TEST(HeldBook, TheCapIsNamedOnTheLineOfTheFirstWordPastIt) {
  std::string text = "lumeno word book 1\n";
  for (int i = 0; i < 20003; ++i) text += "w" + std::to_string(100000 + i) + "\t1\n";
  state::BookDecoded d = state::decodeBook(std::vector<std::uint8_t>(text.begin(), text.end()));
  ASSERT_TRUE(d.book);
  EXPECT_EQ(d.book->size(), state::WordBook::kMaxWords);
  EXPECT_EQ(d.book->entries().back().word, u"w119999");
  ASSERT_EQ(d.skipped.size(), 1u);
  EXPECT_EQ(d.skipped[0].rfind("line 20002: more words than a book holds", 0), 0u) << d.skipped[0];
}

// Lines out of book order are read too, into the same order, their
// duplicates named.
TEST(HeldBook, ABookInAnyOrderReadsIntoBookOrder) {
  std::string text = "lumeno word book 1\n";
  for (int i = 2000; i-- > 0;) text += "w" + std::to_string(1000 + i) + "\t" + std::to_string(1 + i) + "\n";
  text += "w1500\t7\n";
  state::BookDecoded d = state::decodeBook(std::vector<std::uint8_t>(text.begin(), text.end()));
  ASSERT_TRUE(d.book);
  ASSERT_EQ(d.book->size(), 2000u);
  for (std::size_t i = 0; i < 2000; ++i) {
    ASSERT_EQ(d.book->entries()[i].word, u"w" + platform::u16(std::to_string(1000 + i)));
    ASSERT_EQ(d.book->entries()[i].level, static_cast<std::int32_t>(1 + i));
  }
  EXPECT_EQ(d.skipped, std::vector<std::string>{"line 2002: a word listed twice"});
  state::WordBook same;
  for (const auto& e : d.book->entries()) same.add(e.word, e.level);
  EXPECT_EQ(state::encodeBook(same), state::encodeBook(*d.book));
}

}  // namespace
}  // namespace lumeno
