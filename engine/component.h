// Components: the behaviour attached to scene objects.
//
// A component derives from ComponentOf<Self> (or ComponentOf<Self, Base> for a shared base
// such as a collider) and overrides the callbacks it needs. Overrides must be public: the
// engine looks at which callbacks a type overrides to know whom to call. Only start() may be
// overloaded with operations of the same name (a menu's start(button), say).
//
// Callbacks, and when the engine makes them:
//   awake()                  at creation (after the whole scene is built, in creation order;
//                            immediately for objects made or copied while the scene runs)
//   start()                  once, before the first frame in which the object is active
//   fixed_update()           before each physics step
//   on_collision_enter(o)    after a physics step in which this body began touching o
//   on_trigger_enter(o)      after a physics step in which o began overlapping a trigger
//   on_trigger_exit(o)       after a physics step in which that overlap ended
//   update()                 each frame
//   late_update()            each frame, after the routines' turn
//   on_pointer_down/up/drag  pointer events routed to this object by the event system
//   on_frame_resized()       at the start of a frame (or a tick) after the frame changed size
//                            (a window resized or turned); started components only
//   on_destroy()             when the object is removed or its scene unloaded
// The per-frame callbacks go in creation order, except that a component may ask to come earlier
// or later (execution_order()).
// An inactive object (or one under an inactive parent), or a disabled component, gets none of
// the per-frame, physics, contact, trigger or pointer callbacks.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>

#include "engine/ref.h"
#include "engine/routine.h"

namespace engine {

class Object;
class Scene;
class Transform;
struct PointerEvent;

enum CallbackBits : uint32_t {
  kCbStart = 1u << 0,
  kCbUpdate = 1u << 1,
  kCbLateUpdate = 1u << 2,
  kCbFixedUpdate = 1u << 3,
  kCbCollision = 1u << 4,
  kCbTriggerEnter = 1u << 5,
  kCbTriggerExit = 1u << 6,
  kCbPointerDown = 1u << 7,
  kCbPointerUp = 1u << 8,
  kCbDrag = 1u << 9,
  kCbPointer = kCbPointerDown | kCbPointerUp | kCbDrag,
  kCbFrameResized = 1u << 10,
};

class Component {
 public:
  Component() = default;
  Component(const Component&) = default;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  Object& object() const { return *object_; }
  Transform& transform() const;
  Scene& scene() const;

  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  // Enabled, and its object active in the hierarchy.
  bool active_and_enabled() const;

  virtual void awake() {}
  virtual void start() {}
  virtual void update() {}
  virtual void late_update() {}
  virtual void fixed_update() {}
  virtual void on_collision_enter(Object& /*other*/) {}
  virtual void on_trigger_enter(Object& /*other*/) {}
  virtual void on_trigger_exit(Object& /*other*/) {}
  virtual void on_pointer_down(PointerEvent& /*event*/) {}
  virtual void on_pointer_up(PointerEvent& /*event*/) {}
  virtual void on_drag(PointerEvent& /*event*/) {}
  virtual void on_frame_resized() {}
  virtual void on_destroy() {}
  // Called when the component becomes (in)active through its own flag or its object's.
  virtual void on_enable() {}
  virtual void on_disable() {}

  // Timed routines owned by this component.
  RoutineId start_routine(Routine routine);
  RoutineId start_routine(std::string_view name, Routine routine);
  void stop_routines(std::string_view name);
  void stop_routine(RoutineId id);
  void stop_all_routines();
  int running_routines(std::string_view name) const;

  // Where this component's fixed_update, update and late_update come among the others': lower
  // first, equal ones in creation order. Controls that turn input into a character's state run
  // early, so that a press acts in the tick it comes in.
  virtual int execution_order() const { return 0; }

  // Whether late_update() only brings what is shown up to date with the game's state (a label,
  // a mark, a button's look) and changes nothing anything else reads: it then runs only before
  // a drawing, not on the ticks that are never drawn (headless, or caught up in a window).
  virtual bool presentation_only() const { return false; }

  // Whether this is a UI graphic (a cheap test for the UI's per-event walks).
  virtual bool is_graphic() const { return false; }
  // A control held by touch (a movement area, an action area) takes a finger that went down on
  // nothing and slides onto it, as if the finger had just gone down there (EventSystem).
  virtual bool takes_sliding_pointers() const { return false; }

  // Whether this component is of the component type that `tag` names (ComponentOf's type_tag())
  // or of a type derived from it: a lookup by type without a dynamic_cast.
  virtual bool is_a(const void* /*tag*/) const { return false; }

  virtual std::unique_ptr<Component> clone() const = 0;
  // Copies `original` (of the same type) into this component again, in place. Copying a
  // template uses it once every copy exists, so that references between the copies resolve.
  virtual void recopy_from(const Component& original) = 0;
  virtual uint32_t callback_mask() const = 0;

  bool started() const { return started_; }
  uint64_t creation_index() const { return creation_index_; }

 private:
  friend class Object;
  friend class Scene;
  Object* object_ = nullptr;
  uint64_t creation_index_ = 0;
  bool enabled_ = true;
  bool started_ = false;
  bool awoken_ = false;
  bool was_active_ = false;  // last state reported through on_enable/on_disable
};

namespace detail {
template <class D, class M>
constexpr bool overrides(M Component::*) {
  return false;
}
template <class D, class C, class M>
constexpr bool overrides(M C::*) {
  return true;
}
}  // namespace detail

template <class Self, class Base = Component>
class ComponentOf : public Base {
 public:
  using Base::Base;
  using SelfType = Self;
  static const void* type_tag() { return &kTypeTag; }
  bool is_a(const void* tag) const override { return tag == &kTypeTag || Base::is_a(tag); }

  std::unique_ptr<Component> clone() const override {
    return std::make_unique<Self>(static_cast<const Self&>(*this));
  }
  void recopy_from(const Component& original) override {
    Self* self = static_cast<Self*>(this);
    self->~Self();
    ::new (static_cast<void*>(self)) Self(static_cast<const Self&>(original));
  }
  uint32_t callback_mask() const override { return kMask; }

 private:
  static constexpr uint32_t bit(bool on, uint32_t b) { return on ? b : 0u; }
  static constexpr uint32_t compute_mask();
  static const uint32_t kMask;
  // Its address names the type (writable, so that no linker folds two types' tags into one).
  static inline char kTypeTag = 0;
};

template <class Self, class Base>
constexpr uint32_t ComponentOf<Self, Base>::compute_mask() {
  using detail::overrides;
  // start() is always called (once), so that a component may overload the name.
  return kCbStart | bit(overrides<Self>(&Self::update), kCbUpdate) |
         bit(overrides<Self>(&Self::late_update), kCbLateUpdate) |
         bit(overrides<Self>(&Self::fixed_update), kCbFixedUpdate) |
         bit(overrides<Self>(&Self::on_collision_enter), kCbCollision) |
         bit(overrides<Self>(&Self::on_trigger_enter), kCbTriggerEnter) |
         bit(overrides<Self>(&Self::on_trigger_exit), kCbTriggerExit) |
         bit(overrides<Self>(&Self::on_pointer_down), kCbPointerDown) |
         bit(overrides<Self>(&Self::on_pointer_up), kCbPointerUp) |
         bit(overrides<Self>(&Self::on_drag), kCbDrag) |
         bit(overrides<Self>(&Self::on_frame_resized), kCbFrameResized);
}

template <class Self, class Base>
const uint32_t ComponentOf<Self, Base>::kMask = ComponentOf<Self, Base>::compute_mask();

namespace detail {
// A type made with ComponentOf<T, ...> has a tag of its own; others (a shared base that is not
// made that way, a type derived from a component type) are looked up by dynamic_cast.
template <class T, class = void>
struct has_type_tag : std::false_type {};
template <class T>
struct has_type_tag<T, std::void_t<typename T::SelfType>>
    : std::bool_constant<std::is_same_v<typename T::SelfType, T>> {};
}  // namespace detail

// `c` as a T (T or a type derived from it), or null.
template <class T>
T* component_cast(Component* c) {
  if constexpr (detail::has_type_tag<T>::value)
    return c && c->is_a(T::type_tag()) ? static_cast<T*>(c) : nullptr;
  else
    return dynamic_cast<T*>(c);
}
template <class T>
const T* component_cast(const Component* c) {
  return component_cast<T>(const_cast<Component*>(c));
}

}  // namespace engine
