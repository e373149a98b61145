// What is drawn in the world: materials, textured quads, trails, 3D text and particles.
//
// World drawing goes back to front: larger world z (farther from the camera) first, then by
// sorting order, then by creation. The SDL backend draws these; the game core only sets them.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/texture.h"

namespace engine {

enum class BlendMode : uint8_t { Alpha, Additive };

struct Material {
  std::string name;
  TexturePtr main_texture;
  Color color{1, 1, 1, 1};
  // Texture coordinates: u = offset.x + scale.x * s, v = offset.y + scale.y * t, with (s, t)
  // running 0..1 across the quad from its bottom-left corner and v = 0 at the bottom of the
  // picture. A texture with WrapMode::Repeat tiles outside 0..1.
  Vec2 texture_offset{0, 0};
  Vec2 texture_scale{1, 1};
  BlendMode blend = BlendMode::Alpha;
  // Named float properties. "_HueShift" (degrees) turns the picture's hue when drawn.
  std::map<std::string, float, std::less<>> floats;

  float get_float(std::string_view name, float fallback = 0) const;
  void set_float(std::string_view name, float value);
  bool has_float(std::string_view name) const { return floats.find(name) != floats.end(); }
};
using MaterialPtr = std::shared_ptr<Material>;

MaterialPtr make_material(std::string name, TexturePtr texture = nullptr, Color color = {});

// A flat quad in its object's x-y plane, `size` local units across, centred on the object.
class Renderer : public ComponentOf<Renderer> {
 public:
  Renderer() = default;
  Renderer(const Renderer& o);

  // The material shared with other renderers.
  MaterialPtr shared_material;
  // This renderer's own material: a copy of the shared one, made on first use, so that changes
  // through it touch no other renderer.
  Material& material();

  Vec2 size{1, 1};
  int sorting_order = 0;

  const Material* drawn_material() const {
    return own_material_ ? own_material_.get() : shared_material.get();
  }

 private:
  MaterialPtr own_material_;
};

// A fading ribbon behind a moving object. Points are recorded after each frame's routines
// (late_update) while the trail is enabled; a disabled trail records nothing and is not drawn.
class TrailRenderer : public ComponentOf<TrailRenderer> {
 public:
  struct Point {
    Vec3 position;
    double time;  // game seconds when recorded
  };

  float time = 0.35f;        // seconds a point lives
  float start_width = 0.6f;  // at the head
  float end_width = 0.0f;    // at the tail
  float min_vertex_distance = 0.05f;
  Gradient colors{Color{1, 1, 1, 0.8f}, Color{1, 1, 1, 0}};
  int sorting_order = 0;

  void clear() { points_.clear(); }
  const std::deque<Point>& points() const { return points_; }

  void late_update() override;
  void on_disable() override { clear(); }

 private:
  std::deque<Point> points_;
};

// Text drawn in the world (a debug readout, say), `character_size` world units per line.
class TextMesh : public ComponentOf<TextMesh> {
 public:
  std::string text;
  float character_size = 0.5f;
  Color color{1, 1, 1, 1};
  int sorting_order = 100;
};

// A small particle effect, simulated each frame in game time while its object is active.
// Visual only: it draws from a generator of its own, never from the game's random numbers.
class ParticleEffect : public ComponentOf<ParticleEffect> {
 public:
  struct Particle {
    Vec3 position;
    Vec3 velocity;
    float age = 0;
    float life = 1;
    float size = 0.2f;
    float spin = 0;
    float angle = 0;
  };

  MaterialPtr material;       // texture and blend of each particle; "_HueShift" applies
  float rate = 30;            // particles a second
  float lifetime = 0.6f;      // seconds, +-30 % per particle
  float start_size = 0.3f, end_size = 0.05f;
  float speed = 1.5f;         // initial speed, +-50 %
  float spread_degrees = 360; // cone around `direction`
  float direction_degrees = 90;
  Vec3 gravity{0, 0, 0};
  float emit_radius = 0.2f;   // particles start within this distance of the object
  float orbit = 0;            // angular speed (deg/s) about the object, for circling stars
  bool world_space = true;    // particles stay where they were emitted as the object moves
  Gradient colors{Color{1, 1, 1, 1}, Color{1, 1, 1, 0}};
  int max_particles = 64;
  int sorting_order = 50;

  const std::vector<Particle>& particles() const { return particles_; }
  void update() override;
  void on_disable() override { particles_.clear(); }

 private:
  std::vector<Particle> particles_;
  float emit_credit_ = 0;
  uint32_t rng_ = 0x9e3779b9u;
};

}  // namespace engine
