// HeldFingers: the fingers held on one control, in the order they went down (the newest one
// decides), each found by its pointer id in constant time, so that a frame of many fingers costs
// the same per finger as a frame of one.
//
// A finger that goes down and comes up before the control has acted on it (both within one
// tick) is kept as lifted until the control has acted once: every press counts, however short.
#pragma once

#include <cstdint>
#include <iterator>
#include <list>
#include <unordered_map>
#include <vector>

template <class T>
class HeldFingers {
 public:
  struct Finger {
    int64_t id;
    T data;
    bool seen = false;    // the control has acted on it
    bool lifted = false;  // came up before that: goes once the control has acted
  };

  bool empty() const { return order_.empty(); }
  size_t size() const { return order_.size(); }
  Finger* newest() { return order_.empty() ? nullptr : &order_.back(); }
  const Finger* newest() const { return order_.empty() ? nullptr : &order_.back(); }
  Finger* find(int64_t id) {
    auto it = by_id_.find(id);
    return it == by_id_.end() ? nullptr : &*it->second;
  }

  // A finger down: false when that finger is already held (a repeat). A finger that went down,
  // came up and goes down again within one tick is held again, as the newest, at its new place.
  bool press(int64_t id, T data) {
    auto it = by_id_.find(id);
    if (it != by_id_.end()) {
      if (!it->second->lifted) return false;
      order_.erase(it->second);
      by_id_.erase(it);
    }
    order_.push_back({id, std::move(data)});
    by_id_.emplace(id, std::prev(order_.end()));
    fresh_.push_back(id);
    return true;
  }

  // A finger up: false when it was not held. One the control has not yet acted on stays,
  // lifted, until settle().
  bool lift(int64_t id) {
    auto it = by_id_.find(id);
    if (it == by_id_.end()) return false;
    if (!it->second->seen) {
      it->second->lifted = true;
      lifted_.push_back(id);
      return true;
    }
    order_.erase(it->second);
    by_id_.erase(it);
    return true;
  }

  // After the control has acted (or, while play stands still, would have): every finger has
  // been seen, and the lifted ones go.
  void settle() {
    for (int64_t id : fresh_)
      if (Finger* f = find(id)) f->seen = true;
    fresh_.clear();
    for (int64_t id : lifted_) {
      auto it = by_id_.find(id);
      if (it == by_id_.end() || !it->second->lifted) continue;
      order_.erase(it->second);
      by_id_.erase(it);
    }
    lifted_.clear();
  }

  void clear() {
    order_.clear();
    by_id_.clear();
    fresh_.clear();
    lifted_.clear();
  }

 private:
  std::list<Finger> order_;
  std::unordered_map<int64_t, typename std::list<Finger>::iterator> by_id_;
  std::vector<int64_t> fresh_, lifted_;
};
