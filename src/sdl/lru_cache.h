// lru_cache.h: a map that forgets its least recently used entries past a bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <tuple>
#include <utility>

namespace lumeno::sdl {

// Bounded by entry count and by a total cost (bytes of texture, say). Keys
// need operator<. Values may be move-only (textures); an evicted value is
// destroyed at once. The newest entry always stays, whatever it costs.
template <class Key, class Value>
class LruCache {
 public:
  explicit LruCache(std::size_t capacity, std::size_t maxCost = SIZE_MAX)
      : capacity_(capacity < 1 ? 1 : capacity), maxCost_(maxCost) {}

  // The value for key, now the most recently used; null when absent.
  Value* find(const Key& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    items_.splice(items_.begin(), items_, it->second);
    return &std::get<1>(*it->second);
  }

  // Stores the value (replacing one under the same key) as the most recently
  // used, then drops the least recently used entries beyond the bounds.
  Value& insert(const Key& key, Value value, std::size_t cost = 0) {
    if (auto it = index_.find(key); it != index_.end()) {
      cost_ -= std::get<2>(*it->second);
      items_.erase(it->second);
      index_.erase(it);
    }
    items_.emplace_front(key, std::move(value), cost);
    index_[key] = items_.begin();
    cost_ += cost;
    while (items_.size() > 1 && (items_.size() > capacity_ || cost_ > maxCost_)) {
      cost_ -= std::get<2>(items_.back());
      index_.erase(std::get<0>(items_.back()));
      items_.pop_back();
    }
    return std::get<1>(items_.front());
  }

  bool contains(const Key& key) const { return index_.count(key) != 0; }
  std::size_t size() const { return items_.size(); }
  std::size_t cost() const { return cost_; }
  void clear() {
    index_.clear();
    items_.clear();
    cost_ = 0;
  }

 private:
  using Item = std::tuple<Key, Value, std::size_t>;
  std::size_t capacity_;
  std::size_t maxCost_;
  std::size_t cost_ = 0;
  std::list<Item> items_;  // most recently used first
  std::map<Key, typename std::list<Item>::iterator> index_;
};

}  // namespace lumeno::sdl
