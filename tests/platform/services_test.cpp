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
  std::map<std::string, std::string> entries = {{"ArquivoTxt/Portuguese/Letras/c", "casa/cão"},
                                                {"screens/Main", "{}"}};
  std::string error;
  auto pack = platform::ResourcePack::parse(platform::ResourcePack::build(entries), error);
  ASSERT_TRUE(pack) << error;
  EXPECT_EQ(*pack->find("ArquivoTxt/Portuguese/Letras/c"), "casa/cão");
  EXPECT_EQ(*pack->text("ArquivoTxt/Portuguese/Letras/c"), u"casa/cão");
  for (const char* name : {"ArquivoTxt/Portuguese/Letras/../Letras/c", "ArquivoTxt/Portuguese/Letras/",
                           "ArquivoTxt/Portuguese/Letras/.", "ArquivoTxt/Portuguese/Letras//",
                           "/etc/passwd", "../x", ".", "", "screens/main"})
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
  auto parsed = platform::ResourcePack::parse(
      platform::ResourcePack::build({{"art/big", big}, {"screens/Main", "{}"}}), error);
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
  const std::string dead = "FileDataAds.dat.tmp-" + std::to_string(gone);
  const std::vector<std::string> kept = {
      "FileDataAds.dat.tmp-" + std::to_string(getpid()),  // this process may be saving
      "FileDataAds.dat.tmp-1",                            // a live process
      "FileDataAds.dat.tmp-x1",                           // not ours
      "FileDataAds.dat.tmp-",
      "Other.dat.tmp-" + std::to_string(gone),            // another file's
      "FileDataAds.dat",
  };
  touch(dead);
  for (const auto& name : kept) touch(name);
  platform::removeStaleTemporaries(path);
  EXPECT_FALSE(platform::fileExists(dir.path + "/" + dead));
  for (const auto& name : kept) EXPECT_TRUE(platform::fileExists(dir.path + "/" + name)) << name;
  platform::removeStaleTemporaries(dir.path + "/missing-folder/x.dat");  // nothing to do, no failure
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
  const char* damaged[] = {"garbage", "lumeno-store 1\ni\tk\t12x\n", "lumeno-store 1\ni\tk\t1",
                           "lumeno-store 1\nq\tk\t1\n", "lumeno-store 1\ns\tk\t\xff\n",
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
  for (const char* bad : {"\xC3", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\x80", "a\xF0\x9F\x98"})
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
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://", "https:///x",
                          "https://a b", "--help", "https://x\n", ""})
    EXPECT_FALSE(platform::isWebAddress(bad)) << bad;
}

}  // namespace
}  // namespace lumeno
