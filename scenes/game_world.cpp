// The Game scene's world: the camera, the stands and sky, the pitch with its walls and ceiling,
// the two goals, the ball with its shadow and trail, and the posts at the view's edges.
#include <cmath>
#include <string>

#include "art/catalog.h"
#include "engine/engine.h"
#include "match/ball_controller.h"
#include "match/crowd_reactions.h"
#include "match/match_options.h"
#include "scenes/game_refs.h"
#include "scenes/game_tuning.h"
#include "scenes/roster.h"

namespace {

namespace tw = tuning::world;
using engine::Vec2;
using engine::Vec3;

void set_layer_matrix(engine::PhysicsWorld& physics) {
  for (int layer = 0; layer < 32; ++layer) {
    // Zones and goal volumes look for the ball in play and nothing else.
    physics.set_layer_collision(tw::kLayerZones, layer, layer == tw::kLayerBall);
    physics.set_layer_collision(tw::kLayerGoals, layer, layer == tw::kLayerBall);
  }
  // The waiting ball rests on the pitch but passes through the characters.
  physics.set_layer_collision(tw::kLayerBallWaiting, tw::kLayerCharacters, false);
}

engine::Renderer& add_picture(engine::Object& o, engine::TexturePtr texture, Vec2 size,
                              int sorting_order, const std::string& material_name) {
  auto& r = o.add_component<engine::Renderer>();
  r.shared_material = engine::make_material(material_name, std::move(texture));
  r.size = size;
  r.sorting_order = sorting_order;
  return r;
}

engine::Object& add_static_box(engine::Scene& s, const std::string& name, Vec3 center, Vec3 size,
                               float roll_degrees = 0, engine::PhysicMaterialPtr material = {}) {
  engine::Object& o = s.create(name);
  o.set_layer(tw::kLayerPitch);
  o.transform().set_position(center);
  if (roll_degrees != 0) o.transform().set_euler_angles({0, 0, roll_degrees});
  auto& box = o.add_component<engine::BoxCollider>();
  box.size = size;
  box.material = std::move(material);
  return o;
}

// One goal. `side` is -1 for the left goal (the human player's) and +1 for the right one.
engine::Object* build_goal(engine::Scene& s, int side, const std::string& tag,
                           const engine::PhysicMaterialPtr& frame_material,
                           const engine::PhysicMaterialPtr& net_material) {
  float f = float(side);
  const float into_wall = 0.5f;
  const float back = tw::kWallX + into_wall;
  const float half_t = tw::kCrossbarThickness / 2;

  // The crossbar: the goal's roof, from the mouth back into the wall.
  float bar_y = tw::kCrossbarY + half_t;
  add_static_box(s, tag + "Crossbar", {f * (tw::kGoalMouthX + back) / 2, bar_y, 0},
                 {back - tw::kGoalMouthX, tw::kCrossbarThickness, 4}, 0, frame_material);

  // The net above it, up past the ceiling, its face on the mouth's line.
  float net_bottom = tw::kCrossbarY + tw::kCrossbarThickness;
  float net_top = tw::kCeilingY + tw::kWallThickness;
  add_static_box(s, tag + "Net",
                 {f * (tw::kGoalMouthX + back) / 2, (net_bottom + net_top) / 2, 0},
                 {back - tw::kGoalMouthX, net_top - net_bottom, 4}, 0, net_material);

  // The top of the front post rounds the bar's front end where it meets the net: a ball that
  // meets the end glances off.
  engine::Object& post = s.create(tag + "Post");
  post.set_layer(tw::kLayerPitch);
  post.transform().set_position({f * tw::kGoalMouthX, bar_y, 0});
  auto& tip = post.add_component<engine::SphereCollider>();
  tip.radius = half_t;
  tip.material = frame_material;

  // The volume that counts the goal: the ball must be well past the mouth.
  float inner = tw::kGoalMouthX + tw::kGoalDepthInside;
  engine::Object& volume = s.create(tag);
  volume.set_tag(tag);
  volume.set_layer(tw::kLayerGoals);
  volume.transform().set_position(
      {f * (inner + tw::kWallX) / 2, (tw::kFieldTop + tw::kCrossbarY) / 2, 0});
  auto& box = volume.add_component<engine::BoxCollider>();
  box.is_trigger = true;
  box.size = {tw::kWallX - inner, tw::kCrossbarY - tw::kFieldTop, 4};

  // The picture of the goal seen from the side, its mouth toward the middle, with the net above
  // it; drawn in front of the ball so that a ball in the goal sits inside the net. The picture
  // is painted in the pitch's units (art/world.cpp): 1.64 x 6.82, its back 0.1 in from its outer
  // edge and its mouth kWallX - kGoalMouthX further in, the turf 0.06 above its bottom, so
  // placed its frame and nets are where the ball meets them.
  const float width = 1.64f, height = 6.82f, back_in = 0.1f, turf_up = 0.06f;
  float outer_edge = tw::kWallX + back_in;
  float bottom = tw::kFieldTop - turf_up;
  engine::Object& frame = s.create(tag + "Frame");
  frame.transform().set_position({f * (outer_edge - width / 2), bottom + height / 2, tw::kGoalZ});
  // The picture's mouth faces right: the left goal shows it as painted, the right one mirrored.
  frame.transform().set_local_scale({side < 0 ? 1.0f : -1.0f, 1, 1});
  add_picture(frame, art::picture(art::Pic::GoalFrame), {width, height}, 30, tag + " frame");
  return &volume;
}

}  // namespace

void build_game_world(engine::Scene& s, GameRefs& r) {
  set_layer_matrix(s.physics());
  const art::ArenaArt& arena =
      art::arenas()[size_t(scenes::clamp_arena(engine::settings().get_int(keys::FieldIndex, 0)))];

  // Camera, with the crowd's murmur on its sound source (it falls silent at the end).
  engine::Object& cam = s.create("Main Camera");
  cam.set_tag("MainCamera");
  cam.transform().set_position(tw::kCameraPosition);
  auto& camera = cam.add_component<engine::Camera>();
  camera.orthographic_size = tw::kCameraSize;
  camera.background = arena.sky;
  auto& crowd = cam.add_component<engine::SoundSource>();
  crowd.set_clip(art::sounds().crowd);
  crowd.loop = true;
  crowd.volume = tw::kCrowdVolume;
  crowd.play_on_awake = true;
  crowd.bus = engine::SoundBus::Music;
  r.camera = &cam;

  // Stands and sky, and the strip that drifts across the sky. The backdrop is painted for the
  // shape it is drawn at here (art/world.cpp); the strip repeats its picture at the picture's
  // own proportions.
  float w = 2 * tw::kSceneryHalfWidth;
  float bg_bottom = tw::kPitchPictureTop - 0.6f;
  engine::Object& bg = s.create("Background");
  bg.transform().set_position({0, (bg_bottom + tw::kViewTop) / 2, tw::kBackgroundZ});
  add_picture(bg, arena.background, {w, tw::kViewTop - bg_bottom}, -100, "Background");
  r.background = &bg;

  engine::Object& scroller = s.create("Scroller");
  scroller.transform().set_position({0, tw::kScrollerY, tw::kScrollerZ});
  if (arena.scroller) arena.scroller->wrap = engine::WrapMode::Repeat;
  engine::Renderer& strip =
      add_picture(scroller, arena.scroller, {w, tw::kScrollerHeight}, -90, "Scroller");
  float tile_aspect = arena.scroller && arena.scroller->height() > 0
                          ? float(arena.scroller->width()) / float(arena.scroller->height())
                          : 8;
  strip.shared_material->texture_scale = {w / (tw::kScrollerHeight * tile_aspect), 1};
  r.scroller = &scroller;

  // The pitch: a solid floor whose top is where the ball's shadow sits, and the grass picture
  // reaching from a little above that line (the far side of the pitch) to below the view.
  float outer = tw::kWallX + tw::kWallThickness;
  engine::Object& field = add_static_box(
      s, "Field", {0, tw::kFieldTop - tw::kFloorThickness / 2, 0},
      {2 * outer + 2, tw::kFloorThickness, 4});
  field.set_tag("Field");
  r.field = &field;
  engine::Object& pitch = s.create("Pitch", &field);
  float pitch_mid = (tw::kPitchPictureTop + tw::kViewBottom) / 2;
  pitch.transform().set_position({0, pitch_mid, tw::kPitchZ});
  auto& pitch_renderer = pitch.add_component<engine::Renderer>();
  r.field_material = engine::make_material("Field", arena.pitch);
  pitch_renderer.shared_material = r.field_material;
  pitch_renderer.size = {w, tw::kPitchPictureTop - tw::kViewBottom};
  pitch_renderer.sorting_order = -80;

  // Walls at the pitch's ends and a ceiling: the ball can never leave the pitch.
  auto bouncy = std::make_shared<engine::PhysicMaterial>();
  bouncy->friction = 0.3f;
  bouncy->bounciness = 0.6f;
  float wall_bottom = tw::kFieldTop - tw::kFloorThickness;
  float wall_top = tw::kCeilingY + tw::kWallThickness;
  for (int side : {-1, 1}) {
    add_static_box(s, side < 0 ? "WallLeft" : "WallRight",
                   {side * (tw::kWallX + tw::kWallThickness / 2), (wall_bottom + wall_top) / 2, 0},
                   {tw::kWallThickness, wall_top - wall_bottom, 4}, 0, bouncy);
  }
  add_static_box(s, "Ceiling", {0, tw::kCeilingY + tw::kWallThickness / 2, 0},
                 {2 * outer, tw::kWallThickness, 4}, 0, bouncy);

  auto frame_material = std::make_shared<engine::PhysicMaterial>();
  frame_material->friction = 0.2f;
  frame_material->bounciness = 0.45f;
  auto net_material = std::make_shared<engine::PhysicMaterial>();
  net_material->friction = 0;
  net_material->friction_combine = engine::Combine::Minimum;  // no grip, whatever touches it
  net_material->bounciness = frame_material->bounciness;
  r.goal_left = build_goal(s, -1, "GoalLeft", frame_material, net_material);
  r.goal_right = build_goal(s, 1, "GoalRight", frame_material, net_material);

  // The ball, waiting on its own layer until the kick-off releases it.
  engine::Object& ball = s.create("Ball");
  ball.set_tag("Ball");
  ball.set_layer(tw::kLayerBallWaiting);
  ball.transform().set_position(tw::kBallStart);
  auto& body = ball.add_component<engine::RigidBody>();
  body.set_mass(tw::kBallMass);
  body.set_drag(tw::kBallDrag);
  body.set_angular_drag(tw::kBallAngularDrag);
  body.set_sleep_threshold(tw::kBallSleep);
  body.set_continuous(true);
  // Held to the ball's cap within each step too (the ball's own cap acts before the step):
  // bounced off a head that ran and jumped into it, it left at up to 25 units a second.
  body.set_max_speed(BallController::kMaxSpeed);
  // Lifted by a super combo it shoves a character in its way aside instead of launching it.
  body.set_pushes_at_speed(false);
  auto& sphere = ball.add_component<engine::SphereCollider>();
  sphere.radius = tw::kBallRadius;
  auto ball_material = std::make_shared<engine::PhysicMaterial>();
  ball_material->friction = tw::kBallFriction;
  ball_material->bounciness = tw::kBallBounce;
  ball_material->bounce_combine = engine::Combine::Maximum;
  sphere.material = ball_material;
  ball.add_component<engine::SoundSource>();
  add_picture(ball, art::picture(art::Pic::Ball), {2 * tw::kBallRadius, 2 * tw::kBallRadius}, 5,
              "Ball");
  r.ball = &ball;
  r.ball_body = &body;

  engine::Object& trail = s.create("BallTrail", &ball);
  auto& ribbon = trail.add_component<engine::TrailRenderer>();
  ribbon.time = 0.22f;
  ribbon.start_width = 1.6f * tw::kBallRadius;
  ribbon.end_width = 0;
  ribbon.colors = engine::Gradient({1, 1, 1, 0.55f}, {1, 1, 1, 0});
  ribbon.sorting_order = -6;
  r.ball_trail = &trail;

  engine::Object& shadow = s.create("BallShadow");
  shadow.transform().set_position({tw::kBallStart.x, tw::kFieldTop, 0.1f});
  shadow.transform().set_local_scale({1.5f, 0.75f, 0.001f});
  add_picture(shadow, art::picture(art::Pic::BallShadow), tw::kShadowSize, -10, "BallShadow");
  r.ball_shadow = &shadow;

  // Posts at the view's edges, one at each end of the ground; the scenery moves the border
  // objects to the edges of the view the match shows. Each draws its post as a child just
  // inside that edge (never cut in half by it), planted on the turf and topped with a pennant
  // that points into the pitch, below the HUD and the pause control at every aspect.
  float edge = tw::kCameraSize * 16.0f / 9.0f;
  for (int side : {-1, 1}) {
    const char* name = side < 0 ? "BorderLeft" : "BorderRight";
    engine::Object& border = s.create(name);
    border.transform().set_position({side * edge, tw::kBorderY, -1});
    // Mirrored on the right, so the child's +x points into the pitch on both sides.
    border.transform().set_local_scale({side < 0 ? 1.0f : -1.0f, 1, 1});
    engine::Object& post = s.create(std::string(name) + "Post", &border);
    post.transform().set_local_position({tw::kBorderSize.x / 2 + tw::kBorderInset,
                                         tw::kBorderBase + tw::kBorderSize.y / 2 - tw::kBorderY,
                                         0});
    add_picture(post, art::picture(art::Pic::Border), tw::kBorderSize, 40, name);
    (side < 0 ? r.border_left : r.border_right) = &border;
  }
}

void add_ball_controller(engine::Scene&, GameRefs& r) {
  auto& bc = r.ball->add_component<BallController>();
  const art::Sounds& sounds = art::sounds();
  bc.ballHitHead = sounds.head_hits;
  bc.ballHitGround = sounds.goal;
  bc.ballCombo = sounds.combo;
  bc.goalVoice = &r.ball->add_component<engine::SoundSource>();
  bc.comboVoice = &r.ball->add_component<engine::SoundSource>();
  // The crowd's groans and applause, over its bed, on the music's volume like the bed.
  auto& crowd = r.ball->add_component<CrowdReactions>();
  crowd.nearMiss = sounds.crowd_ooh;
  crowd.save = sounds.crowd_applause;
  crowd.mouthX = tw::kGoalMouthX;
  crowd.voice = &r.ball->add_component<engine::SoundSource>();
  crowd.voice->bus = engine::SoundBus::Music;
  crowd.voice->volume = tw::kCrowdReactionVolume;
  bc.throwSpeed = tw::kThrowSpeed;
  bc.ballStartingPosition = tw::kBallStart;
  bc.ballShadow = r.ball_shadow;
  r.ball_controller = &bc;
}

CharacterShape game_character_shape(engine::Scene& s, float jump_speed, float jump_height) {
  CharacterShape shape;
  float g = std::fabs(s.physics().gravity().y);
  float takeoff = std::sqrt(2 * (g > 0 ? g : 9.81f) * jump_height);
  shape.mass = 2 * jump_speed / takeoff;
  shape.max_speed = tw::kCharacterMaxSpeed;
  shape.head_material = std::make_shared<engine::PhysicMaterial>();
  shape.head_material->friction = tw::kHeadFriction;
  shape.head_material->friction_combine = engine::Combine::Minimum;
  return shape;
}

