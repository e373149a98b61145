// Scene objects: a name, a tag, a layer, an active flag, a place in the hierarchy, a transform
// and the components attached to it. Objects are made and removed through their Scene.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/transform.h"

namespace engine {

class Scene;

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  uint64_t id() const { return id_; }
  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  bool compare_tag(std::string_view tag) const { return tag_ == tag; }
  // 0..31; the physics filter sees a change at its next step.
  int layer() const { return layer_; }
  void set_layer(int layer);
  uint32_t layer_version() const { return layer_version_; }

  bool active_self() const { return active_self_; }
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  void set_active(bool on);

  Object* parent() const { return parent_; }
  const std::vector<Object*>& children() const { return children_; }
  // Re-parents; with keep_world the world placement is kept, else the local one.
  void set_parent(Object* parent, bool keep_world = false);
  // A direct child by name, active or not.
  Object* find_child(std::string_view name) const;
  // Nearest descendant by name, active or not.
  Object* find_descendant(std::string_view name) const;
  bool is_descendant_of(const Object& ancestor) const;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  template <class T, class... Args>
  T& add_component(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  template <class T>
  T* get_component() const {
    for (auto& c : components_)
      if (auto* t = component_cast<T>(c.get())) return t;
    return nullptr;
  }
  // On this object or the nearest descendant that has one (active ones only unless asked).
  template <class T>
  T* get_component_in_children(bool include_inactive = false) const {
    if (auto* t = get_component<T>()) return t;
    for (Object* ch : children_) {
      if (!include_inactive && !ch->active_self_) continue;
      if (auto* t = ch->get_component_in_children<T>(include_inactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  T* get_component_in_parent() const {
    for (const Object* o = this; o; o = o->parent_)
      if (auto* t = o->get_component<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  Scene& scene() const { return *scene_; }
  // Templates are kept out of the running scene: no callbacks, not drawn, not found by lookups.
  bool is_template() const { return template_; }
  // Removal has been asked for; it happens at the end of the frame.
  bool pending_removal() const { return pending_removal_; }
  const LifeHandle& life() const { return life_; }

 private:
  friend class Scene;
  Object(Scene* scene, uint64_t id, std::string name);
  void attach(std::unique_ptr<Component> c);
  void refresh_active(bool parent_active);

  Scene* scene_;
  uint64_t id_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  uint32_t layer_version_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;
  bool template_ = false;
  bool copy_ = false;  // made by Scene::instantiate
  bool pending_removal_ = false;
  Object* parent_ = nullptr;
  std::vector<Object*> children_;
  Transform transform_{this};
  std::vector<std::unique_ptr<Component>> components_;
  LifeHandle life_ = std::make_shared<Life>();
};

inline bool Component::active_and_enabled() const {
  return enabled_ && object_->active_in_hierarchy() && !object_->is_template();
}

}  // namespace engine
