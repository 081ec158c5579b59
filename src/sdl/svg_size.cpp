// svg_size.cpp: reading and rewriting the root element's size attributes.
#include "sdl/svg_size.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace lumeno::sdl {

namespace {

struct Attribute {
  std::string name;
  std::string value;
  std::string raw;  // as written, with its leading space
};

struct RootTag {
  std::size_t begin = 0;  // of "<svg"
  std::size_t end = 0;    // one past the tag's '>'
  std::vector<Attribute> attributes;
  std::string close;  // ">" or "/>"
};

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

std::optional<RootTag> findRoot(std::string_view s) {
  std::size_t at = 0;
  while ((at = s.find("<svg", at)) != std::string_view::npos) {
    std::size_t after = at + 4;
    if (after < s.size() && (isSpace(s[after]) || s[after] == '>' || s[after] == '/')) break;
    at = after;
  }
  if (at == std::string_view::npos) return std::nullopt;
  RootTag tag;
  tag.begin = at;
  std::size_t i = at + 4;
  while (i < s.size()) {
    std::size_t start = i;
    while (i < s.size() && isSpace(s[i])) ++i;
    if (i >= s.size()) return std::nullopt;
    if (s[i] == '>') {
      tag.close = '>';
      tag.end = i + 1;
      return tag;
    }
    if (s.compare(i, 2, "/>") == 0) {
      tag.close = "/>";
      tag.end = i + 2;
      return tag;
    }
    std::size_t nameStart = i;
    while (i < s.size() && !isSpace(s[i]) && s[i] != '=' && s[i] != '>' && s[i] != '/') ++i;
    Attribute a;
    a.name = std::string(s.substr(nameStart, i - nameStart));
    while (i < s.size() && isSpace(s[i])) ++i;
    if (i < s.size() && s[i] == '=') {
      ++i;
      while (i < s.size() && isSpace(s[i])) ++i;
      if (i >= s.size() || (s[i] != '"' && s[i] != '\'')) return std::nullopt;
      char quote = s[i++];
      std::size_t valueStart = i;
      while (i < s.size() && s[i] != quote) ++i;
      if (i >= s.size()) return std::nullopt;
      a.value = std::string(s.substr(valueStart, i - valueStart));
      ++i;
    }
    if (a.name.empty()) return std::nullopt;
    a.raw = std::string(s.substr(start, i - start));
    if (a.raw.empty() || !isSpace(a.raw[0])) a.raw = " " + a.raw;
    tag.attributes.push_back(std::move(a));
  }
  return std::nullopt;
}

const Attribute* attribute(const RootTag& tag, const char* name) {
  for (const Attribute& a : tag.attributes)
    if (a.name == name) return &a;
  return nullptr;
}

// "120", "120.5", "120px"; anything else (%, em, mm) is not a pixel size.
bool pixels(const Attribute* a, float& out) {
  if (!a) return false;
  const char* text = a->value.c_str();
  char* end = nullptr;
  float v = std::strtof(text, &end);
  if (end == text) return false;
  std::string unit(end);
  while (!unit.empty() && isSpace(unit.back())) unit.pop_back();
  if (!unit.empty() && unit != "px") return false;
  if (!(v > 0) || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool viewBoxSize(const Attribute* a, float& w, float& h) {
  if (!a) return false;
  float v[4];
  const char* p = a->value.c_str();
  for (float& x : v) {
    while (*p == ',' || isSpace(*p)) ++p;
    char* end = nullptr;
    x = std::strtof(p, &end);
    if (end == p) return false;
    p = end;
  }
  // A size past float's range reads as infinity: no size to draw at.
  if (!(v[2] > 0 && v[3] > 0) || !std::isfinite(v[2]) || !std::isfinite(v[3])) return false;
  w = v[2];
  h = v[3];
  return true;
}

}  // namespace

bool svgIntrinsicSize(std::string_view svg, float& width, float& height) {
  auto tag = findRoot(svg);
  if (!tag) return false;
  float w = 0, h = 0;
  if (pixels(attribute(*tag, "width"), w) && pixels(attribute(*tag, "height"), h)) {
    width = w;
    height = h;
    return true;
  }
  if (viewBoxSize(attribute(*tag, "viewBox"), w, h)) {
    width = w;
    height = h;
    return true;
  }
  return false;
}

std::string svgWithSize(std::string_view svg, int width, int height) {
  auto tag = findRoot(svg);
  if (!tag) return std::string(svg);
  std::string out(svg.substr(0, tag->begin));
  out += "<svg";
  for (const Attribute& a : tag->attributes)
    if (a.name != "width" && a.name != "height") out += a.raw;
  if (!attribute(*tag, "viewBox")) {
    float w = 0, h = 0;
    if (svgIntrinsicSize(svg, w, h)) out += " viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) + "\"";
  }
  out += " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"";
  out += tag->close;
  out += svg.substr(tag->end);
  return out;
}

}  // namespace lumeno::sdl
