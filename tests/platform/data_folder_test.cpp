// data_folder_test.cpp: the held data folder: its lock, a folder removed or
// replaced under the game, long paths, failed flushes and groups of saves.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "driver/headless.h"
#include "platform/atomic_file.h"
#include "platform/data_folder.h"
#include "platform/folder_lock.h"

namespace lumeno {
namespace {

namespace fs = std::filesystem;
using platform::Bytes;
using platform::DataFolder;

struct TempDir {
  TempDir() : path(driver::makeTempFolder()) {}
  ~TempDir() { driver::removeFolder(path); }
  std::string path;
};

std::string textOf(const std::string& path) {
  auto bytes = platform::readFile(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("(none)");
}

Bytes bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Another process's view: may it take the folder at path?
bool busyForAnotherProcess(const std::string& path) {
  pid_t child = fork();
  if (child == 0) {
    platform::FolderLock probe;
    std::string why;
    _exit(probe.acquire(path, why) == platform::FolderLock::Result::Busy ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Held {
  explicit Held(const std::string& folder) {
    std::string why;
    EXPECT_EQ(data.open(folder, DataFolder::Locking::Exclusive, why, logger()), DataFolder::Opened::Held) << why;
  }
  platform::SaveLog logger() {
    return [this](const std::string& line) { log.push_back(line); };
  }
  std::string save(const std::string& file, const std::string& text) {
    return platform::writeSaveFile(data.path() + "/" + file, bytes(text), logger());
  }
  DataFolder data;
  std::vector<std::string> log;
};

// Whatever happens to the files in the folder, the lock stays: it is held on
// the folder itself. A second game is refused before and after.
TEST(DataFolder, TheLockSurvivesWhatIsDoneToTheFilesInTheFolder) {
  const std::vector<std::pair<std::string, std::function<void(const std::string&)>>> cases = {
      {"nothing", [](const std::string&) {}},
      {"the old lock file removed", [](const std::string& f) { fs::remove(f + platform::kLockFile); }},
      {"a dangling link as the lock file",
       [](const std::string& f) {
         fs::remove(f + platform::kLockFile);
         fs::create_symlink(f + "/nowhere", f + platform::kLockFile);
       }},
  };
  for (const auto& [what, act] : cases) {
    TempDir dir;
    const std::string folder = dir.path + "/data";
    Held game(folder);
    std::ofstream(folder + platform::kLockFile) << "";
    act(folder);
    EXPECT_TRUE(busyForAnotherProcess(folder)) << what;
    EXPECT_EQ(game.save("FileDataAds.dat", "1"), "") << what;
    EXPECT_TRUE(busyForAnotherProcess(folder)) << what;
    DataFolder second;
    std::string why;
    EXPECT_EQ(second.open(folder, DataFolder::Locking::Exclusive, why), DataFolder::Opened::Busy) << what;
  }
}

// Removed while playing: made again, locked again, and given every file the
// game holds, not only the one being saved.
TEST(DataFolder, AFolderRemovedWhilePlayingIsMadeAgainWithEveryFileItHolds) {
  TempDir dir;
  const std::string folder = dir.path + "/data";
  fs::create_directory(folder);
  std::ofstream(folder + "/WordBookEnglish.txt") << "read at start";
  Held game(folder);
  ASSERT_TRUE(platform::readSaveFile(folder + "/WordBookEnglish.txt", 100).bytes);
  ASSERT_EQ(game.save("FileDataEnglish.dat", "english"), "");
  ASSERT_EQ(game.save("FileDataPortugues.dat", "pt 1"), "");

  fs::remove_all(folder);
  ASSERT_EQ(game.save("FileDataPortugues.dat", "pt 2"), "");
  EXPECT_EQ(textOf(folder + "/FileDataPortugues.dat"), "pt 2");
  EXPECT_EQ(textOf(folder + "/FileDataEnglish.dat"), "english");
  EXPECT_EQ(textOf(folder + "/WordBookEnglish.txt"), "read at start");
  ASSERT_EQ(game.log.size(), 1u);
  EXPECT_NE(game.log[0].find("made it again"), std::string::npos) << game.log[0];
  EXPECT_TRUE(busyForAnotherProcess(folder));
  ASSERT_EQ(game.save("FileDataPortugues.dat", "pt 3"), "");
  EXPECT_EQ(game.log.size(), 1u);
}

// A folder put in its place (moved away and made anew, or another game's)
// is not the game's: nothing more is saved, in it or anywhere, and it says so once.
TEST(DataFolder, AFolderReplacedWhilePlayingStopsSavingAndSaysSo) {
  const std::vector<std::pair<std::string, std::function<void(const std::string&)>>> cases = {
      {"moved away, a new one made",
       [](const std::string& f) {
         fs::rename(f, f + ".old");
         fs::create_directory(f);
       }},
      {"removed, then made again by something else",
       [](const std::string& f) {
         fs::remove_all(f);
         fs::create_directory(f);
       }},
  };
  for (const auto& [what, act] : cases) {
    TempDir dir;
    const std::string folder = dir.path + "/data";
    Held game(folder);
    ASSERT_EQ(game.save("FileDataPortugues.dat", "level 4"), "");
    act(folder);
    EXPECT_NE(game.save("FileDataPortugues.dat", "level 2"), "") << what;
    EXPECT_NE(game.save("preferences.store", "counter"), "") << what;
    EXPECT_TRUE(fs::is_empty(folder)) << what;
    ASSERT_EQ(game.log.size(), 1u) << what;
    EXPECT_NE(game.log[0].find("replaced"), std::string::npos) << game.log[0];
    EXPECT_FALSE(game.data.saving()) << what;
  }
}

// Removed, and made again by another game before this one saves: that game
// holds it now, so this one stops and leaves it alone.
TEST(DataFolder, AFolderRemovedAndLockedByAnotherGameStopsSaving) {
  TempDir dir;
  const std::string folder = dir.path + "/data";
  Held game(folder);
  fs::remove_all(folder);
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  pid_t other = fork();
  if (other == 0) {
    DataFolder theirs;
    std::string why;
    const bool held = theirs.open(folder, DataFolder::Locking::Exclusive, why) == DataFolder::Opened::Held;
    char c = held ? 1 : 0;
    if (write(ready[1], &c, 1) != 1 || read(done[0], &c, 1) != 1) _exit(2);
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  ASSERT_EQ(c, 1) << "the other game could not take the new folder";
  EXPECT_NE(game.save("FileDataPortugues.dat", "mine"), "");
  EXPECT_FALSE(fs::exists(folder + "/FileDataPortugues.dat"));
  ASSERT_EQ(game.log.size(), 1u);
  EXPECT_NE(game.log[0].find("replaced"), std::string::npos) << game.log[0];
  ASSERT_EQ(write(done[1], &c, 1), 1);
  waitpid(other, nullptr, 0);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
}

// A home folder longer than PATH_MAX: every save and read goes through the
// folder's descriptor, so the temporary names never pass the limit.
TEST(DataFolder, APathLongerThanPathMaxStillSavesAndReads) {
  TempDir dir;
  std::string folder = dir.path;
  while (folder.size() < 4200) folder += "/" + std::string(200, 'd');
  Held game(folder);
  ASSERT_EQ(game.data.saving(), true);
  EXPECT_EQ(game.save("FileDataPortugues.dat", "far away"), "");
  platform::SaveRead read = platform::readSaveFile(folder + "/FileDataPortugues.dat", 100);
  ASSERT_TRUE(read.bytes) << read.why;
  EXPECT_EQ(std::string(read.bytes->begin(), read.bytes->end()), "far away");
  EXPECT_TRUE(game.log.empty());
}

int failingFolderFlushes = 0;
int flushFilesOnly(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && failingFolderFlushes > 0) {
    --failingFolderFlushes;
    errno = EIO;
    return -1;
  }
  return ::fsync(fd);
}
int notSupported(int) {
  errno = EINVAL;
  return -1;
}

// The rename is only durable once the folder is flushed: a failed folder
// flush fails the save, and the next save writes it again.
TEST(DataFolder, AFailedFolderFlushFailsTheSaveAndTheNextSaveWritesItAgain) {
  TempDir dir;
  const std::string folder = dir.path + "/data";
  Held game(folder);
  platform::setFsyncForTests(flushFilesOnly);
  failingFolderFlushes = 1;
  const std::string why = game.save("FileDataPortugues.dat", "level 5");
  failingFolderFlushes = 0;
  EXPECT_NE(why.find("cannot flush the folder"), std::string::npos) << why;
  EXPECT_NE(why.find(std::strerror(EIO)), std::string::npos) << why;
  // Another file's save brings the failed one along.
  int flushes = 0;
  static int* counter = nullptr;
  counter = &flushes;
  platform::setFsyncForTests([](int fd) {
    ++*counter;
    return ::fsync(fd);
  });
  EXPECT_EQ(game.save("FileDataAds.dat", "ads"), "");
  EXPECT_EQ(flushes, 4) << "the ads file, then the Portuguese save again, each with its folder";
  // A file system that cannot flush at all is no failure.
  platform::setFsyncForTests(notSupported);
  EXPECT_EQ(game.save("FileDataAds.dat", "ads 2"), "");
  platform::setFsyncForTests(nullptr);
  EXPECT_EQ(textOf(folder + "/FileDataAds.dat"), "ads 2");
}

// A group killed at each of its flushes in turn: the next start finds every
// file of the group old or every one new, never a mix.
TEST(DataFolder, AGroupOfSavesKilledAtAnyFlushLandsWholeOrNotAtAll) {
  static int killAt = 0;
  for (killAt = 1; killAt <= 8; ++killAt) {
    TempDir dir;
    const std::string folder = dir.path + "/data";
    {
      Held before(folder);
      ASSERT_EQ(before.save("a", "old a"), "");
      ASSERT_EQ(before.save("b", "old b"), "");
    }
    pid_t child = fork();
    if (child == 0) {
      DataFolder data;
      std::string why;
      if (data.open(folder, DataFolder::Locking::Exclusive, why) != DataFolder::Opened::Held) _exit(3);
      static int calls = 0;
      platform::setFsyncForTests([](int fd) {
        if (++calls == killAt) _exit(9);
        return ::fsync(fd);
      });
      {
        platform::SaveGroup group;
        platform::writeSaveFile(folder + "/a", bytes("new a"), {});
        platform::writeSaveFile(folder + "/b", bytes("new b"), {});
      }
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << killAt;
    Held after(folder);
    const std::string a = textOf(folder + "/a"), b = textOf(folder + "/b");
    EXPECT_TRUE((a == "old a" && b == "old b") || (a == "new a" && b == "new b"))
        << "killed at flush " << killAt << ": " << a << ", " << b;
    if (WEXITSTATUS(status) == 0) {
      EXPECT_EQ(a, "new a") << killAt;
    }
    EXPECT_FALSE(fs::exists(folder + "/" + platform::kJournalFile)) << killAt;
  }
}

// A journal cut short (never made durable whole) is no group: its files stay
// as they were and it goes.
TEST(DataFolder, AJournalThatIsNotWholeIsDroppedAndTouchesNothing) {
  TempDir dir;
  const std::string folder = dir.path + "/data";
  {
    Held game(folder);
    ASSERT_EQ(game.save("a", "old a"), "");
    platform::SaveGroup group;
    platform::writeSaveFile(folder + "/a", bytes("new a"), {});
    platform::writeSaveFile(folder + "/b", bytes("new b"), {});
    // The game dies here, once the journal is whole and before any file.
    static int calls = 0;
    calls = 0;
    platform::setFsyncForTests([](int fd) { return ++calls > 2 ? (errno = EIO, -1) : ::fsync(fd); });
  }
  platform::setFsyncForTests(nullptr);
  const std::string journal = folder + "/" + platform::kJournalFile;
  ASSERT_TRUE(fs::exists(journal)) << "the failed group keeps its journal";
  EXPECT_EQ(textOf(folder + "/a"), "old a");
  const auto whole = *platform::readFile(journal);
  for (std::size_t cut : {whole.size() - 1, whole.size() / 2, std::size_t{3}}) {
    ASSERT_EQ(platform::writeFileAtomic(journal, Bytes(whole.begin(), whole.begin() + static_cast<long>(cut))), "");
    Held next(folder);
    EXPECT_EQ(textOf(folder + "/a"), "old a") << cut;
    EXPECT_FALSE(fs::exists(folder + "/b")) << cut;
    EXPECT_FALSE(fs::exists(journal)) << cut;
  }
  // Whole, it is finished at the next start.
  ASSERT_EQ(platform::writeFileAtomic(journal, whole), "");
  Held next(folder);
  EXPECT_EQ(textOf(folder + "/a"), "new a");
  EXPECT_EQ(textOf(folder + "/b"), "new b");
  EXPECT_FALSE(fs::exists(journal));
}

// A group whose one file keeps failing keeps its journal, holding only what
// is still unwritten: a later save of another file of the group is not
// undone when the next start finishes the journal.
TEST(DataFolder, AJournalKeptForAFailingFileNeverUndoesALaterSave) {
  TempDir dir;
  const std::string folder = dir.path + "/data";
  platform::setFsyncForTests([](int fd) {
    char link[64], target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n > 0 && std::string(target, static_cast<std::size_t>(n)).find("/b.tmp-") != std::string::npos) {
      errno = EIO;
      return -1;
    }
    return ::fsync(fd);
  });
  {
    Held game(folder);
    {
      platform::SaveGroup group;
      platform::writeSaveFile(folder + "/a", bytes("new a"), game.logger());
      platform::writeSaveFile(folder + "/b", bytes("new b"), game.logger());
    }
    EXPECT_EQ(textOf(folder + "/a"), "new a");
    EXPECT_FALSE(fs::exists(folder + "/b"));
    EXPECT_EQ(game.save("a", "newer a"), "");
  }  // the game ends with b still unwritten
  platform::setFsyncForTests(nullptr);
  ASSERT_TRUE(fs::exists(folder + "/" + platform::kJournalFile));
  Held next(folder);
  EXPECT_EQ(textOf(folder + "/a"), "newer a");
  EXPECT_EQ(textOf(folder + "/b"), "new b");
  EXPECT_FALSE(fs::exists(folder + "/" + platform::kJournalFile));
}

// Folders the game makes are flushed into their parents before anything is
// put in them: each new folder's parent is flushed once it holds it.
TEST(DataFolder, EveryFolderItMakesIsFlushedIntoItsParent) {
  TempDir dir;
  static std::vector<std::string> flushed;
  flushed.clear();
  platform::setFsyncForTests([](int fd) {
    char link[64], target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n > 0) flushed.emplace_back(target, static_cast<std::size_t>(n));
    return ::fsync(fd);
  });
  std::string why;
  const int fd = platform::openFolderPath(dir.path + "/home/.local/share/lumeno", true, why);
  platform::setFsyncForTests(nullptr);
  ASSERT_GE(fd, 0) << why;
  close(fd);
  const std::string real = fs::canonical(dir.path).string();
  EXPECT_EQ(flushed,
            (std::vector<std::string>{real, real + "/home", real + "/home/.local", real + "/home/.local/share"}));
}

}  // namespace
}  // namespace lumeno
