// element.cpp: tree plumbing and text-input editing.
#include "platform/element.h"

#include <algorithm>

namespace lumeno::platform {

Element& Element::addChild(std::unique_ptr<Element> child) {
  child->parent_ = this;
  children_.push_back(std::move(child));
  return *children_.back();
}

std::unique_ptr<Element> Element::detachChild(Element& child) {
  auto it = std::find_if(children_.begin(), children_.end(),
                         [&](const std::unique_ptr<Element>& c) { return c.get() == &child; });
  if (it == children_.end()) return nullptr;
  std::unique_ptr<Element> out = std::move(*it);
  children_.erase(it);
  out->parent_ = nullptr;
  return out;
}

bool Element::shown() const {
  for (const Element* e = this; e; e = e->parent_)
    if (!e->active_) return false;
  return true;
}

std::u16string Element::typeText(std::u16string_view typed) {
  std::u16string kept;
  for (std::size_t i = 0; i < typed.size(); ++i) {
    char16_t c = typed[i];
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) continue;
    bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < typed.size() && typed[i + 1] >= 0xDC00 && typed[i + 1] <= 0xDFFF;
    std::size_t units = pair ? 2 : 1;
    if (maxLength > 0 && text.size() + units > static_cast<std::size_t>(maxLength)) break;
    text.append(typed.substr(i, units));
    kept.append(typed.substr(i, units));
    i += units - 1;
  }
  return kept;
}

void Element::backspace() {
  if (text.empty()) return;
  char16_t last = text.back();
  text.pop_back();
  if (last >= 0xDC00 && last <= 0xDFFF && !text.empty() && text.back() >= 0xD800 && text.back() <= 0xDBFF)
    text.pop_back();
}

void Element::forEach(const std::function<void(Element&)>& visit) {
  visit(*this);
  for (auto& child : children_) child->forEach(visit);
}

const char* kindName(ElementKind kind) {
  switch (kind) {
    case ElementKind::Panel: return "panel";
    case ElementKind::Image: return "image";
    case ElementKind::Label: return "label";
    case ElementKind::Button: return "button";
    case ElementKind::TextInput: return "input";
  }
  return "?";
}

}  // namespace lumeno::platform
