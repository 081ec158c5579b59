// The lumeno program's screenshot and text modes, run as a player would run them.
#if defined(LUMENO_EXE) && defined(LUMENO_WITH_SDL)

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "desktop/desktop_fixture.h"
#include "driver/headless.h"
#include "game/game.h"
#include "platform/atomic_file.h"

namespace lumeno::desktop {
namespace {

using testing::pixel;
using testing::Rgb;
using testing::screenJson;

std::string firstScreen() {
  platform::ControllerRegistry registry;
  return game::registerGame(registry);
}

class LumenoProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::useNoDisplay();
    folder_ = driver::makeTempFolder();
    std::map<std::string, std::string> entries;
    entries["fonts/DejaVuSans"] = testing::bundledFont();
    // Stands in for the game's first screen: no controllers, so nothing moves on.
    entries["screens/" + firstScreen()] = screenJson(R"(
      {"name": "Title", "kind": "label", "rect": [0, 40, 540, 60], "text": "Bem-vindo"},
      {"name": "Word", "kind": "input", "rect": [20, 200, 500, 80]},
      {"name": "Ok", "kind": "button", "rect": [20, 400, 500, 80], "text": "Ok"})");
    entries["screens/Shot"] = screenJson(R"(
      {"name": "Top", "kind": "panel", "rect": [0, 0, 540, 480], "background": "#FF0000"},
      {"name": "Popup", "kind": "panel", "rect": [0, 480, 540, 480], "visible": false, "children": [
        {"name": "PopupBody", "kind": "panel", "rect": [0, 480, 540, 480], "background": "#0000FF"}]})");
    pack_ = folder_ + "/test.pack";
    ASSERT_EQ(platform::writeFileAtomic(pack_, platform::ResourcePack::build(entries)), "");
  }
  void TearDown() override { driver::removeFolder(folder_); }

  // Runs lumeno with the arguments and the given standard input; returns its exit code.
  int run(const std::string& args, const std::string& input = "") {
    std::ofstream(folder_ + "/in.txt") << input;
    std::string command = std::string(LUMENO_EXE) + " --pack " + pack_ + " --data-dir " + folder_ +
                          "/data " + args + " <" + folder_ + "/in.txt >" + folder_ + "/out.txt 2>" +
                          folder_ + "/err.txt";
    int status = std::system(command.c_str());
    out_ = slurp(folder_ + "/out.txt");
    err_ = slurp(folder_ + "/err.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  static std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::string folder_, pack_, out_, err_;
};

TEST_F(LumenoProgram, ScreenshotWritesThePictureAtTheAskedSize) {
  std::string png = folder_ + "/shot.png";
  ASSERT_EQ(run("--screenshot " + png + " --screen Shot --size 270x480"), 0) << err_;
  SDL_Surface* raw = IMG_Load(png.c_str());
  ASSERT_NE(raw, nullptr) << IMG_GetError();
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  EXPECT_EQ(s->w, 270);
  EXPECT_EQ(s->h, 480);
  EXPECT_EQ(pixel(s, 135, 100), (Rgb{255, 0, 0}));
  EXPECT_EQ(pixel(s, 135, 400), (Rgb{0x10, 0x20, 0x30}));  // the popup stays hidden
  SDL_FreeSurface(s);

  ASSERT_EQ(run("--screenshot " + png + " --screen Shot --size 270x480 --panel PopupBody"), 0)
      << err_;
  raw = IMG_Load(png.c_str());
  ASSERT_NE(raw, nullptr);
  s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  EXPECT_EQ(pixel(s, 135, 400), (Rgb{0, 0, 255}));  // shown with its hidden parent
  SDL_FreeSurface(s);
}

TEST_F(LumenoProgram, ScreenshotRefusesWhatIsNotThere) {
  std::string png = folder_ + "/shot.png";
  EXPECT_EQ(run("--screenshot " + png + " --screen Shot --panel Nowhere"), 1);
  EXPECT_NE(err_.find("Nowhere"), std::string::npos) << err_;
  EXPECT_EQ(run("--screenshot " + png + " --screen NoSuchScreen"), 1);
  EXPECT_NE(err_.find("NoSuchScreen"), std::string::npos) << err_;
  EXPECT_EQ(run("--screenshot /nonexistent-folder/x.png --screen Shot"), 1);
}

TEST_F(LumenoProgram, TextModePlaysFromStandardInput) {
  ASSERT_EQ(run("--text", "maçã\n7\n/wait 0.5\n/quit\nnever read\n"), 0) << err_;
  EXPECT_NE(out_.find("== " + firstScreen() + " ==\nBem-vindo\n[1] Ok\n> Word: \n"),
            std::string::npos)
      << out_;
  EXPECT_NE(out_.find("> Word: maçã\n"), std::string::npos) << out_;
  EXPECT_NE(out_.find("no button 7 on this screen"), std::string::npos) << out_;
}

TEST_F(LumenoProgram, TextModeEndsAtTheEndOfInput) {
  EXPECT_EQ(run("--text", "1\n"), 0) << err_;
  EXPECT_EQ(run("--text", ""), 0) << err_;
  EXPECT_NE(out_.find("[1] Ok"), std::string::npos) << out_;
}

}  // namespace
}  // namespace lumeno::desktop

#endif
