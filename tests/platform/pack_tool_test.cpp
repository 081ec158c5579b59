// lumeno-pack, run as a program: the build's lighter files take the place of
// the committed ones that pack under the same name, and a lighter file that
// replaces nothing (a misspelt name) fails the build instead of adding itself;
// so does a dictionary list out of byte order or with an entry twice.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "platform/resource_pack.h"

#ifndef LUMENO_PACK_TOOL
#error "LUMENO_PACK_TOOL must name the lumeno-pack binary"
#endif

namespace lumeno::platform {
namespace {

namespace fs = std::filesystem;

class PackTool : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = (fs::temp_directory_path() / "lumeno-pack-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    dir_ = name;
  }
  void TearDown() override { fs::remove_all(dir_); }

  void put(const std::string& file, const std::string& bytes) const {
    fs::create_directories((dir_ / file).parent_path());
    std::ofstream(dir_ / file, std::ios::binary) << bytes;
  }

  // The tool's exit status; its messages go to dir_/err.txt.
  int pack(const std::string& replacements) const {
    // dir_ is ours, made by mkdtemp: no quote can be in it.
    std::string cmd = std::string("'") + LUMENO_PACK_TOOL + "' '" + (dir_ / "resources").string() + "' '" +
                      (dir_ / "out.pack").string() + "' '" + (dir_ / replacements).string() + "' 2>'" +
                      (dir_ / "err.txt").string() + "'";
    int raw = std::system(cmd.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  fs::path dir_;
};

TEST_F(PackTool, ALighterFileTakesThePlaceOfTheOneThatPacksUnderItsName) {
  put("resources/music/level.wav", "RIFF wave");
  put("resources/fonts/Sans.ttf", "whole font");
  put("resources/screens/Splash.json", "{}");
  put("resources/LICENSES/font.txt", "licence");
  put("lighter/music/level.ogg", "OggS vorbis");
  put("lighter/fonts/Sans.ttf", "cut font");
  ASSERT_EQ(pack("lighter"), 0);

  std::string error;
  auto packed = ResourcePack::open((dir_ / "out.pack").string(), error);
  ASSERT_TRUE(packed) << error;
  std::map<std::string, std::string> got;
  for (const std::string& name : packed->names()) got[name] = std::string(*packed->find(name));
  EXPECT_EQ(got, (std::map<std::string, std::string>{
                     {"fonts/Sans", "cut font"}, {"music/level", "OggS vorbis"}, {"screens/Splash", "{}"}}));
}

TEST_F(PackTool, ALighterFileThatReplacesNothingFailsAndWritesNoPack) {
  put("resources/music/level.wav", "RIFF wave");
  put("lighter/music/levle.ogg", "OggS vorbis");
  EXPECT_EQ(pack("lighter"), 1);
  EXPECT_FALSE(fs::exists(dir_ / "out.pack"));
  std::ifstream err(dir_ / "err.txt");
  std::string message((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
  EXPECT_NE(message.find("music/levle.ogg replaces no resource"), std::string::npos) << message;
}

TEST_F(PackTool, ADictionaryListOutOfOrderOrWithRepeatsFailsAndWritesNoPack) {
  struct Case {
    const char* list;
    int status;
  } cases[] = {
      {"casa/caso/c\xC3\xA9u", 0},  // é after every unaccented letter, as its bytes sort
      {"caso/casa", 1},
      {"casa/casa", 1},
      {"c\xC3\xA9u/casa", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    fs::remove_all(dir_);
    put("resources/ArquivoTxt/Portuguese/Letras/c.txt", c.list);
    put("resources/ArquivoTxt/English/Letters/c.txt", "cab/cat");
    put("resources/ArquivoTxt/Portuguese/Inaq/Inadequado.txt", "zz/aa");  // not a dictionary: any order
    fs::create_directories(dir_ / "lighter");
    EXPECT_EQ(pack("lighter"), c.status);
    EXPECT_EQ(fs::exists(dir_ / "out.pack"), c.status == 0);
    std::ifstream err(dir_ / "err.txt");
    std::string message((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_EQ(message.find("ArquivoTxt/Portuguese/Letras/c.txt: a dictionary list must be sorted") != std::string::npos,
              c.status != 0)
        << message;
  }
}

}  // namespace
}  // namespace lumeno::platform
