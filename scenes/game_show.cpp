// The show of the Game scene: the goal and time-up announcements, the HUD slide-in and the
// 3-2-1 countdown of the kick-off, the hit burst the ball leaves on heads, and the decorations
// (borders at the view's edges, drifting clouds, turning rays, pulsing letters).
#include <iterator>
#include <vector>

#include "art/catalog.h"
#include "art/ui.h"
#include "engine/render.h"
#include "engine/scene.h"
#include "match/ball_controller.h"
#include "match/counter_controller.h"
#include "match/game_controller.h"
#include "match/goal_animation.h"
#include "match/gui_start_load.h"
#include "player/animated_atlas.h"
#include "player/change_material_hue.h"
#include "scenery/bg_anim.h"
#include "scenery/boarder_scaler.h"
#include "scenery/goal_impact.h"
#include "scenery/heart_beat_animation_effect.h"
#include "scenery/presentation.h"
#include "scenery/texture_scroller.h"
#include "scenes/game_refs.h"
#include "scenes/game_tuning.h"
#include "scenes/show_ui.h"

namespace {

namespace t = tuning::show;
using engine::Vec2;

// A picture that shows and never takes a touch: the announcements lie over the controls.
engine::UIImage& overlay(engine::Object& o, engine::TexturePtr pic, bool aspect = true) {
  auto& img = scenes::ui::image(o, std::move(pic), aspect);
  img.raycast_target = false;
  return img;
}

engine::Object& rays(engine::Scene& s, engine::Object* parent, Vec2 size) {
  engine::Object& o = scenes::ui::place(s, "Rays", parent, {0.5f, 0.5f}, {0, 0}, size);
  overlay(o, art::picture(art::Pic::MenuRays));
  o.add_component<BG_Anim>().speed = t::kRaysSpeed;
  return o;
}

// The copies are made turned half a turn about the vertical axis; the picture's own object
// turns back, so the picture faces the camera the right way round.
engine::Object& facing_picture(engine::Scene& s, engine::Object& root, const char* name) {
  engine::Object& o = s.create(name, &root);
  o.transform().set_local_rotation(engine::Quat::euler(0, 180, 0));
  return o;
}

void build_announcements(engine::Scene& s, GameRefs& r) {
  engine::Object& show = scenes::ui::stretch(s, "Announcements", r.announce_canvas);
  auto& ga = show.add_component<GoalAnimation>();
  ga.lettersSpeedSpawner = t::kLettersSpeedSpawner;
  ga.scaleAnimationSpeed = t::kScaleAnimationSpeed;
  ga.scaleTimes = t::kScaleTimes;
  ga.PlayWholePictureInsteadOfLetters = t::kGoalWholePicture;

  // The end-of-match sheet, under every announcement.
  engine::Object& end_dim = scenes::ui::stretch(s, "EndOfMatchDim", &show);
  overlay(end_dim, art::picture(art::Pic::Dim), false);
  auto& dim = show.add_component<EndOfMatchDim>();
  dim.sheet = &end_dim;
  dim.endPanel = r.end_panel;

  // The goal word, letter by letter, high over the pitch so both heads' faces show under it.
  // Each letter pops in; the word fades as it shrinks away.
  engine::Object& panel = scenes::ui::place(s, "GoalPanel", &show, {0.5f, 0.5f},
                                            {0, t::kGoalWordY}, t::kGoalWordSize);
  // Its rays turn under the HUD: on a canvas of their own below it, following the panel.
  engine::Object* rays_parent = &panel;
  if (r.announce_under_canvas) {
    engine::Object& under = scenes::ui::place(s, "GoalRaysPlace", r.announce_under_canvas,
                                              {0.5f, 0.5f}, {0, t::kGoalWordY}, t::kGoalWordSize);
    under.add_component<FollowShown>().source = &panel;
    rays_parent = &scenes::ui::stretch(s, "GoalRaysHolder", &under);
  }
  engine::Object& word_rays =
      rays(s, rays_parent, {t::kGoalWordSize.y * 2.2f, t::kGoalWordSize.y * 2.2f});
  auto& word_fade = panel.add_component<FadeWhileShrinking>();
  word_fade.layers.behind = {&word_rays};
  struct Letter {
    art::Pic pic, conceded;
    const char* name;
    char ch;
  };
  const Letter letters[] = {{art::Pic::LetterG, art::Pic::ConcededG, "G", 'G'},
                            {art::Pic::LetterO, art::Pic::ConcededO, "O", 'O'},
                            {art::Pic::LetterA, art::Pic::ConcededA, "A", 'A'},
                            {art::Pic::LetterL, art::Pic::ConcededL, "L", 'L'},
                            {art::Pic::LetterBang, art::Pic::ConcededBang, "Bang", '!'}};
  struct Dress {
    engine::Ref<engine::UIImage> face;
    engine::TexturePtr scored, conceded;
  };
  std::vector<Dress> dresses;
  // Evenly spaced by what each letter's picture shows, not by the pictures' boxes: a letter
  // fills its picture's width by its own shape, so "!" stands far narrower than "G".
  const float box_h = t::kGoalWordSize.y;
  const float box_w = box_h * art::kGoalLetterWidth / art::kGoalLetterHeight;
  const float to_ui = box_w / art::kGoalLetterWidth;
  float inked[std::size(letters)], total = 0;
  for (size_t i = 0; i < std::size(letters); ++i) {
    inked[i] = art::goal_letter_inked_width(letters[i].ch) * to_ui;
    total += inked[i] + (i ? t::kGoalLetterGap : 0);
  }
  float x = -total / 2;
  for (size_t i = 0; i < std::size(letters); ++i) {
    const Letter& l = letters[i];
    engine::Object& o = scenes::ui::place(s, std::string("Letter") + l.name, &panel,
                                          {0.5f, 0.5f}, {x + inked[i] / 2, 0}, {box_w, box_h});
    x += inked[i] + t::kGoalLetterGap;
    auto& pop = o.add_component<PopIn>();
    pop.from = t::kLetterPopFrom;
    pop.duration = t::kLetterPopTime;
    // The beat on a child of its own, so that the pop and the beat never fight over one scale.
    engine::Object& face = scenes::ui::stretch(s, "Beat", &o);
    dresses.push_back({&overlay(face, art::picture(l.pic)), art::picture(l.pic),
                       art::picture(l.conceded)});
    auto& beat = face.add_component<HeartBeatAnimationEffect>();
    beat.intensity = t::kLetterBeat;
    beat.animSpeed = t::kLetterBeatSpeed;
    o.set_active(false);
    ga.GoalLetters.push_back(&o);
  }
  panel.set_active(false);
  ga.GoalPanel = &panel;
  // A goal scored is gold under turning rays; one conceded is cold steel with none. With two
  // players every goal is someone's: gold.
  engine::Ref<engine::UIImage> rays_img(*word_rays.get_component<engine::UIImage>());
  const bool two_players = r.two_players;
  ga.onGoal.push_back([dresses, rays_img, two_players](int side) {
    const bool scored = side == 1 || two_players;
    for (const Dress& d : dresses)
      if (d.face) d.face->sprite = scored ? d.scored : d.conceded;
    if (rays_img) rays_img->set_enabled(scored);
  });

  // The goal in one picture.
  engine::Object& picture =
      scenes::ui::place(s, "GoalPanelPicture", &show, {0.5f, 0.5f}, {0, 120}, {1200, 560});
  overlay(picture, art::picture(art::Pic::GoalPicture));
  picture.set_active(false);
  ga.GoalPanelPicture = &picture;

  // Time up: the picture with turning rays behind it, growing with an overshoot, fading out at
  // the end of its hold; the end-of-match sheet below dims the pitch meanwhile.
  engine::Object& time_up = scenes::ui::stretch(s, "TimeUp", &show);
  engine::Object& time_up_pic =
      scenes::ui::place(s, "TimeUpPanel", &time_up, {0.5f, 0.5f}, {0, 60}, {1200, 600});
  engine::Object& time_up_art = scenes::ui::stretch(s, "TimeUpArt", &time_up_pic);
  auto& time_up_motion = time_up_art.add_component<OvershootFollower>();
  time_up_motion.hold = t::kTimeUpHold;
  time_up_motion.layers.behind = {&rays(s, &time_up_art, {1100, 1100})};
  engine::Object& time_up_face = scenes::ui::stretch(s, "TimeUpPicture", &time_up_art);
  overlay(time_up_face, art::picture(art::Pic::TimeUpPicture));
  time_up.set_active(false);
  ga.TimeUpPanel = &time_up_pic;

  ga.playerScoreBG = r.player_score_bg;
  ga.enemyScoreBG = r.enemy_score_bg;
  r.goal_animation = &ga;

  // The HUD slide-in.
  auto& gui = show.add_component<guiStartLoad>();
  gui.TimerTimer = t::kTimerTimer;
  gui.BackgroundTimer = t::kBackgroundTimer;
  gui.AvatarTimer = t::kAvatarTimer;
  gui.ScoreTimer = t::kScoreTimer;
  gui.NameTimer = t::kNameTimer;
  gui.Timer = r.hud_timer;
  gui.BackGroundGui = r.hud_background;
  gui.PlayerAvatar = r.hud_player_avatar;
  gui.EnemyAvatar = r.hud_enemy_avatar;
  gui.PlayerScore = r.hud_player_score;
  gui.EnemyScore = r.hud_enemy_score;
  gui.PlayerName = r.hud_player_name;
  gui.EnemyName = r.hud_enemy_name;
  // The HUD is out of sight behind the tutorial card and grows into place, as one piece, when
  // the kick-off starts its slide-in.
  for (engine::Object* o : {r.hud_timer, r.hud_background, r.hud_player_avatar,
                            r.hud_enemy_avatar, r.hud_player_score, r.hud_enemy_score,
                            r.hud_player_name, r.hud_enemy_name})
    if (o) o->transform().set_local_scale(t::kHudHiddenScale);
  if (engine::Object* bar = r.hud_background ? r.hud_background->parent() : nullptr) {
    auto& grow = bar->add_component<GrowIn>();
    grow.duration = t::kHudGrowSeconds;
    engine::Ref<guiStartLoad> slide(gui);
    engine::Ref<GameController> gc(r.gc);
    grow.when = [slide, gc] {
      return (slide && slide->running_routines("startAnim") > 0) ||
             (gc && (gc->gameReady || gc->gameIsFinished));
    };
  }
  // The score boxes grow in with their scores instead of waiting empty.
  for (auto [bg, score] : {std::pair{r.player_score_bg, r.hud_player_score},
                           std::pair{r.enemy_score_bg, r.hud_enemy_score}})
    if (bg && score) bg->add_component<ScaleWith>().source = score;
  r.gui_anim = &gui;
}

engine::Object& build_countdown(engine::Scene& s) {
  engine::Object& counter = s.create_template("Counter");
  counter.add_component<engine::SoundSource>();  // before the controller, which beeps at once
  auto& cc = counter.add_component<CounterController>();
  cc.beep = art::sounds().count_beep;
  cc.number = {art::picture(art::Pic::Count3), art::picture(art::Pic::Count2),
               art::picture(art::Pic::Count1)};
  engine::Object& number = facing_picture(s, counter, "Number");
  auto& rend = number.add_component<engine::Renderer>();
  rend.shared_material = engine::make_material("countdown", cc.number[0]);
  rend.size = t::kCountdownQuad;
  rend.sorting_order = 200;
  return counter;
}

engine::Object& build_hit_effect(engine::Scene& s, engine::MaterialPtr& material) {
  engine::Object& hit = s.create_template("HitEffect");
  auto& atlas = hit.add_component<AnimatedAtlas>();
  atlas.tileX = t::kHitTilesX;
  atlas.tileY = t::kHitTilesY;
  atlas.framesPerSecond = t::kHitFramesPerSecond;
  engine::Object& burst = facing_picture(s, hit, "Burst");
  auto& rend = burst.add_component<engine::Renderer>();
  // Laid over the scene with its own ink: added light would vanish on snow.
  material = engine::make_material("hit burst", art::picture(art::Pic::HitSheet));
  material->blend = engine::BlendMode::Alpha;
  // The first tile already, so a burst never shows the whole sheet in the frame it appears.
  material->texture_scale = {1.0f / t::kHitTilesX, 1.0f / t::kHitTilesY};
  material->texture_offset = {0, 1 - 1.0f / t::kHitTilesY};
  rend.shared_material = material;
  rend.size = t::kHitQuad;
  rend.sorting_order = 60;
  atlas.HitEffectRenderer = &rend;
  return hit;
}

}  // namespace

void build_show(engine::Scene& s, GameRefs& r) {
  build_announcements(s, r);
  engine::Object& counter = build_countdown(s);
  engine::Object& hit = build_hit_effect(s, r.hit_material);
  r.countdown_template = &counter;
  r.hit_template = &hit;

  engine::Object& effects = s.create("Effects");
  auto& hue = effects.add_component<ChangeMaterialHue>();
  hue.mat = r.hit_material;
  for (float h : t::kHitHues) hue.HsvHueValues.push_back({h, 1, 1});
  hue.changeTimeout = t::kHitHueTimeout;
  hue.changeDuration = t::kHitHueDuration;

  // A goal shakes the net it went into and punches the camera in.
  auto& impact = effects.add_component<GoalImpact>();
  impact.leftGoal = s.find("GoalLeftFrame");
  impact.rightGoal = s.find("GoalRightFrame");
  engine::Ref<GoalImpact> impact_ref(impact);
  r.goal_animation->onGoal.push_back([impact_ref](int side) {
    if (impact_ref) impact_ref->hit(side);
  });

  if (r.border_left && r.border_right) {
    auto& borders = effects.add_component<BoarderScaler>();
    borders.borderLeft = r.border_left;
    borders.borderRight = r.border_right;
  }
  // The strip across the sky drifts (its texture repeats).
  if (r.scroller) r.scroller->add_component<TextureScroller>().coef = t::kScrollerCoef;

  if (auto* dim = r.goal_animation->object().get_component<EndOfMatchDim>()) {
    dim->gc = r.gc;
    dim->timeUp = r.goal_animation->TimeUpPanel->parent();
  }
  // The held ball shows once the kick-off puts it in play.
  if (r.ball) {
    auto& reveal = r.ball->add_component<ShowWhenInPlay>();
    reveal.gc = r.gc;
    if (r.ball_shadow) reveal.shown.push_back(r.ball_shadow);
  }

  scenes::ui::fade_in(s);

  if (r.gc) {
    r.gc->goalAnim = r.goal_animation;
    r.gc->GUIAnim = r.gui_anim;
    r.gc->counter = &counter;
  }
  if (r.ball_controller) {
    r.ball_controller->GA = r.goal_animation;
    r.ball_controller->hitEffect = &hit;
  }
}
