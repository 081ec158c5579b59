// word_book_test.cpp: the word book, its file format and its file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/utf.h"
#include "state/word_book.h"
#include "state/word_book_file.h"

namespace lumeno::state {
namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<std::u16string> wordsOf(const WordBook& book) {
  std::vector<std::u16string> words;
  for (const BookEntry& e : book.entries()) words.push_back(e.word);
  return words;
}

TEST(WordBook, KeepsWordsInAlphabeticalOrderWithAccentsBesideTheirLetter) {
  WordBook book;
  for (const char16_t* w : {u"ética", u"zebra", u"ação", u"etapa", u"acaso", u"é", u"e", u"óculo"})
    EXPECT_TRUE(book.add(w, 3));
  EXPECT_EQ(wordsOf(book),
            (std::vector<std::u16string>{u"ação", u"acaso", u"e", u"é", u"etapa", u"ética", u"óculo", u"zebra"}));
}

TEST(WordBook, KeepsTheLevelAWordWasFirstFoundAt) {
  WordBook book;
  EXPECT_TRUE(book.add(u"casa", 4));
  EXPECT_FALSE(book.add(u"casa", 9));
  ASSERT_EQ(book.size(), 1u);
  EXPECT_EQ(book.entries()[0].level, 4);
  EXPECT_TRUE(book.contains(u"casa"));
  EXPECT_FALSE(book.contains(u"casas"));
}

TEST(WordBook, RefusesWhatCannotStandInTheFile) {
  WordBook book;
  for (const char16_t* w : {u"", u"a/b", u"a\tb", u"a\nb", u"abcdefghijklmnopqrstuvwxy"})
    EXPECT_FALSE(book.add(w, 1)) << std::u16string(w).size();
  EXPECT_TRUE(book.add(u"abcdefghijklmnopqrstuvwx", 1));  // the word box's longest
  EXPECT_EQ(book.size(), 1u);
}

TEST(WordBook, StopsGrowingAtItsCap) {
  WordBook book;
  for (std::size_t i = 0; i < WordBook::kMaxWords; ++i) {
    std::string n = std::to_string(100000 + i);  // in order, so each lands at the end
    ASSERT_TRUE(book.add(u"w" + platform::u16(n), 1));
  }
  EXPECT_TRUE(book.full());
  EXPECT_FALSE(book.add(u"onemore", 2));
  EXPECT_EQ(book.size(), WordBook::kMaxWords);
  // A full book still fits the file cap, and reads back whole.
  const auto bytes = encodeBook(book);
  EXPECT_LE(bytes.size(), kMaxBookFileBytes);
  BookDecoded back = decodeBook(bytes);
  ASSERT_TRUE(back.book) << back.error;
  EXPECT_EQ(back.book->size(), WordBook::kMaxWords);
}

TEST(WordBook, RoundTripsThroughItsBytes) {
  WordBook book;
  book.add(u"maçã", 12);
  book.add(u"sol", 1);
  book.add(u"árvore", 600);
  const auto bytes = encodeBook(book);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "lumeno word book 1\nárvore\t600\nmaçã\t12\nsol\t1\n");
  BookDecoded back = decodeBook(bytes);
  ASSERT_TRUE(back.book) << back.error;
  EXPECT_EQ(wordsOf(*back.book), wordsOf(book));
  EXPECT_EQ(back.book->entries()[1].level, 12);
  EXPECT_TRUE(decodeBook(encodeBook(WordBook{})).book->entries().empty());
}

TEST(WordBook, BytesWithoutTheHeaderAreNoBook) {
  for (const std::string text : {"", "lumeno word book 2\ncasa\t1\n", "casa\t1\n"}) {
    BookDecoded d = decodeBook(bytesOf(text));
    EXPECT_FALSE(d.book) << text;
    EXPECT_FALSE(d.error.empty()) << text;
  }
  EXPECT_FALSE(decodeBook(std::vector<std::uint8_t>(kMaxBookFileBytes + 1, 'a')).book);
}

// One bad line costs that line only: the words around it stay, and the
// line is named.
TEST(WordBook, ABadLineIsSkippedAndNamedTheRestIsKept) {
  const std::string h = "lumeno word book 1\nasa\t2\n";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"casa 1\n", "no tab between word and level"},
      {"casa\t\n", "not a level number"},
      {"casa\t0\n", "not a level number"},
      {"casa\t-3\n", "not a level number"},
      {"casa\t1x\n", "not a level number"},
      {"casa\t99999999999\n", "not a level number"},
      {"\t1\n", "not a word"},
      {"ca\xC3sa\t1\n", "not a word"},
      {"asa\t5\n", "a word listed twice"},
  };
  for (const auto& [bad, why] : cases) {
    BookDecoded d = decodeBook(bytesOf(h + bad + "lua\t4\n"));
    ASSERT_TRUE(d.book) << bad;
    ASSERT_EQ(d.book->size(), 2u) << bad;
    EXPECT_EQ(d.book->entries()[0].word, u"asa");
    EXPECT_EQ(d.book->entries()[0].level, 2) << "the first listing stays";
    EXPECT_EQ(d.book->entries()[1].word, u"lua");
    EXPECT_EQ(d.skipped, std::vector<std::string>{"line 3: " + why}) << bad;
  }
  // A last line without its line break may have lost digits of its level.
  BookDecoded cut = decodeBook(bytesOf(h + "lua\t1"));
  ASSERT_TRUE(cut.book);
  EXPECT_EQ(cut.book->size(), 1u);
  EXPECT_EQ(cut.skipped, std::vector<std::string>{"line 3: cut off"});
}

class BookFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("lumeno-book-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "WordBookPortugues.txt").string();
  }
  void TearDown() override { fs::remove_all(dir); }

  fs::path dir;
  std::string path;
  std::vector<std::string> log;
  BookLog logger() {
    return [this](const std::string& line) { log.push_back(line); };
  }
};

TEST_F(BookFile, SavedBookLoadsBack) {
  WordBook book;
  book.add(u"casa", 2);
  ASSERT_TRUE(saveBook(path, book, logger()));
  LoadedBook loaded = loadBook(path, logger());
  EXPECT_TRUE(loaded.writable);
  EXPECT_EQ(wordsOf(loaded.book), std::vector<std::u16string>{u"casa"});
  EXPECT_TRUE(log.empty());
}

TEST_F(BookFile, NoFileIsAnEmptyBook) {
  LoadedBook loaded = loadBook(path, logger());
  EXPECT_TRUE(loaded.writable);
  EXPECT_EQ(loaded.book.size(), 0u);
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(BookFile, ADamagedFileIsKeptAsideNotOverwritten) {
  std::ofstream(path) << "not a book at all";
  LoadedBook loaded = loadBook(path, logger());
  EXPECT_TRUE(loaded.writable);
  EXPECT_EQ(loaded.book.size(), 0u);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("kept aside"), std::string::npos) << log[0];
  EXPECT_FALSE(fs::exists(path));
  std::ifstream aside(path + ".unreadable-1");
  std::string kept((std::istreambuf_iterator<char>(aside)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "not a book at all");
}

TEST_F(BookFile, AFifoOrAnOversizedFileIsKeptAsideUnread) {
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  LoadedBook fifo = loadBook(path, logger());  // must not block
  EXPECT_EQ(fifo.book.size(), 0u);
  EXPECT_TRUE(fs::exists(path + ".unreadable-1"));

  std::ofstream(path) << "lumeno word book 1\n";
  fs::resize_file(path, kMaxBookFileBytes + 1);
  LoadedBook big = loadBook(path, logger());
  EXPECT_EQ(big.book.size(), 0u);
  EXPECT_TRUE(fs::exists(path + ".unreadable-2"));
  EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace lumeno::state
