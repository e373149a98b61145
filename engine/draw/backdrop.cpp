#include "engine/draw/backdrop.h"

#include <algorithm>

namespace engine {

void merge_boxes(std::vector<PixelRect>& boxes) {
  boxes.erase(std::remove_if(boxes.begin(), boxes.end(),
                             [](const PixelRect& r) { return r.empty(); }),
              boxes.end());
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < boxes.size() && !merged; ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        PixelRect u = boxes[i].unite(boxes[j]);
        if (u.area() <= boxes[i].area() + boxes[j].area()) {
          boxes[i] = u;
          boxes.erase(boxes.begin() + std::ptrdiff_t(j));
          merged = true;
          break;
        }
      }
  }
}

void subtract_boxes(PixelRect r, const std::vector<PixelRect>& cut, std::vector<PixelRect>& out) {
  size_t first = out.size();
  if (!r.empty()) out.push_back(r);
  for (const PixelRect& c : cut) {
    // Each remaining box less c: up to four bands around c (above, below, left, right).
    size_t end = out.size();
    for (size_t i = first; i < end; ++i) {
      PixelRect a = out[i];
      PixelRect o = a.intersect(c);
      if (o.empty()) continue;
      PixelRect bands[4] = {{a.x0, a.y0, a.x1, o.y0},
                            {a.x0, o.y1, a.x1, a.y1},
                            {a.x0, o.y0, o.x0, o.y1},
                            {o.x1, o.y0, a.x1, o.y1}};
      out[i] = {};
      for (const PixelRect& b : bands)
        if (!b.empty()) out.push_back(b);
    }
    out.erase(std::remove_if(out.begin() + std::ptrdiff_t(first), out.end(),
                             [](const PixelRect& b) { return b.empty(); }),
              out.end());
  }
}

void BackdropPlanner::reset() {
  tracks_.clear();
  layer_.clear();
  drawn_.clear();
  have_layer_ = false;
}

const BackdropPlanner::Plan& BackdropPlanner::plan(const std::vector<Thing>& things,
                                                   uint32_t base, int width, int height,
                                                   bool retained) {
  ++frame_;
  Plan& p = plan_;
  p.use.assign(things.size(), Use::Fresh);
  p.parts.assign(things.size(), {});
  p.rects.clear();
  p.rebuild = false;
  p.layer_parts.clear();
  p.restore.clear();
  p.layered = 0;

  // How long each thing has looked the same.
  for (const Thing& t : things) {
    Track& tr = tracks_[t.key];
    if (tr.seen == 0 || tr.signature != t.signature) {
      tr.signature = t.signature;
      tr.steady = 0;
    } else if (tr.seen != frame_) {
      ++tr.steady;
    }
    tr.seen = frame_;
  }
  for (auto it = tracks_.begin(); it != tracks_.end();)
    it = it->second.seen != frame_ ? tracks_.erase(it) : std::next(it);

  // What covers what: the largest boxes only, so that cutting around them stays cheap.
  constexpr size_t kMostCovers = 12;
  constexpr int64_t kLeastCover = 48 * 48;
  covers_.clear();
  for (size_t i = 0; i < things.size(); ++i) {
    PixelRect c = things[i].cover.intersect(things[i].box);
    if (c.area() >= kLeastCover) covers_.push_back({i, c});
  }
  if (covers_.size() > kMostCovers) {
    std::stable_sort(covers_.begin(), covers_.end(), [](const auto& a, const auto& b) {
      return a.second.area() > b.second.area();
    });
    covers_.resize(kMostCovers);
    std::sort(covers_.begin(), covers_.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
  }

  // In drawing order, against the boxes drawn anew so far.
  fresh_.clear();
  next_.clear();
  next_cuts_.clear();
  for (size_t i = 0; i < things.size(); ++i) {
    const Thing& t = things[i];
    if (!t.layerable || tracks_[t.key].steady < kSettleFrames) {
      if (t.box.empty()) continue;
      // Drawn anew only where nothing drawn after it covers it.
      scratch_.clear();
      for (const auto& [j, c] : covers_)
        if (j > i && c.overlaps(t.box)) scratch_.push_back(c);
      if (scratch_.empty()) {
        fresh_.push_back(t.box);
        continue;
      }
      Plan::Parts& parts = p.parts[i];
      parts.clipped = true;
      parts.first_fresh = uint32_t(p.rects.size());
      subtract_boxes(t.box, scratch_, p.rects);
      parts.fresh_count = uint32_t(p.rects.size()) - parts.first_fresh;
      fresh_.insert(fresh_.end(), p.rects.begin() + parts.first_fresh, p.rects.end());
      continue;
    }
    scratch_.clear();
    if (!t.box.empty())
      for (const PixelRect& f : fresh_)
        if (f.overlaps(t.box)) scratch_.push_back(f.intersect(t.box));
    Layered l{t.key, t.signature, t.box, uint32_t(next_cuts_.size()), 0};
    ++p.layered;
    if (scratch_.empty()) {
      p.use[i] = Use::Layered;
    } else {
      // In the layer outside what lies below it; drawn anew inside, once per pixel.
      p.use[i] = Use::Split;
      Plan::Parts& parts = p.parts[i];
      parts.first_layered = uint32_t(p.rects.size());
      subtract_boxes(t.box, scratch_, p.rects);
      parts.layered_count = uint32_t(p.rects.size()) - parts.first_layered;
      parts.first_fresh = uint32_t(p.rects.size());
      size_t done = next_cuts_.size();
      for (const PixelRect& c : scratch_) {
        std::vector<PixelRect> before(next_cuts_.begin() + std::ptrdiff_t(done), next_cuts_.end());
        subtract_boxes(c, before, next_cuts_);
      }
      l.cut_count = uint32_t(next_cuts_.size()) - l.first_cut;
      p.rects.insert(p.rects.end(), next_cuts_.begin() + l.first_cut, next_cuts_.end());
      parts.fresh_count = uint32_t(p.rects.size()) - parts.first_fresh;
    }
    next_.push_back(l);
  }

  // What changed in the layer: things that came, went or changed, and parts left out of it
  // that moved. Things kept in it must keep their order, or it is composed anew.
  PixelRect frame{0, 0, width, height};
  bool same_frame = have_layer_ && width == width_ && height == height_ && base == base_;
  if (!same_frame) {
    p.rebuild = true;
  } else {
    auto cuts_of = [](const std::vector<PixelRect>& all, const Layered& l) {
      return std::vector<PixelRect>(all.begin() + l.first_cut,
                                    all.begin() + l.first_cut + l.cut_count);
    };
    std::unordered_map<uint64_t, size_t> old_index;
    for (size_t i = 0; i < layer_.size(); ++i) old_index[layer_[i].key] = i;
    std::vector<bool> matched(layer_.size(), false);
    size_t last_old = 0;
    bool in_order = true, first = true;
    for (const Layered& l : next_) {
      auto it = old_index.find(l.key);
      if (it == old_index.end()) {
        p.layer_parts.push_back(l.box);
        continue;
      }
      const Layered& o = layer_[it->second];
      matched[it->second] = true;
      if (!first && it->second < last_old) in_order = false;
      last_old = it->second;
      first = false;
      if (o.signature != l.signature || !(o.box == l.box)) {
        p.layer_parts.push_back(o.box);
        p.layer_parts.push_back(l.box);
        continue;
      }
      std::vector<PixelRect> a = cuts_of(cuts_, o), b = cuts_of(next_cuts_, l);
      if (a != b) {
        p.layer_parts.insert(p.layer_parts.end(), a.begin(), a.end());
        p.layer_parts.insert(p.layer_parts.end(), b.begin(), b.end());
      }
    }
    for (size_t i = 0; i < layer_.size(); ++i)
      if (!matched[i]) p.layer_parts.push_back(layer_[i].box);
    for (PixelRect& r : p.layer_parts) r = r.intersect(frame);
    merge_boxes(p.layer_parts);
    int64_t area = 0;
    for (const PixelRect& r : p.layer_parts) area += r.area();
    if (!in_order || area * 2 > frame.area()) p.rebuild = true;
  }
  if (p.rebuild) p.layer_parts.assign(1, frame);

  // The frame: restored wherever the last frame drew anew, and wherever the layer changed;
  // everything when it no longer holds the last frame.
  if (!retained || p.rebuild) {
    p.restore.assign(1, frame);
  } else {
    p.restore = drawn_;
    p.restore.insert(p.restore.end(), p.layer_parts.begin(), p.layer_parts.end());
    for (PixelRect& r : p.restore) r = r.intersect(frame);
    merge_boxes(p.restore);
  }

  // What this frame draws anew: the boxes of what is not in the layer (the parts of split
  // things drawn anew lie inside them).
  drawn_ = fresh_;
  layer_.swap(next_);
  cuts_.swap(next_cuts_);
  have_layer_ = true;
  base_ = base;
  width_ = width;
  height_ = height;
  return p;
}

}  // namespace engine
