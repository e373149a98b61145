// The catalogue: which picture is painted by what, at which size, and the contact sheet.
#include "art/catalog.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "art/faces.h"
#include "art/sounds.h"
#include "art/style.h"
#include "art/ui.h"
#include "art/world.h"

namespace art {

namespace {

using PaintFn = std::function<void(Canvas&)>;

// Makes a texture whose pixels are painted by `paint` when its image is first asked for, so
// building the tables below costs no painting. The callback can run long after this returns, which
// is why it holds its own copy of `paint`; whatever a painter captures must live that long too.
engine::TexturePtr lazy(std::string name, int w, int h, PaintFn paint,
                        engine::WrapMode wrap = engine::WrapMode::Clamp) {
  auto t = engine::Texture::lazy(std::move(name), w, h, [paint](engine::Image& img) {
    Canvas c(img.width, img.height);
    paint(c);
    c.to_image(img);
  });
  t->wrap = wrap;
  return t;
}

// The smallest lettering painted into each picture, noted while it is painted.
struct LetteringLog {
  // Guards `smallest`. The painting code holds it through note_lettering, so it must not be held
  // while a picture is being painted.
  std::mutex mutex;
  std::map<Pic, float> smallest;
};
LetteringLog& lettering_log() {
  static LetteringLog log;
  return log;
}
// The picture being painted on this thread, or null. picture()'s callback sets it, so lettering
// drawn for faces, portraits and arenas, which are painted without it, is not logged under a Pic.
thread_local const Pic* painting = nullptr;

// One row of the table: the size is in pixels, and the name serves both as the texture's name and
// as the caption on the contact sheet.
struct PicEntry {
  Pic id;
  const char* name;
  int w, h;
  PaintFn paint;
};

// Rows may stand in whatever order, since picture() places them by id. A Pic with no row gets a
// null texture and an empty name. An id must not appear twice: picture() would keep the last row
// and picture_name() the first.
const std::vector<PicEntry>& entries() {
  static const std::vector<PicEntry> list = {
      {Pic::Title, "title", 1024, 576, paint_title},
      {Pic::MenuBackground, "menu_background", 1024, 576, paint_menu_background},
      {Pic::MenuRays, "menu_rays", 512, 512, paint_menu_rays},
      {Pic::Logo, "logo", 1024, 320, paint_logo},
      {Pic::ButtonPlay, "button_play", 512, 200, paint_button_play},
      {Pic::ButtonSettings, "button_settings", 200, 200, paint_button_settings},
      {Pic::ButtonBack, "button_back", 200, 200, paint_button_back},
      {Pic::ArrowNext, "arrow_next", 160, 160, [](Canvas& c) { paint_arrow(c, true); }},
      {Pic::ArrowPrev, "arrow_prev", 160, 160, [](Canvas& c) { paint_arrow(c, false); }},
      {Pic::OptionRow, "option_row", 900, 150, paint_option_row},
      {Pic::ButtonPill, "button_pill", 320, 128, paint_button_pill},
      {Pic::StartPanel, "start_panel", 1000, 700, paint_start_panel},
      {Pic::ConfigPanel, "config_panel", 1000, 860, paint_config_panel},
      {Pic::ButtonSoundOn, "button_sound_on", 200, 200,
       [](Canvas& c) { paint_button_sound(c, true); }},
      {Pic::ButtonSoundOff, "button_sound_off", 200, 200,
       [](Canvas& c) { paint_button_sound(c, false); }},
      {Pic::ButtonRecords, "button_records", 200, 200, paint_button_records},
      {Pic::RecordsPanel, "records_panel", 1000, 860,
       [](Canvas& c) { paint_titled_panel(c, "RECORDS"); }},
      {Pic::IconMusic, "icon_music", 128, 128, paint_icon_music},
      {Pic::IconEffects, "icon_effects", 128, 128, paint_icon_effects},
      {Pic::QuitPanel, "quit_panel", 800, 520, paint_quit_panel},
      {Pic::ButtonQuit, "button_quit", 512, 200, paint_button_quit},
      {Pic::FocusRing, "focus_ring", 256, 256, paint_focus_ring},
      {Pic::TutorialCardLeft, "tutorial_card_left", 1400, 860,
       [](Canvas& c) { paint_tutorial_card(c, true); }},
      {Pic::ButtonHandRight, "button_hand_right", 200, 200,
       [](Canvas& c) { paint_button_hand(c, false); }},
      {Pic::ButtonHandLeft, "button_hand_left", 200, 200,
       [](Canvas& c) { paint_button_hand(c, true); }},
      {Pic::ButtonBuzzOn, "button_buzz_on", 200, 200,
       [](Canvas& c) { paint_button_buzz(c, true); }},
      {Pic::ButtonBuzzOff, "button_buzz_off", 200, 200,
       [](Canvas& c) { paint_button_buzz(c, false); }},
      {Pic::ButtonReplay, "button_replay", 200, 200, paint_button_replay},
      {Pic::ReplayBadge, "replay_badge", 512, 160, paint_replay_badge},
      {Pic::ButtonShare, "button_share", 200, 200, paint_button_share},
      {Pic::HudBar, "hud_bar", 1024, 128, paint_hud_bar},
      {Pic::ScoreBgPlayer, "score_bg_player", 200, 160, [](Canvas& c) { paint_score_bg(c, true); }},
      {Pic::ScoreBgEnemy, "score_bg_enemy", 200, 160, [](Canvas& c) { paint_score_bg(c, false); }},
      {Pic::PortraitFrame, "portrait_frame", 200, 200, paint_portrait_frame},
      {Pic::PictureFrame, "picture_frame", 320, 200, paint_picture_frame},
      {Pic::ClockBack, "clock_back", 512, 64, paint_clock_back},
      {Pic::ClockFill, "clock_fill", 512, 64, paint_clock_fill},
      {Pic::ButtonJump, "button_jump", 256, 256,
       [](Canvas& c) { paint_action_button(c, Action::Jump); }},
      {Pic::ButtonCombo, "button_combo", 256, 256,
       [](Canvas& c) { paint_action_button(c, Action::Combo); }},
      {Pic::ButtonHeadKick, "button_head_kick", 256, 256,
       [](Canvas& c) { paint_action_button(c, Action::HeadKick); }},
      {Pic::ButtonAirShoot, "button_air_shoot", 256, 256,
       [](Canvas& c) { paint_action_button(c, Action::AirShoot); }},
      {Pic::ButtonShoot, "button_shoot", 256, 256,
       [](Canvas& c) { paint_action_button(c, Action::Shoot); }},
      {Pic::JoystickArea, "joystick_area", 1056, 160, paint_joystick_area},
      {Pic::MoveTarget, "move_target", 128, 160, paint_move_target},
      {Pic::ButtonPause, "button_pause", 160, 160, paint_button_pause},
      {Pic::CooldownRing, "cooldown_ring", 256, 256, paint_cooldown_ring},
      {Pic::ReadyRing, "ready_ring", 256, 256, paint_ready_ring},
      {Pic::BallIcon, "ball_icon", 128, 128, paint_ball_icon},
      {Pic::TutorialCard, "tutorial_card", 1400, 860,
       [](Canvas& c) { paint_tutorial_card(c, false); }},
      {Pic::TapToStart, "tap_to_start", 640, 160, paint_tap_to_start},
      {Pic::Dim, "dim", 64, 64, paint_dim},
      {Pic::PausePanel, "pause_panel", 800, 700, paint_pause_panel},
      {Pic::ButtonResume, "button_resume", 220, 220,
       [](Canvas& c) { paint_pause_button(c, PauseControl::Resume); }},
      {Pic::ButtonRestart, "button_restart", 220, 220,
       [](Canvas& c) { paint_pause_button(c, PauseControl::Restart); }},
      {Pic::ButtonMenu, "button_menu", 220, 220,
       [](Canvas& c) { paint_pause_button(c, PauseControl::Menu); }},
      {Pic::WinPanel, "win_panel", 900, 760, [](Canvas& c) { paint_end_panel(c, true); }},
      {Pic::LosePanel, "lose_panel", 900, 760, [](Canvas& c) { paint_end_panel(c, false); }},
      {Pic::DrawPanel, "draw_panel", 900, 760, paint_draw_panel},
      {Pic::LeftWinsPanel, "left_wins_panel", 900, 760,
       [](Canvas& c) { paint_end_panel(c, true, "LEFT WINS"); }},
      {Pic::RightWinsPanel, "right_wins_panel", 900, 760,
       [](Canvas& c) { paint_end_panel(c, true, "RIGHT WINS"); }},
      {Pic::TurnDevice, "turn_device", 900, 1000, paint_turn_device},
      {Pic::Count1, "count_1", 256, 320, [](Canvas& c) { paint_count(c, 1); }},
      {Pic::Count2, "count_2", 256, 320, [](Canvas& c) { paint_count(c, 2); }},
      {Pic::Count3, "count_3", 256, 320, [](Canvas& c) { paint_count(c, 3); }},
      {Pic::LetterG, "letter_g", 200, 256, [](Canvas& c) { paint_goal_letter(c, 'G'); }},
      {Pic::LetterO, "letter_o", 200, 256, [](Canvas& c) { paint_goal_letter(c, 'O'); }},
      {Pic::LetterA, "letter_a", 200, 256, [](Canvas& c) { paint_goal_letter(c, 'A'); }},
      {Pic::LetterL, "letter_l", 200, 256, [](Canvas& c) { paint_goal_letter(c, 'L'); }},
      {Pic::LetterBang, "letter_bang", 200, 256, [](Canvas& c) { paint_goal_letter(c, '!'); }},
      {Pic::ConcededG, "conceded_g", 200, 256, [](Canvas& c) { paint_goal_letter(c, 'G', true); }},
      {Pic::ConcededO, "conceded_o", 200, 256, [](Canvas& c) { paint_goal_letter(c, 'O', true); }},
      {Pic::ConcededA, "conceded_a", 200, 256, [](Canvas& c) { paint_goal_letter(c, 'A', true); }},
      {Pic::ConcededL, "conceded_l", 200, 256, [](Canvas& c) { paint_goal_letter(c, 'L', true); }},
      {Pic::ConcededBang, "conceded_bang", 200, 256,
       [](Canvas& c) { paint_goal_letter(c, '!', true); }},
      {Pic::GoalPicture, "goal_picture", 1024, 320, paint_goal_picture},
      {Pic::TimeUpPicture, "time_up", 1024, 320, paint_time_up},
      {Pic::Ball, "ball", 128, 128, paint_ball},
      {Pic::BallShadow, "ball_shadow", 128, 64, paint_ball_shadow},
      {Pic::GoalFrame, "goal_frame", 119, 496, paint_goal_frame},
      {Pic::Border, "border", 128, 864, paint_border},
      {Pic::ShoePlayer, "shoe_player", 256, 128, paint_player_shoe},
      {Pic::ShoeBot, "shoe_bot", 256, 128, paint_bot_shoe},
      {Pic::HitSheet, "hit_sheet", 512, 512, paint_hit_sheet},
      {Pic::StunStar, "stun_star", 96, 96, paint_stun_star},
      {Pic::ComboGlow, "combo_glow", 256, 256, paint_combo_glow},
      {Pic::Fire, "fire", 128, 128, paint_fire},
      {Pic::Spark, "spark", 64, 64, paint_spark},
      {Pic::ButtonCup, "button_cup", 400, 200, paint_button_cup},
      {Pic::Padlock, "padlock", 160, 200, paint_padlock},
      {Pic::CupPanel, "cup_panel", 1000, 860, paint_cup_panel},
      {Pic::StageCard, "stage_card", 300, 520, paint_stage_card},
      {Pic::TrophyPanel, "trophy_panel", 900, 760, paint_trophy_panel},
  };
  return list;
}

// Sizes of the avatars' and the arenas' pictures.
constexpr int kFacePx = 256;
// These sizes are used by both the lazy textures and paint_every_picture_afresh, so the two paint
// at the same resolution.
constexpr int kPitchW = 1024, kPitchH = 256;
constexpr int kBackdropW = 1024, kBackdropH = 512;
constexpr int kStripW = 1024, kStripH = 128;

// Indexed by the same number that is cast to Face, so the order must follow the enum, with one
// name for each value below Face::Count.
const char* const kFaceNames[] = {"normal", "hit", "jump", "down", "sad", "happy", "stun"};

}  // namespace

// Built once, on the first call, and kept for the rest of the program, so the reference stays
// good. The position in the list is the avatar number that the face and portrait painters take.
const std::vector<AvatarArt>& avatars() {
  static const std::vector<AvatarArt> list = [] {
    std::vector<AvatarArt> v;
    for (int i = 0; i < avatar_count(); ++i) {
      AvatarArt a;
      a.name = avatar_name(i);
      std::string base = a.name;
      // Only the texture names are lowered: an avatar called "Bob" would give "bob_normal" and
      // "bob_portrait", while a.name keeps its capitals for the sheet.
      std::transform(base.begin(), base.end(), base.begin(), ::tolower);
      for (int f = 0; f < int(Face::Count); ++f)
        a.faces[f] = lazy(base + "_" + kFaceNames[f], kFacePx, kFacePx,
                          [i, f](Canvas& c) { paint_face(c, i, Face(f)); });
      a.portrait =
          lazy(base + "_portrait", kFacePx, kFacePx, [i](Canvas& c) { paint_portrait(c, i); });
      a.trail = avatar_trail(i);
      a.fire_hue = avatar_fire_hue(i);
      a.color = avatar_color(i);
      v.push_back(std::move(a));
    }
    return v;
  }();
  return list;
}

// Built once like the avatars, with the position as the arena number. The pitch and the scroller
// repeat because they are laid side by side; the background keeps the default clamp.
const std::vector<ArenaArt>& arenas() {
  static const std::vector<ArenaArt> list = [] {
    std::vector<ArenaArt> v;
    for (int i = 0; i < arena_count(); ++i) {
      ArenaArt a;
      a.name = arena_name(i);
      std::string base = "arena" + std::to_string(i);
      a.pitch = lazy(base + "_pitch", kPitchW, kPitchH, [i](Canvas& c) { paint_pitch(c, i); },
                     engine::WrapMode::Repeat);
      a.background = lazy(base + "_background", kBackdropW, kBackdropH,
                          [i](Canvas& c) { paint_background(c, i); });
      a.scroller = lazy(base + "_scroller", kStripW, kStripH, [i](Canvas& c) { paint_scroller(c, i); },
                        engine::WrapMode::Repeat);
      a.sky = arena_sky(i);
      v.push_back(std::move(a));
    }
    return v;
  }();
  return list;
}

// The table has a slot for each value below Pic::Count, null until a row fills it. A value at or
// past the end, Pic::Count included, gives null instead of reading beyond the table.
engine::TexturePtr picture(Pic p) {
  static const std::vector<engine::TexturePtr> pics = [] {
    std::vector<engine::TexturePtr> v(static_cast<size_t>(Pic::Count));
    for (const PicEntry& s : entries())
      v[size_t(s.id)] = lazy(s.name, s.w, s.h, [id = s.id, paint = s.paint](Canvas& c) {
        // A painter may itself ask for another lazy picture, which then paints inside this one.
        // Putting the outer value back afterwards keeps the rest of the outer picture's lettering
        // under its own id; at the outermost level it goes back to null.
        const Pic* outer = painting;
        painting = &id;
        paint(c);
        painting = outer;
      });
    return v;
  }();
  size_t i = size_t(p);
  return i < pics.size() ? pics[i] : nullptr;
}

// Paints straight onto new canvases and bypasses the textures, so the work is done again on each
// call and nothing is kept. The count returned is avatars times (faces + 1), plus three for each
// arena, plus the rows of entries().
int paint_every_picture_afresh() {
  int n = 0;
  auto paint = [&](int w, int h, const PaintFn& fn) {
    Canvas c(w, h);
    fn(c);
    // The conversion from canvas to image is done here as well, as it is when a lazy texture
    // paints; the result is then dropped.
    engine::Image img(w, h);
    c.to_image(img);
    ++n;
  };
  for (int i = 0; i < avatar_count(); ++i) {
    for (int f = 0; f < int(Face::Count); ++f)
      paint(kFacePx, kFacePx, [i, f](Canvas& c) { paint_face(c, i, Face(f)); });
    paint(kFacePx, kFacePx, [i](Canvas& c) { paint_portrait(c, i); });
  }
  for (int i = 0; i < arena_count(); ++i) {
    paint(kPitchW, kPitchH, [i](Canvas& c) { paint_pitch(c, i); });
    paint(kBackdropW, kBackdropH, [i](Canvas& c) { paint_background(c, i); });
    paint(kStripW, kStripH, [i](Canvas& c) { paint_scroller(c, i); });
  }
  // The painters are called directly, without picture()'s wrapper, so this run does not set
  // `painting` for them.
  for (const PicEntry& e : entries()) paint(e.w, e.h, e.paint);
  return n;
}

// Does nothing when no catalogue picture is being painted on this thread, or for a size of zero or
// less, which would otherwise become the minimum for good.
void note_lettering(float cap_px) {
  if (!painting || cap_px <= 0) return;
  LetteringLog& log = lettering_log();
  std::lock_guard lock(log.mutex);
  // try_emplace stores the size only if the picture has no entry yet; otherwise the smaller one
  // stays. Sizes 30, 18 and 24 noted in turn leave 18.
  auto [it, fresh] = log.smallest.try_emplace(*painting, cap_px);
  if (!fresh) it->second = std::min(it->second, cap_px);
}

// Returns 0 when no lettering was noted for the picture, and also for a Pic that has no texture.
float smallest_lettering(Pic p) {
  // This must come before the lock: painting can call note_lettering, which takes the same mutex,
  // and a thread that already held it would block on itself.
  if (engine::TexturePtr t = picture(p)) t->image();  // painted, if it was not yet
  LetteringLog& log = lettering_log();
  std::lock_guard lock(log.mutex);
  auto it = log.smallest.find(p);
  return it == log.smallest.end() ? 0 : it->second;
}

// A linear search, with "" for an id that has no row. The pointers are to string literals, so
// callers may keep them.
const char* picture_name(Pic p) {
  for (const PicEntry& s : entries())
    if (s.id == p) return s.name;
  return "";
}

// The sounds are made on the first call, which bears the whole cost; later calls return the same
// set.
const Sounds& sounds() {
  static const Sounds s = make_sounds();
  return s;
}

// The list is written out by hand, so a clip added to Sounds must be added here too. Calling this
// makes the sounds if they do not exist yet.
std::vector<engine::ClipPtr> all_clips() {
  const Sounds& s = sounds();
  std::vector<engine::ClipPtr> v = {s.start_whistle, s.end_whistle, s.out_of_time,
                                    s.win_jingle,    s.lose_jingle};
  v.insert(v.end(), s.head_hits.begin(), s.head_hits.end());
  v.insert(v.end(), {s.goal, s.combo, s.stun, s.tap, s.click, s.crowd, s.menu_tune});
  v.insert(v.end(), {s.jump, s.shot, s.kick_up, s.header, s.count_beep, s.clock_tick, s.time_up,
                     s.crowd_ooh, s.crowd_applause});
  return v;
}

// ----- Contact sheet --------------------------------------------------------------------------

namespace {

// The fire as the game tints it: the hue turned by `degrees`.
engine::Image hue_turned(const engine::Image& img, float degrees) {
  // Starting from a copy keeps the alpha, since only the three colour channels are rewritten
  // below.
  engine::Image out = img;
  float a = degrees * engine::kDegToRad;
  float cs = std::cos(a), sn = std::sin(a);
  // Rotation about the grey axis.
  float k = (1 - cs) / 3, s3 = sn / std::sqrt(3.0f);
  // Each row sums to cs + 3k = 1, so greys keep their value. At 120 degrees cs is -0.5 and k and
  // s3 are both 0.5, so the rows become {0,0,1}, {1,0,0} and {0,1,0}: pure red turns to pure
  // green.
  float m[3][3] = {{cs + k, k - s3, k + s3}, {k + s3, cs + k, k - s3}, {k - s3, k + s3, cs + k}};
  for (auto& p : out.pixels) {
    float r = p.r, g = p.g, b = p.b;
    // Turning a strong colour can leave the 0 to 255 range, and converting such a float to uint8_t
    // is undefined. Red 255 turned by 60 degrees gives 170, 170 and -85; the last is clamped to 0.
    auto q = [](float v) { return uint8_t(std::clamp(v, 0.0f, 255.0f)); };
    p.r = q(m[0][0] * r + m[0][1] * g + m[0][2] * b);
    p.g = q(m[1][0] * r + m[1][1] * g + m[1][2] * b);
    p.b = q(m[2][0] * r + m[2][1] * g + m[2][2] * b);
  }
  return out;
}

// The pen for the contact sheet. With a null canvas the drawing calls do nothing, yet section()
// and flow() still move `y`, so the same layout code can first measure the sheet and then draw it.
class Sheet {
 public:
  static constexpr float kWidth = 2048;
  explicit Sheet(Canvas* c) : c_(c) {}
  // The top of the next free row, in sheet pixels. section() and flow() advance it, and lay_out
  // also sets it directly for the rows it places by hand.
  float y = 0;

  // The plate reaches 6 pixels beyond the picture on each side, so callers must leave that much
  // room around it.
  void backdrop(float x, float yy, float w, float h, Color tone) {
    if (!c_) return;
    c_->fill(Path::rounded_rect(x - 6, yy - 6, w + 12, h + 12, 10), tone);
    // A faint checker shows what is transparent.
    Layer l(*c_, x, yy, w, h, 0);
    // Cells are 16 wide and 32 apart, and odd rows start 16 further right, which makes the
    // checker: with yy = 100, the row at 116 is row 1 and is shifted.
    for (float cy = yy; cy < yy + h; cy += 16)
      for (float cx = x + (int((cy - yy) / 16) % 2 ? 16.0f : 0.0f); cx < x + w; cx += 32)
        l.canvas.fill(Path::rect(cx, cy, 16, 16), Color{1, 1, 1, 0.06f});
    l.commit(*c_);
  }
  void image(const engine::Image& img, float x, float yy, float w, float h) {
    if (c_) c_->draw_image(img, x, yy, w, h);
  }
  void text(const std::string& s, Vec2 at, float size, Color col, Align align = Align::Left) {
    if (!c_) return;
    // `at.y` is the vertical middle of the capitals, so the baseline goes half a cap height below
    // it.
    Path p = text_path(s, size, {at.x, at.y + cap_height(size) / 2}, align);
    // The outline is stroked first so that the fill covers its inner half. At size 24 the stroke
    // is 3.84 wide, of which about 1.92 shows around the letters.
    c_->stroke(p, size * 0.16f, style::kInk);
    c_->fill(p, col);
  }
  // Takes 120 pixels in all: from y = 150 the band is drawn at 180 and the content starts at 270,
  // which leaves 26 below the 64-pixel band.
  void section(const std::string& title) {
    y += 30;
    if (c_) {
      c_->fill(Path::rounded_rect(24, y, kWidth - 48, 64, 20),
               Paint::linear({0, 0}, {kWidth, 0}, {{0, rgb(0xff8a1e)}, {1, rgb(0xe8362e)}}));
      text(title, {48, y + 32}, 40, rgb(0xffffff));
    }
    y += 90;
  }
  // Pictures in rows that wrap, each scaled to `height` (wide ones are capped) with its name.
  void flow(const std::vector<std::pair<engine::TexturePtr, std::string>>& items, float height,
            float max_w = 900) {
    float x = 40;
    for (auto& [tex, name] : items) {
      // The height is worked out again from the capped width to keep the proportions. The 1024 by
      // 128 HUD bar at height 140 would be 1120 wide; capped at 760 it is drawn 95 high.
      float w = std::min(max_w, height * float(tex->width()) / float(tex->height()));
      float h = w * float(tex->height()) / float(tex->width());
      // Wraps when the picture would cross the 40-pixel right margin. The 70 added to the height
      // leaves room for the caption, which is centred 28 below the picture.
      if (x + w > kWidth - 40) {
        x = 40;
        y += height + 70;
      }
      backdrop(x, y, w, h, rgb(0x3a4f7a));
      // The image is asked for only when drawing, so the measuring pass does not paint these
      // pictures; it needs just their sizes.
      if (c_) image(tex->image(), x, y, w, h);
      // An item takes at least 190 pixels so that names do not run into each other. The goal frame
      // at height 220 is about 53 wide: its name is centred at x + 95, not under its middle, and
      // the next item starts at x + 230.
      text(name, {std::max(x + w / 2, x + 95), y + h + 28}, 21, rgb(0xdfe6f5), Align::Center);
      x += std::max(w, 190.0f) + 40;
    }
    // Moves down by the full nominal height, even when capped pictures in the last row are
    // shorter.
    y += height + 80;
  }

 private:
  // Not owned. Null in the measuring pass.
  Canvas* c_;
};

// Lays out the whole sheet from the top. `c` must be the canvas that `s` was made with, or null
// for both. Whatever moves s.y has to stay outside the `if (c)` blocks, or the measured height and
// the drawn one would differ.
void lay_out(Sheet& s, Canvas* c) {
  s.y = 30;
  if (c) {
    style::Lettering st;
    st.size = 90;
    st.max_width = 1200;
    style::lettering(*c, "NOGGIN ART", {Sheet::kWidth / 2, 80}, st);
  }
  s.y = 150;

  s.section("AVATARS: normal, hit, jump, down, sad, happy, stun, portrait, trail, fire");
  // Copied once for each layout and tinted anew for each avatar below. It is fetched outside the
  // canvas check, so the measuring pass paints the fire as well.
  engine::Image fire = picture(Pic::Fire)->image();
  for (const AvatarArt& a : avatars()) {
    float row = s.y;
    s.text(a.name, {40, row + 90}, 44, a.color);
    float x = 220;
    // Runs one step past the last face; that extra step is the portrait.
    for (int f = 0; f <= int(Face::Count); ++f) {
      const engine::TexturePtr& t = f < int(Face::Count) ? a.faces[f] : a.portrait;
      s.backdrop(x, row, 180, 180, rgb(0x4a86c8));
      if (c) s.image(t->image(), x, row, 180, 180);
      s.text(f < int(Face::Count) ? kFaceNames[f] : "portrait", {x + 90, row + 204}, 24,
             rgb(0xffffff), Align::Center);
      x += 200;
    }
    if (c) {
      // The trail's colours over a dark strip, and the fire in its hue.
      c->fill(Path::rounded_rect(x, row + 60, 120, 60, 12), rgb(0x1a2140));
      // Dividing by 59 makes the 60 slices run from exactly 0 to exactly 1, both ends of the
      // trail. They start about 2.03 pixels apart and are 2.2 wide, so they overlap and leave no
      // gaps.
      for (int i = 0; i < 60; ++i) {
        float t = float(i) / 59.0f;
        c->fill(Path::rect(x + 120 * t, row + 66, 2.2f, 48), a.trail.evaluate(t));
      }
      c->draw_image(hue_turned(fire, a.fire_hue), x + 140, row + 40, 100, 100);
    }
    s.y = row + 240;
  }

  s.section("ARENAS: preview, pitch tiled twice, scroller tiled twice on the sky colour");
  for (const ArenaArt& a : arenas()) {
    float row = s.y;
    s.text(a.name, {40, row + 20}, 36, rgb(0xffffff));
    row += 50;
    if (c) {
      // A preview of the arena as the game layers it.
      c->fill(Path::rect(40, row, 640, 360), a.sky);
      // Later layers cover earlier ones, so the order matters: sky, background, scroller, pitch.
      // The background ends at 320 of the 360 rows, and the pitch, from 250 to 360, covers the
      // rest.
      s.image(a.background->image(), 40, row, 640, 320);
      s.image(a.scroller->image(), 40, row + 20, 640, 80);
      s.image(a.pitch->image(), 40, row + 250, 640, 110);
      // The copies start at 720 and 1360 and are 640 wide, so they touch: a picture that does not
      // tile shows a seam at 1360.
      for (int k = 0; k < 2; ++k) {
        s.image(a.pitch->image(), 720 + 640.0f * float(k), row, 640, 160);
        c->fill(Path::rect(720 + 640.0f * float(k), row + 190, 640, 80), a.sky);
        s.image(a.scroller->image(), 720 + 640.0f * float(k), row + 190, 640, 80);
      }
      c->fill(Path::rect(720, row + 300, 1280, 60), a.sky);
      s.text("sky", {740, row + 330}, 26, rgb(0xffffff));
    }
    // `row` was already moved 50 past the arena's name, so each arena takes 450 pixels: the name,
    // the 360 of the preview and a gap of 40.
    s.y = row + 400;
  }

  // Pairs each picture with its caption. Each id listed needs a row in entries(), because flow()
  // reads the texture's size without a null check. The lists below are chosen by hand, so a new
  // catalogue row does not appear on the sheet by itself.
  auto items = [](std::initializer_list<Pic> ps) {
    std::vector<std::pair<engine::TexturePtr, std::string>> v;
    for (Pic p : ps) v.push_back({picture(p), picture_name(p)});
    return v;
  };
  s.section("PITCH");
  s.flow(items({Pic::Ball, Pic::BallShadow, Pic::GoalFrame, Pic::Border, Pic::ShoePlayer,
                Pic::ShoeBot}),
         220);
  s.section("CONTROLS AND HUD");
  s.flow(items({Pic::ButtonJump, Pic::ButtonCombo, Pic::ButtonHeadKick, Pic::ButtonAirShoot,
                Pic::ButtonShoot, Pic::CooldownRing, Pic::ReadyRing, Pic::ButtonPause, Pic::BallIcon}),
         170);
  s.flow(items({Pic::JoystickArea, Pic::MoveTarget, Pic::HudBar, Pic::ScoreBgPlayer, Pic::ScoreBgEnemy,
                Pic::PortraitFrame, Pic::PictureFrame}),
         140, 760);
  s.flow(items({Pic::ClockBack, Pic::ClockFill, Pic::TapToStart, Pic::Dim}), 100, 600);
  s.section("MENU");
  s.flow(items({Pic::Title, Pic::MenuBackground, Pic::MenuRays}), 340, 700);
  s.flow(items({Pic::Logo, Pic::ButtonPlay, Pic::ButtonSettings, Pic::ButtonBack,
                Pic::ArrowPrev, Pic::ArrowNext}),
         150, 600);
  s.flow(items({Pic::OptionRow, Pic::ButtonPill, Pic::StartPanel, Pic::ConfigPanel}), 300, 700);
  s.section("PANELS");
  s.flow(items({Pic::TutorialCard, Pic::PausePanel, Pic::WinPanel, Pic::LosePanel,
                Pic::DrawPanel, Pic::LeftWinsPanel, Pic::RightWinsPanel, Pic::TurnDevice}),
         380, 700);
  s.flow(items({Pic::ButtonResume, Pic::ButtonRestart, Pic::ButtonMenu}), 150);
  s.section("CUP");
  s.flow(items({Pic::ButtonCup, Pic::Padlock, Pic::StageCard, Pic::CupPanel, Pic::TrophyPanel}),
         300, 700);
  s.section("ANNOUNCEMENTS");
  s.flow(items({Pic::Count3, Pic::Count2, Pic::Count1, Pic::LetterG, Pic::LetterO,
                Pic::LetterA, Pic::LetterL, Pic::LetterBang, Pic::ConcededG, Pic::ConcededO,
                Pic::ConcededA, Pic::ConcededL, Pic::ConcededBang}),
         190);
  s.flow(items({Pic::GoalPicture, Pic::TimeUpPicture}), 260, 900);
  s.section("EFFECTS");
  s.flow(items({Pic::HitSheet, Pic::StunStar, Pic::ComboGlow, Pic::Fire, Pic::Spark}), 260);
}

}  // namespace

// Lays the sheet out once without a canvas to learn its height, then again for each band to draw
// it. The textures keep their images, so later bands reuse what the first ones painted.
engine::Image contact_sheet() {
  Sheet measure(nullptr);
  lay_out(measure, nullptr);
  // Rounded up so that a fractional last row is not cut, with 20 pixels of margin below.
  int width = int(Sheet::kWidth), height = int(std::ceil(measure.y + 20));
  engine::Image out(width, height);
  // The sheet is tall: it is drawn a band at a time, each band seeing the whole layout through
  // a shifted view, so only one band's worth of working pixels exists at once.
  const int band = 1024;
  for (int top = 0; top < height; top += band) {
    // The last band takes what is left: a height of 2500 gives bands of 1024, 1024 and 452.
    int h = std::min(band, height - top);
    Canvas c(width, h);
    // Moves the sheet's row `top` to the canvas's row 0. Each band has its own canvas, so the
    // shift is set from scratch and does not add up.
    c.xf = Affine::translate(0, float(-top));
    // The gradient spans the whole sheet, not the band; otherwise it would start again at each
    // band and show a step.
    c.fill(Path::rect(0, 0, Sheet::kWidth, float(height)),
           Paint::vertical(0, float(height), rgb(0x232a45), rgb(0x141a30)));
    Sheet draw(&c);
    lay_out(draw, &c);
    engine::Image part = c.to_image();
    // A band is as wide as the sheet, so its rows form one unbroken run of pixels that starts top
    // * width into the output: 2,097,152 for the second band. The product is taken in size_t so
    // that a tall sheet cannot overflow int.
    std::copy(part.pixels.begin(), part.pixels.end(),
              out.pixels.begin() + std::ptrdiff_t(size_t(top) * size_t(width)));
  }
  return out;
}

}  // namespace art
