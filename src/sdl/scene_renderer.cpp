// scene_renderer.cpp: the walk over the element tree, from the last opaque
// cover on: panels, art, text, feedback, the caret and the letter tiles.
#include "sdl/scene_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/utf.h"
#include "sdl/scene_parts.h"

namespace lumeno::sdl {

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

float alignedX(Align a, float x, float width, float content) {
  switch (a) {
    case Align::Left: return x;
    case Align::Center: return x + (width - content) / 2;
    case Align::Right: return x + width - content;
  }
  return x;
}

SDL_Rect intersect(const SDL_Rect& a, const SDL_FRect& b) {
  SDL_Rect br{static_cast<int>(std::floor(b.x)), static_cast<int>(std::floor(b.y)), static_cast<int>(std::ceil(b.w)),
              static_cast<int>(std::ceil(b.h))};
  SDL_Rect out{};
  if (!SDL_IntersectRect(&a, &br, &out)) out = {a.x, a.y, 0, 0};
  return out;
}

constexpr std::size_t kNoBackdrop = static_cast<std::size_t>(-1);

// Folds one more value into a digest.
std::uint64_t mixed(std::uint64_t digest, std::uint64_t value) { return (digest ^ value) * 0x100000001b3ull; }

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

// Shown elements in drawing order: a hidden one hides its subtree.
void collectShown(const Element& e, std::vector<const Element*>& out) {
  if (!e.active()) return;
  out.push_back(&e);
  for (const auto& child : e.children()) collectShown(*child, out);
}

// The whole output pixels a rectangle touches.
SDL_Rect outward(const SDL_FRect& r) {
  const int left = static_cast<int>(std::floor(r.x)), top = static_cast<int>(std::floor(r.y));
  return {left, top, static_cast<int>(std::ceil(r.x + r.w)) - left, static_cast<int>(std::ceil(r.y + r.h)) - top};
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, const platform::ResourcePack& pack, LogFn log)
    : renderer_(renderer), pack_(pack), log_(std::move(log)) {
  SDL_RendererInfo info{};
  targets_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE);
  softwareTargets_ = targets_ && (info.flags & SDL_RENDERER_SOFTWARE);
  cacheUnder_ = softwareTargets_;
}

void SceneRenderer::forgetPictures(bool deviceLost) {
  underValid_ = false;
  dropped_ = false;
  if (!deviceLost) return;
  under_.reset();
  texts_.clear();
  images_.clear();
  corners_.clear();
  shapes_.clear();
}

void SceneRenderer::draw(const platform::Engine& engine, const DrawState& state) {
  const platform::Screen* screen = engine.screen();
  draw(screen ? &screen->layout : nullptr, engine.drawRoots(), state);
}

void SceneRenderer::draw(const platform::Layout* layout, const view::Roots& roots, const DrawState& state) {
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

  viewport_ = view::fitCanvas(layout->canvasWidth, layout->canvasHeight, w, h);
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
  planDraw(roots, state);
  underPrint_ = mixed(underPrint_, packed(layout->background));
  beginUnder();
  if (!skipping_ && !reused_) {
    Color bg = layout->background;
    SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, bg.a);
    SDL_RenderFillRectF(renderer_, &canvas);
  }
  drawing_ = 0;
  for (const Element* root : roots)
    if (root) drawElement(*root, state);
  if (intoUnder_) endUnder();
  if (state.tiles && state.tiles->shown()) drawTiles(*state.tiles, state);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

// The drawing order, what in it an opaque element drawn later hides, and the
// last backdrop over the whole canvas (a translucent fill, an open panel's).
void SceneRenderer::planDraw(const view::Roots& roots, const DrawState& state) {
  order_.clear();
  for (const Element* root : roots)
    if (root) collectShown(*root, order_);
  covered_.assign(order_.size(), false);
  backdrop_ = kNoBackdrop;
  bool pastOccluder = occluder_ == nullptr;
  for (std::size_t j = 0; j < order_.size(); ++j) {
    const Element& e = *order_[j];
    if (&e == occluder_) pastOccluder = true;
    const SDL_FRect r = toSdl(viewport_.toOutput(e.rect));
    const PixelBox b = snapped(r);
    if (e.background.a > 0 && e.background.a < 255 && pastOccluder && b.left <= canvasClip_.x &&
        b.top <= canvasClip_.y && b.right >= canvasClip_.x + canvasClip_.w && b.bottom >= canvasClip_.y + canvasClip_.h)
      backdrop_ = j;
    if (e.background.a != 255 || b.width() <= 0 || b.height() <= 0) continue;
    // An opaque fill is whole but for its rounded corners: two bands crossing.
    const int rad = std::clamp(static_cast<int>(std::ceil(e.cornerRadius * viewport_.scale)), 0,
                               std::min(b.width(), b.height()) / 2);
    const SDL_Rect bands[2] = {{b.left + rad, b.top, b.width() - 2 * rad, b.height()},
                               {b.left, b.top + rad, b.width(), b.height() - 2 * rad}};
    for (std::size_t i = 0; i < j; ++i)
      if (!covered_[i]) covered_[i] = ownDrawingCovered(i, bands[0], state) || ownDrawingCovered(i, bands[1], state);
  }
  // The whole picture, when kept, is kept whether there is a backdrop or not.
  whole_ = cacheWhole_ && !order_.empty();
  if (whole_) backdrop_ = order_.size() - 1;
  else if (!cacheUnder_) backdrop_ = kNoBackdrop;
  if (backdrop_ == kNoBackdrop) return;
  // What the picture under the backdrop depends on: those elements, which of
  // them later ones hide, the caret in the one it blinks in, and the output.
  prints_.resize(backdrop_ + 1);
  std::uint64_t print = 0xcbf29ce484222325ull;
  for (std::size_t i = 0; i <= backdrop_; ++i) {
    const bool caret = state.caretOn && state.focused == order_[i];
    prints_[i] = mixed(mixed(elementFingerprint(*order_[i], state), covered_[i]), caret);
    print = mixed(print, prints_[i]);
  }
  std::uint64_t frame = mixed(static_cast<std::uint64_t>(outputW_) << 32 | static_cast<std::uint32_t>(outputH_),
                              reinterpret_cast<std::uintptr_t>(occluder_));
  frame = mixed(frame, static_cast<std::uint64_t>(state.focusRing) << 2 | static_cast<std::uint64_t>(whole_) << 1 |
                           static_cast<std::uint64_t>(state.text));
  framePrint_ = frame;
  underPrint_ = mixed(print, frame);
}

// The output pixels element index can touch: its rectangle, its text's
// extent, and a focus ring around it.
SDL_Rect SceneRenderer::drawnBounds(std::size_t index, const DrawState& state) {
  const Element& e = *order_[index];
  if (e.rotation != 0 && !e.image.empty()) return canvasClip_;  // turned art reaches past its rectangle
  const SDL_FRect r = toSdl(viewport_.toOutput(e.rect));
  SDL_Rect box = outward(r);
  const bool captioned = e.kind() == ElementKind::Label || e.kind() == ElementKind::Button;
  if (captioned && state.text && !e.text.empty() && e.color.a != 0) {
    const int wrap = r.w >= 1 ? static_cast<int>(std::floor(r.w)) : 0;
    const TextTexture* t =
        text(platform::u8(e.text), pixelsFor(e.fontSize), e.color, wrap, e.align, e.kind() == ElementKind::Button);
    if (t && t->texture) {
      const SDL_Rect lines = outward(textBox(r, e.align, t->width, t->height));
      SDL_UnionRect(&box, &lines, &box);
    }
  }
  const int ring = std::max(2, static_cast<int>(std::lround(3 * viewport_.scale))) + 1;
  return {box.x - ring, box.y - ring, box.w + 2 * ring, box.h + 2 * ring};
}

// Whether everything element index draws itself, art and text included, lies in cover.
bool SceneRenderer::ownDrawingCovered(std::size_t index, const SDL_Rect& cover, const DrawState& state) {
  const Element& e = *order_[index];
  if (e.rotation != 0 && !e.image.empty()) return false;  // turned art reaches past its rectangle
  const SDL_FRect r = toSdl(viewport_.toOutput(e.rect));
  if (!contains(cover, outward(r))) return false;
  const bool captioned = e.kind() == ElementKind::Label || e.kind() == ElementKind::Button;
  if (!captioned || !state.text || e.text.empty() || e.color.a == 0) return true;
  // A word wider than its label, or more lines than fit, reaches outside it.
  const int px = pixelsFor(e.fontSize);
  const int wrap = r.w >= 1 ? static_cast<int>(std::floor(r.w)) : 0;
  const TextTexture* t = text(platform::u8(e.text), px, e.color, wrap, e.align, e.kind() == ElementKind::Button);
  if (!t || !t->texture) return true;
  return contains(cover, outward(textBox(r, e.align, t->width, t->height)));
}

// Starts the draw of what lies under the backdrop into its own picture, or
// copies the picture kept from an earlier draw when nothing under it changed,
// or draws again only where something under it changed.
void SceneRenderer::beginUnder() {
  reused_ = false;
  intoUnder_ = false;
  under_mode_ = Under::None;
  activeClip_ = canvasClip_;
  if (backdrop_ == kNoBackdrop) {
    underValid_ = false;
    return;
  }
  if (underValid_ && underPrint_ == keptPrint_) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, under_.get(), nullptr, nullptr);
    SDL_RenderSetClipRect(renderer_, &canvasClip_);
    reused_ = true;
    under_mode_ = Under::Kept;
    return;
  }
  // The same elements, some of them changed: only where they were and are
  // now is drawn again, while that stays a small part of the canvas.
  const std::vector<const Element*> under(order_.begin(), order_.begin() + static_cast<std::ptrdiff_t>(backdrop_) + 1);
  SDL_Rect clip{};
  const bool small = smallChange(under, clip);
  if (underValid_ && small && SDL_SetRenderTarget(renderer_, under_.get()) == 0) {
    activeClip_ = clip;
    SDL_RenderSetClipRect(renderer_, &activeClip_);
    intoUnder_ = true;
    keptPrint_ = underPrint_;
    lastPrint_ = underPrint_;
    under_mode_ = Under::Repaired;
    return;
  }
  // After a picture was dropped for a change too large to repair, a new one
  // is made only once what is under the backdrop has held for a draw, or
  // changed since it as little as a repair would take: what changes all over
  // at every frame would otherwise pay for pictures never used.
  const bool held = underPrint_ == lastPrint_ || small;
  lastPrint_ = underPrint_;
  if (underValid_) dropped_ = true;
  underValid_ = false;
  if (dropped_ && !held) {
    noteDrawn(under);  // what the next draw's change is measured from
    backdrop_ = kNoBackdrop;
    return;
  }
  dropped_ = false;
  int w = 0, h = 0;
  if (under_) SDL_QueryTexture(under_.get(), nullptr, nullptr, &w, &h);
  if (!under_ || w != outputW_ || h != outputH_) {
    under_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, outputW_, outputH_));
    if (under_) SDL_SetTextureBlendMode(under_.get(), SDL_BLENDMODE_NONE);
  }
  if (!under_ || SDL_SetRenderTarget(renderer_, under_.get()) != 0) {
    backdrop_ = kNoBackdrop;  // drawn straight to the output
    return;
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderSetClipRect(renderer_, &canvasClip_);
  intoUnder_ = true;
  under_mode_ = Under::Drawn;
  keptPrint_ = underPrint_;
  noteDrawn(under);
}

// Whether the elements under the backdrop are those of the last draw, changed
// only within a small part of the canvas, given in clip; notes where they are now.
bool SceneRenderer::smallChange(const std::vector<const Element*>& under, SDL_Rect& clip) {
  if (framePrint_ != keptFrame_ || under != keptOrder_) return false;
  SDL_Rect damage{};
  bool any = false;
  for (std::size_t i = 0; i <= backdrop_; ++i) {
    if (prints_[i] == keptPrints_[i]) continue;
    const SDL_Rect now = drawnBounds(i, {});
    SDL_Rect both{};
    SDL_UnionRect(&keptBounds_[i], &now, &both);
    if (any) SDL_UnionRect(&damage, &both, &damage);
    else damage = both;
    any = true;
    keptBounds_[i] = now;
    keptPrints_[i] = prints_[i];
  }
  const long area = static_cast<long>(canvasClip_.w) * canvasClip_.h;
  return any && SDL_IntersectRect(&damage, &canvasClip_, &clip) && static_cast<long>(clip.w) * clip.h * 4 <= area;
}

// What this draw puts under the backdrop, element by element, and where.
void SceneRenderer::noteDrawn(const std::vector<const Element*>& under) {
  keptFrame_ = framePrint_;
  keptOrder_ = under;
  keptPrints_ = prints_;
  keptBounds_.resize(under.size());
  for (std::size_t i = 0; i < under.size(); ++i) keptBounds_[i] = drawnBounds(i, {});
}

// The backdrop's own fill is in: back to the output, with the picture under it.
void SceneRenderer::endUnder() {
  intoUnder_ = false;
  SDL_SetRenderTarget(renderer_, nullptr);
  activeClip_ = canvasClip_;
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_RenderCopy(renderer_, under_.get(), nullptr, nullptr);
  SDL_RenderSetClipRect(renderer_, &canvasClip_);
  underValid_ = !provisional_;  // art stretched for another size is drawn again
}

void SceneRenderer::findOccluder(const Element& e) {
  if (!e.active()) return;
  if (e.background.a == 255) {
    const PixelBox b = snapped(toSdl(viewport_.toOutput(e.rect)));
    bool square = std::lround(e.cornerRadius * viewport_.scale) == 0;
    if (square && b.left <= canvasClip_.x && b.top <= canvasClip_.y && b.right >= canvasClip_.x + canvasClip_.w &&
        b.bottom >= canvasClip_.y + canvasClip_.h)
      occluder_ = &e;
  }
  for (const auto& child : e.children()) findOccluder(*child);
}

// The element itself, under its children.
void SceneRenderer::drawOwn(const Element& e, const SDL_FRect& r, float radius, const DrawState& state) {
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
  const std::size_t index = drawing_++;
  if (&e == occluder_) skipping_ = false;
  SDL_FRect r = toSdl(viewport_.toOutput(e.rect));
  float radius = e.cornerRadius * viewport_.scale;
  const bool kept = reused_ && index <= backdrop_;  // in the picture copied from the last draw
  if (!skipping_ && !kept && !covered_[index]) drawOwn(e, r, radius, state);
  if (intoUnder_ && index == backdrop_ && !whole_) endUnder();
  for (const auto& child : e.children()) drawElement(*child, state);
  if (skipping_) return;
  // Feedback drawn before the backdrop is in that picture too; a whole picture holds all of it.
  if (reused_ && (whole_ || drawing_ <= backdrop_)) return;

  // Feedback goes over the children, so a caption label darkens with its button.
  if (e.kind() == ElementKind::Button) {
    if (state.pressed == &e) fillRounded(r, radius, kPressedShade);
    else if (state.hovered == &e) fillRounded(r, radius, kHoverShade);
  }
  bool ringed = state.focused == &e &&
                (e.kind() == ElementKind::TextInput || (state.focusRing && e.kind() == ElementKind::Button));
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
  SDL_RenderCopyExF(renderer_, texture, &src, &dst, -static_cast<double>(e.rotation), &centre, SDL_FLIP_NONE);
}

void SceneRenderer::drawText(const std::u16string& text, const SDL_FRect& r, int fontSize, Color color, Align align,
                             bool bold) {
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

void SceneRenderer::drawTiles(const view::LetterTiles& tiles, const DrawState& state) {
  float radius = kTileRadius * viewport_.scale;
  for (std::size_t i = 0; i < tiles.tiles.size(); ++i) {
    const view::LetterTile& tile = tiles.tiles[i];
    const int index = static_cast<int>(i);
    SDL_FRect r = toSdl(viewport_.toOutput(tile.rect));
    bool letter = tile.kind == view::LetterTile::Kind::Letter;
    Color face = letter ? (tile.used ? kTileUsedFace : kTileFace) : kTileControlFace;
    Color ink = letter ? (tile.used ? kTileUsedInk : kTileInk) : kTileControlInk;
    fillRounded(r, radius, face);
    if (state.text) drawText(view::tileCaption(tile), r, view::kTileFontSize, ink, Align::Center, true);
    if (state.pressedTile == index) fillRounded(r, radius, kPressedShade);
    else if (state.hoveredTile == index && !tile.used) fillRounded(r, radius, kHoverShade);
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
  const TextTexture* t = e.text.empty() ? nullptr : text(platform::u8(e.text), px, e.color, 0, Align::Left, false);
  float tw = t && t->texture ? static_cast<float>(t->width) : 0;
  float th = t && t->texture ? static_cast<float>(t->height) : 0;
  float x = tw > inner.w ? inner.x + inner.w - tw : alignedX(e.align, inner.x, inner.w, tw);
  x = std::round(x);

  SDL_Rect clip = intersect(activeClip_, r);
  if (clip.w <= 0 || clip.h <= 0) return;  // nothing of it in view (an empty clip would clip nothing)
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
  SDL_RenderSetClipRect(renderer_, &activeClip_);
}

void SceneRenderer::logOnce(const std::string& key, const std::string& line) {
  if (logged_.insert(key).second && log_) log_(line);
}

int SceneRenderer::pixelsFor(int fontSize) const {
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * viewport_.scale)));
}

}  // namespace lumeno::sdl
