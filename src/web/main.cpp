// main.cpp: the game in a browser page: the desktop's drawing, input, sound
// and advertisements over a canvas, driven by the browser's animation frames.
//
// The page (web/index.html) mounts /data on IndexedDB and loads the pack to
// /lumeno.pack before main runs, mirrors its text field into the game, and
// offers the saves for download and upload.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/house_ads.h"
#include "services/reminders.h"
#include "sdl/frame.h"
#include "view/scene_queries.h"
#include "view/screen_view.h"
#include "game/game.h"
#include "platform/engine.h"
#include "platform/key_value_file.h"
#include "platform/utf.h"
#include "web/save_watch.h"
#include "web/web_system.h"

using namespace lumeno;

namespace {

constexpr const char* kPackFile = "/lumeno.pack";
constexpr double kReminderCheckSeconds = 1.0;
// An idle screen (nothing drawn for this many frames, no input) is looked at
// ten times a second instead of at every animation frame: a clock that ticks
// or a caret that blinks needs no more, and the phone's battery thanks us.
constexpr int kIdleFrames = 30;
constexpr int kIdleIntervalMs = 100;

// JavaScript bodies: clang-format would read them as C++ and break them.
// clang-format off
EM_JS(void, lumeno_js_sync, (), { Module.lumenoSync(); });
EM_JS(void, lumeno_js_first_frame, (), { Module.lumenoFirstFrame(); });
// Where the game's text input sits, in CSS pixels of the canvas, its text and
// whether that is selected; a zero width hides the page's field.
EM_JS(void, lumeno_js_place_input,
      (float x, float y, float w, float h, const char* text, int selected), {
  Module.lumenoPlaceInput(x, y, w, h, UTF8ToString(text), selected !== 0);
});
// The colour around the canvas ("#RRGGBB"), each time it changes.
EM_JS(void, lumeno_js_backdrop, (const char* colour), {
  if (Module.onBackdrop) Module.onBackdrop(UTF8ToString(colour));
});
// The accessible mirror of the screen (see mirrorJson), each time it changes.
EM_JS(void, lumeno_js_mirror, (const char* json), {
  if (Module.onMirror) Module.onMirror(JSON.parse(UTF8ToString(json)));
});
EM_JS(int, lumeno_js_can_notify, (), { return Module.lumenoCanNotify() ? 1 : 0; });
EM_JS(int, lumeno_js_notify, (const char* title, const char* text, const char* icon), {
  return Module.lumenoNotify(UTF8ToString(title), UTF8ToString(text), UTF8ToString(icon)) ? 1 : 0;
});
// clang-format on

// Everything of the run; the browser's loop never returns to main, so none of
// it lives on main's stack.
struct WebGame {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  platform::ResourcePack pack;
  web::WebSystem system;
  std::unique_ptr<platform::FileKeyValueStore> store;
  services::HouseAds ads{services::HouseAds::Fill::Always};
  std::unique_ptr<services::DesktopNotifications> notifications;
  platform::ControllerRegistry registry;
  std::unique_ptr<platform::Engine> engine;
  std::unique_ptr<sdl::SoundMirror> sound;
  std::unique_ptr<sdl::SceneRenderer> scene;
  sdl::WindowInput input;
  std::unique_ptr<sdl::AdsOverlay> overlay;
  std::unique_ptr<sdl::Frame> frame;
  web::SaveWatch saves{web::kDataFolder};

  double start = 0, last = 0, lastReminderCheck = -1e9;
  bool firstFrame = true;
  std::string placed;           // what the page's field was last told
  std::string backdrop;         // the colour the page was last told
  std::string reminderProblem;  // logged once, not every second
  std::string mirrored;         // the mirror the page was last sent
  int idleFrames = 0;           // frames in a row that drew nothing
  bool slow = false;            // the loop runs on the idle interval
  bool drewWhileSlow = false;
  long presented = 0;                             // pictures drawn, for the tests: an idle screen draws none
  std::vector<platform::Element*> mirrorButtons;  // what the mirror's button n presses
};

WebGame* app = nullptr;

void logLine(const std::string& line) { app->system.debugLog(line); }

// The canvas is the largest box of the layout's shape in the page's stage; SDL
// sizes the canvas (its CSS box and its drawing buffer, at the device's pixel
// density) to match. The page fills the bars around it.
void followCanvasSize() {
  double cssW = 0, cssH = 0;
  emscripten_get_element_css_size("#stage", &cssW, &cssH);
  const platform::Screen* screen = app->engine ? app->engine->screen() : nullptr;
  const float canvasW = screen ? screen->layout.canvasWidth : 540;
  const float canvasH = screen ? screen->layout.canvasHeight : 960;
  const float scale = std::min(static_cast<float>(cssW) / canvasW, static_cast<float>(cssH) / canvasH);
  int w = static_cast<int>(canvasW * scale), h = static_cast<int>(canvasH * scale);
  int curW = 0, curH = 0;
  SDL_GetWindowSize(app->window, &curW, &curH);
  if (w > 0 && h > 0 && (w != curW || h != curH)) {
    SDL_SetWindowSize(app->window, w, h);
    app->frame->invalidate();
  }
  // SDL puts back the CSS size the canvas was made with when the page resizes
  // on a high-density screen; the page's layout wants the fitted one.
  double shownW = 0, shownH = 0;
  emscripten_get_element_css_size("#canvas", &shownW, &shownH);
  if (w > 0 && h > 0 && (std::lround(shownW) != w || std::lround(shownH) != h))
    emscripten_set_element_css_size("#canvas", w, h);
}

// Tells the page where the focused text input is, so its own field (which
// raises a phone's keyboard) lies over it and shows the same text.
// While a panel or an advertisement covers the input, the field goes away too.
void placeInput(const view::Roots& roots, const view::Viewport& viewport, float sx, float sy) {
  platform::Element* e = app->input.focused();
  bool show = e && e->kind() == platform::ElementKind::TextInput && view::reachable(roots, e);
  platform::Rect r = show ? viewport.toOutput(e->rect) : platform::Rect{};
  std::string text = show ? platform::u8(e->text) : std::string();
  const bool selected = show && app->input.selected() == e;
  char where[96];
  std::snprintf(where, sizeof where, "%.1f %.1f %.1f %.1f %d|", r.x / sx, r.y / sy, r.w / sx, r.h / sy,
                selected ? 1 : 0);
  std::string key = where + text;
  if (key == app->placed) return;
  app->placed = key;
  lumeno_js_place_input(r.x / sx, r.y / sy, r.w / sx, r.h / sy, text.c_str(), selected ? 1 : 0);
}

void tellBackdrop(const platform::Screen* screen, const view::Roots& roots) {
  if (!screen) return;
  const platform::Layout& layout = screen->layout;
  platform::Color c = view::backdropColor(roots, layout.canvasWidth, layout.canvasHeight, layout.background);
  char colour[8];
  std::snprintf(colour, sizeof colour, "#%02X%02X%02X", c.r, c.g, c.b);
  if (app->backdrop == colour) return;
  app->backdrop = colour;
  lumeno_js_backdrop(colour);
}

const char* roleName(view::LineRole role) {
  switch (role) {
    case view::LineRole::MainWord: return "word";
    case view::LineRole::Count: return "count";
    case view::LineRole::Clock: return "clock";
    case view::LineRole::FoundWord: return "found";
    case view::LineRole::Verdict: return "verdict";
    case view::LineRole::Text: break;
  }
  return "text";
}

const char* tileKind(view::LetterTile::Kind kind) {
  switch (kind) {
    case view::LetterTile::Kind::Letter: return "letter";
    case view::LetterTile::Kind::Delete: return "delete";
    case view::LetterTile::Kind::Clear: return "clear";
    case view::LetterTile::Kind::Shuffle: return "shuffle";
  }
  return "letter";
}

// A rectangle of the canvas in CSS pixels of the canvas element.
nlohmann::json cssBox(const platform::Rect& canvas, float sx, float sy) {
  platform::Rect r = app->scene->viewport().toOutput(canvas);
  return {{"x", r.x / sx}, {"y", r.y / sy}, {"w", r.w / sx}, {"h", r.h / sy}};
}

// The screen as the page's accessible mirror shows it: its language, its
// lines of text with their roles, the buttons it can press, the text input
// and the letter tiles, each with its box over the canvas.
nlohmann::json mirrorJson(const view::Roots& roots, float sx, float sy) {
  const platform::Screen* screen = app->engine->screen();
  const float canvasW = screen ? screen->layout.canvasWidth : 540;
  view::ScreenView shown = view::describeScreen(roots, canvasW);
  nlohmann::json out;
  const std::string name = app->engine->screenName();
  services::AdLanguage language = services::languageOfScreen(name);
  out["screen"] = name;
  out["language"] = language == services::AdLanguage::Portuguese ? "pt"
                    : language == services::AdLanguage::English  ? "en"
                                                                 : "";
  nlohmann::json lines = nlohmann::json::array();
  for (const view::ScreenLine& line : shown.lines)
    lines.push_back({{"role", roleName(line.role)}, {"text", line.text}, {"box", cssBox(line.label->rect, sx, sy)}});
  out["lines"] = std::move(lines);
  nlohmann::json buttons = nlohmann::json::array();
  app->mirrorButtons.clear();
  for (const view::ScreenButton& button : shown.buttons) {
    app->mirrorButtons.push_back(button.element);
    buttons.push_back(
        {{"name", button.element->name()}, {"caption", button.caption}, {"box", cssBox(button.element->rect, sx, sy)}});
  }
  out["buttons"] = std::move(buttons);
  if (shown.input) out["input"] = {{"name", shown.input->name()}, {"box", cssBox(shown.input->rect, sx, sy)}};
  nlohmann::json tiles = nlohmann::json::array();
  for (const view::LetterTile& tile : app->input.tiles().tiles)
    tiles.push_back({{"kind", tileKind(tile.kind)},
                     {"caption", platform::u8(view::tileCaption(tile))},
                     {"used", tile.used},
                     {"box", cssBox(tile.rect, sx, sy)}});
  out["tiles"] = std::move(tiles);
  return out;
}

// Sends the mirror when it changed; a frame that drew nothing changed nothing in it.
void tellMirror(const sdl::FrameResult& result) {
  if (!result.presented && !app->mirrored.empty()) return;
  std::string json = mirrorJson(result.roots, result.sx, result.sy).dump();
  if (json == app->mirrored) return;
  app->mirrored = json;
  lumeno_js_mirror(json.c_str());
}

std::string showInBrowser(const services::PendingReminder& reminder, const std::string& dataFolder) {
  std::string icon = services::reminderIcon(dataFolder, reminder.notification.largeIcon);
  if (icon.empty()) icon = services::reminderIcon(dataFolder, reminder.notification.smallIcon);
  bool shown = lumeno_js_notify(platform::u8(reminder.notification.title).c_str(),
                                platform::u8(reminder.notification.text).c_str(), icon.c_str());
  return shown ? std::string() : "notifications are not allowed in this browser";
}

void runFast() {
  app->idleFrames = 0;
  app->drewWhileSlow = false;
  if (!app->slow) return;
  app->slow = false;
  emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
}

// Slows the loop down on an idle screen, and back to every animation frame
// when something moves: two slow frames in a row that both drew.
void followActivity(bool drew) {
  WebGame& g = *app;
  if (g.slow) {
    if (drew && g.drewWhileSlow) runFast();
    else g.drewWhileSlow = drew;
    return;
  }
  g.idleFrames = drew ? 0 : g.idleFrames + 1;
  if (g.idleFrames >= kIdleFrames) {
    g.slow = true;
    g.drewWhileSlow = false;
    emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, kIdleIntervalMs);
  }
}

void frame() {
  WebGame& g = *app;
  double now = emscripten_get_now() / 1000.0;
  followCanvasSize();
  // Audio opens once the first picture is up; the mirror plays what the
  // elements say, so a sound asked for before then still starts.
  if (!g.sound && !g.firstFrame) g.sound = std::make_unique<sdl::SoundMirror>(g.pack, logLine);
  sdl::FrameResult result = g.frame->run(now - g.start, now - g.last, g.sound.get());
  g.last = now;
  if (result.presented) ++g.presented;
  followActivity(result.presented);
  placeInput(result.roots, g.scene->viewport(), result.sx, result.sy);
  tellBackdrop(g.engine->screen(), result.roots);
  tellMirror(result);
  const bool first = g.firstFrame;
  if (first) {
    g.firstFrame = false;
    lumeno_js_first_frame();
  }

  // Every save and key write ends in a changed file; copy them to IndexedDB.
  // From the second frame on, so the first picture waits for no file walk.
  if (!first && g.saves.changed()) lumeno_js_sync();

  // Without the browser's permission a due reminder simply stays pending. The
  // permission is asked for once a second, not every frame: reading it costs
  // the browser more than the rest of an idle frame.
  if (!first && now - g.lastReminderCheck >= kReminderCheckSeconds) {
    g.lastReminderCheck = now;
    if (!lumeno_js_can_notify()) return;
    auto report = services::deliverDueReminders(web::kDataFolder, g.system.now(), showInBrowser);
    if (!report.problem.empty() && report.problem != g.reminderProblem) {
      g.reminderProblem = report.problem;
      logLine(report.problem);
    }
  }
}

void push(const SDL_Event& event) {
  SDL_Event copy = event;
  SDL_PushEvent(&copy);
}

}  // namespace

// The page's text field reports typing here, as the keyboard events SDL would
// have made, so the desktop's input rules apply unchanged.
extern "C" EMSCRIPTEN_KEEPALIVE void lumeno_web_text(const char* utf8) {
  std::string text = utf8;
  std::size_t at = 0;
  while (at < text.size()) {
    // SDL's event holds 31 bytes; cut between characters.
    std::size_t n = std::min<std::size_t>(text.size() - at, SDL_TEXTINPUTEVENT_TEXT_SIZE - 1);
    while (at + n < text.size() && (static_cast<unsigned char>(text[at + n]) & 0xC0) == 0x80) --n;
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    text.copy(e.text.text, n, at);
    push(e);
    at += n;
  }
}

// 0 Backspace, 1 Enter, 2 Escape, 3 Tab, 4 Shift+Tab, 5 Space, 6 an arrow
// (or a tap in the field: the word is kept for editing), 7 Ctrl+A.
extern "C" EMSCRIPTEN_KEEPALIVE void lumeno_web_key(int which) {
  static constexpr SDL_Keycode codes[] = {SDLK_BACKSPACE, SDLK_RETURN, SDLK_ESCAPE, SDLK_TAB,
                                          SDLK_TAB,       SDLK_SPACE,  SDLK_LEFT,   SDLK_a};
  if (which < 0 || which >= static_cast<int>(std::size(codes))) return;
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = codes[which];
  e.key.keysym.mod = which == 4 ? KMOD_LSHIFT : which == 7 ? KMOD_LCTRL : KMOD_NONE;
  push(e);
}

// What is on screen, as JSON: the screen's name, every shown element with its
// kind, text and rectangle in CSS pixels of the canvas, and the letter tiles. For the browser
// tests and for looking from the console; the page owns the returned string.
extern "C" EMSCRIPTEN_KEEPALIVE char* lumeno_web_state() {
  nlohmann::json out;
  out["screen"] = app->engine->screenName();
  nlohmann::json elements = nlohmann::json::array();
  int windowW = 0, outputW = 0, h = 0;
  SDL_GetWindowSize(app->window, &windowW, &h);
  SDL_GetRendererOutputSize(app->renderer, &outputW, &h);
  float perPixel = outputW > 0 ? static_cast<float>(windowW) / static_cast<float>(outputW) : 1;
  const view::Viewport& viewport = app->scene->viewport();
  for (platform::Element* root : app->overlay->roots(*app->engine)) {
    root->forEach([&](platform::Element& e) {
      if (!e.shown()) return;
      platform::Rect r = viewport.toOutput(e.rect);
      elements.push_back({{"name", e.name()},
                          {"kind", platform::kindName(e.kind())},
                          {"text", platform::u8(e.text)},
                          {"x", r.x * perPixel},
                          {"y", r.y * perPixel},
                          {"w", r.w * perPixel},
                          {"h", r.h * perPixel}});
    });
  }
  out["elements"] = std::move(elements);
  // The letter tiles are the front end's own, not elements.
  nlohmann::json tiles = nlohmann::json::array();
  for (const view::LetterTile& t : app->input.tiles().tiles) {
    platform::Rect r = viewport.toOutput(t.rect);
    const char* kind = t.kind == view::LetterTile::Kind::Letter   ? "letter"
                       : t.kind == view::LetterTile::Kind::Delete ? "delete"
                       : t.kind == view::LetterTile::Kind::Clear  ? "clear"
                                                                  : "shuffle";
    tiles.push_back({{"kind", kind},
                     {"letter", platform::u8(t.letter)},
                     {"used", t.used},
                     {"x", r.x * perPixel},
                     {"y", r.y * perPixel},
                     {"w", r.w * perPixel},
                     {"h", r.h * perPixel}});
  }
  out["tiles"] = std::move(tiles);
  // False while the art on the canvas is stretched from an earlier size.
  out["sharp"] = !app->scene->provisional();
  out["presented"] = app->presented;
  // What the last picture did with the kept one: drawn whole, repaired where it changed, or copied.
  using Under = sdl::SceneRenderer::Under;
  const Under under = app->scene->underBackdrop();
  out["picture"] = under == Under::Drawn      ? "drawn"
                   : under == Under::Repaired ? "repaired"
                   : under == Under::Kept     ? "kept"
                                              : "none";
  std::string text = out.dump();
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

// A tap on the page around the canvas: it closes a panel whose backdrop is its
// own close button, as a tap in the window's bars does on the desktop.
extern "C" EMSCRIPTEN_KEEPALIVE void lumeno_web_tap_outside() {
  const platform::Screen* screen = app->engine->screen();
  if (!screen) return;
  // As in the desktop window: the game's own screen answers, not the banner strip over it.
  if (app->overlay->covering()) return;
  platform::Element* button =
      view::outsideButton(app->engine->drawRoots(), screen->layout.canvasWidth, screen->layout.canvasHeight);
  if (button) app->engine->queuePress(*button);
}

// The mirror's button `index` (in the order last sent) or, with `tile`, its
// letter tile `index`, pressed by a screen reader or the keyboard. A button
// the screen no longer reaches presses nothing.
extern "C" EMSCRIPTEN_KEEPALIVE void lumeno_web_press(int index, int tile) {
  if (index < 0) return;
  const auto at = static_cast<std::size_t>(index);
  if (tile) {
    if (at < app->input.tiles().tiles.size()) app->input.press(at);
    return;
  }
  if (at >= app->mirrorButtons.size()) return;
  platform::Element* button = app->mirrorButtons[at];
  view::Roots roots = app->overlay->roots(*app->engine);
  if (view::inTree(roots, button) && view::reachable(roots, button)) app->input.pressButton(*button, *app->engine);
}

// A key, a tap or typing on the page: the loop follows every animation frame again.
extern "C" EMSCRIPTEN_KEEPALIVE void lumeno_web_wake() { runFast(); }

// The page stops the loop before it replaces the saves with uploaded ones.
extern "C" EMSCRIPTEN_KEEPALIVE void lumeno_web_pause() { emscripten_pause_main_loop(); }

// While the page hides the game (a phone held sideways), the game waits, as
// it does in a hidden tab; the engine's frame limit keeps the gap from counting.
extern "C" EMSCRIPTEN_KEEPALIVE void lumeno_web_hold(int hold) {
  if (hold) {
    emscripten_pause_main_loop();
  } else {
    app->frame->invalidate();
    emscripten_resume_main_loop();
  }
}

int main() {
  // The page's own field takes the keyboard; SDL listens on the canvas only,
  // so no key arrives twice.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "lumeno: %s\n", SDL_GetError());
    return 1;
  }
  app = new WebGame();
  std::string error;
  auto pack = platform::ResourcePack::open(kPackFile, error);
  if (!pack) {
    std::fprintf(stderr, "lumeno: %s\n", error.c_str());
    return 1;
  }
  app->pack = std::move(*pack);

  double cssW = 390, cssH = 844;
  emscripten_get_element_css_size("#stage", &cssW, &cssH);
  app->window =
      SDL_CreateWindow("Lumeno", 0, 0, static_cast<int>(cssW), static_cast<int>(cssH), SDL_WINDOW_ALLOW_HIGHDPI);
  if (!app->window) {
    std::fprintf(stderr, "lumeno: cannot open the canvas: %s\n", SDL_GetError());
    return 1;
  }
  app->renderer = SDL_CreateRenderer(app->window, -1, SDL_RENDERER_ACCELERATED);
  if (!app->renderer) app->renderer = SDL_CreateRenderer(app->window, -1, SDL_RENDERER_SOFTWARE);
  if (!app->renderer) {
    std::fprintf(stderr, "lumeno: cannot draw on the canvas: %s\n", SDL_GetError());
    return 1;
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(app->renderer, &info) == 0) std::printf("lumeno: drawing with %s\n", info.name);
  if (TTF_Init() != 0) {
    std::fprintf(stderr, "lumeno: cannot start SDL_ttf: %s\n", TTF_GetError());
    return 1;
  }
  IMG_Init(IMG_INIT_PNG);

  WebGame& g = *app;
  g.store = std::make_unique<platform::FileKeyValueStore>(std::string(web::kDataFolder) + game::kStoreFile, logLine);
  g.notifications = std::make_unique<services::DesktopNotifications>(web::kDataFolder, &g.pack, logLine);
  std::string first = game::registerGame(g.registry);
  platform::Services services;
  services.system = &g.system;
  services.store = g.store.get();
  services.ads = &g.ads;
  services.notifications = g.notifications.get();
  g.engine = std::make_unique<platform::Engine>(services, g.pack, g.registry);
  g.scene = std::make_unique<sdl::SceneRenderer>(g.renderer, g.pack, logLine);
  // A browser without a GPU draws WebGL in software, where every full picture
  // is tens of milliseconds: keep it, and draw again only what changed.
  g.scene->cacheWholeScenes(true);
  g.overlay = std::make_unique<sdl::AdsOverlay>(&g.ads);
  g.frame = std::make_unique<sdl::Frame>(g.window, g.renderer, *g.engine, *g.scene, g.input, *g.overlay);
  SDL_StartTextInput();
  try {
    g.engine->requestScreen(first);
  } catch (const platform::LayoutError& e) {
    std::fprintf(stderr, "lumeno: %s\n", e.what());
    return 1;
  }
  g.start = g.last = emscripten_get_now() / 1000.0;
  // The browser's animation frames pace the loop; it never returns here.
  emscripten_set_main_loop(frame, 0, 1);
  return 0;
}
