#include "engine/engine.h"
#include "match/cup.h"
#include "match/match_options.h"
#include "match/pitch_bounds.h"
#include "menu/sound_options.h"
#include "scenes/game_refs.h"
#include "scenes/game_tuning.h"
#include "scenes/scenes.h"
#include "scenes/turn_card.h"

namespace scenes {

namespace {

// The ball and the characters never pass the side walls, whatever moves them, and the ball never
// sinks into the turf or the ceiling.
void add_pitch_bounds(GameRefs& r) {
  namespace tw = tuning::world;
  constexpr float kCharacterHalfWidth = 0.8f;  // the head's radius; the shoe stays inside it
  auto bound = [](engine::Object* o, float half_width) -> PitchBounds* {
    if (!o) return nullptr;
    auto& b = o->add_component<PitchBounds>();
    b.min_x = -tw::kWallX + half_width;
    b.max_x = tw::kWallX - half_width;
    return &b;
  };
  if (PitchBounds* b = bound(r.ball, tw::kBallRadius)) {
    b->min_y = tw::kFieldTop + tw::kBallRadius - tw::kBallSink;
    b->max_y = tw::kCeilingY - tw::kBallRadius + tw::kBallSink;
  }
  // Characters: the head's top stays under the ceiling, and turning over in a super combo
  // (the shoe swung out to 1.2 from the middle) they keep clear of the walls.
  // And a character with the other standing on its head, squeezed under a crossbar, is not
  // pressed into the turf (seen: its shoe 0.44 under it); its sole is 1.01 below its origin.
  constexpr float kCharacterTop = 1.0f;      // the head's top above the body's origin
  constexpr float kCharacterSole = 1.01f;
  constexpr float kTurningHalfWidth = 1.2f;
  for (engine::Object* o : {r.player_object, r.enemy_object, r.player2_object})
    if (PitchBounds* b = bound(o, kCharacterHalfWidth)) {
      b->min_y = tw::kFieldTop + kCharacterSole - tw::kBallSink;
      b->max_y = tw::kCeilingY - kCharacterTop;
      b->turning_inset = kTurningHalfWidth - kCharacterHalfWidth;
    }
}

}  // namespace

// Components are awoken in the order in which they are created. The match controller must be
// created after the pause manager (which would otherwise undo the tutorial's pause) and before
// the ball and the characters (which read GameController::instace when they are created).
void build_game(engine::Scene& s) {
  sound_options::apply();
  keep_to_open_choices();
  GameRefs r;
  // A cup match is always one player against the bot.
  r.two_players = !cup::playing() && players_count(engine::settings().get_int(keys::Players, 1)) == 2;
  build_game_world(s, r);
  build_game_ui(s, r);
  build_game_controls_ui(s, r);
  add_pause_manager(s, r);
  add_game_controller(s, r);
  add_cup_match(s, r);
  add_ball_controller(s, r);
  build_player(s, r);
  if (r.two_players)
    build_player2(s, r);
  else
    build_bot(s, r);
  add_controls(s, r);
  build_show(s, r);
  add_instant_replay(s, r);
  add_pitch_bounds(r);
  add_turn_device_card(s);
}

void register_all(engine::Engine& engine) {
  engine.register_scene(kStartup, build_startup);
  engine.register_scene(kMenu, build_menu);
  engine.register_scene(kGame, build_game);
  // M mutes and unmutes anywhere: during a replay too, which it does not end.
  engine.set_keys_kept_through_replay({engine::Key::M});
}

}  // namespace scenes
