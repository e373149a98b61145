#include "scenes/character_body.h"

#include "art/catalog.h"
#include "engine/audio.h"

engine::Quat character_rest_rotation() { return engine::Quat::euler(90, 90, 90); }

engine::Object& add_upright_child(engine::Scene& s, engine::Object& root, std::string name,
                                  engine::Vec3 offset) {
  engine::Quat undo = character_rest_rotation().inverse();
  engine::Object& o = s.create(std::move(name), &root);
  o.transform().set_local_position(undo.rotate(offset));
  o.transform().set_local_rotation(undo);
  return o;
}

CharacterBody build_character_body(engine::Scene& s, const std::string& name,
                                   const std::string& tag, int facing, int layer,
                                   const CharacterShape& shape, engine::Vec3 position) {
  CharacterBody b;
  float f = facing >= 0 ? 1.0f : -1.0f;
  engine::Quat undo = character_rest_rotation().inverse();

  b.root = &s.create(name);
  b.root->set_tag(tag);
  b.root->set_layer(layer);
  b.root->transform().set_position(position);
  b.root->transform().set_rotation(character_rest_rotation());

  b.body = &b.root->add_component<engine::RigidBody>();
  b.body->set_mass(shape.mass);
  b.body->set_drag(shape.drag);
  b.body->set_freeze_rotation(true);
  // Swept, so that nothing flings it through the floor or a wall between two steps; capped, so
  // that nothing flings it across the pitch; and lifted in its super combo it shoves what is in
  // its way aside rather than launching it.
  b.body->set_continuous(true);
  // The swept sphere about the root reaches almost to the sole and past the head's sides at
  // the root's height, so a fast move stops with the shoe at the turf rather than under it.
  float sole = -(shape.shoe_center.y - shape.shoe_size.y / 2);
  b.body->set_swept_radius(0.9f * sole);
  b.body->set_max_speed(shape.max_speed);
  b.body->set_pushes_at_speed(false);
  auto& head = b.root->add_component<engine::SphereCollider>();
  head.radius = shape.head_radius;
  head.center = undo.rotate(shape.head_center);
  if (shape.head_material) head.material = shape.head_material;
  b.sound = &b.root->add_component<engine::SoundSource>();

  // The face, on a spring hinge.
  b.face = &add_upright_child(s, *b.root, "Face", shape.head_center);
  b.face->transform().set_local_scale({f, 1, 1});
  b.face_renderer = &b.face->add_component<engine::Renderer>();
  b.face_renderer->shared_material = engine::make_material(name + " face");
  b.face_renderer->size = {shape.face_size, shape.face_size};
  b.face_renderer->sorting_order = 10;
  b.hinge = &b.face->add_component<engine::HingeJoint>();
  b.hinge->set_spring({shape.hinge_spring, shape.hinge_damper, 0});

  // The shoe: its local rotation shows the walking direction (resting at (0, 0, 180)); the
  // picture is a child that undoes that resting turn, so a turn of the shoe about its own y
  // shows as a tilt on screen.
  b.shoe = &s.create("Shoe", b.root);
  b.shoe->transform().set_local_position(undo.rotate({shape.shoe_center.x * f,
                                                      shape.shoe_center.y,
                                                      shape.shoe_center.z}));
  b.shoe->transform().set_local_euler_angles({0, 0, 180});
  engine::Quat shoe_rest = character_rest_rotation() * engine::Quat::euler(0, 0, 180);
  engine::Object& shoe_pic = s.create("ShoePicture", b.shoe);
  shoe_pic.transform().set_local_rotation(shoe_rest.inverse());
  shoe_pic.transform().set_local_scale({f, 1, 1});
  b.shoe_renderer = &shoe_pic.add_component<engine::Renderer>();
  b.shoe_renderer->shared_material =
      engine::make_material(name + " shoe", shape.shoe_picture);
  b.shoe_renderer->size = {shape.shoe_size.x * 1.35f, shape.shoe_size.y * 2.0f};
  b.shoe_renderer->sorting_order = 11;
  // The shoe's collider stays put while the picture tilts, so the body's shape never changes.
  engine::Object& shoe_solid = add_upright_child(
      s, *b.root, "ShoeCollider",
      {shape.shoe_center.x * f, shape.shoe_center.y, shape.shoe_center.z});
  auto& shoe_box = shoe_solid.add_component<engine::BoxCollider>();
  shoe_box.size = shape.shoe_size;

  // Trail from the head's centre.
  b.trail = &add_upright_child(s, *b.root, "TrailRenderer", shape.head_center);
  b.trail_renderer = &b.trail->add_component<engine::TrailRenderer>();
  b.trail_renderer->start_width = shape.head_radius * 1.6f;
  b.trail_renderer->end_width = 0;
  b.trail_renderer->time = 0.3f;
  b.trail_renderer->sorting_order = -5;
  b.trail_renderer->set_enabled(false);

  // Stars circling above the head while stunned.
  b.stun_effect = &add_upright_child(s, *b.root, "Stun",
                                     shape.head_center + engine::Vec3{0, shape.head_radius, 0});
  auto& stars = b.stun_effect->add_component<engine::ParticleEffect>();
  stars.material = engine::make_material(name + " stun", art::picture(art::Pic::StunStar));
  stars.rate = 10;
  stars.lifetime = 0.9f;
  stars.speed = 0.2f;
  stars.start_size = 0.45f;
  stars.end_size = 0.3f;
  stars.emit_radius = 0.6f;
  stars.orbit = 240;
  stars.world_space = false;
  stars.sorting_order = 20;
  b.stun_effect->set_active(false);

  // A glow around the character while it lifts the ball.
  b.combo_glow = &add_upright_child(s, *b.root, "ComboGlow", shape.head_center);
  auto& glow = b.combo_glow->add_component<engine::Renderer>();
  auto glow_mat = engine::make_material(name + " glow", art::picture(art::Pic::ComboGlow));
  glow_mat->blend = engine::BlendMode::Additive;
  glow.shared_material = glow_mat;
  glow.size = {shape.head_radius * 4, shape.head_radius * 4};
  glow.sorting_order = -4;
  b.combo_glow->set_active(false);
  return b;
}
