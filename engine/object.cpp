/*
 * Keeps scene objects in a tree and works out their placement, active state and component links.
 * Transform setters store local values and raise two counters, the transform's own and one shared
 * by all transforms; world() compares them when asked and recomputes only what is out of date,
 * parents first. Active state is not lazy: refresh_active() pushes it down the tree at once and
 * tells the scene of each change outside templates. Components reach the scene and its routine
 * scheduler through their object, so they must be attached before they use either.
 */
#include "engine/object.h"

#include <algorithm>

#include "engine/scene.h"

namespace engine {

namespace detail {

LifeHandle life_of(const Object* o) { return o->life(); }
LifeHandle life_of(const Component* c) { return c->object().life(); }

void null_ref_fault(const char* type_name) {
  std::fprintf(stderr, "fatal: a missing reference (%s) was used\n", type_name);
  std::fflush(stderr);
  std::abort();
}
}  // namespace detail

// ---------------------------------------------------------------- Transform

const Transform* Transform::parent() const {
  Object* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

void Transform::set_local_position(Vec3 p) {
  local_position_ = p;
  ++version_;
  ++changes_;
}

void Transform::set_local_rotation(Quat q) {
  local_rotation_ = q.normalized();
  ++version_;
  ++changes_;
}

void Transform::set_local_scale(Vec3 s) {
  local_scale_ = s;
  ++version_;
  ++changes_;
}

Vec2 Transform::rect_size() const { return world().rect_size; }

Rect Transform::rect() const {
  Vec2 s = rect_size();
  // The pivot is the local origin: a size of 100 by 40 with pivot (0.5, 0.5) gives x -50 and y
  // -20.
  return {-layout_.pivot.x * s.x, -layout_.pivot.y * s.y, s.x, s.y};
}

Vec3 Transform::anchor_offset() const {
  const Transform* p = parent();
  return anchor_offset(p, p ? p->rect_size() : Vec2{});
}

// The parent's size is passed in so that world() can call this while it fills the cache, without
// asking for its own placement again. Zero unless both this transform and its parent have a rect.
Vec3 Transform::anchor_offset(const Transform* p, Vec2 parent_size) const {
  if (!has_rect_ || !p || !p->has_rect_) return {};
  Vec2 ps = parent_size;
  Rect pr{-p->layout_.pivot.x * ps.x, -p->layout_.pivot.y * ps.y, ps.x, ps.y};
  // The anchor reference point: between the anchors, weighted by this object's pivot.
  Vec2 a{layout_.anchor_min.x + (layout_.anchor_max.x - layout_.anchor_min.x) * layout_.pivot.x,
         layout_.anchor_min.y + (layout_.anchor_max.y - layout_.anchor_min.y) * layout_.pivot.y};
  // With a parent 200 wide and its pivot at 0.5, pr.x is -100; anchors both at 1 give a.x = 1 and
  // an offset of 100, the parent's right edge.
  return {pr.x + a.x * pr.width, pr.y + a.y * pr.height, 0};
}

uint64_t Transform::changes_ = 1;

const Transform::World& Transform::world() const {
  static uint64_t serials = 0;
  // Nothing has changed in any transform since the last check, so the parents need not be looked
  // at. Serial 0 means never computed.
  if (world_.serial != 0 && world_.checked_at == changes_) return world_;
  const Transform* p = parent();
  const World* pw = p ? &p->world() : nullptr;
  // Something changed somewhere. The parent was brought up to date above; if its serial, the
  // parent pointer and this transform's version all match, the cached result still holds and is
  // only marked as checked.
  if (world_.serial != 0 && world_.version == version_ && world_.parent == p &&
      (!pw || pw->serial == world_.parent_serial)) {
    world_.checked_at = changes_;
    return world_;
  }
  World& w = world_;
  w.parent = p;
  w.parent_serial = pw ? pw->serial : 0;
  w.version = version_;
  Vec2 size = layout_.size_delta;
  if (has_rect_ && p && p->has_rect_) {
    Vec2 ps = pw->rect_size;
    // Anchors that lie apart stretch with the parent: anchors 0 and 1, a parent 200 wide and a
    // size delta of -20 give 180.
    size.x += (layout_.anchor_max.x - layout_.anchor_min.x) * ps.x;
    size.y += (layout_.anchor_max.y - layout_.anchor_min.y) * ps.y;
  }
  w.rect_size = size;
  Vec3 local = local_position_ + anchor_offset(p, pw ? pw->rect_size : Vec2{});
  if (pw) {
    w.position = pw->position + pw->rotation.rotate(engine::scale(pw->scale, local));
    w.rotation = (pw->rotation * local_rotation_).normalized();
    w.scale = engine::scale(pw->scale, local_scale_);
  } else {
    w.position = local;
    w.rotation = local_rotation_;
    w.scale = local_scale_;
  }
  // A new serial is how children learn that their own cached placement is out of date.
  w.serial = ++serials;
  w.checked_at = changes_;
  return w;
}

void Transform::set_anchors(Vec2 min, Vec2 max) {
  layout_.anchor_min = min;
  layout_.anchor_max = max;
  ++version_;
  ++changes_;
}

void Transform::set_pivot(Vec2 pivot) {
  layout_.pivot = pivot;
  ++version_;
  ++changes_;
}

void Transform::set_size_delta(Vec2 size) {
  layout_.size_delta = size;
  ++version_;
  ++changes_;
}

Vec3 Transform::position() const { return world().position; }

void Transform::set_position(Vec3 world) {
  const Transform* p = parent();
  Vec3 local = p ? p->inverse_transform_point(world) : world;
  // world() adds the anchor offset to the local position, so it is taken off here.
  set_local_position(local - anchor_offset());
}

Quat Transform::rotation() const { return world().rotation; }

void Transform::set_rotation(Quat q) {
  const Transform* p = parent();
  // World rotation is parent times local, so the parent's inverse goes on the left.
  set_local_rotation(p ? p->rotation().inverse() * q : q);
}

Vec3 Transform::lossy_scale() const { return world().scale; }

void Transform::rotate(Vec3 euler_deg) {
  set_local_rotation(local_rotation_ * Quat::euler(euler_deg));
}

Vec3 Transform::transform_point(Vec3 local) const {
  const World& w = world();
  return w.position + w.rotation.rotate(engine::scale(w.scale, local));
}

// Undoes transform_point() in reverse order: position, rotation, then scale. An axis of zero scale
// gives 0 instead of a division by zero.
Vec3 Transform::inverse_transform_point(Vec3 world_point) const {
  const World& w = world();
  Vec3 v = w.rotation.inverse().rotate(world_point - w.position);
  Vec3 s = w.scale;
  auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

// ---------------------------------------------------------------- Object

Object::Object(Scene* scene, uint64_t id, std::string name)
    : scene_(scene), id_(id), name_(std::move(name)) {}

// Handles share the Life record and can outlive the object; this flag tells them it is gone.
Object::~Object() { life_->alive = false; }

void Object::set_layer(int layer) {
  layer = std::clamp(layer, 0, 31);
  if (layer == layer_) return;
  layer_ = layer;
  ++layer_version_;
}

void Object::set_active(bool on) {
  if (active_self_ == on) return;
  active_self_ = on;
  refresh_active(parent_ ? parent_->active_in_hierarchy_ : true);
}

void Object::refresh_active(bool parent_active) {
  bool now = parent_active && active_self_;
  bool changed = now != active_in_hierarchy_;
  active_in_hierarchy_ = now;
  // Children go first, so the scene hears of this object after the changed ones below it.
  for (Object* c : children_) c->refresh_active(now);
  if (changed && !template_) scene_->notify_active_changed(*this);
}

void Object::set_parent(Object* parent, bool keep_world) {
  if (parent == parent_) return;
  for (Object* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a loop
  // Read before the links change, since world() goes through the parent.
  Vec3 world_pos = transform_.position();
  Quat world_rot = transform_.rotation();
  Vec3 world_scale = transform_.lossy_scale();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  } else if (!template_) {
    auto& roots = scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
  }
  parent_ = parent;
  // The transform's version_ stays as it is: raising the shared counter gets world() past its
  // first check, where it then sees the new parent pointer.
  ++Transform::changes_;
  if (parent_) {
    parent_->children_.push_back(this);
  } else if (!template_) {
    scene_->roots_.push_back(this);
  }
  if (keep_world) {
    transform_.set_position(world_pos);
    transform_.set_rotation(world_rot);
    // World scale 2 under a parent of scale 4 becomes local scale 0.5.
    Vec3 ps = parent_ ? parent_->transform_.lossy_scale() : Vec3{1, 1, 1};
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    transform_.set_local_scale({div(world_scale.x, ps.x), div(world_scale.y, ps.y),
                                div(world_scale.z, ps.z)});
  }
  refresh_active(parent_ ? parent_->active_in_hierarchy_ : true);
}

Object* Object::find_child(std::string_view name) const {
  for (Object* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

Object* Object::find_descendant(std::string_view name) const {
  for (Object* c : children_)
    if (c->name_ == name) return c;
  // No direct child matched. Each child's whole subtree is searched before the next child's, so a
  // deep match under the first wins over a shallower one under the second.
  for (Object* c : children_)
    if (Object* d = c->find_descendant(name)) return d;
  return nullptr;
}

bool Object::is_descendant_of(const Object& ancestor) const {
  for (const Object* p = parent_; p; p = p->parent_)
    if (p == &ancestor) return true;
  return false;
}

void Object::attach(std::unique_ptr<Component> c) {
  c->object_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  // Comes last, when object_ is set and the object owns the component; raw stays valid because
  // moving the unique_ptr does not move the component.
  if (!template_) scene_->register_component(raw);
}

// ---------------------------------------------------------------- Component

Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }

void Component::set_enabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!object_->is_template()) object_->scene().notify_active_changed(*object_);
}

RoutineId Component::start_routine(Routine routine) {
  return scene().scheduler().start(this, {}, std::move(routine));
}

RoutineId Component::start_routine(std::string_view name, Routine routine) {
  return scene().scheduler().start(this, name, std::move(routine));
}

void Component::stop_routines(std::string_view name) { scene().scheduler().stop_named(this, name); }
// The id alone picks the routine; the calls by name also pass this component as the owner.
void Component::stop_routine(RoutineId id) { scene().scheduler().stop(id); }
void Component::stop_all_routines() { scene().scheduler().stop_owner(this); }
int Component::running_routines(std::string_view name) const {
  return scene().scheduler().count_named(this, name);
}

}  // namespace engine
