/*
 * Looks up material properties and steps trails and particles in game time. A renderer draws with
 * the shared material until its own copy is asked for. A trail queues positions oldest first and
 * drops expired ones from the front; a particle effect moves and ages its particles, removes the
 * dead, then emits into the room left.
 */
#include "engine/render.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace engine {

float Material::get_float(std::string_view name, float fallback) const {
  auto it = floats.find(name);
  return it == floats.end() ? fallback : it->second;
}

void Material::set_float(std::string_view name, float value) {
  auto it = floats.find(name);
  if (it == floats.end())
    floats.emplace(std::string(name), value);
  else
    it->second = value;
}

MaterialPtr make_material(std::string name, TexturePtr texture, Color color) {
  auto m = std::make_shared<Material>();
  m->name = std::move(name);
  m->main_texture = std::move(texture);
  m->color = color;
  return m;
}

Renderer::Renderer(const Renderer& o)
    : ComponentOf(o), shared_material(o.shared_material), size(o.size),
      sorting_order(o.sorting_order) {
  // A copy starts from the shared material: its own copy is made when first asked for.
  if (o.own_material_) shared_material = std::make_shared<Material>(*o.own_material_);
}

// The copy is taken once, so later changes to shared_material no longer show on this renderer.
Material& Renderer::material() {
  if (!own_material_) {
    own_material_ = shared_material ? std::make_shared<Material>(*shared_material)
                                    : std::make_shared<Material>();
  }
  return *own_material_;
}

void TrailRenderer::late_update() {
  double now = engine::time().time();
  Vec3 p = transform().position();
  if (points_.empty() || (points_.back().position - p).length() >= min_vertex_distance) {
    points_.push_back({p, now});
  } else {
    points_.back().time = now;  // the head stays fresh while the object rests
  }
  while (!points_.empty() && now - points_.front().time > time) points_.pop_front();
  // Each call adds at most one point, so dropping one holds the cap.
  if (points_.size() > 256) points_.pop_front();
}

// Xorshift step giving a value from 0 up to, not including, 1. A zero state would stay zero
// forever.
static float unit(uint32_t& s) {
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  return float(s >> 8) / float(1 << 24);
}

void ParticleEffect::update() {
  float dt = engine::time().delta_time();
  if (dt <= 0) return;
  Vec3 origin = transform().position();
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    if (orbit != 0) {
      Vec3 rel = (world_space ? p.position - origin : p.position);
      rel = Quat::angle_axis(orbit * dt, {0, 0, 1}).rotate(rel);
      p.position = world_space ? origin + rel : rel;
    }
    p.position += p.velocity * dt;
    p.angle += p.spin * dt;
  }
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.life; }),
                   particles_.end());
  // Fractions carry over: at rate 30 and dt 1/60 the credit grows by 0.5, so a particle appears
  // every second frame.
  emit_credit_ += rate * dt;
  while (emit_credit_ >= 1 && int(particles_.size()) < max_particles) {
    emit_credit_ -= 1;
    Particle p;
    float ang = (direction_degrees + (unit(rng_) - 0.5f) * spread_degrees) * kDegToRad;
    float sp = speed * (0.5f + unit(rng_));
    p.velocity = {std::cos(ang) * sp, std::sin(ang) * sp, 0};
    float ra = unit(rng_) * 2 * kPi;
    // The square root spreads starts evenly over the disc instead of crowding its centre.
    float rr = emit_radius * std::sqrt(unit(rng_));
    Vec3 offset{std::cos(ra) * rr, std::sin(ra) * rr, 0};
    p.position = world_space ? origin + offset : offset;
    p.life = lifetime * (0.7f + 0.6f * unit(rng_));
    p.size = start_size;
    p.spin = (unit(rng_) - 0.5f) * 360;
    p.angle = unit(rng_) * 360;
    particles_.push_back(p);
  }
  // Credit left over while full is cut to one, so no burst follows when room appears.
  if (emit_credit_ > 1) emit_credit_ = 1;
}

}  // namespace engine
