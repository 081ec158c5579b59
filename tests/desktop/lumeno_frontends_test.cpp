// The lumeno program's screenshot and text modes, run as a player would run them.
#if defined(LUMENO_EXE) && defined(LUMENO_WITH_SDL)

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/screen_fixture.h"
#include "view/text_view.h"
#include "sdl/sdl_handles.h"
#include "driver/headless.h"
#include "game/game.h"
#include "platform/atomic_file.h"
#include "platform/folder_lock.h"
#include "state/save_format.h"

namespace lumeno::desktop {
namespace {

using test_support::pixel;
using test_support::Rgb;
using test_support::screenJson;

std::string firstScreen() {
  platform::ControllerRegistry registry;
  return game::registerGame(registry);
}

class LumenoProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::useNoDisplay();
    folder_ = driver::makeTempFolder();
    std::map<std::string, std::string> entries;
    entries["fonts/DejaVuSans"] = test_support::bundledFont();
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
    std::string command = std::string(LUMENO_EXE) + " --pack " + pack_ + " --data-dir " + folder_ + "/data " + args +
                          " <" + folder_ + "/in.txt >" + folder_ + "/out.txt 2>" + folder_ + "/err.txt";
    int status = std::system(command.c_str());
    out_ = slurp(folder_ + "/out.txt");
    err_ = slurp(folder_ + "/err.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The same through a pipe that stays open `idle` seconds of wall time
  // between the two parts of the input, as a player who stops to think.
  int runPiped(const std::string& args, const std::string& before, double idle, const std::string& after) {
    std::ofstream(folder_ + "/before.txt") << before;
    std::ofstream(folder_ + "/after.txt") << after;
    std::string command = "(cat " + folder_ + "/before.txt; sleep " + std::to_string(idle) + "; cat " + folder_ +
                          "/after.txt) | " + std::string(LUMENO_EXE) + " --pack " + pack_ + " --data-dir " + folder_ +
                          "/data " + args + " >" + folder_ + "/out.txt 2>" + folder_ + "/err.txt";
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

  ASSERT_EQ(run("--screenshot " + png + " --screen Shot --size 270x480 --panel PopupBody"), 0) << err_;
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

// Pixels of a PNG the program wrote, as ARGB.
sdl::SdlPtr<SDL_Surface> loadPng(const std::string& path) {
  SDL_Surface* raw = IMG_Load(path.c_str());
  if (!raw) return nullptr;
  sdl::SdlPtr<SDL_Surface> s(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0));
  SDL_FreeSurface(raw);
  return s;
}

double meanLuma(SDL_Surface* s, int y0, int y1) {
  double sum = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < s->w; ++x) {
      Rgb p = pixel(s, x, y);
      sum += 0.299 * p.r + 0.587 * p.g + 0.114 * p.b;
    }
  return sum / (static_cast<double>(s->w) * (y1 - y0));
}

int differingRows(SDL_Surface* a, SDL_Surface* b, int y0, int y1) {
  int rows = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < a->w; ++x)
      if (!(pixel(a, x, y) == pixel(b, x, y))) {
        ++rows;
        break;
      }
  return rows;
}

TEST_F(LumenoProgram, ScreenshotsOfTheGameTakeLevelThemeAndPanelThroughTheGamesOwnState) {
  pack_ = LUMENO_PACK_FILE;
  auto shot = [&](const std::string& name, const std::string& args) {
    std::string png = folder_ + "/" + name + ".png";
    EXPECT_EQ(run("--screenshot " + png + " " + args), 0) << err_;
    EXPECT_EQ(err_, "") << args;  // every flag was applied
    return loadPng(png);
  };
  auto day1 = shot("day1", "--screen Portugues --level 1");
  auto day37 = shot("day37", "--screen Portugues --level 37");
  auto night37 = shot("night37", "--screen Portugues --level 37 --night");
  auto english = shot("english", "--screen English --level 37");
  ASSERT_TRUE(day1 && day37 && night37 && english);
  // The level shows in the header and in what to form; the rest of the board is the same.
  EXPECT_GT(differingRows(day1.get(), day37.get(), 0, 96), 10);
  EXPECT_GT(differingRows(day1.get(), day37.get(), 104, 240), 10);
  // A first run opens on the rules; below their card the night sky is dark.
  EXPECT_LT(meanLuma(night37.get(), 780, 960), 0.6 * meanLuma(day37.get(), 780, 960));
  EXPECT_GT(differingRows(day37.get(), english.get(), 0, 240), 10);

  // A house advertisement over the screen: its card's cream in the middle.
  auto ad = shot("ad", "--screen Portugues --panel ad:interstitial");
  ASSERT_TRUE(ad);
  EXPECT_EQ(pixel(ad.get(), 100, 700), (Rgb{255, 248, 231}));

  // A script sets the scene: level 1 won, the next-level panel up.
  std::ofstream(folder_ + "/won.lms") << "start\n"
                                         "set field Rules_Br Closed\n"
                                         "set field typeLanguage 1\n"
                                         "set field mode false\n"
                                         "open Portugues\n"
                                         "type Entrada lago\n"
                                         "press Ok\n"
                                         "wait 3\n"
                                         "expect visible ImgNextLevel\n";
  auto won = shot("won", "--script " + folder_ + "/won.lms");
  ASSERT_TRUE(won);
  Rgb card = pixel(won.get(), 100, 600);  // the card, all but white over the night art
  EXPECT_GT(card.r, 240);
  EXPECT_GT(card.b, 240);
  std::ofstream(folder_ + "/broken.lms") << "start\nexpect screen Nowhere\n";
  EXPECT_EQ(run("--screenshot " + folder_ + "/x.png --script " + folder_ + "/broken.lms"), 1);
  EXPECT_NE(err_.find("broken.lms:2"), std::string::npos) << err_;
}

TEST_F(LumenoProgram, TextModePlaysFromStandardInput) {
  ASSERT_EQ(run("--text", "maçã\n7\n/wait 0.5\n/quit\nnever read\n"), 0) << err_;
  EXPECT_NE(out_.find("== " + firstScreen() + " ==\nBem-vindo\n[1] Ok\n> Word: \n"), std::string::npos) << out_;
  EXPECT_NE(out_.find("> Word: maçã\n"), std::string::npos) << out_;
  EXPECT_NE(out_.find("no button 7 on this screen"), std::string::npos) << out_;
}

TEST_F(LumenoProgram, TextModeEndsAtTheEndOfInput) {
  EXPECT_EQ(run("--text", "1\n"), 0) << err_;
  EXPECT_EQ(run("--text", ""), 0) << err_;
  EXPECT_NE(out_.find("[1] Ok"), std::string::npos) << out_;
}

// The first game on a data folder holds it; a second exits 1 with one line
// naming the folder, lumeno-save may show but not write, and a first game
// killed with SIGKILL leaves the folder free.
TEST_F(LumenoProgram, OneGamePerDataFolderAndAKilledGameLeavesItFree) {
  const std::string data = folder_ + "/data";
  int input[2];
  ASSERT_EQ(pipe(input), 0);
  pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    dup2(input[0], 0);
    close(input[1]);
    int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 1);
    dup2(devnull, 2);
    execl(LUMENO_EXE, LUMENO_EXE, "--pack", pack_.c_str(), "--data-dir", data.c_str(), "--text", nullptr);
    _exit(127);
  }
  close(input[0]);  // the first game waits on its open, empty input
  // Until the first game holds the folder, seen in /proc/locks: a probe that
  // took the lock itself could take it just before the game and turn it away.
  const auto lockedByTheGame = [&] {
    struct stat st {};
    if (stat(data.c_str(), &st) != 0) return false;
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
      std::istringstream fields(line);
      std::string number, kind, advisory, mode, pid, device;
      fields >> number >> kind >> advisory >> mode >> pid >> device;
      if (kind == "FLOCK" && pid == std::to_string(first) &&
          device.substr(device.rfind(':') + 1) == std::to_string(st.st_ino))
        return true;
    }
    return false;
  };
  bool held = false;
  for (int i = 0; i < 500 && !held; ++i) {
    held = lockedByTheGame();
    if (!held) usleep(10'000);
  }
  ASSERT_TRUE(held) << "the first game never took the folder";

  EXPECT_EQ(run("--text", "1\n"), 1);
  EXPECT_EQ(out_, "");
  EXPECT_EQ(std::count(err_.begin(), err_.end(), '\n'), 1) << err_;
  EXPECT_NE(err_.find("already running"), std::string::npos) << err_;
  EXPECT_NE(err_.find(data), std::string::npos) << err_;
#ifdef LUMENO_SAVE_TOOL
  const std::string save = data + "/FileDataAds.dat";
  ASSERT_EQ(platform::writeFileAtomic(save, state::encode(state::Ad{4})), "");
  const std::string tool = std::string(LUMENO_SAVE_TOOL);
  EXPECT_EQ(std::system((tool + " write Ad " + save + " ad=9 2>/dev/null").c_str()), 1 << 8);
  EXPECT_EQ(std::system((tool + " show " + save + " >/dev/null").c_str()), 0);
  EXPECT_EQ(state::decodeAd(std::span<const std::uint8_t>(*platform::readFile(save)))->ad, 4);
#endif

  ASSERT_EQ(kill(first, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(first, &status, 0), first);
  EXPECT_TRUE(WIFSIGNALED(status));
  close(input[1]);
  EXPECT_EQ(run("--text", "1\n"), 0) << err_;
#ifdef LUMENO_SAVE_TOOL
  EXPECT_EQ(std::system((tool + " write Ad " + save + " ad=9").c_str()), 0);
#endif
}

// A data folder the player may not write to: the game still takes its lock
// (the folder itself is locked, no file is made there) and plays on from
// memory all the same.
TEST_F(LumenoProgram, AReadOnlyDataFolderStillPlaysFromMemory) {
  const std::string readOnly = folder_ + "/read-only";
  ASSERT_EQ(mkdir(readOnly.c_str(), 0555), 0);
  ASSERT_EQ(chmod(folder_.c_str(), 0755), 0);
  std::ofstream(folder_ + "/in.txt") << "1\n";
  // Root writes anywhere, so as root the game runs as an ordinary user.
  const std::string user = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  const std::string command = user + LUMENO_EXE + " --pack " + pack_ + " --data-dir " + readOnly + " --text <" +
                              folder_ + "/in.txt >/dev/null 2>" + folder_ + "/err.txt";
  int rc = std::system(command.c_str());
  const std::string err = slurp(folder_ + "/err.txt");
  EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << rc << ": " << err;
  EXPECT_EQ(err.find("lock"), std::string::npos) << err;
  EXPECT_TRUE(std::filesystem::is_empty(readOnly));
}

// Without --data-dir: a relative HOME names no home (it would put the saves
// under whatever folder the game starts from), and a screenshot touches no
// data folder at all.
TEST_F(LumenoProgram, ARelativeHomeIsNoHomeAndAScreenshotTouchesNoDataFolder) {
  const std::string work = folder_ + "/work";
  ASSERT_EQ(mkdir(work.c_str(), 0755), 0);
  const std::string game = std::string("cd ") + work + " && env -u XDG_DATA_HOME ";
  const std::string tail = " " + std::string(LUMENO_EXE) + " --pack " + pack_;
  const std::string err = " 2>" + folder_ + "/err.txt";
  int rc = std::system((game + "HOME=home" + tail + " --text </dev/null >/dev/null" + err).c_str());
  EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 1) << rc;
  EXPECT_NE(slurp(folder_ + "/err.txt").find("HOME"), std::string::npos) << slurp(folder_ + "/err.txt");
  EXPECT_TRUE(std::filesystem::is_empty(work));

  const std::string home = folder_ + "/home";
  ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
  rc = std::system((game + "HOME=" + home + tail + " --screenshot " + folder_ + "/shot.png" + err).c_str());
  EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0) << slurp(folder_ + "/err.txt");
  EXPECT_TRUE(std::filesystem::is_empty(home));
  EXPECT_TRUE(std::filesystem::is_empty(work));
}

// Any write error, a full disk or a device, fails the screenshot: exit 1, a
// line on stderr, and no partial picture (an older one stays whole).
TEST_F(LumenoProgram, AScreenshotThatCannotBeWrittenWholeFailsAndLeavesNoPartialFile) {
  const std::string png = folder_ + "/shot.png";
  ASSERT_EQ(run("--screenshot " + png + " --screen Shot"), 0) << err_;
  const auto before = platform::readFile(png);
  ASSERT_TRUE(before);
  ASSERT_GT(before->size(), 1024u);  // bigger than the file size limit below

  EXPECT_EQ(run("--screenshot /dev/full --screen Shot"), 1);
  EXPECT_NE(err_.find("/dev/full"), std::string::npos) << err_;
  EXPECT_NE(err_.find("No space"), std::string::npos) << err_;

  // A disk that fills up: at most 1 KB per file (the signal ignored, so
  // writes fail as on a full disk).
  const std::string full = "bash -c \"trap '' XFSZ; ulimit -f 1; exec \\\"\\$0\\\" \\\"\\$@\\\"\" ";
  std::string command = full + LUMENO_EXE + " --pack " + pack_ + " --screenshot " + png +
                        " --screen Shot --size 540x960 2>" + folder_ + "/err.txt";
  int rc = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 1) << rc;
  EXPECT_NE(slurp(folder_ + "/err.txt").find("cannot write"), std::string::npos) << slurp(folder_ + "/err.txt");
  EXPECT_EQ(platform::readFile(png), before);
  for (const auto& e : std::filesystem::directory_iterator(folder_))
    EXPECT_EQ(e.path().filename().string().find("shot.png.tmp"), std::string::npos) << e.path();
}

std::size_t count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Past the splash, Portuguese, day theme: a first run opens the level on the rules.
constexpr const char* kToTheLevel = "/wait 4\n1\n1\n";

TEST_F(LumenoProgram, TextModeStaysQuietWhileOnlyTheClockRuns) {
  pack_ = LUMENO_PACK_FILE;
  ASSERT_EQ(runPiped("--text", kToTheLevel, 1.5, "/wait 3\n/time\n/wait 30\n/wait 20\n/quit\n"), 0) << err_;
  // Printed once, when it opened: a second and a half of wall time and the
  // waits changed nothing but the clock.
  EXPECT_EQ(count(out_, "== Nível 1 =="), 1u) << out_;
  auto level = out_.find("== Nível 1 ==\nnivel:1\n0:60\nx0\n");
  ASSERT_NE(level, std::string::npos) << out_;
  // After it: the time asked for, then the time at 30 and at 10 seconds
  // left, each a line of its own and nothing else.
  const std::string lastLine = "[1] Entendi\n";  // the rules are open, over the board
  auto end = out_.find(lastLine, level);
  ASSERT_NE(end, std::string::npos) << out_;
  std::string after = out_.substr(end + lastLine.size());
  std::istringstream lines(after);
  std::vector<int> said;
  for (std::string line; std::getline(lines, line);) {
    ASSERT_EQ(view::clockSeconds(line) >= 0, true) << "not a clock line: " << line << "\n" << out_;
    said.push_back(view::clockSeconds(line));
  }
  ASSERT_EQ(said.size(), 3u) << after;
  EXPECT_GT(said[0], 30);  // /time, about 0:55
  EXPECT_LE(said[0], 57);
  EXPECT_LE(said[1], 30);  // the /wait that crossed 30 seconds left
  EXPECT_GT(said[1], 10);
  EXPECT_LE(said[2], 10);  // and the one that crossed 10
  EXPECT_EQ(err_, "");
}

TEST_F(LumenoProgram, TextModeNumbersStayAndCoveredButtonsAreLeftOut) {
  pack_ = LUMENO_PACK_FILE;
  ASSERT_EQ(run("--text", std::string(kToTheLevel) + "1\n1\n3\n"), 0) << err_;
  auto rules = out_.find("== Nível 1 ==");
  ASSERT_NE(rules, std::string::npos) << out_;
  auto board = out_.find("== Nível 1 ==", rules + 1);
  ASSERT_NE(board, std::string::npos) << out_;
  // Under the rules only their own button; the board's buttons and input are covered.
  std::string covered = out_.substr(rules, board - rules);
  EXPECT_NE(covered.find("[1] Entendi\n"), std::string::npos) << covered;
  for (const char* beneath : {"OK", "Regras", "Loja", "letras:", "> Palavra"})
    EXPECT_EQ(covered.find(beneath), std::string::npos) << beneath << "\n" << covered;
  // Closed: the board's buttons after it, and "1" no longer presses anything.
  std::string open = out_.substr(board);
  EXPECT_NE(open.find("[2] OK\n[3] Regras\n[4] Ajustes\n"), std::string::npos) << open;
  EXPECT_NE(open.find("no button 1 on this screen"), std::string::npos) << open;
  // Regras opens the rules again, where "Entendi" still goes by 1.
  auto again = open.find("== Nível 1 ==", open.find("no button 1"));
  ASSERT_NE(again, std::string::npos) << open;
  EXPECT_NE(open.find("[1] Entendi\n", again), std::string::npos) << open.substr(again);
  EXPECT_EQ(open.find("[2] Regras"), std::string::npos) << open;
}

// A person at a terminal: a word typed is checked at once, and every screen
// reads in the language played, its title, the letters and the word box
// included; the quest prize between two levels is said in a line.
TEST_F(LumenoProgram, TextModeChecksTheWordTypedAndSpeaksTheLanguagePlayed) {
  pack_ = LUMENO_PACK_FILE;
  struct Case {
    const char* language;            // the button that chooses it
    const char* word;                // accepted at level 1
    std::vector<std::string> reads;  // in this order
    std::vector<std::string> never;
  } cases[] = {
      {"1",
       "lago",
       {"== Escolha o idioma ==", "== Escolha o tema ==", "== Nível 1 ==", "letras: A L G O\n> Palavra: \n",
        "> Palavra: lag\n", "Certo!\nlago\n", "> Palavra: lago\n", "Já foi!\n", "== Nível 1 ==\nNível 1 completo!\n",
        "+25 medalhas: missão cumprida\n\n== Giro grátis ==\n"},
       {"Entrada", "letters", "Portugues ==", "EscolhaOIdioma ==", "nome ==", "freeLuck ==", "Errado"}},
      {"2",
       "his",
       {"== Escolha o idioma ==", "== Choose a theme ==", "== Level 1 ==", "letters: T H I S\n> Word: \n",
        "> Word: hi\n", "Correct!\nhis\n", "> Word: his\n", "Already found!\n", "== Level 1 ==\nLevel 1 complete!\n",
        "+25 medals: quest complete\n\n== Free spin ==\n"},
       {"Entrada", "letras", "Palavra", "English ==", "name ==", "freeLuck ==", "Wrong"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    driver::removeFolder(folder_ + "/data");
    const std::string word = c.word;
    // The rules closed, a part of the word typed but not checked, then the
    // word itself, checked at once, and once more; on through the panel.
    const std::string play = std::string("/wait 4\n") + c.language + "\n1\n1\n/type " +
                             word.substr(0, word.size() - 1) + "\n" + word + "\n/wait 1.5\n" + word +
                             "\n/wait 2\n8\n/wait 1\n";
    ASSERT_EQ(run("--text", play), 0) << err_;
    std::size_t at = 0;
    for (const std::string& part : c.reads) {
      const std::size_t found = out_.find(part, at);
      ASSERT_NE(found, std::string::npos) << "\"" << part << "\" after " << at << " in\n" << out_;
      at = found + part.size();
    }
    for (const std::string& part : c.never) EXPECT_EQ(out_.find(part), std::string::npos) << part << "\n" << out_;
  }
}

TEST_F(LumenoProgram, TextModeWritesDebugLinesOnlyWithDebug) {
  pack_ = LUMENO_PACK_FILE;
  // Win level 1 (ALGO) and go on to the free-spin screen, which logs whether its spin is free.
  std::string play = std::string(kToTheLevel) + "1\nlago\n/wait 3\n8\n/wait 6\n";
  ASSERT_EQ(run("--text", play), 0) << err_;
  ASSERT_NE(out_.find("== Giro grátis =="), std::string::npos) << out_;
  EXPECT_NE(out_.find("[1] OK\n"), std::string::npos) << out_;  // the screen got that far
  EXPECT_EQ(err_, "");
  EXPECT_EQ(out_.find("False"), std::string::npos) << out_;

  driver::removeFolder(folder_ + "/data");
  ASSERT_EQ(run("--text --debug", play), 0) << err_;
  EXPECT_EQ(err_, "False\n");
  EXPECT_EQ(out_.find("False"), std::string::npos) << out_;
}

}  // namespace
}  // namespace lumeno::desktop

#endif
