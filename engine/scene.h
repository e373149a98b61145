// A scene: its objects, their components in creation order, its routines and its physics
// world. Loading another scene destroys this one whole: every Ref into it then reads as none.
#pragma once

#include <functional>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {

class Engine;
class PhysicsWorld;
class Camera;

class Scene {
 public:
  Scene(Engine& engine, std::string name);
  Scene(const Scene&) = delete;
  ~Scene();

  const std::string& name() const { return name_; }
  Engine& engine() const { return engine_; }

  // A new object, at the root or under `parent`.
  Object& create(std::string name, Object* parent = nullptr);
  // A new UI object (with a rectangle) under `parent`.
  Object& create_ui(std::string name, Object* parent);
  // A template: kept out of the running scene until copied with instantiate().
  Object& create_template(std::string name, bool ui = false);
  // A copy of `original` (a template or a live object) with its children and components, placed
  // at a world position and rotation. References inside the copy that pointed into the original
  // point into the copy. The copy's components are awoken at once.
  Object& instantiate(const Object& original, Vec3 position, Quat rotation,
                      Object* parent = nullptr);
  // Removes the object and its children at the end of the frame; their routines stop then.
  void remove(Object& object);

  // The first active object with this name.
  Object* find(std::string_view name) const;
  // The first object with this name, active or not (not templates).
  Object* find_any(std::string_view name) const;
  // The first active object with this tag.
  Object* find_with_tag(std::string_view tag) const;
  std::vector<Object*> find_all_with_tag(std::string_view tag) const;
  // The first component of type T on an active object.
  template <class T>
  T* find_component() const {
    for (Component* c : components_)
      if (auto* t = component_cast<T>(c); t && c->object().active_in_hierarchy()) return t;
    return nullptr;
  }
  // Every live (not removed, not template) component of type T, active or not, in creation order.
  // The list of each type is kept until the scene's components change, so that per-frame
  // callers (canvases, drawing) pay no search.
  template <class T, class F>
  void for_each_component(F&& f) const {
    if constexpr (std::is_same_v<T, Component>) {
      for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i]) f(*components_[i]);
    } else {
      const std::vector<Component*>& list =
          typed(typeid(T), [](Component* c) { return component_cast<T>(c) != nullptr; });
      for (size_t i = 0; i < list.size(); ++i) f(*static_cast<T*>(list[i]));
    }
  }
  const std::vector<Object*>& roots() const { return roots_; }
  size_t object_count() const { return live_objects_; }
  // Of those, the ones made by instantiate() (copies of templates, which remove themselves),
  // and how many the scene held when its build was finished.
  size_t copy_count() const { return live_copies_; }
  size_t built_object_count() const { return built_objects_; }

  // The camera tagged "MainCamera" (the first active one), if any.
  Camera* main_camera() const;

  PhysicsWorld& physics() { return *physics_; }
  Scheduler& scheduler() { return scheduler_; }

  // Engine side: the frame phases.
  void run_starts();
  void run_fixed_update();
  void run_update();
  // With `presenting` false (a tick that is not drawn), the presentation-only ones are left out.
  void run_late_update(bool presenting = true);
  // The presentation-only late updates alone: what is shown brought up to date before drawing.
  void run_presentation();
  void run_frame_resized();
  // Removals asked for during the frame.
  void flush_removals();
  // Awakens the components made while the scene was being built.
  void finish_build();
  bool building() const { return building_; }

 private:
  friend class Object;
  friend class Component;
  uint64_t next_object_id();
  void register_component(Component* c);
  void notify_active_changed(Object& o);
  void destroy_object(Object* o);
  void run_starts_pass();
  void awaken(Component* c);
  const std::vector<Component*>& typed(const std::type_info& type,
                                       bool (*is)(Component*)) const;
  // The components that override one per-frame callback, kept until the components change.
  const std::vector<Component*>& callers(int slot, uint32_t bit) const;
  template <class F>
  void each_running(int slot, uint32_t bit, F&& call);
  void copy_tree(const Object& src, Object* parent, std::vector<Object*>& made,
                 std::vector<std::pair<const Object*, Object*>>& pairs);

  Engine& engine_;
  std::string name_;
  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<Object*> roots_;
  std::vector<Component*> components_;
  std::vector<Object*> pending_removals_;
  std::unique_ptr<PhysicsWorld> physics_;
  Scheduler scheduler_;
  size_t live_objects_ = 0;
  size_t live_copies_ = 0;
  size_t built_objects_ = 0;
  uint64_t next_component_index_ = 0;
  bool building_ = true;
  bool components_dirty_ = false;
  int defer_awake_ = 0;
  mutable Ref<Camera> main_camera_;
  uint64_t components_version_ = 0;
  // Lists of components, in the order of components_, brought up to date when asked for by
  // looking only at the components added since; a removed component leaves each list at once,
  // and the count of components looked at follows components_ when it closes up.
  struct TypedList {
    size_t scanned = 0;  // components_ looked at
    std::vector<Component*> list;
  };
  mutable std::unordered_map<std::type_index, TypedList> typed_;
  struct CallerList {
    size_t scanned = 0;
    std::vector<Component*> list;  // by execution order, then components_ order
  };
  mutable CallerList callers_[4];
  void drop_from_lists(const Component* c);
  void close_up_components();
  std::vector<Component*> unstarted_;
  // Bumped whenever a component may have become ready to start (awoken, enabled, its object
  // made active); run_starts looks again only then, or when components were added.
  uint64_t activation_epoch_ = 0;
  uint64_t starts_epoch_ = ~uint64_t(0);
  size_t starts_size_ = 0;
};

}  // namespace engine
