// scene_renderer.cpp: panels, art, text, feedback and the caret.
#include "desktop/sdl/scene_renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "desktop/sdl/svg_size.h"
#include "platform/utf.h"

namespace lumeno::desktop {

using platform::Align;
using platform::Color;
using platform::Element;
using platform::ElementKind;

namespace {

constexpr Color kPressedShade{0, 0, 0, 70};
constexpr Color kHoverShade{255, 255, 255, 50};
constexpr Color kFocusRing{255, 196, 61, 255};
// Letter tiles: ink on cream, faded once used; the controls in slate.
constexpr Color kTileFace{255, 248, 231, 255};
constexpr Color kTileInk{30, 42, 74, 255};
constexpr Color kTileUsedFace{255, 248, 231, 90};
constexpr Color kTileUsedInk{30, 42, 74, 150};
constexpr Color kTileControlFace{55, 71, 79, 255};
constexpr Color kTileControlInk{255, 255, 255, 255};
constexpr float kTileRadius = 10;
constexpr int kMaxRaster = 4096;

SDL_FRect toSdl(const platform::Rect& r) { return {r.x, r.y, r.w, r.h}; }

SDL_Color toSdl(Color c) { return {c.r, c.g, c.b, c.a}; }

std::uint32_t packed(Color c) {
  return (std::uint32_t{c.r} << 24) | (std::uint32_t{c.g} << 16) | (std::uint32_t{c.b} << 8) | c.a;
}

float alignedX(Align a, float x, float width, float content) {
  switch (a) {
    case Align::Left: return x;
    case Align::Center: return x + (width - content) / 2;
    case Align::Right: return x + width - content;
  }
  return x;
}

bool looksLikeSvg(std::string_view bytes) {
  std::string_view head = bytes.substr(0, 4096);
  auto first = head.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos || head[first] != '<') return false;
  return head.find("<svg") != std::string_view::npos;
}

// Corner arcs of a rounded rectangle, clockwise from the top edge's right end;
// `segments` steps per corner so two outlines can be stitched into a ring.
std::vector<SDL_FPoint> outline(const SDL_FRect& r, float radius, int segments) {
  const float pi = 3.14159265f;
  struct Corner {
    float cx, cy, start;
  };
  const Corner corners[4] = {
      {r.x + r.w - radius, r.y + radius, -pi / 2},
      {r.x + r.w - radius, r.y + r.h - radius, 0},
      {r.x + radius, r.y + r.h - radius, pi / 2},
      {r.x + radius, r.y + radius, pi},
  };
  std::vector<SDL_FPoint> points;
  points.reserve(static_cast<std::size_t>(4 * (segments + 1)));
  for (const Corner& c : corners)
    for (int i = 0; i <= segments; ++i) {
      float a = c.start + (pi / 2) * static_cast<float>(i) / static_cast<float>(segments);
      points.push_back({c.cx + radius * std::cos(a), c.cy + radius * std::sin(a)});
    }
  return points;
}

int segmentsFor(float radius) { return std::clamp(static_cast<int>(radius / 3) + 2, 2, 16); }

SDL_Rect intersect(const SDL_Rect& a, const SDL_FRect& b) {
  SDL_Rect br{static_cast<int>(std::floor(b.x)), static_cast<int>(std::floor(b.y)),
              static_cast<int>(std::ceil(b.w)), static_cast<int>(std::ceil(b.h))};
  SDL_Rect out{};
  if (!SDL_IntersectRect(&a, &br, &out)) out = {a.x, a.y, 0, 0};
  return out;
}

// FNV-1a, fed field by field.
class Digest {
 public:
  template <class T>
  void add(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    bytes(&value, sizeof value);
  }
  void add(const std::string& s) {
    add(s.size());
    bytes(s.data(), s.size());
  }
  void add(const std::u16string& s) {
    add(s.size());
    bytes(s.data(), s.size() * sizeof(char16_t));
  }
  void add(Color c) { add(packed(c)); }
  std::uint64_t value() const { return hash_; }

 private:
  void bytes(const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) hash_ = (hash_ ^ p[i]) * 0x100000001b3ull;
  }
  std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

void digestTree(Digest& d, const Element& e) {
  d.add(e.active());
  if (!e.active()) return;
  d.add(static_cast<int>(e.kind()));
  d.add(e.rect.x);
  d.add(e.rect.y);
  d.add(e.rect.w);
  d.add(e.rect.h);
  d.add(e.text);
  d.add(e.fontSize);
  d.add(e.color);
  d.add(e.background);
  d.add(static_cast<int>(e.align));
  d.add(e.cornerRadius);
  d.add(e.image);
  d.add(e.fillAmount);
  d.add(e.rotation);
  d.add(e.children().size());
  for (const auto& child : e.children()) digestTree(d, *child);
}

}  // namespace

std::uint64_t drawFingerprint(const platform::Layout* layout, const Roots& roots,
                              const DrawState& state) {
  Digest d;
  d.add(layout);
  if (layout) {
    d.add(layout->canvasWidth);
    d.add(layout->canvasHeight);
    d.add(layout->background);
  }
  d.add(roots.size());
  for (const Element* root : roots) {
    d.add(root);
    if (root) digestTree(d, *root);
  }
  d.add(state.hovered);
  d.add(state.pressed);
  d.add(state.focused);
  d.add(state.focusRing);
  d.add(state.caretOn);
  d.add(state.text);
  d.add(state.tiles != nullptr && state.tiles->shown());
  if (state.tiles && state.tiles->shown()) {
    for (const LetterTile& tile : state.tiles->tiles) {
      d.add(static_cast<int>(tile.kind));
      d.add(tile.letter);
      d.add(tile.used);
      d.add(tile.rect.x);
      d.add(tile.rect.y);
      d.add(tile.rect.w);
      d.add(tile.rect.h);
    }
    d.add(state.focusedTile);
    d.add(state.hoveredTile);
    d.add(state.pressedTile);
  }
  return d.value();
}

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, const platform::ResourcePack& pack, LogFn log)
    : renderer_(renderer), pack_(pack), log_(std::move(log)) {}

void SceneRenderer::draw(const platform::Engine& engine, const DrawState& state) {
  const platform::Screen* screen = engine.screen();
  draw(screen ? &screen->layout : nullptr, engine.drawRoots(), state);
}

void SceneRenderer::draw(const platform::Layout* layout, const Roots& roots,
                         const DrawState& state) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (!layout) return;

  viewport_ = fitCanvas(layout->canvasWidth, layout->canvasHeight, w, h);
  SDL_FRect canvas{viewport_.offsetX, viewport_.offsetY, viewport_.width, viewport_.height};
  SDL_Rect whole{0, 0, w, h};
  canvasClip_ = intersect(whole, canvas);
  SDL_RenderSetClipRect(renderer_, &canvasClip_);
  Color bg = layout->background;
  SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, bg.a);
  SDL_RenderFillRectF(renderer_, &canvas);
  for (const Element* root : roots)
    if (root) drawElement(*root, state);
  if (state.tiles && state.tiles->shown()) drawTiles(*state.tiles, state);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void SceneRenderer::drawElement(const Element& e, const DrawState& state) {
  if (!e.active()) return;
  SDL_FRect r = toSdl(viewport_.toOutput(e.rect));
  float radius = e.cornerRadius * viewport_.scale;
  switch (e.kind()) {
    case ElementKind::Panel:
      fillRounded(r, radius, e.background);
      drawImage(e, r, true);
      break;
    case ElementKind::Image:
      fillRounded(r, radius, e.background);
      drawImage(e, r, true);
      break;
    case ElementKind::Label:
      fillRounded(r, radius, e.background);
      if (state.text) drawText(e.text, r, e.fontSize, e.color, e.align, false);
      break;
    case ElementKind::Button:
      fillRounded(r, radius, e.background);
      drawImage(e, r, false);
      if (state.text) drawText(e.text, r, e.fontSize, e.color, e.align, true);
      break;
    case ElementKind::TextInput: drawInput(e, r, state); break;
  }
  for (const auto& child : e.children()) drawElement(*child, state);

  // Feedback goes over the children, so a caption label darkens with its button.
  if (e.kind() == ElementKind::Button) {
    if (state.pressed == &e)
      fillRounded(r, radius, kPressedShade);
    else if (state.hovered == &e)
      fillRounded(r, radius, kHoverShade);
  }
  bool ringed = state.focused == &e && (e.kind() == ElementKind::TextInput ||
                                        (state.focusRing && e.kind() == ElementKind::Button));
  if (ringed) ring(r, radius, std::max(2.0f, std::round(3 * viewport_.scale)), kFocusRing);
}

void SceneRenderer::drawImage(const Element& e, const SDL_FRect& r, bool useFill) {
  if (e.image.empty() || r.w <= 0 || r.h <= 0) return;
  SDL_Texture* texture = image(e.image, r);
  if (!texture) return;
  // Only images take their colour as a tint; on buttons it is the caption's.
  Color tint = e.kind() == ElementKind::Image ? e.color : Color{};
  SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
  SDL_SetTextureAlphaMod(texture, tint.a);

  int tw = 0, th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  SDL_Rect src{0, 0, tw, th};
  SDL_FRect dst = r;
  if (useFill) {
    float amount = std::clamp(e.fillAmount, 0.0f, 1.0f);
    if (amount <= 0) return;
    if (amount < 1) {
      if (r.w >= r.h) {  // a bar: fills from the left
        src.w = std::max(1, static_cast<int>(std::lround(static_cast<float>(tw) * amount)));
        dst.w = r.w * amount;
      } else {  // a column: fills from the bottom
        int shown = std::max(1, static_cast<int>(std::lround(static_cast<float>(th) * amount)));
        src.y = th - shown;
        src.h = shown;
        dst.h = r.h * amount;
        dst.y = r.y + r.h - dst.h;
      }
    }
  }
  // Rotation is about the element's centre; the layout counts degrees
  // anticlockwise, SDL clockwise.
  SDL_FPoint centre{r.x + r.w / 2 - dst.x, r.y + r.h / 2 - dst.y};
  SDL_RenderCopyExF(renderer_, texture, &src, &dst, -static_cast<double>(e.rotation), &centre,
                    SDL_FLIP_NONE);
}

void SceneRenderer::drawText(const std::u16string& text, const SDL_FRect& r, int fontSize,
                             Color color, Align align, bool bold) {
  if (text.empty() || color.a == 0) return;
  int px = pixelsFor(fontSize);
  int wrap = r.w >= 1 ? static_cast<int>(std::floor(r.w)) : 0;
  const TextTexture* t = this->text(platform::u8(text), px, color, wrap, align, bold);
  if (!t || !t->texture) return;
  SDL_FRect dst = textBox(r, align, t->width, t->height);
  SDL_RenderCopyF(renderer_, t->texture.get(), nullptr, &dst);
}

SDL_FRect SceneRenderer::textBox(const SDL_FRect& r, Align align, int width, int height) const {
  float w = static_cast<float>(width), h = static_cast<float>(height);
  // Whole pixels keep glyph edges sharp.
  return {std::round(alignedX(align, r.x, r.w, w)), std::round(r.y + (r.h - h) / 2), w, h};
}

TextPlacement SceneRenderer::placeText(const Element& e) {
  TextPlacement out;
  SDL_FRect r = toSdl(viewport_.toOutput(e.rect));
  out.rect = r;
  out.pixels = pixelsFor(e.fontSize);
  out.wrap = r.w >= 1 ? static_cast<int>(std::floor(r.w)) : 0;
  if (TTF_Font* f = font(e.kind() == ElementKind::Button, out.pixels))
    out.lines = breakLines(f, platform::u8(e.text), out.wrap);
  out.box = textBox(r, e.align, out.lines.width, out.lines.height);
  return out;
}

void SceneRenderer::drawTiles(const LetterTiles& tiles, const DrawState& state) {
  float radius = kTileRadius * viewport_.scale;
  for (std::size_t i = 0; i < tiles.tiles.size(); ++i) {
    const LetterTile& tile = tiles.tiles[i];
    const int index = static_cast<int>(i);
    SDL_FRect r = toSdl(viewport_.toOutput(tile.rect));
    bool letter = tile.kind == LetterTile::Kind::Letter;
    Color face = letter ? (tile.used ? kTileUsedFace : kTileFace) : kTileControlFace;
    Color ink = letter ? (tile.used ? kTileUsedInk : kTileInk) : kTileControlInk;
    fillRounded(r, radius, face);
    if (state.text) drawText(tileCaption(tile), r, kTileFontSize, ink, Align::Center, true);
    if (state.pressedTile == index)
      fillRounded(r, radius, kPressedShade);
    else if (state.hoveredTile == index && !tile.used)
      fillRounded(r, radius, kHoverShade);
    if (state.focusRing && state.focusedTile == index)
      ring(r, radius, std::max(2.0f, std::round(3 * viewport_.scale)), kFocusRing);
  }
}

void SceneRenderer::drawInput(const Element& e, const SDL_FRect& r, const DrawState& state) {
  float radius = e.cornerRadius * viewport_.scale;
  fillRounded(r, radius, e.background);
  int px = pixelsFor(e.fontSize);
  float pad = std::round(static_cast<float>(px) * 0.3f);
  SDL_FRect inner{r.x + pad, r.y, std::max(0.0f, r.w - 2 * pad), r.h};

  // One line, no wrapping; when it grows wider than the box its end stays in view.
  const TextTexture* t =
      e.text.empty() ? nullptr : text(platform::u8(e.text), px, e.color, 0, Align::Left, false);
  float tw = t && t->texture ? static_cast<float>(t->width) : 0;
  float th = t && t->texture ? static_cast<float>(t->height) : 0;
  float x = tw > inner.w ? inner.x + inner.w - tw : alignedX(e.align, inner.x, inner.w, tw);
  x = std::round(x);

  SDL_Rect clip = intersect(canvasClip_, r);
  SDL_RenderSetClipRect(renderer_, &clip);
  if (tw > 0 && state.text) {
    SDL_FRect dst{x, std::round(r.y + (r.h - th) / 2), tw, th};
    SDL_RenderCopyF(renderer_, t->texture.get(), nullptr, &dst);
  }
  bool focused = state.focused == &e;
  if (focused && state.caretOn) {
    TTF_Font* f = font(false, px);
    float height = f ? static_cast<float>(TTF_FontHeight(f)) : static_cast<float>(px);
    height = std::min(height, r.h);
    SDL_FRect caret{x + tw, std::round(r.y + (r.h - height) / 2),
                    std::max(1.0f, std::round(static_cast<float>(px) / 14)), height};
    SDL_SetRenderDrawColor(renderer_, e.color.r, e.color.g, e.color.b, e.color.a);
    SDL_RenderFillRectF(renderer_, &caret);
  }
  SDL_RenderSetClipRect(renderer_, &canvasClip_);
}

void SceneRenderer::fillRounded(const SDL_FRect& r, float radius, Color color) {
  if (color.a == 0 || r.w <= 0 || r.h <= 0) return;
  radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) / 2);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  if (radius < 0.5f) {
    SDL_RenderFillRectF(renderer_, &r);
    return;
  }
  auto points = outline(r, radius, segmentsFor(radius));
  SDL_Color c = toSdl(color);
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(points.size() + 1);
  vertices.push_back({{r.x + r.w / 2, r.y + r.h / 2}, c, {0, 0}});
  for (const SDL_FPoint& p : points) vertices.push_back({p, c, {0, 0}});
  std::vector<int> indices;
  int n = static_cast<int>(points.size());
  for (int i = 0; i < n; ++i) {
    indices.push_back(0);
    indices.push_back(1 + i);
    indices.push_back(1 + (i + 1) % n);
  }
  SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                     indices.data(), static_cast<int>(indices.size()));
}

void SceneRenderer::ring(const SDL_FRect& r, float radius, float thickness, Color color) {
  radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) / 2);
  SDL_FRect outer{r.x - thickness, r.y - thickness, r.w + 2 * thickness, r.h + 2 * thickness};
  int segments = segmentsFor(radius + thickness);
  auto out = outline(outer, radius + thickness, segments);
  auto in = outline(r, radius, segments);
  SDL_Color c = toSdl(color);
  std::vector<SDL_Vertex> vertices;
  for (const SDL_FPoint& p : out) vertices.push_back({p, c, {0, 0}});
  for (const SDL_FPoint& p : in) vertices.push_back({p, c, {0, 0}});
  int n = static_cast<int>(out.size());
  std::vector<int> indices;
  for (int i = 0; i < n; ++i) {
    int j = (i + 1) % n;
    indices.insert(indices.end(), {i, j, n + i, n + i, j, n + j});
  }
  SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                     indices.data(), static_cast<int>(indices.size()));
}

TTF_Font* SceneRenderer::font(bool bold, int pixels) {
  auto key = std::make_pair(bold, pixels);
  if (auto* cached = fonts_.find(key)) return cached->get();
  auto bytes = pack_.find(bold ? kFontBold : kFontRegular);
  if (!bytes && bold) bytes = pack_.find(kFontRegular);
  TTF_Font* opened = nullptr;
  if (!bytes) {
    logOnce("font",
            std::string("no font ") + kFontRegular + " in the resource pack; text is not drawn");
  } else {
    // The pack outlives every font, so the bytes are read in place.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    opened = TTF_OpenFontRW(rw, 1, pixels);
    if (!opened) logOnce("font", std::string("cannot open the font: ") + TTF_GetError());
  }
  return fonts_.insert(key, SdlPtr<TTF_Font>(opened)).get();
}

const SceneRenderer::TextTexture* SceneRenderer::text(const std::string& utf8, int pixels,
                                                      Color color, int wrap, Align align,
                                                      bool bold) {
  TextKey key{utf8, pixels, packed(color), wrap, static_cast<int>(align), bold};
  if (auto* cached = texts_.find(key)) return cached;
  TextTexture made;
  if (TTF_Font* f = font(bold, pixels)) {
    TextLines lines = breakLines(f, utf8, wrap);
    SdlPtr<SDL_Surface> surface = renderLines(f, lines, toSdl(color), align);
    if (surface) {
      made.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
      made.width = surface->w;
      made.height = surface->h;
      if (made.texture) SDL_SetTextureBlendMode(made.texture.get(), SDL_BLENDMODE_BLEND);
    } else if (lines.width > 0) {  // blank text draws nothing and is no error
      logOnce("text:" + utf8, std::string("cannot draw text: ") + TTF_GetError());
    }
  }
  auto bytes = static_cast<std::size_t>(made.width) * static_cast<std::size_t>(made.height) * 4;
  return &texts_.insert(key, std::move(made), bytes);
}

SDL_Texture* SceneRenderer::image(const std::string& name, const SDL_FRect& target) {
  if (badImages_.count(name)) return nullptr;
  auto bytes = pack_.find(name);
  if (!bytes) {
    badImages_.insert(name);
    logOnce("image:" + name, "no image resource '" + name + "' in the pack; it is not drawn");
    return nullptr;
  }
  // SVG art is rasterised at the size it is shown at (in steps of 32 pixels,
  // so resizing the window does not redo it every frame); PNG as it comes.
  float iw = 0, ih = 0;
  bool svg = looksLikeSvg(*bytes) && svgIntrinsicSize(*bytes, iw, ih);
  int rasterW = 0, rasterH = 0;
  if (svg) {
    float s = std::max(target.w / iw, target.h / ih);
    rasterW = std::clamp((static_cast<int>(std::ceil(iw * s)) + 31) / 32 * 32, 32, kMaxRaster);
    rasterH = std::clamp(static_cast<int>(std::lround(ih * static_cast<float>(rasterW) / iw)), 1,
                         kMaxRaster);
  }
  ImageKey key{name, rasterW};
  if (auto* cached = images_.find(key)) return cached->get();

  std::string sized;
  std::string_view data = *bytes;
  if (svg) {
    sized = svgWithSize(*bytes, rasterW, rasterH);
    data = sized;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
  SDL_Texture* texture = IMG_LoadTexture_RW(renderer_, rw, 1);
  if (!texture) {
    badImages_.insert(name);
    logOnce("image:" + name, "cannot decode image '" + name + "': " + IMG_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  int w = 0, h = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
  auto pixels = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  return images_.insert(key, SdlPtr<SDL_Texture>(texture), pixels).get();
}

void SceneRenderer::logOnce(const std::string& key, const std::string& line) {
  if (logged_.insert(key).second && log_) log_(line);
}

int SceneRenderer::pixelsFor(int fontSize) const {
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * viewport_.scale)));
}

}  // namespace lumeno::desktop
