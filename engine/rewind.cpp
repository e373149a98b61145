/*
 * Stores a scene's non-empty input frames and finds them by tick through a cursor on the next
 * entry; ticks must be added in ascending order.
 */
#include "engine/rewind.h"

#include <algorithm>

namespace engine {

void SceneLog::begin(SceneStart start) {
  start_ = std::move(start);
  ticks_.clear();
  cursor_ = 0;
  resized_ = false;
}

void SceneLog::add(int64_t tick, InputFrame frame) {
  if (frame.empty()) return;
  ticks_.emplace_back(tick, std::move(frame));
}

const InputFrame* SceneLog::at(int64_t tick) const {
  // Tick after tick, the next entry is the one; otherwise look it up.
  if (cursor_ > ticks_.size()) cursor_ = 0;
  // An earlier or repeated tick: with entries at 3 and 7 and the cursor at 2, asking for 3
  // searches back to index 0.
  if (cursor_ > 0 && ticks_[cursor_ - 1].first >= tick) {
    auto it = std::lower_bound(ticks_.begin(), ticks_.end(), tick,
                               [](const auto& e, int64_t t) { return e.first < t; });
    cursor_ = size_t(it - ticks_.begin());
  }
  while (cursor_ < ticks_.size() && ticks_[cursor_].first < tick) ++cursor_;
  if (cursor_ < ticks_.size() && ticks_[cursor_].first == tick) return &ticks_[cursor_++].second;
  return nullptr;
}

}  // namespace engine
