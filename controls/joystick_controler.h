// JoystickControler: the movement area, a strip across the lower left of the screen drawn as a
// small picture of the whole pitch, own goal at the left end, the bot's at the right. The
// character runs toward the finger: toward the place on the pitch that the finger points at on
// that picture, and stands once it is there. A left thumb thus reaches every x of the pitch, and
// the character's own mark on the strip shows which way it will go: toward the finger.
//
// Each finger on the area keeps its place; the last one to go down steers while several are
// held, and lifting it hands back to the one before. A pause lets go of every finger (they must
// come up and go down again). Walking is the character's own direction, as with the keys: the
// same speed, and no walking before the kick-off, during a stun or a super combo.
#pragma once

#include <optional>
#include <vector>

#include "engine/component.h"
#include "engine/input.h"
#include "engine/math.h"

class PlayerController;
class PressedLook;

class JoystickControler : public engine::ComponentOf<JoystickControler> {
 public:
  engine::Ref<PlayerController> plr;
  // World x at the area's left and right edges.
  float pitchLeft = -9.5f, pitchRight = 9.5f;
  // Closer than this to its place the character stands; standing, it sets off again only once
  // the place is further than restartDistance (a finger is never quite still).
  float arriveDistance = 0.15f;
  float restartDistance = 0.4f;
  // What the area shows (all optional): the strip, on which the character's mark, the ball's
  // mark and the finger's mark move; each mark is placed by its anchors along the strip.
  engine::Ref<engine::Object> strip, playerMark, ballMark, fingerMark;
  engine::Ref<engine::Object> ball;
  engine::Ref<PressedLook> look;

  void start() override;
  void update() override;
  void late_update() override;
  int execution_order() const override { return -1; }
  void on_pointer_down(engine::PointerEvent& e) override;
  void on_pointer_up(engine::PointerEvent& e) override;

  bool dragging() const { return !fingers_.empty(); }
  // The world x that a screen x stands for on the area (clamped to the area), and back.
  float world_x_at(float screen_x) const;
  float screen_x_of(float world_x) const;
  // Where the steering finger sends the character, while one is held.
  std::optional<float> target() const;

 private:
  struct Finger {
    int64_t id;
    engine::PointerEventPtr ev;
  };
  void let_go();
  float share_of(float world_x) const;
  void place_mark(const engine::Ref<engine::Object>& mark, float world_x);

  std::vector<Finger> fingers_;
  bool steering_ = false;
  bool walking_ = false;
};
