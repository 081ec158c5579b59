// services_test.cpp: the pack, files, the store and the small helpers.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "driver/headless.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/key_value_file.h"
#include "platform/resource_pack.h"
#include "platform/utf.h"

namespace lumeno {
namespace {

namespace fs = std::filesystem;
using platform::u16;

struct TempDir {
  TempDir() : path(driver::makeTempFolder()) {}
  ~TempDir() {
    chmod(path.c_str(), 0755);
    driver::removeFolder(path);
  }
  std::string path;
};

std::string readText(const std::string& path) {
  auto bytes = platform::readFile(path);
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("(none)");
}

TEST(ResourcePack, LooksUpExactNamesOnlyAndNeverPaths) {
  std::map<std::string, std::string> entries = {{"ArquivoTxt/Portuguese/Letras/c", "casa/cão"}, {"screens/Main", "{}"}};
  std::string error;
  auto pack = platform::ResourcePack::parse(platform::ResourcePack::build(entries), error);
  ASSERT_TRUE(pack) << error;
  EXPECT_EQ(*pack->find("ArquivoTxt/Portuguese/Letras/c"), "casa/cão");
  EXPECT_EQ(*pack->text("ArquivoTxt/Portuguese/Letras/c"), u"casa/cão");
  for (const char* name :
       {"ArquivoTxt/Portuguese/Letras/../Letras/c", "ArquivoTxt/Portuguese/Letras/", "ArquivoTxt/Portuguese/Letras/.",
        "ArquivoTxt/Portuguese/Letras//", "/etc/passwd", "../x", ".", "", "screens/main"})
    EXPECT_FALSE(pack->contains(name)) << name;
}

TEST(ResourcePack, RejectsDamagedPacks) {
  auto good = platform::ResourcePack::build({{"a", "bytes"}});
  std::string error;
  for (std::size_t cut = 0; cut < good.size(); ++cut) {
    std::vector<std::uint8_t> bytes(good.begin(), good.begin() + static_cast<long>(cut));
    EXPECT_FALSE(platform::ResourcePack::parse(bytes, error)) << cut;
  }
  auto longer = good;
  longer.push_back(0);
  EXPECT_FALSE(platform::ResourcePack::parse(longer, error));
  EXPECT_EQ(error, "resource pack has trailing bytes");
}

TEST(ResourcePack, CopiesKeepTheirBytesAfterTheOriginalIsGoneAndPutReplaces) {
  // Entries point into the pack's bytes; a copy must keep those alive.
  std::string big(300000, 'x');  // big enough to be unmapped when freed
  std::string error;
  auto parsed =
      platform::ResourcePack::parse(platform::ResourcePack::build({{"art/big", big}, {"screens/Main", "{}"}}), error);
  ASSERT_TRUE(parsed) << error;
  platform::ResourcePack copy = *parsed;
  parsed.reset();
  EXPECT_EQ(*copy.find("art/big"), big);
  copy.put("screens/Main", "{\"elements\": []}");
  platform::ResourcePack second = copy;
  copy = platform::ResourcePack();
  EXPECT_EQ(*second.find("screens/Main"), "{\"elements\": []}");
  EXPECT_EQ(second.find("art/big")->size(), big.size());
}

TEST(ReadFile, ReadsWholeFilesOfAnySizeAndRefusesWhatIsNotOne) {
  TempDir dir;
  for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{4096}, std::size_t{3u << 20}}) {
    SCOPED_TRACE(size);
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<char>('a' + i % 26);
    const std::string path = dir.path + "/f" + std::to_string(size);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    ASSERT_EQ(std::fwrite(text.data(), 1, size, f), size);
    std::fclose(f);
    EXPECT_EQ(readText(path), text);
  }
  EXPECT_FALSE(platform::readFile(dir.path + "/missing"));
  EXPECT_FALSE(platform::readFile(dir.path));  // a folder
  // A file whose length is not known beforehand is still read to its end.
  auto status = platform::readFile("/proc/self/status");
  ASSERT_TRUE(status);
  EXPECT_NE(std::string(status->begin(), status->end()).find("VmRSS"), std::string::npos);
}

TEST(ResourcePack, NamesDropTheLastExtensionOnly) {
  EXPECT_EQ(platform::packNameFor("ArquivoTxt/English/Words/WD.txt"), "ArquivoTxt/English/Words/WD");
  EXPECT_EQ(platform::packNameFor("screens/Portugues.json"), "screens/Portugues");
  EXPECT_EQ(platform::packNameFor("ArquivoTxt/Portuguese/Letras/ç.txt"), "ArquivoTxt/Portuguese/Letras/ç");
  EXPECT_EQ(platform::packNameFor("art/a.b.svg"), "art/a.b");
  EXPECT_EQ(platform::packNameFor("dir.v2/file"), "dir.v2/file");
}

TEST(AtomicFile, ReplacesWholeAndLeavesNoTemporaryFile) {
  TempDir dir;
  std::string path = dir.path + "/save.dat";
  ASSERT_EQ(platform::writeFileAtomic(path, {'o', 'l', 'd'}), "");
  ASSERT_EQ(platform::writeFileAtomic(path, {'n', 'e', 'w', '!'}), "");
  EXPECT_EQ(readText(path), "new!");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

TEST(AtomicFile, AFailedWriteKeepsTheOldFile) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  TempDir dir;
  std::string path = dir.path + "/save.dat";
  ASSERT_EQ(platform::writeFileAtomic(path, {'o', 'l', 'd'}), "");
  chmod(dir.path.c_str(), 0555);
  EXPECT_NE(platform::writeFileAtomic(path, {'n', 'e', 'w'}), "");
  EXPECT_EQ(readText(path), "old");
}

TEST(AtomicFile, AFailedRenameKeepsTheOldFileAndCleansUp) {
  // A folder in the way of the rename fails even for root.
  TempDir dir;
  std::string path = dir.path + "/blocked";
  fs::create_directory(path);
  fs::create_directory(path + "/inside");
  EXPECT_NE(platform::writeFileAtomic(path, {'x'}), "");
  EXPECT_TRUE(fs::is_directory(path + "/inside"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

TEST(AtomicFile, StaleTemporariesOfDeadProcessesAreRemovedOthersStay) {
  TempDir dir;
  const std::string path = dir.path + "/FileDataAds.dat";
  pid_t gone = fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  auto touch = [&](const std::string& name) {
    std::FILE* f = std::fopen((dir.path + "/" + name).c_str(), "wb");
    ASSERT_TRUE(f);
    std::fclose(f);
  };
  const std::vector<std::string> dead = {
      "FileDataAds.dat.tmp-" + std::to_string(gone) + "-0123456789abcdef",
      "FileDataAds.dat.tmp-" + std::to_string(gone),  // as older builds named them
  };
  const std::vector<std::string> kept = {
      "FileDataAds.dat.tmp-" + std::to_string(getpid()) + "-00ff",  // this process may be saving
      "FileDataAds.dat.tmp-1-00ff",                                 // a live process
      "FileDataAds.dat.tmp-1",
      "FileDataAds.dat.tmp-x1",  // not ours
      "FileDataAds.dat.tmp-" + std::to_string(gone) + "-XYZ",
      "FileDataAds.dat.tmp-" + std::to_string(gone) + "-",
      "FileDataAds.dat.tmp-",
      "Other.dat.tmp-" + std::to_string(gone) + "-00ff",  // another file's
      "FileDataAds.dat",
  };
  for (const auto& name : dead) touch(name);
  for (const auto& name : kept) touch(name);
  platform::removeStaleTemporaries(path);
  for (const auto& name : dead) EXPECT_FALSE(platform::fileExists(dir.path + "/" + name)) << name;
  for (const auto& name : kept) EXPECT_TRUE(platform::fileExists(dir.path + "/" + name)) << name;
  platform::removeStaleTemporaries(dir.path + "/missing-folder/x.dat");  // nothing to do, no failure
}

TEST(AtomicFile, NeverWritesThroughALinkPlantedAtATemporaryName) {
  TempDir dir;
  TempDir outside;
  const std::string victim = outside.path + "/victim";
  ASSERT_EQ(platform::writeFileAtomic(victim, {'k', 'e', 'e', 'p'}), "");
  const std::string path = dir.path + "/FileDataPortugues.dat";
  // The names older builds used, and the bare prefix: guessable, so planted.
  for (const std::string& name : {path + ".tmp-" + std::to_string(getpid()), path + ".tmp-"})
    ASSERT_EQ(symlink(victim.c_str(), name.c_str()), 0) << name;
  for (int i = 0; i < 3; ++i) ASSERT_EQ(platform::writeFileAtomic(path, {'n', 'e', 'w'}), "");
  EXPECT_EQ(readText(victim), "keep");
  EXPECT_EQ(readText(path), "new");
  EXPECT_FALSE(fs::is_symlink(path));
  // Nothing but the save and the two planted links.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 3);
}

TEST(AtomicFile, ReadsRefuseWhatIsNotASmallRegularFileWithoutBlocking) {
  TempDir dir;
  const std::string fifo = dir.path + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const std::string sparse = dir.path + "/sparse";
  {
    std::FILE* f = std::fopen(sparse.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fclose(f);
    fs::resize_file(sparse, std::uintmax_t{1} << 30);  // 1 GB, no blocks
  }
  const std::string atCap = dir.path + "/at-cap";
  const std::string overCap = dir.path + "/over-cap";
  ASSERT_EQ(platform::writeFileAtomic(atCap, std::vector<std::uint8_t>(platform::kMaxSaveBytes, 'a')), "");
  ASSERT_EQ(platform::writeFileAtomic(overCap, std::vector<std::uint8_t>(platform::kMaxSaveBytes + 1, 'a')), "");
  struct Case {
    std::string path;
    std::string why;  // empty: read whole
  };
  const Case cases[] = {
      {fifo, "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {dir.path, "not a regular file"},
      {sparse, "larger than"},
      {overCap, "larger than"},
      {dir.path + "/missing", "cannot be opened"},
      {atCap, ""},
  };
  alarm(20);  // a blocking open fails the test instead of hanging it
  for (const Case& c : cases) {
    std::string why;
    auto bytes = platform::readFile(c.path, platform::kMaxSaveBytes, &why);
    if (c.why.empty()) {
      ASSERT_TRUE(bytes) << c.path << ": " << why;
      EXPECT_EQ(bytes->size(), platform::kMaxSaveBytes);
    } else {
      EXPECT_FALSE(bytes) << c.path;
      EXPECT_NE(why.find(c.why), std::string::npos) << c.path << ": " << why;
    }
  }
  alarm(0);
  // Without a cap a large file is still read whole.
  EXPECT_EQ(platform::readFile(overCap)->size(), platform::kMaxSaveBytes + 1);
}

TEST(ResourcePack, OpenMapsAPackAndRefusesOtherFilesBeforeReadingThem) {
  TempDir dir;
  const std::string good = dir.path + "/good.pack";
  ASSERT_EQ(platform::writeFileAtomic(good, platform::ResourcePack::build({{"screens/Main", "{}"}, {"a", "bytes"}})),
            "");
  std::string error;
  {
    auto pack = platform::ResourcePack::open(good, error);
    ASSERT_TRUE(pack) << error;
    auto copy = *pack;
    pack.reset();  // the copy keeps the mapping alive
    EXPECT_EQ(*copy.find("a"), "bytes");
    EXPECT_EQ(*copy.find("screens/Main"), "{}");
  }
  const std::string fifo = dir.path + "/fifo.pack";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const std::string huge = dir.path + "/huge.pack";  // sparse, 8 GB, not a pack
  {
    std::FILE* f = std::fopen(huge.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fputs("NOTAPACK", f);
    std::fclose(f);
    fs::resize_file(huge, std::uintmax_t{8} << 30);
  }
  const std::string hugePack = dir.path + "/huge-pack.pack";  // the magic, then 8 GB
  {
    auto head = platform::ResourcePack::build({});
    std::FILE* f = std::fopen(hugePack.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(head.data(), 1, head.size(), f);
    std::fclose(f);
    fs::resize_file(hugePack, std::uintmax_t{8} << 30);
  }
  const std::string shortFile = dir.path + "/short.pack";
  ASSERT_EQ(platform::writeFileAtomic(shortFile, {'L', 'U', 'M'}), "");
  const std::string cut = dir.path + "/cut.pack";
  auto bytes = platform::ResourcePack::build({{"a", "bytes"}});
  bytes.pop_back();
  ASSERT_EQ(platform::writeFileAtomic(cut, bytes), "");
  struct Case {
    std::string path;
    std::string why;
  };
  alarm(20);
  for (const Case& c : {Case{fifo, "not a regular file"}, Case{dir.path, "not a regular file"}, Case{huge, "bad magic"},
                        Case{hugePack, "larger than any resource pack"}, Case{shortFile, "bad magic"},
                        Case{cut, "cut short"}, Case{dir.path + "/missing.pack", "cannot read resource pack"}}) {
    error.clear();
    EXPECT_FALSE(platform::ResourcePack::open(c.path, error)) << c.path;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.path << ": " << error;
    EXPECT_NE(error.find(c.path), std::string::npos) << error;
  }
  alarm(0);
}

TEST(KeyValueStore, KeepsIntegersAndStringsAcrossRuns) {
  TempDir dir;
  std::string path = dir.path + "/store";
  {
    platform::FileKeyValueStore store(path, nullptr);
    EXPECT_FALSE(store.hasKey("valorBr"));
    EXPECT_EQ(store.getInt("valorBr", 7), 7);
    store.setInt("valorBr", -2147483647 - 1);
    store.setString("br", u"livre\ttab\nline\\çã");
    store.setString("empty", u"");
  }
  platform::FileKeyValueStore again(path, nullptr);
  EXPECT_EQ(again.getInt("valorBr", 0), INT32_MIN);
  EXPECT_EQ(again.getString("br", u"x"), u"livre\ttab\nline\\çã");
  EXPECT_TRUE(again.hasKey("empty"));
  EXPECT_EQ(again.getString("empty", u"x"), u"");
  EXPECT_EQ(again.getInt("br", 5), 5);  // a string read as an integer gives the fallback
}

TEST(KeyValueStore, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
  const char* damaged[] = {"garbage",
                           "lumeno-store 1\ni\tk\t12x\n",
                           "lumeno-store 1\ni\tk\t1",
                           "lumeno-store 1\nq\tk\t1\n",
                           "lumeno-store 1\ns\tk\t\xff\n",
                           "lumeno-store 1\ni\tk\t99999999999\n"};
  for (const char* text : damaged) {
    TempDir dir;
    std::string path = dir.path + "/store";
    std::string bytes = text;
    ASSERT_EQ(platform::writeFileAtomic(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end())), "");
    std::vector<std::string> log;
    platform::FileKeyValueStore store(path, [&](const std::string& l) { log.push_back(l); });
    EXPECT_FALSE(store.hasKey("k")) << text;
    ASSERT_EQ(log.size(), 1u) << text;
    EXPECT_NE(log[0].find("kept aside"), std::string::npos);
    EXPECT_EQ(readText(path + ".unreadable-1"), bytes);
    store.setInt("k", 1);
    EXPECT_EQ(readText(path + ".unreadable-1"), bytes);  // never overwritten
  }
}

TEST(KeyValueStore, AFailedWriteKeepsTheValueInMemoryAndTriesAgain) {
  TempDir dir;
  std::string path = dir.path + "/store";
  std::vector<std::string> log;
  {
    platform::FileKeyValueStore store(path, [&](const std::string& l) { log.push_back(l); });
    store.setInt("a", 1);
    // Put a folder where the file goes: the next rename must fail.
    fs::remove(path);
    fs::create_directory(path);
    fs::create_directory(path + "/x");
    store.setInt("a", 2);
    EXPECT_EQ(store.getInt("a", 0), 2);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("cannot save"), std::string::npos);
    fs::remove_all(path);
    store.setInt("b", 3);
    EXPECT_EQ(log.size(), 1u);
  }
  platform::FileKeyValueStore again(path, nullptr);
  EXPECT_EQ(again.getInt("a", 0), 2);
  EXPECT_EQ(again.getInt("b", 0), 3);
}

TEST(Utf, ConvertsBothWaysAndRejectsMalformedInput) {
  EXPECT_EQ(*platform::utf8ToUtf16("ação 😀"), u"ação 😀");
  EXPECT_EQ(platform::utf16ToUtf8(u"ação 😀"), "ação 😀");
  for (const char* bad :
       {"\xC3", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80", "a\xF0\x9F\x98"})
    EXPECT_FALSE(platform::utf8ToUtf16(bad)) << bad;
  EXPECT_EQ(platform::utf8ToUtf16Lossy("a\xC3"), u"a\uFFFD");
  EXPECT_EQ(platform::utf16ToUtf8(std::u16string(1, u'\xD800')), "\xEF\xBF\xBD");
}

TEST(Format, RoundsHalvesAwayFromZero) {
  struct Case {
    float value;
    const char16_t* text;
  } cases[] = {{60.0f, u"60"}, {59.5f, u"60"}, {59.49f, u"59"}, {0.5f, u"1"}, {0.49f, u"0"},
               {0.0f, u"0"},   {-0.4f, u"0"},  {-0.5f, u"-1"},  {1.5f, u"2"}, {2.5f, u"3"}};
  for (const auto& c : cases) EXPECT_EQ(platform::formatF0(c.value), c.text) << c.value;
  EXPECT_EQ(platform::formatInt(-2147483648LL), u"-2147483648");
  EXPECT_EQ(platform::formatInt(10000), u"10000");
}

TEST(Clock, AddsHoursAcrossDaysAndNamesWeekdays) {
  platform::LocalDateTime t{2026, 12, 31, 20, 30, 0};
  EXPECT_EQ(platform::formatMinute(platform::addHours(t, 8)), "2027-01-01T04:30");
  EXPECT_EQ(platform::formatMinute(platform::addHours({2028, 2, 28, 23, 0, 0}, 1)), "2028-02-29T00:00");
  EXPECT_EQ(platform::formatMinute(platform::addHours({2026, 1, 1, 1, 0, 0}, -2)), "2025-12-31T23:00");
  EXPECT_EQ(platform::weekdayName({2026, 12, 22, 0, 0, 0}), "Tuesday");
  EXPECT_EQ(platform::weekdayName({2000, 1, 1, 0, 0, 0}), "Saturday");
  platform::LocalDateTime parsed;
  EXPECT_TRUE(platform::parseMinute("2026-02-28T20:30", parsed));
  EXPECT_FALSE(platform::parseMinute("2026-02-29T20:30", parsed));
  EXPECT_FALSE(platform::parseMinute("2026-02-28 20:30", parsed));
}

TEST(WebAddress, OnlyHttpAndHttpsPass) {
  EXPECT_TRUE(platform::isWebAddress("https://example.org/page"));
  EXPECT_TRUE(platform::isWebAddress("http://example.org"));
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://", "https:///x", "https://a b",
                          "--help", "https://x\n", ""})
    EXPECT_FALSE(platform::isWebAddress(bad)) << bad;
}

}  // namespace
}  // namespace lumeno
