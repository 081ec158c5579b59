// ads_verbs.cpp: the fake ads service as scripts drive it.
#include "ads/ads_verbs.h"

#include <optional>

namespace lumeno::ads {

namespace {

using platform::AdKind;
using platform::FakeAds;
using platform::ScriptError;
using platform::ScriptHost;
using platform::ScriptMismatch;
using Args = std::vector<std::string>;

constexpr const char* kFakeUsage =
    "fake ads banner|interstitial|rewarded load ok|fail, fake ads rewarded earn, "
    "fake ads rewarded close or fake ads interstitial close";

std::optional<AdKind> kindNamed(const std::string& name) {
  if (name == "banner") return AdKind::Banner;
  if (name == "interstitial") return AdKind::Interstitial;
  if (name == "rewarded") return AdKind::Rewarded;
  return std::nullopt;
}

const char* nameOf(AdKind kind) {
  switch (kind) {
    case AdKind::Banner: return "banner";
    case AdKind::Interstitial: return "interstitial";
    case AdKind::Rewarded: return "rewarded";
  }
  return "?";
}

std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t space = text.find(' ', pos);
    std::string w = text.substr(pos, space == std::string::npos ? std::string::npos : space - pos);
    if (!w.empty()) out.push_back(w);
    if (space == std::string::npos) break;
    pos = space + 1;
  }
  return out;
}

// What covers the screen, as the expectations word it.
std::string fullScreenShown(const FakeAds& ads) {
  return ads.showing ? std::string(nameOf(ads.showingKind)) + " shown" : "no full-screen ad shown";
}

void requireShowing(const FakeAds& ads, AdKind kind, const char* doing) {
  if (!ads.isShowing(kind))
    throw ScriptError(std::string("cannot ") + doing + ": no " + nameOf(kind) + " ad is showing (" +
                      fullScreenShown(ads) + ")");
}

void fakeAds(ScriptHost& host, const std::string& rest) {
  FakeAds& ads = host.ads();
  auto w = words(rest);
  auto kind = w.empty() ? std::nullopt : kindNamed(w[0]);
  if (!kind) throw ScriptError(std::string("usage: ") + kFakeUsage);
  if (w.size() == 3 && w[1] == "load" && (w[2] == "ok" || w[2] == "fail")) {
    ads.answerLoads(*kind, w[2] == "ok" ? FakeAds::Outcome::Loaded : FakeAds::Outcome::Failed);
  } else if (w.size() == 2 && w[1] == "earn" && *kind == AdKind::Rewarded) {
    requireShowing(ads, AdKind::Rewarded, "earn the reward");
    ads.earnReward();
  } else if (w.size() == 2 && w[1] == "close" && *kind != AdKind::Banner) {
    requireShowing(ads, *kind, "close it");
    ads.closeShowing();
  } else {
    throw ScriptError(std::string("usage: ") + kFakeUsage);
  }
}

}  // namespace

void addAdsVerbs(std::vector<platform::ScriptVerb>& verbs) {
  verbs.push_back({"fake ads", 0, true, kFakeUsage, [](ScriptHost& h, const Args& a) { fakeAds(h, a[0]); }});
  verbs.push_back(
      {"expect ad shown", 1, false, "expect ad shown banner|interstitial|rewarded", [](ScriptHost& h, const Args& a) {
         auto kind = kindNamed(a[0]);
         if (!kind) throw ScriptError("not an ad kind: " + a[0] + " (banner, interstitial or rewarded)");
         const FakeAds& ads = h.ads();
         if (ads.isShowing(*kind)) return;
         if (*kind == AdKind::Banner) throw ScriptMismatch("banner shown", "no banner shown");
         throw ScriptMismatch(a[0] + " shown", fullScreenShown(ads));
       }});
  verbs.push_back({"expect ad none", 0, false, "expect ad none", [](ScriptHost& h, const Args&) {
                     const FakeAds& ads = h.ads();
                     if (ads.showing) throw ScriptMismatch("no ad shown", fullScreenShown(ads));
                     if (ads.bannerShowing) throw ScriptMismatch("no ad shown", "banner shown");
                   }});
}

}  // namespace lumeno::ads
