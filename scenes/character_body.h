// The body that both characters share: a big head with one shoe.
//
//   root   tagged "PlayerHead"/"EnemyHead"; RigidBody (rotation frozen: the character turns only
//          when turned directly), the head's SphereCollider, a SoundSource. Its resting rotation
//          is Euler (90, 90, 90), the pose the super combo turns from and returns to; the
//          children below undo that turn so that they sit upright in the world.
//   "Face" the head's picture (Renderer, the face is its material's main texture) and the
//          HingeJoint that tilts it on a spring.
//   "Shoe" the shoe: its local rotation shows the walking direction; its child draws it.
//   "ShoeCollider"  the shoe's BoxCollider (part of the root's shape; it does not turn).
//   "TrailRenderer"  the motion trail, off until the character jumps.
//   "Stun", "ComboGlow"  effects, hidden until needed.
// Trigger zones are added by the character's own step (they differ between the two sides).
#pragma once

#include <memory>
#include <string>

#include "engine/audio.h"
#include "engine/object.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/scene.h"

struct CharacterShape {
  float head_radius = 0.8f;
  engine::Vec3 head_center{0, 0.2f, 0};  // from the root, in world axes
  engine::Vec3 shoe_center{0.2f, -0.85f, 0};
  engine::Vec3 shoe_size{0.95f, 0.32f, 0.6f};
  float face_size = 1.75f;                // the face picture's width and height
  float mass = 5;
  float drag = 0;
  float max_speed = 0;  // units a second, 0: no cap
  float hinge_spring = 400;
  float hinge_damper = 30;
  std::shared_ptr<engine::PhysicMaterial> head_material;  // null: the default surface
  engine::TexturePtr shoe_picture;                         // each side's own boot
};

struct CharacterBody {
  engine::Object* root = nullptr;
  engine::RigidBody* body = nullptr;
  engine::Object* face = nullptr;
  engine::Renderer* face_renderer = nullptr;
  engine::HingeJoint* hinge = nullptr;
  engine::Object* shoe = nullptr;
  engine::Renderer* shoe_renderer = nullptr;
  engine::Object* trail = nullptr;
  engine::TrailRenderer* trail_renderer = nullptr;
  engine::Object* stun_effect = nullptr;
  engine::Object* combo_glow = nullptr;
  engine::SoundSource* sound = nullptr;
};

// The character's resting rotation.
engine::Quat character_rest_rotation();

// Adds a child placed at a world-axis offset from the root, upright in the world while the root
// rests (its local placement undoes the root's resting turn).
engine::Object& add_upright_child(engine::Scene& s, engine::Object& root, std::string name,
                                  engine::Vec3 offset);

// `facing` is +1 for a character that looks right (the player), -1 for one that looks left
// (the bot: its face and shoe are mirrored). `layer` is the physics layer of the body.
CharacterBody build_character_body(engine::Scene& s, const std::string& name,
                                   const std::string& tag, int facing, int layer,
                                   const CharacterShape& shape, engine::Vec3 position);
