// scene_renderer.h: draws the engine's element tree with an SDL renderer.
//
// Works the same on a window's renderer and on the software renderer of a
// surface (screenshots, tests). Holds caches of decoded art, opened fonts and
// rendered text; all of it can be rebuilt from the pack at any time, and
// lives as long as the renderer it was made for.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "view/letter_tiles.h"
#include "sdl/lru_cache.h"
#include "view/scene_queries.h"
#include "sdl/sdl_handles.h"
#include "sdl/text_layout.h"
#include "view/viewport.h"
#include "platform/engine.h"
#include "platform/layout.h"
#include "platform/resource_pack.h"

namespace lumeno::sdl {

inline constexpr const char* kFontRegular = "fonts/DejaVuSans";
inline constexpr const char* kFontBold = "fonts/DejaVuSans-Bold";

// Front-end state that changes how elements look; none of it is the game's.
struct DrawState {
  const platform::Element* hovered = nullptr;   // the button under the pointer
  const platform::Element* pressed = nullptr;   // the button held down
  const platform::Element* focused = nullptr;   // keyboard focus: a button or a text input
  const platform::Element* selected = nullptr;  // a text input whose whole text is selected
  bool focusRing = false;                       // ring the focused button (keyboard use)
  bool caretOn = false;                         // the blinking caret's phase
  bool text = true;                             // false draws everything but text (contrast checks)
  const view::LetterTiles* tiles = nullptr;     // drawn over the screen when shown
  int focusedTile = -1;                         // with focusRing: the tile to ring
  int hoveredTile = -1;
  int pressedTile = -1;
};

// Where an element's text goes: broken into lines at the output's font size
// and placed in its rectangle, in output pixels.
struct TextPlacement {
  TextLines lines;
  int pixels = 0;    // font size
  int wrap = 0;      // the width lines are broken at
  SDL_FRect rect{};  // the element's rectangle
  SDL_FRect box{};   // where the block of lines is drawn
};

// A digest of everything a draw depends on: the tree's drawn fields, the
// layout and the draw state. Equal digests draw the same picture, so the
// window can skip drawing an idle screen.
std::uint64_t drawFingerprint(const platform::Layout* layout, const view::Roots& roots, const DrawState& state);
// The same for one shown element alone: what it draws itself and its
// feedback, and its place in the tree, without its children.
std::uint64_t elementFingerprint(const platform::Element& e, const DrawState& state);

class SceneRenderer {
 public:
  using LogFn = std::function<void(const std::string&)>;
  // TTF_Init must have run. The renderer and the pack outlive this object.
  SceneRenderer(SDL_Renderer* renderer, const platform::ResourcePack& pack, LogFn log);

  // Clears the whole output and draws the current screen and the kept
  // elements, letterboxed; does not present.
  void draw(const platform::Engine& engine, const DrawState& state);
  // The same for any layout and roots; a null layout draws only the bars.
  void draw(const platform::Layout* layout, const view::Roots& roots, const DrawState& state);

  // The last draw stretched art rasterised for another size, because the
  // output had just changed size; drawing again once the size holds is sharp.
  bool provisional() const { return provisional_; }
  // Draws at one output size after which art is rasterised for it.
  static constexpr int kSettledDraws = 2;

  // Where the canvas went in the last draw.
  const view::Viewport& viewport() const { return viewport_; }
  std::size_t cachedTexts() const { return texts_.size(); }
  // Whether what lies under the last full-canvas translucent backdrop is kept
  // in a picture of its own and copied while it does not change. On by
  // default for the software renderer, where blending a backdrop is the
  // slowest part of a frame; off otherwise (a target texture can be lost).
  void cacheUnderBackdrops(bool on) { cacheUnder_ = on && targets_; }
  // Whether the whole picture of the elements, backdrop or not, is kept and
  // copied, drawn again only where elements changed (a clock's label, a
  // caret): for a renderer whose every full picture is slow, such as a
  // browser's software WebGL. The letter tiles are drawn over it each time.
  // Off by default; whoever turns it on tells forgetPictures of lost targets.
  void cacheWholeScenes(bool on) { cacheWhole_ = on && targets_; }
  // The renderer's target textures lost their pixels (SDL_RENDER_TARGETS_RESET),
  // or, with deviceLost, every texture did (SDL_RENDER_DEVICE_RESET).
  void forgetPictures(bool deviceLost);
  // What the last draw did with the kept picture (under the backdrop, or whole).
  enum class Under {
    None,      // nothing kept: no backdrop, another renderer, or what is under it just changed
    Drawn,     // drawn whole into the picture, then copied
    Repaired,  // copied, after drawing again only where elements under the backdrop changed
    Kept,      // copied as the last draw left it
  };
  Under underBackdrop() const { return under_mode_; }

  // How a label's or a button's text is laid out with the last draw's viewport.
  TextPlacement placeText(const platform::Element& e);
  // The font text is drawn in, at a size in output pixels; null when the pack has none.
  TTF_Font* font(bool bold, int pixels);

 private:
  struct TextKey {
    std::string text;
    int pixels;
    std::uint32_t rgba;
    int wrap;
    int align;
    bool bold;
    friend bool operator<(const TextKey& a, const TextKey& b) {
      return std::tie(a.text, a.pixels, a.rgba, a.wrap, a.align, a.bold) <
             std::tie(b.text, b.pixels, b.rgba, b.wrap, b.align, b.bold);
    }
  };
  struct TextTexture {
    SdlPtr<SDL_Texture> texture;
    int width = 0, height = 0;
  };
  using ShapeKey = std::tuple<int, int, int, std::uint32_t>;  // width, height, radius, colour
  using ImageKey = std::pair<std::string, int>;               // name, raster width (0: as decoded)
  struct ImageTexture {
    SdlPtr<SDL_Texture> texture;
    bool opaque = false;  // every pixel: copied without blending
  };

  void findOccluder(const platform::Element& e);
  void planDraw(const view::Roots& roots, const DrawState& state);
  bool ownDrawingCovered(std::size_t index, const SDL_Rect& cover, const DrawState& state);
  void beginUnder();
  void endUnder();
  bool smallChange(const std::vector<const platform::Element*>& under, SDL_Rect& clip);
  void noteDrawn(const std::vector<const platform::Element*>& under);
  SDL_Rect drawnBounds(std::size_t index, const DrawState& state);
  void drawElement(const platform::Element& e, const DrawState& state);
  void drawOwn(const platform::Element& e, const SDL_FRect& r, float radius, const DrawState& state);
  void drawImage(const platform::Element& e, const SDL_FRect& r, bool useFill);
  void drawText(const std::u16string& text, const SDL_FRect& r, int fontSize, platform::Color color,
                platform::Align align, bool bold);
  SDL_FRect textBox(const SDL_FRect& r, platform::Align align, int width, int height) const;
  void drawInput(const platform::Element& e, const SDL_FRect& r, const DrawState& state);
  void drawTiles(const view::LetterTiles& tiles, const DrawState& state);
  void fillRounded(const SDL_FRect& r, float radius, platform::Color color);
  void ring(const SDL_FRect& r, float radius, float thickness, platform::Color color);
  template <class PixelFn>
  SDL_Texture* drawnTexture(int width, int height, PixelFn pixel);
  // A white disc (thickness 0) or ring of the given radii, 2 x outer radius square.
  SDL_Texture* cornerMask(int radius, int thickness);
  // A rounded rectangle in a translucent colour, as a texture of its size.
  SDL_Texture* translucentShape(int width, int height, int radius, platform::Color color);
  void drawCorners(SDL_Texture* mask, int left, int top, int right, int bottom, int size, platform::Color color);
  const TextTexture* text(const std::string& utf8, int pixels, platform::Color color, int wrap, platform::Align align,
                          bool bold);
  const ImageTexture* image(const std::string& name, const SDL_FRect& target);
  void logOnce(const std::string& key, const std::string& line);
  int pixelsFor(int fontSize) const;

  SDL_Renderer* renderer_;
  const platform::ResourcePack& pack_;
  LogFn log_;
  view::Viewport viewport_;
  SDL_Rect canvasClip_{};
  const platform::Element* occluder_ = nullptr;  // the last opaque element over the canvas
  bool skipping_ = false;                        // drawing has not reached it yet
  // The shown elements in drawing order, and whether an opaque element drawn
  // later hides everything each draws itself.
  std::vector<const platform::Element*> order_;
  std::vector<bool> covered_;
  std::size_t drawing_ = 0;  // the index in order_ of the element being drawn
  // What lies under the last backdrop, up to and with the backdrop's own fill.
  bool softwareTargets_ = false;
  bool targets_ = false;  // the renderer draws into textures
  bool cacheUnder_ = false;
  bool cacheWhole_ = false;
  bool whole_ = false;        // this draw keeps the whole picture: backdrop_ is the last element
  std::size_t backdrop_ = 0;  // its index in order_; 0 with no backdrop worth caching
  bool intoUnder_ = false;    // this draw goes into under_ until the backdrop
  bool reused_ = false;
  SdlPtr<SDL_Texture> under_;
  std::uint64_t underPrint_ = 0;  // what this draw would put under the backdrop
  std::uint64_t keptPrint_ = 0;   // what the kept picture holds
  std::uint64_t lastPrint_ = 0;   // what the draw before this one had under it
  bool underValid_ = false;
  bool dropped_ = false;  // the last picture went for a change too large to repair
  Under under_mode_ = Under::None;
  std::uint64_t framePrint_ = 0;  // the output, the occluder and the draw state's switches
  // Each element under the backdrop: what it draws and where, this draw and in the kept picture.
  std::vector<std::uint64_t> prints_;
  std::vector<const platform::Element*> keptOrder_;
  std::vector<std::uint64_t> keptPrints_;
  std::vector<SDL_Rect> keptBounds_;
  std::uint64_t keptFrame_ = 0;
  SDL_Rect activeClip_{};  // the clip drawing restores: the canvas, or the part repaired
  // Bounds in entries and bytes of pixels: a countdown makes a new text every
  // second, and resizing the window makes new rasters of SVG art.
  LruCache<std::pair<bool, int>, SdlPtr<TTF_Font>> fonts_{24};
  LruCache<TextKey, TextTexture> texts_{512, 64u << 20};
  LruCache<ImageKey, ImageTexture> images_{128, 192u << 20};
  LruCache<std::pair<int, int>, SdlPtr<SDL_Texture>> corners_{64, 16u << 20};
  LruCache<ShapeKey, SdlPtr<SDL_Texture>> shapes_{64, 48u << 20};
  std::map<std::string, int> lastRaster_;  // art name: the raster width made last
  int outputW_ = -1, outputH_ = -1;
  int drawsAtThisSize_ = 0;
  bool provisional_ = false;
  std::set<std::string> badImages_;  // missing or undecodable: not tried again
  std::set<std::string> logged_;
};

}  // namespace lumeno::sdl
