// What the steps that build the Game scene hand to each other. Each step fills in its own
// section; later steps read what earlier ones made (see build_game in game_scene.cpp for the
// order, which is also the order in which the components are created and awoken).
#pragma once

#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/object.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "scenes/character_body.h"

class PauseManager;
class GameController;
class BallController;
class PlayerController;
class EnemyController;
class ButtonCooldownManager;
class PressedLook;
class GoalAnimation;
class guiStartLoad;
class EndScreenAvatarUpdater;

struct GameRefs {
  // Two people on one device (the stored "Players" is 2): the right-hand character is a second
  // human with its own controls, and there is no bot.
  bool two_players = false;

  // --- World (game_world.cpp) ---
  engine::Object* camera = nullptr;        // "Main Camera", tagged "MainCamera"; Camera + SoundSource
  engine::Object* field = nullptr;         // the pitch floor, tagged "Field"
  engine::MaterialPtr field_material;      // the pitch's material: its texture is the arena
  engine::Object* goal_left = nullptr;     // trigger volume tagged "GoalLeft"
  engine::Object* goal_right = nullptr;    // trigger volume tagged "GoalRight"
  engine::Object* ball = nullptr;          // tagged "Ball"
  engine::RigidBody* ball_body = nullptr;
  engine::Object* ball_shadow = nullptr;
  engine::Object* ball_trail = nullptr;    // child of the ball with its TrailRenderer
  engine::Object* border_left = nullptr;   // posts at the view's edges
  engine::Object* border_right = nullptr;
  engine::Object* background = nullptr;    // stands and sky behind the pitch
  engine::Object* scroller = nullptr;      // the strip that scrolls sideways

  // --- UI canvases and the HUD (game_ui.cpp) ---
  engine::Object* hud_canvas = nullptr;       // sort 0: the HUD
  engine::Object* controls_canvas = nullptr;  // sort 1: joystick, action area, pause button
  engine::Object* announce_canvas = nullptr;  // sort 2: goal and time-up announcements
  engine::Object* announce_under_canvas = nullptr;  // sort -1: what lies under the HUD (rays)
  engine::Object* panels_canvas = nullptr;    // sort 3: tutorial card, pause plane, end panel
  // HUD groups that slide in at kick-off.
  engine::Object* hud_timer = nullptr;
  engine::Object* hud_background = nullptr;
  engine::Object* hud_player_avatar = nullptr;
  engine::Object* hud_enemy_avatar = nullptr;
  engine::Object* hud_player_score = nullptr;   // carries the score UIText
  engine::Object* hud_enemy_score = nullptr;
  engine::Object* hud_player_name = nullptr;
  engine::Object* hud_enemy_name = nullptr;
  engine::Object* player_score_bg = nullptr;
  engine::Object* enemy_score_bg = nullptr;
  engine::Object* pause_button = nullptr;       // under controls_canvas
  engine::Object* pause_plane = nullptr;
  engine::Object* tutorial_panel = nullptr;     // carries the UIImage of the tutorial card
  engine::Object* tutorial_dismiss = nullptr;   // the control that dismisses it
  engine::Object* end_panel = nullptr;        // carries EndScreenAvatarUpdater
  engine::Object* win_panel = nullptr;        // children of end_panel
  engine::Object* lose_panel = nullptr;
  engine::Object* draw_panel = nullptr;
  engine::Object* left_wins_panel = nullptr;  // two players
  engine::Object* right_wins_panel = nullptr;
  engine::Object* two_player_draw_panel = nullptr;
  engine::UIRawImage* win_avatar = nullptr;   // the player's face on each panel
  engine::UIRawImage* lose_avatar = nullptr;
  engine::UIRawImage* draw_avatar = nullptr;
  engine::Object* new_best_score = nullptr;   // hidden by the match controller
  // Controls bound to the pause manager once it exists (add_pause_manager).
  engine::UIButton* pause_resume = nullptr;
  engine::UIButton* pause_restart = nullptr;
  engine::UIButton* pause_menu = nullptr;
  engine::UIButton* pause_sound = nullptr;      // the mute toggle on the pause panel
  engine::UIButton* pause_hand = nullptr;       // the layout switch on the pause panel
  engine::UIButton* pause_haptics = nullptr;    // the vibration toggle on the pause panel
  engine::UIButton* tutorial_hand = nullptr;    // and on the tutorial card
  engine::Object* replay_button = nullptr;      // offers the instant replay after a goal
  engine::UIButton* end_restart = nullptr;
  engine::UIButton* end_menu = nullptr;

  // --- Touch controls (game_controls.cpp), under controls_canvas ---
  engine::Object* action_area = nullptr;    // the five buttons are its direct children
  engine::Object* joystick_area = nullptr;
  engine::Object* ball_drag = nullptr;      // "BallDrag", over the Shoot button
  engine::UISlider* gauge_head_kick = nullptr;
  engine::UISlider* gauge_kick_in_air = nullptr;
  engine::UISlider* gauge_shoot = nullptr;
  engine::UISlider* gauge_super_combo = nullptr;
  PressedLook* button_looks[5] = {};        // Jump, Combo, HeadKick, AirShoot, Shoot
  // Two players: the right-hand player's own set, the same parts as the above.
  engine::Object* p2_action_area = nullptr;
  engine::Object* p2_joystick_area = nullptr;
  engine::UISlider* p2_gauges[4] = {};      // HeadKick, AirShoot, Shoot, Combo
  PressedLook* p2_button_looks[5] = {};

  // --- Behaviour, in creation order ---
  PauseManager* pause = nullptr;
  GameController* gc = nullptr;
  BallController* ball_controller = nullptr;
  PlayerController* player = nullptr;       // on the character's root, tagged "PlayerHead"
  engine::Object* player_object = nullptr;
  PlayerController* player2 = nullptr;      // two players: the right-hand one, tagged "EnemyHead"
  engine::Object* player2_object = nullptr;
  EnemyController* enemy = nullptr;         // on the bot's root, tagged "EnemyHead"
  engine::Object* enemy_object = nullptr;
  ButtonCooldownManager* cooldowns = nullptr;
  GoalAnimation* goal_animation = nullptr;
  guiStartLoad* gui_anim = nullptr;

  // Effects the characters share (game_player.cpp makes them).
  engine::MaterialPtr fire_material;        // "_HueShift" of the combo ball's fire
  engine::Object* ball_fire = nullptr;      // hidden child of the ball: the combo ball's fire

  // --- Show (game_show.cpp) ---
  engine::Object* countdown_template = nullptr;  // GameController::counter
  engine::Object* hit_template = nullptr;        // BallController::hitEffect
  engine::MaterialPtr hit_material;              // the bursts' shared material; its hue drifts
};

// The steps, in the order build_game runs them.
void build_game_world(engine::Scene& s, GameRefs& r);      // game_world.cpp
void build_game_ui(engine::Scene& s, GameRefs& r);         // game_ui.cpp
void build_game_controls_ui(engine::Scene& s, GameRefs& r);// game_controls.cpp
void add_pause_manager(engine::Scene& s, GameRefs& r);     // game_ui.cpp
void add_game_controller(engine::Scene& s, GameRefs& r);   // game_ui.cpp
void add_ball_controller(engine::Scene& s, GameRefs& r);   // game_world.cpp
// Both characters' body shape: a slippery head, and the mass with which a jump at `jump_speed`
// rises `jump_height` under the scene's gravity.
CharacterShape game_character_shape(engine::Scene& s, float jump_speed,
                                    float jump_height);   // game_world.cpp
void build_player(engine::Scene& s, GameRefs& r);          // game_player.cpp
void build_bot(engine::Scene& s, GameRefs& r);             // game_bot.cpp
void build_player2(engine::Scene& s, GameRefs& r);         // game_player.cpp (two players)
void add_controls(engine::Scene& s, GameRefs& r);          // game_controls.cpp
void build_show(engine::Scene& s, GameRefs& r);            // game_show.cpp
void add_instant_replay(engine::Scene& s, GameRefs& r);    // game_ui.cpp
// A stored avatar or arena the cup has still to open is put back to the first open one, before
// anything reads it; the cup's panels and lines (game_cup.cpp).
void keep_to_open_choices();
void add_cup_match(engine::Scene& s, GameRefs& r);
