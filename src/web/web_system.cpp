// web_system.cpp: navigator, window.open, Date and the browser's case tables.
#include "web/web_system.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>

#include "platform/utf.h"

namespace {

// JavaScript bodies: clang-format would read them as C++ and break them.
// clang-format off
// Returned strings are malloc'ed here and freed by the caller.
EM_JS(char*, lumeno_js_language, (), {
  var lang = (navigator.languages && navigator.languages[0]) || navigator.language || "";
  return stringToNewUTF8(lang);
});

EM_JS(int, lumeno_js_online, (), { return navigator.onLine ? 1 : 0; });

EM_JS(void, lumeno_js_open, (const char* url), {
  // A new tab, with no way back into the game's page.
  window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
});

EM_JS(double, lumeno_js_seed, (), {
  var words = new Uint32Array(2);
  crypto.getRandomValues(words);
  return words[0] * 4294967296 + (words[1] >>> 11);
});

EM_JS(void, lumeno_js_now, (int* out), {
  var d = new Date();
  HEAP32[(out >> 2) + 0] = d.getFullYear();
  HEAP32[(out >> 2) + 1] = d.getMonth() + 1;
  HEAP32[(out >> 2) + 2] = d.getDate();
  HEAP32[(out >> 2) + 3] = d.getHours();
  HEAP32[(out >> 2) + 4] = d.getMinutes();
  HEAP32[(out >> 2) + 5] = d.getSeconds();
});

// One code point in, one out: a mapping that grows (U+0130 gives "i" and a
// combining dot) keeps its first code point, which is the simple mapping.
EM_JS(int, lumeno_js_lower, (int cp), {
  var lower = String.fromCodePoint(cp).toLowerCase();
  return lower.codePointAt(0);
});

EM_JS(void, lumeno_js_log, (const char* line), { console.log(UTF8ToString(line)); });

EM_JS(int, lumeno_js_debug, (), { return new URLSearchParams(location.search).has("debug") ? 1 : 0; });
// clang-format on

}  // namespace

namespace lumeno::web {

std::u16string browserLower(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    std::uint32_t cp = c;
    bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    if (pair) cp = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
    // Unpaired surrogates pass through; ASCII needs no trip to JavaScript.
    bool lone = !pair && c >= 0xD800 && c <= 0xDFFF;
    std::uint32_t lower = lone        ? cp
                          : cp < 0x80 ? (cp >= 'A' && cp <= 'Z' ? cp + 32 : cp)
                                      : static_cast<std::uint32_t>(lumeno_js_lower(static_cast<int>(cp)));
    if (lower >= 0x10000) {
      out += static_cast<char16_t>(0xD800 + ((lower - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((lower - 0x10000) & 0x3FF));
    } else {
      out += static_cast<char16_t>(lower);
    }
    if (pair) ++i;
  }
  return out;
}

WebSystem::WebSystem() : random_(static_cast<std::uint64_t>(lumeno_js_seed())), debug_(lumeno_js_debug() != 0) {
  char* lang = lumeno_js_language();
  language_ = lang;
  std::free(lang);
}

platform::Reachability WebSystem::reachability() {
  return lumeno_js_online() ? platform::Reachability::ViaLocalAreaNetwork : platform::Reachability::NotReachable;
}

void WebSystem::openUrl(const std::string& url) {
  if (!platform::isWebAddress(url)) {
    debugLog("not opening " + url + ": only http and https addresses are opened");
    return;
  }
  lumeno_js_open(url.c_str());
}

int WebSystem::randomRange(int minInclusive, int maxExclusive) { return random_.range(minInclusive, maxExclusive); }

platform::LocalDateTime WebSystem::now() {
  int f[6] = {};
  lumeno_js_now(f);
  return {f[0], f[1], f[2], f[3], f[4], f[5]};
}

std::u16string WebSystem::toLower(std::u16string_view text) const { return browserLower(text); }

void WebSystem::debugLog(const std::string& line) { lumeno_js_log(line.c_str()); }

}  // namespace lumeno::web
