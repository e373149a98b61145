// Small components that give the screens their motion: pictures that pop in with an overshoot,
// announcements that fade as they leave, the sheet that keeps the pitch dimmed from the end of
// a match until its panel, and the ball that appears when it is put in play. Each one acts on
// its own object (or the objects set in the scene) and leaves the game's state alone.
#pragma once

#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui.h"

class GameController;

namespace motion {
// 0 -> 1 with an overshoot past 1 before it settles (about 10% with 1.7).
float ease_out_back(float t, float overshoot = 1.7f);
// Sets the alpha of every graphic at and under `o` to its resting alpha times `a`.
void fade_tree(engine::Object& o, float a, std::vector<std::pair<engine::Graphic*, float>>& rest);

// Fades a picture made of layers (rays behind a word, say) so that it looks faded as one: the
// layers in `behind` go first, and only once they are gone does the rest fade, so that no pixel
// ever has two faded layers over each other (each would show through the other).
struct LayeredFade {
  std::vector<engine::Ref<engine::Object>> behind;
  // `u` runs 1 (whole) to 0 (gone); the layers behind take its upper `behind_share`.
  void apply(engine::Object& root, float u, float behind_share = 0.5f);

 private:
  std::vector<std::pair<engine::Graphic*, float>> front_, back_;
  bool collected_ = false;
};
}  // namespace motion

// Each time its object is shown it grows from `from` of its size past full size and settles,
// over `duration` seconds of real time (so a panel shown over a stopped game moves too).
class PopIn : public engine::ComponentOf<PopIn> {
 public:
  float from = 0.4f;
  float duration = 0.4f;
  float overshoot = 1.7f;

  void on_enable() override;
  void update() override;

 private:
  void apply();
  float t_ = 0;
  bool running_ = false;
};

// On a panel that something else scales (it swells, then shrinks and is hidden): once it shrinks
// below `fade_from` of its size its pictures fade out, gone at `fade_to`, so that it leaves
// smoothly instead of vanishing. They are whole again when it next shows.
class FadeWhileShrinking : public engine::ComponentOf<FadeWhileShrinking> {
 public:
  float fade_from = 1.05f;
  float fade_to = 0.82f;
  motion::LayeredFade layers;  // its `behind`: set in the scene

  void on_enable() override;
  void late_update() override;

 private:
  float peak_ = 0;
};

// On a child of a picture that something else grows linearly from 0 to 1 and then holds for
// `hold` seconds before hiding: the child turns the growth into an overshoot, and fades out over
// the last `fade` seconds of the hold.
class OvershootFollower : public engine::ComponentOf<OvershootFollower> {
 public:
  float overshoot = 2.2f;
  float hold = 1;
  float fade = 0.3f;
  motion::LayeredFade layers;  // its `behind`: set in the scene

  void on_enable() override;
  void late_update() override;

 private:
  float held_ = 0;
};

// The dark sheet over the pitch at the end of a match: shown from the moment the time-up picture
// shows or the match is finished until the end panel is up (the panel brings its own sheet),
// fading in quickly at first.
class EndOfMatchDim : public engine::ComponentOf<EndOfMatchDim> {
 public:
  engine::Ref<engine::Object> sheet;    // the sheet, a child of this object
  engine::Ref<engine::Object> timeUp;   // the time-up picture's object
  engine::Ref<engine::Object> endPanel; // the end panel
  engine::Ref<GameController> gc;
  float fade_in = 0.15f;
  float first_alpha = 0.45f;

  void start() override;
  void late_update() override;

 private:
  float shown_ = 0;
  float alpha_ = 1;
};

// The held ball stays out of sight until the kick-off puts it in play, then pops in; after that
// it always shows.
class ShowWhenInPlay : public engine::ComponentOf<ShowWhenInPlay> {
 public:
  engine::Ref<GameController> gc;
  std::vector<engine::Ref<engine::Object>> shown;  // objects switched on with the ball
  float pop = 0.25f;

  void late_update() override;

 private:
  void set(bool on);
  bool in_play_ = false;
  bool started_ = false;
  float t_ = 0;
  engine::Vec2 base_{0, 0};
};

// While `source` grows into place (its scale below 1), this object takes the same size, keeping
// its own mirroring; once the source has arrived it lets go, so that its own animations work.
class ScaleWith : public engine::ComponentOf<ScaleWith> {
 public:
  engine::Ref<engine::Object> source;

  void late_update() override;

 private:
  bool done_ = false;
};

// A dark sheet over the whole screen that fades away as the scene opens (in real time), so that
// every scene comes in from dark rather than cutting in. It takes no touches.
class ScreenFade : public engine::ComponentOf<ScreenFade> {
 public:
  float duration = 0.35f;

  void start() override;
  void update() override;

 private:
  float t_ = 0;
  float alpha_ = 1;
};

// The way out of a scene: once `leaving` says so, a dark sheet over everything waits `delay`
// seconds of game time and then darkens over `duration`, so that the scene loaded next (which
// fades in from the same dark) follows without a cut. It takes no touches.
class ScreenFadeOut : public engine::ComponentOf<ScreenFadeOut> {
 public:
  std::function<bool()> leaving;
  float delay = 0;
  float duration = 0.3f;

  void start() override;
  void update() override;

 private:
  float t_ = 0;
  bool on_ = false;
};

// Keeps `target` out of sight until `ready` first says so, then shows it (it pops in, when it has
// a PopIn): a control that would not take a tap yet is not shown yet.
class ShowWhenReady : public engine::ComponentOf<ShowWhenReady> {
 public:
  std::function<bool()> ready;
  engine::Ref<engine::Object> target;

  void start() override;
  // After the frame's routines, so that it shows in the frame it becomes ready.
  void late_update() override;

 private:
  bool shown_ = false;
};

// Shows its first child while `source` shows, at `source`'s scale: a layer of a panel that lives
// on another canvas (under the HUD, say) but moves with the panel.
class FollowShown : public engine::ComponentOf<FollowShown> {
 public:
  engine::Ref<engine::Object> source;

  void late_update() override;
};

// Out of sight (scale 0) until `when` first says so, then grows to full size with an overshoot
// over `duration` seconds of game time (a pause holds it): a group that arrives as one piece.
class GrowIn : public engine::ComponentOf<GrowIn> {
 public:
  std::function<bool()> when;
  float duration = 0.6f;
  float overshoot = 1.7f;

  void start() override;
  void late_update() override;

 private:
  float t_ = -1;
};
