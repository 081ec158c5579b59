// house_ads_scene.cpp: the cover, the card, the close control and the banner strip.
#include "view/house_ads_scene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/format.h"
#include "platform/utf.h"

namespace lumeno::view {

using platform::Align;
using platform::Color;
using platform::Element;
using platform::ElementKind;
using platform::Rect;

namespace {

// Drawn for a 540 x 960 canvas and stretched to the one in use.
constexpr float kDesignWidth = 540;
constexpr float kDesignHeight = 960;
constexpr float kBannerHeight = 60;

constexpr Color kCover{11, 18, 32, 242};
constexpr Color kCard{255, 248, 231, 255};
constexpr Color kInk{30, 42, 74, 255};
constexpr Color kSoftInk{84, 110, 122, 255};
constexpr Color kLight{232, 236, 245, 255};
constexpr Color kGold{255, 209, 102, 255};
constexpr Color kSlot{11, 18, 32, 255};
constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kFaint{255, 255, 255, 64};
constexpr Color kNone{0, 0, 0, 0};

struct Scale {
  float x, y;
  Rect rect(float left, float top, float w, float h) const { return {left * x, top * y, w * x, h * y}; }
  int font(int size) const {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * std::min(x, y))));
  }
};

Element& add(Element& parent, const char* name, ElementKind kind, Rect rect) {
  auto e = std::make_unique<Element>(name, kind);
  e->rect = rect;
  e->background = kNone;
  return parent.addChild(std::move(e));
}

Element& text(Element& parent, const char* name, Rect rect, std::u16string words, int size, Color color,
              Align align = Align::Center) {
  Element& e = add(parent, name, ElementKind::Label, rect);
  e.text = std::move(words);
  e.fontSize = size;
  e.color = color;
  e.align = align;
  return e;
}

// The words in the language in play; both, Portuguese first, before a choice.
std::u16string inLanguage(services::AdLanguage language, const std::string& portuguese, const std::string& english,
                          const char* between) {
  switch (language) {
    case services::AdLanguage::Portuguese: return platform::u16(portuguese);
    case services::AdLanguage::English: return platform::u16(english);
    case services::AdLanguage::Unchosen: break;
  }
  return platform::u16(portuguese + between + english);
}

// A title both languages share is said once.
std::u16string titleOf(services::AdLanguage language, const services::HouseCreative& c) {
  if (std::string(c.portugueseTitle) == c.englishTitle) return platform::u16(c.portugueseTitle);
  return inLanguage(language, c.portugueseTitle, c.englishTitle, " · ");
}

void banner(Element& root, const services::HouseAdsView& view, const Scale& s, float top) {
  if (!view.banner) {
    add(root, "HouseBannerSlot", ElementKind::Panel, s.rect(0, top, kDesignWidth, kBannerHeight)).background = kSlot;
    return;
  }
  Element& strip = add(root, "HouseBanner", ElementKind::Panel, s.rect(0, top, kDesignWidth, kBannerHeight));
  strip.background = kGold;
  Element& art = add(strip, "HouseBannerArt", ElementKind::Image, s.rect(10, top + 5, 50, 50));
  art.image = view.banner->art;
  const services::HouseCreative& c = *view.banner;
  text(strip, "HouseBannerText", s.rect(70, top, 460, kBannerHeight),
       titleOf(view.language, c) + u" · " + inLanguage(view.language, c.portuguese, c.english, " · "), s.font(21), kInk,
       Align::Left);
}

void fullScreen(Element& root, const services::HouseAdsView& view, const Scale& s) {
  Element& cover = add(root, "HouseAdCover", ElementKind::Panel, s.rect(0, 0, kDesignWidth, kDesignHeight));
  cover.background = kCover;
  text(cover, "HouseAdMark", s.rect(22, 28, 300, 40), inLanguage(view.language, "Anúncio", "Ad", " · "), s.font(20),
       kLight, Align::Left);

  Element& card = add(cover, "HouseAdCard", ElementKind::Panel, s.rect(40, 130, 460, 650));
  card.background = kCard;
  card.cornerRadius = 28 * s.x;
  if (view.creative) {
    Element& art = add(card, "HouseAdArt", ElementKind::Image, s.rect(170, 170, 200, 200));
    art.image = view.creative->art;
    const services::HouseCreative& c = *view.creative;
    bool english = view.language == services::AdLanguage::English;
    text(card, "HouseAdTitle", s.rect(60, 390, 420, 70), titleOf(view.language, c), s.font(38), kInk);
    // The invitation in the language in play; before a choice, both.
    if (!english)
      text(card, "HouseAdPortuguese", s.rect(60, 470, 420, 140), platform::u16(c.portuguese), s.font(28), kInk);
    if (view.language != services::AdLanguage::Portuguese)
      text(card, "HouseAdEnglish", s.rect(60, english ? 470 : 620, 420, 140), platform::u16(c.english), s.font(28),
           english ? kInk : kSoftInk);
  }

  if (view.fullScreen == platform::AdKind::Rewarded) {
    std::string left = std::to_string(view.secondsLeft);
    text(cover, "HouseAdCountdown", s.rect(40, 810, 460, 70),
         inLanguage(view.language, "Recompensa em " + left + " s", "Reward in " + left + " s", "\n"), s.font(26),
         kGold);
  }

  Rect close = houseCloseControl(s.x * kDesignWidth, s.y * kDesignHeight);
  if (view.closeOffered) {
    Element& button = add(cover, kHouseCloseName, ElementKind::Button, close);
    button.background = kWhite;
    button.cornerRadius = close.w / 2;
    button.text = u"×";
    button.fontSize = s.font(40);
    button.color = kInk;
  } else {
    Element& wait = text(cover, "HouseAdCloseWait", close, platform::formatInt(view.secondsLeft), s.font(26), kWhite);
    wait.background = kFaint;
    wait.cornerRadius = close.w / 2;
  }
}

}  // namespace

Rect houseCloseControl(float canvasWidth, float canvasHeight) {
  Scale s{canvasWidth / kDesignWidth, canvasHeight / kDesignHeight};
  return s.rect(462, 18, 60, 60);
}

Rect houseBannerStrip(const services::HouseAdsView& view, float canvasWidth, float canvasHeight) {
  if (!view.bannerSlot) return {};
  Scale s{canvasWidth / kDesignWidth, canvasHeight / kDesignHeight};
  float top = view.bannerPosition == platform::BannerPosition::Top ? 0 : kDesignHeight - kBannerHeight;
  return s.rect(0, top, kDesignWidth, kBannerHeight);
}

std::unique_ptr<Element> houseAdsScene(const services::HouseAdsView& view, float canvasWidth, float canvasHeight) {
  if (!view.bannerSlot && !view.covering()) return nullptr;
  Scale s{canvasWidth / kDesignWidth, canvasHeight / kDesignHeight};
  auto root = std::make_unique<Element>("HouseAds", ElementKind::Panel);
  root->rect = {0, 0, canvasWidth, canvasHeight};
  root->background = kNone;
  // The banner goes under a full-screen advertisement, as it would on a phone.
  if (view.bannerSlot)
    banner(*root, view, s, view.bannerPosition == platform::BannerPosition::Top ? 0 : kDesignHeight - kBannerHeight);
  if (view.covering()) fullScreen(*root, view, s);
  return root;
}

}  // namespace lumeno::view
