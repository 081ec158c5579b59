// window.cpp: the SDL2 window, its loop, and the order things are torn down in.
#include <memory>
#include <SDL.h>
#include <SDL_image.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "desktop/frontends.h"
#include "desktop/run_common.h"
#include "sdl/frame.h"
#include "sdl/sdl_handles.h"
#include "window_icon.h"

namespace lumeno::desktop {

namespace {

constexpr double kFrameSeconds = 1.0 / 60;

struct SdlSession {
  bool ok = SDL_Init(SDL_INIT_VIDEO) == 0;
  ~SdlSession() { SDL_Quit(); }
};

struct TtfSession {
  bool ok = TTF_Init() == 0;
  ~TtfSession() {
    if (ok) TTF_Quit();
  }
};

// The desktop entry's name: docks match the window to the entry, and so to
// its icon, by this class (X11) or application id (Wayland).
constexpr const char* kAppId = "io.github.lumeno.Lumeno";

// While SDL probes for a display and a sound card, the system libraries it
// loads (ALSA, Wayland's client) write their own complaints on stderr; what
// matters comes back through SDL_GetError. --debug leaves them in sight.
class QuietStderr {
 public:
  explicit QuietStderr(bool quiet) {
    if (!quiet) return;
    std::fflush(stderr);
    int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null < 0) return;
    saved_ = dup(STDERR_FILENO);
    if (saved_ >= 0) dup2(null, STDERR_FILENO);
    close(null);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// Ctrl+Q quits, as the window's title says: the key becomes a quit event
// before the game sees it.
int quitOnCtrlQ(void* /*unused*/, SDL_Event* event) {
  if (event->type == SDL_KEYDOWN && event->key.keysym.sym == SDLK_q && (event->key.keysym.mod & KMOD_CTRL) != 0) {
    const Uint32 when = event->key.timestamp;
    *event = SDL_Event{};
    event->quit.type = SDL_QUIT;
    event->quit.timestamp = when;
  }
  return 1;
}

void setWindowIcon(SDL_Window* window) {
  sdl::SdlPtr<SDL_Surface> icon(IMG_Load_RW(SDL_RWFromConstMem(kWindowIconPng, sizeof kWindowIconPng), 1));
  if (icon) SDL_SetWindowIcon(window, icon.get());
}

bool timing() {
  const char* value = SDL_getenv("LUMENO_TIMING");
  return value && std::string(value) == "1";
}

// LUMENO_TIMING=1 prints how long the first picture took, from the program's
// start, and when each screen was first shown.
void reportFirstFrame() {
  if (!timing()) return;
  // The monotonic clock lets a caller measure from before the process began.
  double clock = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  std::fprintf(stderr, "lumeno: first frame %.1f ms after start (monotonic clock %.6f s)\n", 1000 * secondsSinceStart(),
               clock);
}

void reportScreen(const platform::Screen* screen) {
  if (!timing() || !screen) return;
  std::fprintf(stderr, "lumeno: screen %s shown %.1f ms after start\n", screen->name.c_str(),
               1000 * secondsSinceStart());
}

// With no display SDL falls back to drivers that draw nowhere; a player
// would see nothing, so that counts as no display unless asked for by name.
bool drawsNowhere() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return true;
  std::string name = driver;
  if (name != "offscreen" && name != "dummy") return false;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  return !asked || name != asked;
}

// The scene is drawn by SDL's software renderer straight into the window's
// shared-memory image: a frame costs a few milliseconds and an idle screen
// none, and there is no graphics driver to load before the first picture
// (that alone took most of a tenth of a second). Where the system cannot give
// a window such an image (Wayland, say), or when SDL_RENDER_DRIVER or
// SDL_FRAMEBUFFER_ACCELERATION ask for something else, SDL chooses.
sdl::SdlPtr<SDL_Renderer> makeRenderer(SDL_Window* window) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");  // the environment's value wins
  sdl::SdlPtr<SDL_Renderer> renderer(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
  if (renderer) return renderer;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
  renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
  if (!renderer) renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
  return renderer;
}

}  // namespace

int runWindow(const RunContext& context) {
  const bool debug = context.options.debug;
  setenv("SDL_VIDEO_X11_WMCLASS", kAppId, 0);  // the environment's value wins
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", kAppId, 0);
  std::optional<QuietStderr> quiet(std::in_place, !debug);
  SdlSession sdl;
  quiet.reset();
  if (!sdl.ok) {
    std::fprintf(stderr, "lumeno: %s\n", SDL_GetError());
    return kNoDisplay;
  }
  if (drawsNowhere()) return kNoDisplay;
  sdl::SdlPtr<SDL_Window> window(SDL_CreateWindow("Lumeno (Ctrl+Q to quit)", SDL_WINDOWPOS_CENTERED,
                                                  SDL_WINDOWPOS_CENTERED, context.options.width, context.options.height,
                                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window) {
    std::fprintf(stderr, "lumeno: cannot open a window: %s\n", SDL_GetError());
    return kNoDisplay;
  }
  SDL_SetWindowMinimumSize(window.get(), 180, 320);
  IMG_Init(IMG_INIT_PNG);
  setWindowIcon(window.get());
  SDL_SetEventFilter(quitOnCtrlQ, nullptr);
  sdl::SdlPtr<SDL_Renderer> renderer = makeRenderer(window.get());
  if (!renderer) {
    std::fprintf(stderr, "lumeno: cannot draw in the window: %s\n", SDL_GetError());
    return kNoDisplay;
  }
  TtfSession ttf;
  if (!ttf.ok) {
    std::fprintf(stderr, "lumeno: cannot start SDL_ttf: %s\n", TTF_GetError());
    return 1;
  }

  DesktopGame game(context);
  // Lines said while stderr is quiet wait until it is back.
  bool holding = false;
  std::vector<std::string> held;
  auto log = [&game, &holding, &held](const std::string& line) {
    if (holding) {
      held.push_back(line);
    } else {
      game.system().warn(line);
    }
  };
  // Opening the audio device can take a tenth of a second; it waits until
  // the first picture is on screen, and sounds already playing then start.
  std::unique_ptr<sdl::SoundMirror> sound;
  sdl::SceneRenderer scene(renderer.get(), context.pack, log);
  sdl::WindowInput input;
  platform::Engine& engine = game.engine();
  sdl::AdsOverlay ads(dynamic_cast<services::HouseAds*>(engine.services().ads));
  SDL_StartTextInput();
  game.start();

  sdl::Frame frame(window.get(), renderer.get(), engine, scene, input, ads);

  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  const Uint64 startCounter = SDL_GetPerformanceCounter();
  Uint64 last = startCounter;
  auto seconds = [&](Uint64 from, Uint64 to) { return static_cast<double>(to - from) / frequency; };

  bool presented = false;
  std::uint64_t shownScreen = 0;  // serial of the screen last drawn
  while (true) {
    Uint64 frameStart = SDL_GetPerformanceCounter();
    if (presented && !sound) {
      holding = true;
      quiet.emplace(!debug);
      sound = std::make_unique<sdl::SoundMirror>(context.pack, log);
      quiet.reset();
      holding = false;
      for (const std::string& line : held) log(line);
      held.clear();
    }
    sdl::FrameResult result = frame.run(seconds(startCounter, frameStart), seconds(last, frameStart), sound.get());
    if (result.quit) return 0;
    last = frameStart;
    if (result.presented) {
      const platform::Screen* screen = engine.screen();
      if (!presented) reportFirstFrame();
      if (screen && screen->serial != shownScreen) reportScreen(screen);
      shownScreen = screen ? screen->serial : 0;
      presented = true;
    }

    // Keep to 60 frames a second (vsync may be missing, and skipped frames do
    // not wait for it), waking early for input.
    double spent = seconds(frameStart, SDL_GetPerformanceCounter());
    if (spent < kFrameSeconds) SDL_WaitEventTimeout(nullptr, static_cast<int>((kFrameSeconds - spent) * 1000));
  }
}

}  // namespace lumeno::desktop
