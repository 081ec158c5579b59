// scene_renderer.cpp: panels, art, text, feedback and the caret.
#include "sdl/scene_renderer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "sdl/svg_size.h"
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
constexpr Color kSelection{120, 170, 255, 140};  // behind a selected input's text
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

// Whether every pixel of an ARGB8888 surface is opaque: such art can be
// copied without blending.
bool fullyOpaque(const SDL_Surface& surface) {
  for (int y = 0; y < surface.h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(surface.pixels) + y * surface.pitch);
    for (int x = 0; x < surface.w; ++x)
      if ((row[x] >> 24) != 0xff) return false;
  }
  return true;
}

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

// A rectangle snapped to whole output pixels, so the pieces a rounded shape
// is drawn in meet without gaps or overlaps.
struct PixelBox {
  int left, top, right, bottom;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

PixelBox snapped(const SDL_FRect& r) {
  return {static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
          static_cast<int>(std::lround(r.x + r.w)), static_cast<int>(std::lround(r.y + r.h))};
}

void fillBox(SDL_Renderer* renderer, int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return;
  SDL_Rect r{x, y, w, h};
  SDL_RenderFillRect(renderer, &r);
}

// Coverage of one output pixel by the ring between two circles about the
// origin (inner 0: a disc), sampled 4 x 4.
std::uint8_t coverage(float px, float py, float inner, float outer) {
  int inside = 0;
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 4; ++sx) {
      float x = px + (static_cast<float>(sx) + 0.5f) / 4;
      float y = py + (static_cast<float>(sy) + 0.5f) / 4;
      float d2 = x * x + y * y;
      if (d2 <= outer * outer && d2 >= inner * inner) ++inside;
    }
  return static_cast<std::uint8_t>((inside * 255 + 8) / 16);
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
  d.add(state.selected);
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
  if (w == outputW_ && h == outputH_) {
    drawsAtThisSize_ = std::min(drawsAtThisSize_ + 1, kSettledDraws);
  } else {
    outputW_ = w;
    outputH_ = h;
    drawsAtThisSize_ = 0;
  }
  provisional_ = false;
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
  // Nothing drawn before the last opaque fill over the whole canvas can be
  // seen (an open panel's backdrop, say), so drawing starts there.
  occluder_ = nullptr;
  for (const Element* root : roots)
    if (root) findOccluder(*root);
  skipping_ = occluder_ != nullptr;
  if (!skipping_) {
    Color bg = layout->background;
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, bg.a);
    SDL_RenderFillRectF(renderer_, &canvas);
  }
  for (const Element* root : roots)
    if (root) drawElement(*root, state);
  if (state.tiles && state.tiles->shown()) drawTiles(*state.tiles, state);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void SceneRenderer::findOccluder(const Element& e) {
  if (!e.active()) return;
  if (e.background.a == 255) {
    const PixelBox b = snapped(toSdl(viewport_.toOutput(e.rect)));
    bool square = std::lround(e.cornerRadius * viewport_.scale) == 0;
    if (square && b.left <= canvasClip_.x && b.top <= canvasClip_.y &&
        b.right >= canvasClip_.x + canvasClip_.w && b.bottom >= canvasClip_.y + canvasClip_.h)
      occluder_ = &e;
  }
  for (const auto& child : e.children()) findOccluder(*child);
}

// The element itself, under its children.
void SceneRenderer::drawOwn(const Element& e, const SDL_FRect& r, float radius,
                            const DrawState& state) {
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
}

void SceneRenderer::drawElement(const Element& e, const DrawState& state) {
  if (!e.active()) return;
  if (&e == occluder_) skipping_ = false;
  SDL_FRect r = toSdl(viewport_.toOutput(e.rect));
  float radius = e.cornerRadius * viewport_.scale;
  if (!skipping_) drawOwn(e, r, radius, state);
  for (const auto& child : e.children()) drawElement(*child, state);
  if (skipping_) return;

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
  const ImageTexture* art = image(e.image, r);
  if (!art) return;
  SDL_Texture* texture = art->texture.get();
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
  if (e.rotation == 0) {  // the software renderer's rotating copy is far slower
    // Whole pixels, so art rasterised at its shown size is copied unscaled.
    const PixelBox b = snapped(dst);
    SDL_Rect to{b.left, b.top, b.width(), b.height()};
    bool plain = art->opaque && tint.a == 255;
    SDL_SetTextureBlendMode(texture, plain ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(renderer_, texture, &src, &to);
    return;
  }
  // Rotation is about the element's centre; the layout counts degrees
  // anticlockwise, SDL clockwise.
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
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
  SDL_FRect dst{x, std::round(r.y + (r.h - th) / 2), tw, th};
  // A selected word is marked as text fields mark it, and shows no caret.
  const bool selected = state.selected == &e && tw > 0;
  if (selected) {
    SDL_SetRenderDrawColor(renderer_, kSelection.r, kSelection.g, kSelection.b, kSelection.a);
    SDL_RenderFillRectF(renderer_, &dst);
  }
  if (tw > 0 && state.text) SDL_RenderCopyF(renderer_, t->texture.get(), nullptr, &dst);
  bool focused = state.focused == &e;
  if (focused && state.caretOn && !selected) {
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

// A blended texture of the given size whose pixels pixel(x, y) gives as ARGB.
template <class PixelFn>
SDL_Texture* SceneRenderer::drawnTexture(int width, int height, PixelFn pixel) {
  SdlPtr<SDL_Surface> surface(
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!surface) return nullptr;
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                 y * surface->pitch);
    for (int x = 0; x < width; ++x) row[x] = pixel(x, y);
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface.get());
  if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

// Rounded shapes are drawn as plain rectangles plus four corners cut from a
// cached white mask, tinted: the software renderer fills rectangles fast and
// rasterises triangles slowly.
SDL_Texture* SceneRenderer::cornerMask(int radius, int thickness) {
  auto key = std::make_pair(radius, thickness);
  if (auto* cached = corners_.find(key)) return cached->get();
  const int outer = radius + thickness;
  const int side = 2 * outer;
  const float in = thickness > 0 ? static_cast<float>(radius) : 0.0f;
  const float out = static_cast<float>(outer);
  SDL_Texture* texture = drawnTexture(side, side, [&](int x, int y) {
    std::uint8_t a = coverage(static_cast<float>(x - outer), static_cast<float>(y - outer), in, out);
    return (std::uint32_t{a} << 24) | 0x00ffffffu;
  });
  return corners_.insert(key, SdlPtr<SDL_Texture>(texture), static_cast<std::size_t>(side) * side * 4)
      .get();
}

SDL_Texture* SceneRenderer::translucentShape(int width, int height, int radius, Color color) {
  ShapeKey key{width, height, radius, packed(color)};
  if (auto* cached = shapes_.find(key)) return cached->get();
  const std::uint32_t rgb = (std::uint32_t{color.r} << 16) | (std::uint32_t{color.g} << 8) | color.b;
  const float rad = static_cast<float>(radius);
  // Distance into a corner's square, measured from its circle's centre.
  auto into = [radius](int v, int size) {
    return v < radius ? radius - v : v >= size - radius ? v - (size - radius) + 1 : 0;
  };
  SDL_Texture* texture = drawnTexture(width, height, [&](int x, int y) {
    const int dx = into(x, width), dy = into(y, height);
    unsigned cover = 255;
    if (dx > 0 && dy > 0) cover = coverage(static_cast<float>(-dx), static_cast<float>(-dy), 0, rad);
    const unsigned a = (cover * color.a + 127) / 255;
    return (a << 24) | rgb;
  });
  auto bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  return shapes_.insert(key, SdlPtr<SDL_Texture>(texture), bytes).get();
}

void SceneRenderer::drawCorners(SDL_Texture* mask, int left, int top, int right, int bottom,
                                int size, Color color) {
  SDL_SetTextureColorMod(mask, color.r, color.g, color.b);
  SDL_SetTextureAlphaMod(mask, color.a);
  const SDL_Rect pieces[4][2] = {
      {{0, 0, size, size}, {left, top, size, size}},
      {{size, 0, size, size}, {right - size, top, size, size}},
      {{0, size, size, size}, {left, bottom - size, size, size}},
      {{size, size, size, size}, {right - size, bottom - size, size, size}},
  };
  for (const auto& piece : pieces) SDL_RenderCopy(renderer_, mask, &piece[0], &piece[1]);
}

void SceneRenderer::fillRounded(const SDL_FRect& r, float radius, Color color) {
  if (color.a == 0 || r.w <= 0 || r.h <= 0) return;
  const PixelBox b = snapped(r);
  if (b.width() <= 0 || b.height() <= 0) return;
  const int rad = std::clamp(static_cast<int>(std::lround(radius)), 0,
                             std::min(b.width(), b.height()) / 2);
  if (color.a < 255) {
    // Translucent: one copy of the whole shape, with its alpha in its pixels,
    // which the software renderer blends far faster than a translucent fill.
    if (SDL_Texture* shape = translucentShape(b.width(), b.height(), rad, color)) {
      SDL_Rect to{b.left, b.top, b.width(), b.height()};
      SDL_RenderCopy(renderer_, shape, nullptr, &to);
      return;
    }
  }
  SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  SDL_Texture* mask = rad > 0 ? cornerMask(rad, 0) : nullptr;
  if (!mask) {
    fillBox(renderer_, b.left, b.top, b.width(), b.height());
  } else {
    fillBox(renderer_, b.left + rad, b.top, b.width() - 2 * rad, rad);
    fillBox(renderer_, b.left, b.top + rad, b.width(), b.height() - 2 * rad);
    fillBox(renderer_, b.left + rad, b.bottom - rad, b.width() - 2 * rad, rad);
    drawCorners(mask, b.left, b.top, b.right, b.bottom, rad, color);
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SceneRenderer::ring(const SDL_FRect& r, float radius, float thickness, Color color) {
  const PixelBox in = snapped(r);
  const int t = std::max(1, static_cast<int>(std::lround(thickness)));
  if (in.width() < 0 || in.height() < 0) return;
  const int rad = std::clamp(static_cast<int>(std::lround(radius)), 0,
                             std::min(in.width(), in.height()) / 2);
  const int outer = rad + t;
  const PixelBox out{in.left - t, in.top - t, in.right + t, in.bottom + t};
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
  fillBox(renderer_, out.left + outer, out.top, out.width() - 2 * outer, t);
  fillBox(renderer_, out.left + outer, out.bottom - t, out.width() - 2 * outer, t);
  fillBox(renderer_, out.left, out.top + outer, t, out.height() - 2 * outer);
  fillBox(renderer_, out.right - t, out.top + outer, t, out.height() - 2 * outer);
  if (SDL_Texture* mask = cornerMask(rad, t))
    drawCorners(mask, out.left, out.top, out.right, out.bottom, outer, color);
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

const SceneRenderer::ImageTexture* SceneRenderer::image(const std::string& name,
                                                        const SDL_FRect& target) {
  if (badImages_.count(name)) return nullptr;
  auto bytes = pack_.find(name);
  if (!bytes) {
    badImages_.insert(name);
    logOnce("image:" + name, "no image resource '" + name + "' in the pack; it is not drawn");
    return nullptr;
  }
  // SVG art is rasterised at the size it is shown at, so drawing it is a
  // plain copy; PNG as it comes.
  float iw = 0, ih = 0;
  bool svg = looksLikeSvg(*bytes) && svgIntrinsicSize(*bytes, iw, ih);
  int rasterW = 0, rasterH = 0;
  if (svg) {
    float s = std::max(target.w / iw, target.h / ih);
    rasterW = std::clamp(static_cast<int>(std::lround(iw * s)), 1, kMaxRaster);
    rasterH = std::clamp(static_cast<int>(std::lround(ih * static_cast<float>(rasterW) / iw)), 1,
                         kMaxRaster);
  }
  ImageKey key{name, rasterW};
  if (auto* cached = images_.find(key)) return cached;
  // While the output keeps changing size (a window being resized), art
  // rasterised at an earlier size is stretched instead: a full-screen
  // raster takes tens of milliseconds. Once the size holds, it is redone.
  if (svg && drawsAtThisSize_ < kSettledDraws) {
    if (auto last = lastRaster_.find(name); last != lastRaster_.end())
      if (auto* earlier = images_.find(ImageKey{name, last->second})) {
        provisional_ = true;
        return earlier;
      }
  }
  if (svg) lastRaster_[name] = rasterW;

  std::string sized;
  std::string_view data = *bytes;
  if (svg) {
    sized = svgWithSize(*bytes, rasterW, rasterH);
    data = sized;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
  SdlPtr<SDL_Surface> decoded(IMG_Load_RW(rw, 1));
  if (decoded && decoded->format->format != SDL_PIXELFORMAT_ARGB8888)
    decoded.reset(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
  SDL_Texture* texture =
      decoded ? SDL_CreateTextureFromSurface(renderer_, decoded.get()) : nullptr;
  if (!texture) {
    badImages_.insert(name);
    logOnce("image:" + name, "cannot decode image '" + name + "': " + IMG_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  ImageTexture made{SdlPtr<SDL_Texture>(texture), fullyOpaque(*decoded)};
  auto pixels = static_cast<std::size_t>(decoded->w) * static_cast<std::size_t>(decoded->h) * 4;
  return &images_.insert(key, std::move(made), pixels);
}

void SceneRenderer::logOnce(const std::string& key, const std::string& line) {
  if (logged_.insert(key).second && log_) log_(line);
}

int SceneRenderer::pixelsFor(int fontSize) const {
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * viewport_.scale)));
}

}  // namespace lumeno::desktop
