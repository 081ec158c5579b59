// layout.cpp: strict JSON-to-tree conversion.
#include "platform/layout.h"

#include <map>
#include <set>

#include "platform/utf.h"

namespace lumeno::platform {

namespace {

using nlohmann::json;

struct Parser {
  std::string file;
  Layout* layout;
  std::set<std::string> names;
  int depth = 0;
  const IncludeResolver* includes = nullptr;
  int includeDepth = 0;
  // Each part parsed once, however often it is included; and a cap on the
  // includes one layout expands, so parts that include each other many
  // times over cannot take time without end.
  std::map<std::string, json> parts;
  int includesExpanded = 0;

  // Adds the elements of a list to parent, expanding includes in place.
  void elements(Element& parent, const json& list, const std::string& where) {
    if (!list.is_array()) fail(where, "an element list must be a list");
    int i = 0;
    for (const json& e : list) {
      if (e.is_object() && e.contains("include")) {
        if (e.size() != 1 || !e["include"].is_string())
          fail(where, "an include entry holds only \"include\": \"name\"");
        include(parent, e["include"].get<std::string>(), where);
        ++i;
        continue;
      }
      parent.addChild(element(e, i++));
    }
  }

  void include(Element& parent, const std::string& name, const std::string& where) {
    if (++includeDepth > 8) fail(where, "includes nested deeper than 8 (" + name + ")");
    if (++includesExpanded > kMaxIncludes)
      fail(where, "more than " + std::to_string(kMaxIncludes) + " includes (" + name + ")");
    auto known = parts.find(name);
    if (known == parts.end()) {
      std::optional<std::string_view> text;
      if (includes && *includes) text = (*includes)(name);
      if (!text) fail(where, "included part " + name + " not found");
      json part = json::parse(text->begin(), text->end(), nullptr, false);
      if (part.is_discarded() || !part.is_object()) fail(where, "included part " + name + " is not a JSON object");
      for (auto it = part.begin(); it != part.end(); ++it)
        if (it.key() != "elements") fail(where, "included part " + name + ": unknown key \"" + it.key() + "\"");
      known = parts.emplace(name, std::move(part)).first;
    }
    const json& doc = known->second;
    std::string saved = file;
    file = file + " (part " + name + ")";
    if (doc.contains("elements")) elements(parent, doc["elements"], "");
    file = saved;
    --includeDepth;
  }

  [[noreturn]] void fail(const std::string& where, const std::string& what) const {
    throw LayoutError(file + ": " + (where.empty() ? "" : where + ": ") + what);
  }

  float number(const json& j, const std::string& where, const char* key) const {
    if (!j.is_number()) fail(where, std::string("\"") + key + "\" must be a number");
    return j.get<float>();
  }

  int integer(const json& j, const std::string& where, const char* key, int lo, int hi) const {
    float v = number(j, where, key);
    if (!(v >= static_cast<float>(lo) && v <= static_cast<float>(hi)))
      fail(where, std::string("\"") + key + "\" must be " + std::to_string(lo) + " to " + std::to_string(hi));
    return static_cast<int>(v);
  }

  std::string string(const json& j, const std::string& where, const char* key) const {
    if (!j.is_string()) fail(where, std::string("\"") + key + "\" must be a string");
    return j.get<std::string>();
  }

  bool boolean(const json& j, const std::string& where, const char* key) const {
    if (!j.is_boolean()) fail(where, std::string("\"") + key + "\" must be true or false");
    return j.get<bool>();
  }

  Color color(const json& j, const std::string& where, const char* key) const {
    Color c;
    if (!j.is_string() || !parseColor(j.get<std::string>(), c))
      fail(where, std::string("\"") + key + "\" must be a colour like \"#RRGGBB\"");
    return c;
  }

  ElementKind kind(const std::string& text, const std::string& where) const {
    if (text == "panel") return ElementKind::Panel;
    if (text == "image") return ElementKind::Image;
    if (text == "label") return ElementKind::Label;
    if (text == "button") return ElementKind::Button;
    if (text == "input") return ElementKind::TextInput;
    fail(where, "unknown kind \"" + text + "\"");
  }

  std::unique_ptr<Element> element(const json& j, int index) {
    std::string where = "element #" + std::to_string(index);
    if (!j.is_object()) fail(where, "an element must be an object");
    if (!j.contains("name")) fail(where, "element without a \"name\"");
    std::string name = string(j["name"], where, "name");
    where = "element '" + name + "'";
    if (name.empty()) fail(where, "empty name");
    if (!names.insert(name).second) fail(where, "name used twice");
    if (++depth > 64) fail(where, "elements nested deeper than 64");

    ElementKind k = ElementKind::Panel;
    if (j.contains("kind")) k = kind(string(j["kind"], where, "kind"), where);
    auto e = std::make_unique<Element>(name, k);

    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      const json& v = it.value();
      if (key == "name" || key == "kind" || key == "controllers" || key == "children") {
        continue;
      } else if (key == "rect") {
        if (!v.is_array() || v.size() != 4) fail(where, "\"rect\" must be [x, y, w, h]");
        e->rect = {number(v[0], where, "rect"), number(v[1], where, "rect"), number(v[2], where, "rect"),
                   number(v[3], where, "rect")};
        if (e->rect.w < 0 || e->rect.h < 0) fail(where, "\"rect\" has a negative size");
      } else if (key == "visible") {
        e->setActive(boolean(v, where, "visible"));
      } else if (key == "tag") {
        e->tag = string(v, where, "tag");
      } else if (key == "text") {
        auto text = utf8ToUtf16(string(v, where, "text"));
        if (!text) fail(where, "\"text\" is not valid UTF-8");
        e->text = *text;
      } else if (key == "fontSize") {
        e->fontSize = integer(v, where, "fontSize", 1, 400);
      } else if (key == "color") {
        e->color = color(v, where, "color");
      } else if (key == "background") {
        e->background = color(v, where, "background");
      } else if (key == "align") {
        std::string a = string(v, where, "align");
        if (a == "left") e->align = Align::Left;
        else if (a == "center") e->align = Align::Center;
        else if (a == "right") e->align = Align::Right;
        else fail(where, "\"align\" must be left, center or right");
      } else if (key == "radius") {
        e->cornerRadius = number(v, where, "radius");
      } else if (key == "image") {
        e->image = string(v, where, "image");
      } else if (key == "nightImage") {
        e->nightImage = string(v, where, "nightImage");
      } else if (key == "fill") {
        e->fillAmount = number(v, where, "fill");
        if (e->fillAmount < 0 || e->fillAmount > 1) fail(where, "\"fill\" must be 0 to 1");
      } else if (key == "rotation") {
        e->rotation = number(v, where, "rotation");
      } else if (key == "maxLength") {
        e->maxLength = integer(v, where, "maxLength", 0, 100000);
      } else if (key == "sound") {
        e->sound = sound(v, where);
      } else {
        fail(where, "unknown key \"" + key + "\"");
      }
    }

    Element* raw = e.get();
    if (j.contains("controllers")) {
      const json& list = j["controllers"];
      if (!list.is_array()) fail(where, "\"controllers\" must be a list");
      for (const json& c : list) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          fail(where, "a controller needs a \"type\"");
        ControllerEntry entry;
        entry.type = c["type"].get<std::string>();
        entry.element = raw;
        for (auto it = c.begin(); it != c.end(); ++it) {
          if (it.key() == "type") continue;
          if (it.key() == "refs" || it.key() == "fields") {
            if (!it.value().is_object())
              fail(where, "controller " + entry.type + ": \"" + it.key() + "\" must be an object");
            (it.key() == "refs" ? entry.refs : entry.fields) = it.value();
          } else {
            fail(where, "controller " + entry.type + ": unknown key \"" + it.key() + "\"");
          }
        }
        layout->controllers.push_back(std::move(entry));
      }
    }
    if (j.contains("children")) {
      if (!j["children"].is_array()) fail(where, "\"children\" must be a list");
      elements(*e, j["children"], where);
    }
    --depth;
    return e;
  }

  SoundSource sound(const json& j, const std::string& where) const {
    if (!j.is_object()) fail(where, "\"sound\" must be an object");
    SoundSource s;
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      if (key == "clip") s.clip = string(it.value(), where, "clip");
      else if (key == "loop") s.loop = boolean(it.value(), where, "loop");
      else if (key == "playOnLoad") s.playOnLoad = boolean(it.value(), where, "playOnLoad");
      else if (key == "volume") s.volume = number(it.value(), where, "volume");
      else fail(where, "unknown sound key \"" + key + "\"");
    }
    return s;
  }
};

}  // namespace

bool parseColor(const std::string& text, Color& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  auto hex = [&](std::size_t i, std::uint8_t& v) {
    int value = 0;
    for (std::size_t k = i; k < i + 2; ++k) {
      char c = text[k];
      int d = c >= '0' && c <= '9'   ? c - '0'
              : c >= 'a' && c <= 'f' ? c - 'a' + 10
              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                     : -1;
      if (d < 0) return false;
      value = value * 16 + d;
    }
    v = static_cast<std::uint8_t>(value);
    return true;
  };
  Color c;
  if (!hex(1, c.r) || !hex(3, c.g) || !hex(5, c.b)) return false;
  c.a = 255;
  if (text.size() == 9 && !hex(7, c.a)) return false;
  out = c;
  return true;
}

Layout parseLayout(const std::string& file, std::string_view jsonText, const IncludeResolver& includes) {
  Layout layout;
  layout.file = file;
  Parser p{file, &layout, {}, 0, &includes, 0, {}, 0};
  json doc = json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
  if (doc.is_discarded()) p.fail("", "not valid JSON");
  if (!doc.is_object()) p.fail("", "a layout must be a JSON object");
  layout.root = std::make_unique<Element>("", ElementKind::Panel);
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    const std::string& key = it.key();
    const json& v = it.value();
    if (key == "canvas") {
      if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number() || v[0].get<float>() <= 0 ||
          v[1].get<float>() <= 0)
        p.fail("", "\"canvas\" must be [width, height]");
      layout.canvasWidth = v[0].get<float>();
      layout.canvasHeight = v[1].get<float>();
    } else if (key == "background") {
      layout.background = p.color(v, "", "background");
    } else if (key == "title") {
      auto title = utf8ToUtf16(p.string(v, "", "title"));
      if (!title) p.fail("", "\"title\" is not valid UTF-8");
      layout.title = *title;
    } else if (key == "language") {
      layout.language = p.string(v, "", "language");
    } else if (key == "elements") {
      if (!v.is_array()) p.fail("", "\"elements\" must be a list");
    } else {
      p.fail("", "unknown key \"" + key + "\"");
    }
  }
  layout.root->rect = {0, 0, layout.canvasWidth, layout.canvasHeight};
  if (doc.contains("elements")) p.elements(*layout.root, doc["elements"], "");
  return layout;
}

}  // namespace lumeno::platform
