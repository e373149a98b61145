// The 2D user-interface toolkit: canvases that scale with the frame, anchored rectangles
// (see transform.h), images, text labels, sliders and buttons, and the routing of pointer
// events to them.
//
// A canvas is the root of a tree of UI objects. It scales its tree like a phone game's: its
// reference resolution is matched to the frame on height, on width, or in between. UI is drawn
// after the world, canvas by canvas in sort order, each tree depth first (a later sibling on top
// of an earlier one).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/component.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/platform.h"
#include "engine/texture.h"

namespace engine {

class Scene;

class Canvas : public ComponentOf<Canvas> {
 public:
  Vec2 reference_resolution{1920, 1080};
  // 0 matches the width, 1 the height, in between blends the two (logarithmically).
  float match_width_or_height = 1;
  // Instead of matching: the largest scale at which the whole reference resolution fits the
  // frame (the height's on frames wider than the reference, the width's on narrower ones), so
  // that a layout made for the reference stays whole on any frame.
  bool expand = false;
  int sort_order = 0;
  // Not drawn, though its controls still take touches (a replay shows the match without them
  // while the recorded touches still reach them).
  bool hidden = false;
  // The canvas covers only the frame's safe area (platform.h), scaled to fit it: controls and
  // the HUD stay clear of a notch or a rounded corner. Off, it covers the whole frame (the
  // backdrops and sheets that must fill the screen).
  bool within_safe_area = false;

  float scale_factor() const { return scale_; }
  // Places the canvas root over a frame of `screen` pixels with the given safe area. The engine
  // calls it every frame.
  void refresh(Vec2 screen, SafeArea safe = {});

 private:
  // What the last refresh placed the root from, and the root's transform as it left it: the
  // same again changes nothing.
  struct Placed {
    uint64_t object;
    uint32_t version;
    uint32_t frame_x, frame_y, reference_x, reference_y;  // the floats' bits
    uint32_t safe_left, safe_top, safe_right, safe_bottom;
    uint32_t match;
    uint32_t flags;  // within the safe area, expand
    bool operator==(const Placed&) const = default;
  };
  float scale_ = 1;
  Placed placed_{};
};

// Something drawn on a canvas; pointer hits land on graphics that are raycast targets.
class Graphic : public Component {
 public:
  bool is_graphic() const override { return true; }
  Color color{1, 1, 1, 1};
  bool raycast_target = true;
};

enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };

// A picture stretched over the object's rectangle.
class UIImage : public ComponentOf<UIImage, Graphic> {
 public:
  TexturePtr sprite;
  bool preserve_aspect = false;
  // Fill: draws only the fraction `fill_amount` of the picture.
  bool filled = false;
  FillMethod fill_method = FillMethod::Horizontal;
  float fill_amount = 1;
};

// A texture shown through a rectangle of texture coordinates (a textured image).
class UIRawImage : public ComponentOf<UIRawImage, Graphic> {
 public:
  TexturePtr texture;
  Rect uv_rect{0, 0, 1, 1};
  bool preserve_aspect = false;
};

enum class TextAlign : uint8_t { Left, Center, Right };

// A text label in the game's lettering (engine/fonts.h); the backend re-renders it only when the text changes.
class UIText : public ComponentOf<UIText, Graphic> {
 public:
  UIText() { raycast_target = false; }
  std::string text;
  float font_size = 40;  // canvas units
  bool bold = true;
  TextAlign align = TextAlign::Center;
  Color outline{0, 0, 0, 0.85f};
  float outline_width = 3;  // canvas units; 0 for none
  Color shadow{0, 0, 0, 0};
  // A text wider (or taller) than its rectangle is drawn at the smaller size that fits it.
  bool shrink_to_fit = true;
};

// A gauge: `value` between `min_value` and `max_value` shown as a filled share.
class UISlider : public ComponentOf<UISlider, Graphic> {
 public:
  UISlider() { raycast_target = false; }
  float min_value = 0;
  float max_value = 1;
  float value() const { return value_; }
  // Clamped to the range, as a slider does.
  void set_value(float v);
  void set_max_value(float v);
  float normalized_value() const;

  TexturePtr background;
  TexturePtr fill;
  Color background_color{0, 0, 0, 0.5f};
  Color fill_color{1, 1, 1, 1};
  FillMethod fill_method = FillMethod::Horizontal;
  bool reverse = false;

 private:
  float value_ = 0;
};

// A control bound to an operation: on_click runs when a pointer goes down and comes back up
// over it. While held it is drawn pressed.
class UIButton : public ComponentOf<UIButton> {
 public:
  std::function<void()> on_click;
  bool interactable = true;
  float pressed_scale = 0.92f;

  bool pressed() const { return pressed_ > 0; }
  void on_pointer_down(PointerEvent& e) override;
  void on_pointer_up(PointerEvent& e) override;
  // A button switched off while held never gets its ups: it comes back unpressed.
  void on_disable() override { pressed_ = 0; }

 private:
  int pressed_ = 0;
};

// The pointer point in the rectangle's local coordinates (relative to its pivot), found by
// taking the screen point back through the UI object's placement.
Vec2 screen_to_rect_local(const Object& ui_object, Vec2 screen_point);
// Whether the screen point lies in the object's rectangle (minimum edges in, maximum out).
bool rect_contains_screen_point(const Object& ui_object, Vec2 screen_point);
// The object's rectangle as an axis-aligned box in screen pixels (for drivers and drawing).
Rect screen_rect(const Object& ui_object);

// Graphics of the scene in drawing order (first drawn first). Only active, enabled ones.
std::vector<Graphic*> ui_draw_order(const Scene& scene);
// The same without the hidden canvases: what is drawn.
std::vector<Graphic*> ui_drawn_order(const Scene& scene);

// The object a pointer going down at this screen point would reach (the one with the pointer
// handler, as the event system routes it), or null.
Object* pointer_target(const Scene& scene, Vec2 screen_point);
// Where a press may land on a control: each active graphic that takes pointers, with the object
// whose handler its presses reach (itself or the nearest parent with one). Drivers that press
// controls look here; whether a point is covered by something on top, pointer_target() says.
struct PressTarget {
  Object* graphic;
  Object* handler;
};
std::vector<PressTarget> press_targets(const Scene& scene);

// Routes pointer events to UI objects. A down goes to the topmost raycast-target graphic under
// the pointer and bubbles up to the nearest object with a pointer handler; that object then
// gets this pointer's drags and its up, wherever the pointer goes. Each pointer is tracked by
// its id, so several fingers can hold several controls at once; each event costs the same
// however many are down.
//
// A pointer that goes down on nothing (or on a sheet that only blocks, like the pause plane)
// stays loose: dragged onto a control that takes sliding pointers, it goes down there; and such
// a control may take the loose pointers resting on it (a thumb held through the pause).
class EventSystem {
 public:
  void dispatch(Scene& scene, const std::vector<PointerInput>& events);
  // Forgets all pointers (scene change).
  void reset() {
    held_.clear();
    loose_.clear();
  }
  // The object that holds a pointer, if any.
  Object* holder(int64_t pointer_id) const;
  size_t held_count() const { return held_.size(); }
  size_t loose_count() const { return loose_.size(); }
  // The loose pointers over `control` (as pointer_target() finds it) go down on it, in the
  // order they went down.
  void take_loose_over(Scene& scene, Object& control);

 private:
  struct Held {
    Ref<Object> target;
    PointerEventPtr event;
  };
  struct Loose {
    Vec2 position;
    uint64_t order;  // when it went down
  };
  // Gives a pointer to a control as if it went down there now.
  void press(Object& target, int64_t id, Vec2 position);
  // By pointer id: a frame of many fingers costs the same per finger as a frame of one.
  std::unordered_map<int64_t, Held> held_;
  std::unordered_map<int64_t, Loose> loose_;
  uint64_t loose_order_ = 0;
};

}  // namespace engine
