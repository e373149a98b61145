/*
 * Builds, copies, updates and tears down the objects and components of one scene. A component
 * enters through register_component, is woken by awaken, gets start() in a later run_starts pass,
 * and from then on takes part in the per-frame callbacks that each_running hands out. Removal has
 * two steps: remove only marks and queues, and flush_removals destroys once the frame's callbacks
 * are over. The lookup lists per type and per callback are filled on demand by position in
 * components_, so a destroyed component leaves a null there until close_up_components closes the
 * gaps and corrects the positions together.
 */
#include "engine/scene.h"

#include <algorithm>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/physics.h"

namespace engine {

Scene::Scene(Engine& engine, std::string name) : engine_(engine), name_(std::move(name)) {
  physics_ = std::make_unique<PhysicsWorld>(*this);
}

Scene::~Scene() {
  // Routines first: their frames may hold references into the objects.
  scheduler_.clear();
  // The callbacks run for all components while every object still exists, so on_destroy may look
  // at other objects. Components that were never awoken get neither call.
  for (Component* c : components_) {
    if (!c || !c->awoken_) continue;
    if (c->was_active_) c->on_disable();
    c->on_destroy();
  }
  // All objects are marked dead before the first is freed, so a destructor that follows a Ref to
  // another object reads none rather than memory about to go.
  for (auto& o : objects_) o->life_->alive = false;
  components_.clear();
  roots_.clear();
  // Children before parents, newest first, so that components see a consistent tree.
  while (!objects_.empty()) objects_.pop_back();
  // The physics world goes last because component destructors may still reach it through
  // physics().
  physics_.reset();
}

uint64_t Scene::next_object_id() {
  // Static, so ids go on rising from one scene to the next and are not reused within a run. The
  // first is 1; 0 is never given out.
  static uint64_t counter = 0;
  return ++counter;
}

Object& Scene::create(std::string name, Object* parent) {
  auto o = std::unique_ptr<Object>(new Object(this, next_object_id(), std::move(name)));
  Object& ref = *o;
  // Anything made under a template is a template too, which keeps it out of the finders and out of
  // live_objects_.
  if (parent && parent->template_) ref.template_ = true;
  objects_.push_back(std::move(o));
  if (parent) {
    ref.parent_ = parent;
    ++Transform::changes_;
    parent->children_.push_back(&ref);
    ref.active_in_hierarchy_ = parent->active_in_hierarchy_;
  } else {
    roots_.push_back(&ref);
  }
  if (!ref.template_) ++live_objects_;
  return ref;
}

Object& Scene::create_ui(std::string name, Object* parent) {
  Object& o = create(std::move(name), parent);
  o.transform().make_rect();
  return o;
}

// objects_ owns a template like any other object, but it is entered neither in roots_ nor in
// live_objects_.
Object& Scene::create_template(std::string name, bool ui) {
  auto o = std::unique_ptr<Object>(new Object(this, next_object_id(), std::move(name)));
  Object& ref = *o;
  ref.template_ = true;
  if (ui) ref.transform().make_rect();
  objects_.push_back(std::move(o));
  return ref;
}

// Copies one object without its components, then its children. Parents are made before their
// children, so made.front() is the root of the copy and the parent's active_in_hierarchy_ is
// already settled when a child reads it. pairs records which original each copy came from, for
// instantiate.
void Scene::copy_tree(const Object& src, Object* parent, std::vector<Object*>& made,
                      std::vector<std::pair<const Object*, Object*>>& pairs) {
  Object& dst = create(src.name_, parent);
  // A copy placed under a template is itself a template and is not counted. destroy_object lowers
  // live_copies_ by the same copy_ flag, so flag and count must change together.
  if (!dst.template_) {
    dst.copy_ = true;
    ++live_copies_;
  }
  dst.tag_ = src.tag_;
  dst.layer_ = src.layer_;
  dst.active_self_ = src.active_self_;
  dst.active_in_hierarchy_ = (parent ? parent->active_in_hierarchy_ : true) && dst.active_self_;
  Transform& t = dst.transform_;
  const Transform& st = src.transform_;
  t.local_position_ = st.local_position_;
  t.local_rotation_ = st.local_rotation_;
  t.local_scale_ = st.local_scale_;
  t.layout_ = st.layout_;
  t.has_rect_ = st.has_rect_;
  t.forget_world();
  made.push_back(&dst);
  pairs.emplace_back(&src, &dst);
  for (Object* c : src.children_) copy_tree(*c, &dst, made, pairs);
}

Object& Scene::instantiate(const Object& original, Vec3 position, Quat rotation,
                           Object* parent) {
  std::vector<Object*> made;
  std::vector<std::pair<const Object*, Object*>> pairs;
  copy_tree(original, parent, made, pairs);
  Object& root = *made.front();

  detail::CloneMap map;
  for (auto& [src, dst] : pairs) map.entries[src] = {dst, dst->life_};

  // First copies: they give every copied component its address.
  std::vector<std::pair<const Component*, Component*>> comps;
  // While this is above zero register_component wakes nothing, so no copy runs awake() while its
  // references still point into the original.
  ++defer_awake_;
  for (auto& [src, dst] : pairs) {
    for (auto& c : src->components_) {
      std::unique_ptr<Component> copy = c->clone();
      Component* raw = copy.get();
      dst->attach(std::move(copy));
      comps.emplace_back(c.get(), raw);
      map.entries[static_cast<const Component*>(c.get())] = {raw, dst->life_};
    }
  }
  // Second copies, in place, with every reference into the original remapped to the copy.
  detail::active_clone_map = &map;
  for (auto& [src, dst] : comps) {
    // The copy's own object and creation index are saved around recopy_from and put back. The
    // three flags are reset because a live original may have been awoken already, and awaken
    // returns at once when awoken_ is set.
    Object* owner = dst->object_;
    uint64_t index = dst->creation_index_;
    dst->recopy_from(*src);
    dst->object_ = owner;
    dst->creation_index_ = index;
    dst->started_ = false;
    dst->awoken_ = false;
    dst->was_active_ = false;
  }
  // The map is a local, so the pointer to it must be cleared before this function returns, and
  // before awake() below runs other code.
  detail::active_clone_map = nullptr;
  --defer_awake_;

  root.transform_.set_position(position);
  root.transform_.set_rotation(rotation);
  // Woken even while the scene is still being built; finish_build comes past these later and
  // awaken skips them. The root is placed first, so awake() sees its final position.
  for (auto& [src, dst] : comps) awaken(dst);
  return root;
}

void Scene::awaken(Component* c) {
  if (c->awoken_) return;
  // Set before awake(), so a nested call for the same component returns at once.
  c->awoken_ = true;
  ++activation_epoch_;
  c->awake();
  c->was_active_ = c->active_and_enabled();
  if (c->was_active_) c->on_enable();
}

// Looks only at components added since the last call: with 5 looked at and 7 present, it tests
// indexes 5 and 6. The list can grow during a walk if the same type is asked for again, so walk it
// by index.
const std::vector<Component*>& Scene::typed(const std::type_info& type,
                                            bool (*is)(Component*)) const {
  TypedList& t = typed_[std::type_index(type)];
  for (; t.scanned < components_.size(); ++t.scanned)
    if (Component* c = components_[t.scanned]; c && is(c)) t.list.push_back(c);
  return t.list;
}

void Scene::register_component(Component* c) {
  ++components_version_;
  c->creation_index_ = next_component_index_++;
  // Entered in both lists before awaken, so awake() can already find its own component through the
  // scene.
  components_.push_back(c);
  unstarted_.push_back(c);
  if (!building_ && defer_awake_ == 0) awaken(c);
}

void Scene::finish_build() {
  building_ = false;
  // Index loop: awake() may add components, which are then awoken at once.
  for (size_t i = 0; i < components_.size(); ++i)
    if (components_[i]) awaken(components_[i]);
  // Counted after the awake calls, so objects they create are included; templates are not.
  built_objects_ = live_objects_;
}

void Scene::notify_active_changed(Object& o) {
  ++activation_epoch_;
  for (auto& c : o.components_) {
    if (!c->awoken_) continue;
    bool now = c->active_and_enabled();
    if (now == c->was_active_) continue;
    // was_active_ holds the state the component was last told of. It is updated before the
    // callback, so a change made inside the callback is compared with the new state.
    c->was_active_ = now;
    if (now)
      c->on_enable();
    else
      c->on_disable();
  }
}

// A second call for the same object does nothing. Children are marked too, and queued after their
// parent.
void Scene::remove(Object& object) {
  if (object.pending_removal_ || object.template_) return;
  object.pending_removal_ = true;
  pending_removals_.push_back(&object);
  for (Object* c : object.children_) remove(*c);
}

// Each call takes its object out of the parent's children_, which is what ends this loop. Freeing
// the object is the last step, since the component callbacks still need it.
void Scene::destroy_object(Object* o) {
  while (!o->children_.empty()) destroy_object(o->children_.back());
  for (auto& c : o->components_) {
    scheduler_.stop_owner(c.get());
    if (c->awoken_) {
      if (c->was_active_) c->on_disable();
      c->was_active_ = false;
      c->on_destroy();
    }
    auto it = std::find(components_.begin(), components_.end(), c.get());
    // Nulled, not erased: the scanned counts of the lists are positions in components_, and loops
    // by index may be under way.
    if (it != components_.end()) *it = nullptr;
    std::replace(unstarted_.begin(), unstarted_.end(), c.get(), static_cast<Component*>(nullptr));
    drop_from_lists(c.get());
    components_dirty_ = true;
    ++components_version_;
  }
  o->life_->alive = false;
  if (o->parent_) {
    auto& sib = o->parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), o), sib.end());
  } else {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), o), roots_.end());
  }
  o->parent_ = nullptr;
  ++Transform::changes_;
  auto it = std::find_if(objects_.begin(), objects_.end(),
                         [o](const std::unique_ptr<Object>& p) { return p.get() == o; });
  if (it != objects_.end()) {
    if (!o->template_) --live_objects_;
    if (o->copy_) --live_copies_;
    objects_.erase(it);
  }
}

void Scene::flush_removals() {
  if (!pending_removals_.empty()) {
    // Taken out first, so that a remove() called from on_disable or on_destroy joins a new list
    // for the next flush and does not disturb the one being walked.
    auto pending = std::move(pending_removals_);
    pending_removals_.clear();
    for (Object* o : pending) {
      // Children go with their parent; skip those already destroyed that way.
      bool alive = std::any_of(objects_.begin(), objects_.end(),
                               [o](const std::unique_ptr<Object>& p) { return p.get() == o; });
      if (alive) destroy_object(o);
    }
  }
  if (components_dirty_) close_up_components();
}

void Scene::drop_from_lists(const Component* c) {
  auto drop = [c](std::vector<Component*>& list) {
    auto it = std::find(list.begin(), list.end(), c);
    if (it != list.end()) list.erase(it);
  };
  for (auto& [type, t] : typed_) drop(t.list);
  for (CallerList& l : callers_) drop(l.list);
}

void Scene::close_up_components() {
  // Where each list stood in components_ before the gaps close: the live components before it.
  std::vector<size_t> live_before(components_.size() + 1, 0);
  for (size_t i = 0; i < components_.size(); ++i)
    live_before[i + 1] = live_before[i] + (components_[i] ? 1 : 0);
  // For example, components_ holds A, null, B, C and a list has scanned 3. live_before is 0, 1, 1,
  // 2, 3, so scanned becomes 2, the new index of C, which is looked at next. Left at 3, the list
  // would miss C for good.
  for (auto& [type, t] : typed_) t.scanned = live_before[std::min(t.scanned, components_.size())];
  for (CallerList& l : callers_) l.scanned = live_before[std::min(l.scanned, components_.size())];
  components_.erase(std::remove(components_.begin(), components_.end(), nullptr),
                    components_.end());
  components_dirty_ = false;
}

// objects_ stays in creation order, as erasing keeps the order of the rest, so the first match is
// the oldest.
Object* Scene::find(std::string_view name) const {
  for (auto& o : objects_)
    if (!o->template_ && o->active_in_hierarchy_ && o->name_ == name)
      return o.get();
  return nullptr;
}

Object* Scene::find_any(std::string_view name) const {
  for (auto& o : objects_)
    if (!o->template_ && o->name_ == name) return o.get();
  return nullptr;
}

Object* Scene::find_with_tag(std::string_view tag) const {
  for (auto& o : objects_)
    if (!o->template_ && o->active_in_hierarchy_ && o->tag_ == tag)
      return o.get();
  return nullptr;
}

std::vector<Object*> Scene::find_all_with_tag(std::string_view tag) const {
  std::vector<Object*> out;
  for (auto& o : objects_)
    if (!o->template_ && o->active_in_hierarchy_ && o->tag_ == tag)
      out.push_back(o.get());
  return out;
}

Camera* Scene::main_camera() const {
  // The kept camera is checked again on each call, so disabling or retagging it takes effect
  // without anyone clearing the cache.
  Camera* cached = main_camera_.get();
  if (cached && cached->active_and_enabled() && cached->object().tag_ == "MainCamera")
    return cached;
  main_camera_ = nullptr;
  for (Component* c : components_) {
    auto* cam = component_cast<Camera>(c);
    if (cam && cam->active_and_enabled() && cam->object().tag_ == "MainCamera") {
      main_camera_ = cam;
      return cam;
    }
  }
  return nullptr;
}

void Scene::run_starts() {
  // Those waiting are the same, none of them awoken, enabled or made active since: none starts.
  if (activation_epoch_ == starts_epoch_ && unstarted_.size() == starts_size_) return;
  // Read before the pass. If it is 7 and a start() enables another component, activation_epoch_
  // becomes 8 while 7 is stored, so the next call makes a pass again.
  const uint64_t epoch = activation_epoch_;
  run_starts_pass();
  starts_epoch_ = epoch;
  starts_size_ = unstarted_.size();
}

void Scene::run_starts_pass() {
  // start() may add components, which can move the vector's storage, so the loop goes by index and
  // stops at the old count; newcomers wait for the next pass.
  size_t n = unstarted_.size();
  bool any_left = false, any_started = false;
  for (size_t i = 0; i < n; ++i) {
    Component* c = unstarted_[i];
    if (!c) continue;
    if (c->started_ || !c->awoken_ || !c->active_and_enabled()) {
      any_left |= !c->started_;
      continue;
    }
    c->started_ = true;
    unstarted_[i] = nullptr;
    any_started = true;
    c->start();
  }
  // The same ones still waiting (inactive ones, tick after tick): nothing to tidy.
  if (!any_started && n == unstarted_.size()) return;
  // Keep those still waiting (inactive ones), and any made during the pass.
  if (!any_left && n == unstarted_.size()) {
    unstarted_.clear();
  } else {
    unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(),
                                    [](Component* c) { return !c || c->started_; }),
                     unstarted_.end());
  }
}

// The list is kept by slot alone, so a slot must always be asked for with the same bit. A
// component is examined once, so its mask and execution order must not change afterwards.
const std::vector<Component*>& Scene::callers(int slot, uint32_t bit) const {
  CallerList& l = callers_[slot];
  // Each one after those of its execution order or earlier: the order of a stable sort.
  for (; l.scanned < components_.size(); ++l.scanned) {
    Component* c = components_[l.scanned];
    if (!c || !(c->callback_mask() & bit)) continue;
    int order = c->execution_order();
    // With orders 0, 0, 10 in the list, a new component of order 0 goes in at index 2, behind its
    // equals.
    auto at = std::upper_bound(l.list.begin(), l.list.end(), order,
                               [](int o, const Component* x) { return o < x->execution_order(); });
    l.list.insert(at, c);
  }
  return l.list;
}

template <class F>
void Scene::each_running(int slot, uint32_t bit, F&& call) {
  const std::vector<Component*>& list = callers(slot, bit);
  // Components made during the pass enter this list only at the next callers() for the slot, so
  // nothing shifts under the loop. An erase here would leave n too large, which is why removals
  // wait for flush_removals.
  size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c->started() || !c->active_and_enabled()) continue;
    call(c);
  }
}

void Scene::run_fixed_update() {
  each_running(0, kCbFixedUpdate, [](Component* c) { c->fixed_update(); });
}

void Scene::run_update() {
  each_running(1, kCbUpdate, [](Component* c) { c->update(); });
}

void Scene::run_late_update(bool presenting) {
  // When presenting, both kinds run in one pass and keep their common execution order. Otherwise
  // run_presentation can bring the skipped ones up to date later, from the same slot 2 list.
  if (presenting) {
    each_running(2, kCbLateUpdate, [](Component* c) { c->late_update(); });
    return;
  }
  each_running(2, kCbLateUpdate, [](Component* c) {
    if (!c->presentation_only()) c->late_update();
  });
}

void Scene::run_presentation() {
  each_running(2, kCbLateUpdate, [](Component* c) {
    if (c->presentation_only()) c->late_update();
  });
}

void Scene::run_frame_resized() {
  each_running(3, kCbFrameResized, [](Component* c) { c->on_frame_resized(); });
}

}  // namespace engine
