/*
 * Drives screen motion by writing scales, sizes, alphas and active flags from small per-component
 * clocks. The easing curve and the layered fade at the top are shared by the components below.
 * Those that follow another object's scale or a game flag read it in late_update and keep only
 * enough state to know when to start, stop or fade.
 */
#include "scenery/presentation.h"

#include <algorithm>
#include <cmath>

#include "engine/object.h"
#include "engine/render.h"
#include "engine/engine.h"
#include "match/game_controller.h"

namespace motion {

float ease_out_back(float t, float overshoot) {
  t = std::clamp(t, 0.0f, 1.0f) - 1;
  // With t shifted to -1..0 the curve gives exactly 0 at the start and 1 at the end; halfway, with
  // 1.7, it is already 1 + 0.25 * 0.35 = 1.0875.
  return 1 + t * t * ((overshoot + 1) * t + overshoot);
}

namespace {
void collect(engine::Object& o, std::vector<std::pair<engine::Graphic*, float>>& rest) {
  for (auto& c : o.components())
    if (c->is_graphic()) {
      auto* g = static_cast<engine::Graphic*>(c.get());
      rest.push_back({g, g->color.a});
    }
  for (engine::Object* ch : o.children()) collect(*ch, rest);
}
}  // namespace

void fade_tree(engine::Object& o, float a, std::vector<std::pair<engine::Graphic*, float>>& rest) {
  // Resting alphas are read on the first call only, so the caller must keep `rest` between calls;
  // reading them again would take faded values as the base. It holds raw pointers, so the graphics
  // must outlive it.
  if (rest.empty()) collect(o, rest);
  for (auto& [g, base] : rest) g->color.a = base * std::clamp(a, 0.0f, 1.0f);
}

void LayeredFade::apply(engine::Object& root, float u, float behind_share) {
  // The split into layers is made once, and the alphas found then count as whole.
  if (!collected_) {
    collected_ = true;
    std::vector<std::pair<engine::Graphic*, float>> all;
    collect(root, all);
    for (auto& r : behind)
      if (r) collect(*r, back_);
    for (auto& g : all) {
      bool back = false;
      for (auto& b : back_) back = back || b.first == g.first;
      if (!back) front_.push_back(g);
    }
  }
  u = std::clamp(u, 0.0f, 1.0f);
  // The 0.99 cap keeps 1 - share above zero for the division below. With a share of 0.5, u = 0.75
  // gives back 0.5 and front 1; u = 0.25 gives back 0 and front 0.5.
  float share = back_.empty() ? 0 : std::clamp(behind_share, 0.0f, 0.99f);
  // The front stays whole while the layers behind it go.
  float back_a = share > 0 ? std::clamp((u - (1 - share)) / share, 0.0f, 1.0f) : u;
  float front_a = std::clamp(u / (1 - share), 0.0f, 1.0f);
  for (auto& [g, base] : back_) g->color.a = base * back_a;
  for (auto& [g, base] : front_) g->color.a = base * front_a;
}

}  // namespace motion

// ---- PopIn

void PopIn::on_enable() {
  t_ = 0;
  running_ = true;
  // Applied at once, so that the object starts at its `from` size without waiting for an update.
  apply();
}

void PopIn::update() {
  if (!running_) return;
  t_ += engine::time().unscaled_delta_time();
  apply();
}

void PopIn::apply() {
  float u = duration > 0 ? t_ / duration : 1;
  // The last step still sets the scale: the ease clamps u, so it ends at exactly 1.
  if (u >= 1) running_ = false;
  float s = from + (1 - from) * motion::ease_out_back(u, overshoot);
  engine::Vec3 k = transform().local_scale();
  transform().set_local_scale({s, s, k.z});
}

// ---- FadeWhileShrinking

void FadeWhileShrinking::on_enable() {
  peak_ = 0;
  layers.apply(object(), 1);
}

void FadeWhileShrinking::late_update() {
  float s = std::fabs(transform().local_scale().x);
  // The largest size since the panel was shown; falling below it by more than a rounding error
  // counts as shrinking.
  peak_ = std::max(peak_, s);
  // Only on the way down from its swell: the growth and the swell stay whole.
  bool shrinking = s < peak_ - 1e-4f;
  float a = 1;
  // With 1.05 and 0.82, a scale of 0.935 gives 0.115 / 0.23 = 0.5.
  if (shrinking && fade_from > fade_to) a = (s - fade_to) / (fade_from - fade_to);
  layers.apply(object(), std::min(a, 1.0f));
}

// ---- OvershootFollower

void OvershootFollower::on_enable() {
  held_ = 0;
  layers.apply(object(), 1);
  late_update();
}

void OvershootFollower::late_update() {
  engine::Object* parent = object().parent();
  float p = parent ? parent->transform().local_scale().x : 1;
  // The parent's growth p runs 0 -> 1 at an even pace; drawn at f(p) it overshoots and settles.
  float k = p > 1e-3f ? motion::ease_out_back(p, overshoot) / p : overshoot + 1;
  transform().set_local_scale({k, k, 1});
  if (p >= 1) held_ += engine::time().delta_time();
  // With a hold of 1 and a fade of 0.3 this stays at 1 or more until 0.7 seconds are held, and is
  // 0.5 at 0.85.
  float a = fade > 0 ? (hold - held_) / fade : 1;
  layers.apply(object(), std::min(a, 1.0f));
}

// ---- EndOfMatchDim

void EndOfMatchDim::start() {
  if (sheet) sheet->set_active(false);
  if (auto* img = sheet ? sheet->get_component<engine::UIImage>() : nullptr) alpha_ = img->color.a;
}

void EndOfMatchDim::late_update() {
  if (!sheet) return;
  bool panel_up = endPanel && endPanel->active_self();
  bool end_under_way =
      (timeUp && timeUp->active_self()) || (gc && (gc->gameIsFinished || gc->timeIsUp));
  bool on = end_under_way && !panel_up;
  // Real time, so the sheet darkens even if game time is stopped.
  if (on) shown_ += engine::time().unscaled_delta_time();
  else shown_ = 0;
  if (sheet->active_self() != on) sheet->set_active(on);
  if (auto* img = sheet->get_component<engine::UIImage>()) {
    float u = fade_in > 0 ? std::min(1.0f, shown_ / fade_in) : 1;
    // Starts from first_alpha of the resting alpha: with 0.45, halfway through the fade it is at
    // 0.725 of it.
    img->color.a = alpha_ * (first_alpha + (1 - first_alpha) * u);
  }
}

// ---- ShowWhenInPlay

void ShowWhenInPlay::set(bool on) {
  if (auto* r = object().get_component<engine::Renderer>()) r->set_enabled(on);
  for (auto& o : shown)
    if (o)
      if (auto* r = o->get_component<engine::Renderer>()) r->set_enabled(on);
}

void ShowWhenInPlay::late_update() {
  if (!started_) {
    started_ = true;
    set(false);
  }
  // The frame that takes t_ to `pop` has already drawn the full size, so nothing is left to do.
  if (in_play_ && t_ >= pop) return;
  if (!in_play_) {
    if (!gc || !(gc->gameReady || gc->gameIsFinished)) return;
    in_play_ = true;
    set(true);
  }
  auto* r = object().get_component<engine::Renderer>();
  if (r) {
    // The full size is taken once, before the first change to it; later frames scale from base_,
    // not from the last drawn size.
    if (base_.x == 0) base_ = r->size;
    t_ += engine::time().delta_time();
    float k = motion::ease_out_back(pop > 0 ? t_ / pop : 1);
    r->size = {base_.x * k, base_.y * k};
  }
}

// ---- ScaleWith

void ScaleWith::late_update() {
  if (done_ || !source) return;
  engine::Vec3 from = source->transform().local_scale();
  engine::Vec3 mine = transform().local_scale();
  // Only the sign of this object's own scale is kept, so a mirrored picture stays mirrored.
  float sx = mine.x < 0 ? -1.0f : 1.0f, sy = mine.y < 0 ? -1.0f : 1.0f;
  transform().set_local_scale({sx * std::fabs(from.x), sy * std::fabs(from.y), mine.z});
  // Tested after the copy, so the arrived size is taken over before letting go.
  if (std::fabs(from.x) >= 1 - 1e-4f && std::fabs(from.y) >= 1 - 1e-4f) done_ = true;
}

// ---- ScreenFade

void ScreenFade::start() {
  if (auto* img = object().get_component<engine::UIImage>()) alpha_ = img->color.a;
}

void ScreenFade::update() {
  t_ += engine::time().unscaled_delta_time();
  float u = duration > 0 ? std::min(1.0f, t_ / duration) : 1;
  if (auto* img = object().get_component<engine::UIImage>()) {
    // Quick at first, gentle at the end.
    float k = 1 - u;
    // Halfway through, a quarter of the resting alpha is left.
    img->color.a = alpha_ * k * k;
  }
  if (u >= 1) object().set_active(false);
}

// ---- ScreenFadeOut

void ScreenFadeOut::start() {
  if (auto* img = object().get_component<engine::UIImage>()) img->color.a = 0;
}

void ScreenFadeOut::update() {
  // Once set, on_ stays set, so the darkening goes on even if `leaving` later turns false.
  if (!on_ && leaving && leaving()) on_ = true;
  if (!on_) return;
  t_ += engine::time().delta_time();
  // During the delay the share is negative and clamps to 0.
  float u = duration > 0 ? std::clamp((t_ - delay) / duration, 0.0f, 1.0f) : (t_ >= delay ? 1 : 0);
  if (auto* img = object().get_component<engine::UIImage>()) img->color.a = u * u;
}

// ---- ShowWhenReady

void ShowWhenReady::start() {
  if (target && !(ready && ready())) target->set_active(false);
  late_update();
}

void ShowWhenReady::late_update() {
  // After the first showing the target is left alone, so other code can hide it again.
  if (shown_ || !target || !ready || !ready()) return;
  shown_ = true;
  if (!target->active_self()) target->set_active(true);
}

// ---- FollowShown

void FollowShown::late_update() {
  if (!source || object().children().empty()) return;
  engine::Object& layer = *object().children().front();
  // Looks at the whole hierarchy, so the layer also hides when a parent of the source is switched
  // off.
  const bool on = source->active_in_hierarchy();
  if (layer.active_self() != on) layer.set_active(on);
  transform().set_local_scale(source->transform().local_scale());
}

// ---- GrowIn

void GrowIn::start() {
  transform().set_local_scale({0, 0, 1});
  late_update();
}

void GrowIn::late_update() {
  // A negative t_ means still waiting. The frame that starts the growth draws it at t_ = 0, still
  // at scale 0 unless the duration is 0.
  if (t_ < 0) {
    if (!when || !when()) return;
    t_ = 0;
  } else if (t_ >= duration) {
    return;
  } else {
    t_ += engine::time().delta_time();
  }
  float k = duration > 0 ? motion::ease_out_back(t_ / duration, overshoot) : 1;
  if (t_ >= duration) k = 1;
  transform().set_local_scale({k, k, 1});
}
