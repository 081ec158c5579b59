// lumeno-save, run as a program: output, files written and exit codes.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/folder_lock.h"
#include "state/save_format.h"
#include "state/word_book.h"

#ifndef LUMENO_SAVE_TOOL
#error "LUMENO_SAVE_TOOL must name the lumeno-save binary"
#endif

namespace lumeno::state {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

std::string shellQuoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'') {
      q += "'\\''";
    } else {
      q.push_back(c);
    }
  }
  return q + "'";
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SaveTool : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() / ("lumeno-save-test-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path path(const std::string& name) const { return dir_ / name; }

  Outcome run(const std::vector<std::string>& args) const {
    std::string cmd = shellQuoted(LUMENO_SAVE_TOOL);
    for (const std::string& a : args) cmd += " " + shellQuoted(a);
    fs::path out = dir_ / "stdout.txt";
    fs::path err = dir_ / "stderr.txt";
    cmd += " >" + shellQuoted(out.string()) + " 2>" + shellQuoted(err.string()) + " </dev/null";
    int raw = std::system(cmd.c_str());
    int status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return {status, slurp(out), slurp(err)};
  }

  void put(const std::string& name, const Bytes& bytes) const {
    std::ofstream f(path(name), std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  Bytes bytesOf(const std::string& name) const {
    std::string s = slurp(path(name));
    return Bytes(s.begin(), s.end());
  }

 private:
  fs::path dir_;
};

TEST_F(SaveTool, WritesTheSameBytesAsTheGame) {
  std::string file = path("FileDataPortugues.dat").string();
  Outcome w = run({"write", "DataPortugues", file, "music=On", "rules=Open", "level=1"});
  ASSERT_EQ(w.status, 0) << w.err;
  DataPortugues want;
  want.music = u"On";
  want.rules = u"Open";
  want.level = 1;
  EXPECT_EQ(bytesOf("FileDataPortugues.dat"), encode(want));

  Outcome s = run({"show", file});
  ASSERT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(s.out,
            "{\"class\":\"DataPortugues\",\"rateUs\":0,\"music\":\"On\",\"medal\":0,\"rules\":\"Open\","
            "\"level\":1,\"temp\":0,\"freeLuck\":0}\n");
  EXPECT_EQ(s.err, "");
}

TEST_F(SaveTool, NullUnsetsAndEmptyValueIsEmptyText) {
  std::string file = path("FileDataEnglish.dat").string();
  Outcome w = run({"write", "DataEnglish", file, "music=On", "music=null", "rules=", "medal=-2147483648",
                   "temp=2147483647", "freeLuck=-1", "rateUs=13"});
  ASSERT_EQ(w.status, 0) << w.err;
  auto back = decodeEnglish(bytesOf("FileDataEnglish.dat"));
  ASSERT_TRUE(back.ok()) << back.error().message();
  EXPECT_EQ(back->music, std::nullopt);
  EXPECT_EQ(back->rules, Text(u""));
  EXPECT_EQ(back->medal, -2147483647 - 1);
  EXPECT_EQ(back->temp, 2147483647);
  EXPECT_EQ(back->freeLuck, -1);
  EXPECT_EQ(back->rateUs, 13);

  Outcome s = run({"show", file});
  ASSERT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(s.out,
            "{\"class\":\"DataEnglish\",\"rateUs\":13,\"music\":null,\"medal\":-2147483648,\"rules\":\"\","
            "\"level\":0,\"temp\":2147483647,\"freeLuck\":-1}\n");
}

TEST_F(SaveTool, AdsFileAndEscapedText) {
  std::string ads = path("FileDataAds.dat").string();
  ASSERT_EQ(run({"write", "Ad", ads, "ad=3"}).status, 0);
  EXPECT_EQ(bytesOf("FileDataAds.dat"), encode(Ad{3}));
  EXPECT_EQ(run({"show", ads}).out, "{\"class\":\"Ad\",\"ad\":3}\n");

  std::string pt = path("odd.dat").string();
  Outcome w = run({"write", "DataPortugues", pt, "music=say \"hi\"\\\n\xC3\xA3"});
  ASSERT_EQ(w.status, 0) << w.err;
  Outcome s = run({"show", pt});
  ASSERT_EQ(s.status, 0) << s.err;
  EXPECT_NE(s.out.find("\"music\":\"say \\\"hi\\\"\\\\\\n\xC3\xA3\""), std::string::npos) << s.out;
}

TEST_F(SaveTool, ReplacesAnExistingFile) {
  std::string file = path("FileDataAds.dat").string();
  put("FileDataAds.dat", Bytes(500, 0xEE));
  ASSERT_EQ(run({"write", "Ad", file, "ad=1"}).status, 0);
  EXPECT_EQ(bytesOf("FileDataAds.dat"), encode(Ad{1}));
}

TEST_F(SaveTool, ShowsWhereADamagedFileGoesWrong) {
  DataPortugues r;
  r.music = u"On";
  Bytes bytes = encode(r);
  bytes[84] = 0x07;  // the class record's type byte
  put("bad.dat", bytes);
  Outcome s = run({"show", path("bad.dat").string()});
  EXPECT_EQ(s.status, 1);
  EXPECT_EQ(s.out, "");
  EXPECT_NE(s.err.find("at byte 84: expected class record (0x05), found 0x07"), std::string::npos) << s.err;

  put("empty.dat", {});
  Outcome e = run({"show", path("empty.dat").string()});
  EXPECT_EQ(e.status, 1);
  EXPECT_NE(e.err.find("at byte 0: expected serialization header (0x00), found end of data"), std::string::npos)
      << e.err;
}

TEST_F(SaveTool, ShowsAWordBookAndRefusesADamagedOne) {
  const std::string book = "lumeno word book 1\nação\t3\ncasa\t1\n";
  put("WordBookPortugues.txt", Bytes(book.begin(), book.end()));
  Outcome s = run({"show", path("WordBookPortugues.txt").string()});
  EXPECT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(s.out,
            "{\"class\":\"WordBook\",\"count\":2,\"words\":[{\"word\":\"ação\",\"level\":3},"
            "{\"word\":\"casa\",\"level\":1}]}\n");

  // What the game would read: the bad line named, the rest shown.
  const std::string bad = "lumeno word book 1\ncasa\t1\ncasa\t2\n";
  put("bad.txt", Bytes(bad.begin(), bad.end()));
  Outcome b = run({"show", path("bad.txt").string()});
  EXPECT_EQ(b.status, 0);
  EXPECT_EQ(b.out, "{\"class\":\"WordBook\",\"count\":1,\"words\":[{\"word\":\"casa\",\"level\":1}]}\n");
  EXPECT_NE(b.err.find("line 3: a word listed twice; skipped"), std::string::npos) << b.err;

  const std::string header = "lumeno word book 2\ncasa\t1\n";
  put("other.txt", Bytes(header.begin(), header.end()));
  Outcome o = run({"show", path("other.txt").string()});
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.out, "");
}

// As large as the game reads: a book of 3,000 words is far over a save
// record's 16 KiB, a file over a book's 1 MiB is refused.
TEST_F(SaveTool, ShowsABookUpToTheGamesOwnLimit) {
  std::string book = "lumeno word book 1\n";
  for (int i = 0; i < 3000; ++i)
    book += "palavra" + std::to_string(10000 + i) + "\t" + std::to_string(1 + i % 600) + "\n";
  ASSERT_GT(book.size(), lumeno::platform::kMaxSaveBytes);
  put("WordBookPortugues.txt", Bytes(book.begin(), book.end()));
  Outcome s = run({"show", path("WordBookPortugues.txt").string()});
  EXPECT_EQ(s.status, 0) << s.err;
  EXPECT_EQ(s.out.rfind("{\"class\":\"WordBook\",\"count\":3000,", 0), 0u) << s.out.substr(0, 80);

  book.resize(lumeno::state::kMaxBookFileBytes + 1, 'x');
  put("huge.txt", Bytes(book.begin(), book.end()));
  Outcome h = run({"show", path("huge.txt").string()});
  EXPECT_EQ(h.status, 1);
  EXPECT_NE(h.err.find("larger than"), std::string::npos) << h.err;
}

TEST_F(SaveTool, MissingFileIsAClearFailure) {
  std::string file = path("nothing.dat").string();
  Outcome s = run({"show", file});
  EXPECT_EQ(s.status, 1);
  EXPECT_NE(s.err.find(file), std::string::npos) << s.err;
  EXPECT_NE(s.err.find("no such file"), std::string::npos) << s.err;
}

TEST_F(SaveTool, ShowRefusesAFifoOrAHugeFileWithoutBlocking) {
  ASSERT_EQ(mkfifo(path("fifo.dat").c_str(), 0644), 0);
  put("huge.dat", {});
  fs::resize_file(path("huge.dat"), std::uintmax_t{1} << 30);
  // A blocked show would hang this test until its time-out.
  for (const auto& [name, why] : {std::pair{"fifo.dat", "not a regular file"}, std::pair{"huge.dat", "larger than"}}) {
    Outcome s = run({"show", path(name).string()});
    EXPECT_EQ(s.status, 1) << name;
    EXPECT_EQ(s.out, "") << name;
    EXPECT_NE(s.err.find(why), std::string::npos) << s.err;
  }
}

TEST_F(SaveTool, WriteRefusesWhileTheGameHoldsTheFolderShowStillWorks) {
  const std::string file = path("FileDataAds.dat").string();
  ASSERT_EQ(run({"write", "Ad", file, "ad=1"}).status, 0);
  {
    lumeno::platform::FolderLock game;  // what a running game holds
    std::string why;
    ASSERT_EQ(game.acquire(path("").string(), why), lumeno::platform::FolderLock::Result::Held) << why;
    Outcome w = run({"write", "Ad", file, "ad=2"});
    EXPECT_EQ(w.status, 1);
    EXPECT_NE(w.err.find("running"), std::string::npos) << w.err;
    EXPECT_EQ(bytesOf("FileDataAds.dat"), encode(Ad{1}));
    Outcome s = run({"show", file});
    EXPECT_EQ(s.status, 0) << s.err;
    EXPECT_EQ(s.out, "{\"class\":\"Ad\",\"ad\":1}\n");
  }
  // Once the game is gone (its lock file stays behind), writing works again.
  EXPECT_EQ(run({"write", "Ad", file, "ad=2"}).status, 0);
  EXPECT_EQ(bytesOf("FileDataAds.dat"), encode(Ad{2}));
}

TEST_F(SaveTool, UnwritableFolderFails) {
  Outcome w = run({"write", "Ad", path("no/such/folder/FileDataAds.dat").string(), "ad=1"});
  EXPECT_EQ(w.status, 1);
  EXPECT_NE(w.err.find("no/such/folder"), std::string::npos) << w.err;
}

TEST_F(SaveTool, BadCommandLinesExitTwoAndWriteNothing) {
  std::string file = path("out.dat").string();
  struct Case {
    std::vector<std::string> args;
    std::string inErr;
  };
  const Case cases[] = {
      {{}, "no command"},
      {{"frobnicate"}, "unknown command"},
      {{"show"}, "exactly one FILE"},
      {{"show", file, file}, "exactly one FILE"},
      {{"write", "Ad"}, "CLASS FILE"},
      {{"write", "DataSpanish", file}, "unknown class 'DataSpanish'"},
      {{"write", "dataportugues", file}, "unknown class"},
      {{"write", "DataPortugues", file, "volume=3"}, "no field 'volume'"},
      {{"write", "DataPortugues", file, "ad=3"}, "no field 'ad'"},
      {{"write", "Ad", file, "level=3"}, "no field 'level'"},
      {{"write", "Ad", file, "ad"}, "not field=value"},
      {{"write", "Ad", file, "ad="}, "not a 32-bit integer"},
      {{"write", "Ad", file, "ad=12x"}, "not a 32-bit integer"},
      {{"write", "Ad", file, "ad= 5"}, "not a 32-bit integer"},
      {{"write", "Ad", file, "ad=+5"}, "not a 32-bit integer"},
      {{"write", "Ad", file, "ad=0x10"}, "not a 32-bit integer"},
      {{"write", "Ad", file, "ad=2147483648"}, "not a 32-bit integer"},
      {{"write", "Ad", file, "ad=-2147483649"}, "not a 32-bit integer"},
      {{"write", "DataEnglish", file, "level=null"}, "not a 32-bit integer"},
      {{"write", "DataEnglish", file, "music=\xC3("}, "not valid UTF-8"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.args) shown += a + " ";
    Outcome r = run(c.args);
    EXPECT_EQ(r.status, 2) << shown << r.err;
    EXPECT_NE(r.err.find(c.inErr), std::string::npos) << shown << r.err;
    EXPECT_FALSE(fs::exists(file)) << shown;
  }
}

TEST_F(SaveTool, HelpPrintsUsage) {
  Outcome r = run({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("usage: lumeno-save show FILE", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("music=null"), std::string::npos);
}

}  // namespace
}  // namespace lumeno::state
