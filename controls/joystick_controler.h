// JoystickControler: the movement area, a strip across the lower left of the screen drawn as a
// small picture of the whole pitch, own goal at the left end, the bot's at the right. The
// character runs toward the finger: toward the place on the pitch that the finger points at on
// that picture, and stands once it is there. A left thumb thus reaches every x of the pitch, and
// the character's own mark on the strip shows which way it will go: toward the finger.
//
// Each finger on the area keeps its place; the last one to go down steers while several are
// held, and lifting it hands back to the one before. A tap (down and up within one tick) steers
// for that tick. A pause lets go of the character's direction; a finger still down when play
// resumes steers as if just put down. Walking is the character's own direction, as with the
// keys: the same speed, and no walking before the kick-off, during a stun or a super combo.
//
// Precision: a finger put down (or held through a pause, or handed back to) sends the character
// to where it went down however near, closer than arriveDistance; a held finger has some slack
// about a standing character (restartDistance), so that a thumb that is never quite still does
// not make it shuffle.
#pragma once

#include <optional>

#include "controls/held_fingers.h"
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
  // The furthest from the middle a finger sends the character (0: no limit): the walls' travel.
  float targetLimit = 0;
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
  bool takes_sliding_pointers() const override { return true; }
  void on_pointer_down(engine::PointerEvent& e) override;
  void on_pointer_up(engine::PointerEvent& e) override;

  bool dragging() const { return !fingers_.empty(); }
  size_t fingers() const { return fingers_.size(); }
  // The world x that a screen x stands for on the area (clamped to the area), and back.
  float world_x_at(float screen_x) const;
  float screen_x_of(float world_x) const;
  // Where a finger at this screen x sends the character: its world x, held within the walls'
  // travel.
  float place_at(float screen_x) const;
  // Where the steering finger sends the character, while one is held.
  std::optional<float> target() const;
  // Places the character's, the ball's and the finger's marks on the strip (JoystickMarks does,
  // on the ticks that are drawn).
  void place_marks();

 private:
  // Stops the character (the fingers stay held: a pause); let_go() also forgets them.
  void stand_down();
  void let_go();
  float share_of(float world_x) const;
  void place_mark(const engine::Ref<engine::Object>& mark, float world_x);

  // Each finger's event record (kept current while it is down; on a tap, where it went up).
  HeldFingers<engine::PointerEventPtr> fingers_;
  bool steering_ = false;
  bool walking_ = false;
  // The steering finger is new: it asks for `asked_at_` (screen x), and a short trip to it runs
  // to `trip_` (world x) even within the slack.
  bool asked_ = false;
  float asked_at_ = 0;
  std::optional<float> trip_;
  bool let_go_due_ = false;
  bool stood_still_ = true;  // play stood still (the card, a pause) when last looked  // the last finger was a tap: let go after the character's frame
};

// The movement area's marks, brought up to date only before a drawing: they are only shown (none
// takes a touch) and nothing else reads them. Beside the area's JoystickControler.
class JoystickMarks : public engine::ComponentOf<JoystickMarks> {
 public:
  engine::Ref<JoystickControler> stick;
  void late_update() override {
    if (stick) stick->place_marks();
  }
  bool presentation_only() const override { return true; }
};
