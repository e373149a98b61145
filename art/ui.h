// The user interface's pictures (ui.cpp) and the announcements and effects (effects.cpp).
// Each painter fills the canvas it is given; the catalogue decides the sizes.
#pragma once

#include <string_view>

#include "art/painter.h"

namespace art {

// Menu and start-up.
void paint_title(Canvas& c);
void paint_menu_background(Canvas& c);
void paint_menu_rays(Canvas& c);
void paint_logo(Canvas& c);
void paint_button_play(Canvas& c);
void paint_button_settings(Canvas& c);
void paint_button_back(Canvas& c);
void paint_arrow(Canvas& c, bool next);
void paint_option_row(Canvas& c);
void paint_button_pill(Canvas& c);
void paint_start_panel(Canvas& c);
void paint_config_panel(Canvas& c);
// A panel with a title ribbon, like the configuration panel's.
void paint_titled_panel(Canvas& c, std::string_view title);
void paint_button_sound(Canvas& c, bool on);
void paint_button_records(Canvas& c);
void paint_icon_music(Canvas& c);
void paint_icon_effects(Canvas& c);
void paint_quit_panel(Canvas& c);
void paint_button_quit(Canvas& c);
// The highlight a game controller moves over the controls.
void paint_focus_ring(Canvas& c);

// HUD and controls.
// The HUD bar's picture, kWidth x kHeight: a body across the top and, hanging from its middle, a
// tab for the clock: its bar in a window, a stopwatch left of it and the figures right of it.
namespace hud_bar {
inline constexpr float kWidth = 1024, kHeight = 128;
inline constexpr float kBodyBottom = 80, kTabBottom = 122;
// The tab's half-widths about the middle, at the body's bottom and at its own.
inline constexpr float kTabTopHalf = 248, kTabBottomHalf = 224;
// The clock's window, centred: the bar sits in it.
inline constexpr float kWindowHalf = 92, kWindowTop = 76, kWindowHeight = 40;
// The stopwatch's centre from the middle (to the left), mirroring the figures' place: the
// tab's right part, between the window and the slanted end, holds figures 2 mm tall on a phone.
inline constexpr float kStopwatchX = 160, kStopwatchY = 101;
}  // namespace hud_bar
void paint_hud_bar(Canvas& c);
void paint_score_bg(Canvas& c, bool player);
void paint_portrait_frame(Canvas& c);
void paint_picture_frame(Canvas& c);
void paint_clock_back(Canvas& c);
void paint_clock_fill(Canvas& c);
enum class Action { Jump, Combo, HeadKick, AirShoot, Shoot };
void paint_action_button(Canvas& c, Action a);
void paint_joystick_area(Canvas& c);
void paint_move_target(Canvas& c);
void paint_button_pause(Canvas& c);
void paint_cooldown_ring(Canvas& c);
void paint_ready_ring(Canvas& c);
void paint_ball_icon(Canvas& c);
void paint_tutorial_card(Canvas& c);
// As it reads for the left-handed layout: the buttons on the left, the movement area right.
void paint_tutorial_card(Canvas& c, bool left_handed);
void paint_button_hand(Canvas& c, bool left_handed);
void paint_button_buzz(Canvas& c, bool on);
void paint_button_replay(Canvas& c);
void paint_button_share(Canvas& c);
void paint_replay_badge(Canvas& c);
void paint_tap_to_start(Canvas& c);
void paint_dim(Canvas& c);
// The card that asks for the device to be turned on its side (a portrait frame).
void paint_turn_device(Canvas& c);
void paint_pause_panel(Canvas& c);
enum class PauseControl { Resume, Restart, Menu };
void paint_pause_button(Canvas& c, PauseControl which);
// `title` in place of "YOU WIN!" / "YOU LOSE" (two players: who won).
void paint_end_panel(Canvas& c, bool win, const char* title = nullptr);
// A level score at time-up: neither side's colours, the word DRAW and, under the spotlight, that
// a draw goes against the player.
void paint_draw_panel(Canvas& c);

// The cup: the start panel's control, a padlock over what is still shut, the cup's panel and
// its stage cards, and the panel of the cup won.
void paint_button_cup(Canvas& c);
void paint_padlock(Canvas& c);
void paint_cup_panel(Canvas& c);
void paint_stage_card(Canvas& c);
void paint_trophy_panel(Canvas& c);

// Announcements.
void paint_count(Canvas& c, int n);
void paint_goal_letter(Canvas& c, char letter, bool conceded = false);
// A goal letter's picture is designed kGoalLetterWidth x kGoalLetterHeight; the letter shows
// across this much of its width, outline included (in design units), so that letters of
// different widths can be set evenly.
inline constexpr float kGoalLetterWidth = 200, kGoalLetterHeight = 256;
float goal_letter_inked_width(char letter);
void paint_goal_picture(Canvas& c);
void paint_time_up(Canvas& c);

// Effects.
void paint_hit_sheet(Canvas& c);
void paint_stun_star(Canvas& c);
void paint_combo_glow(Canvas& c);
void paint_fire(Canvas& c);
void paint_spark(Canvas& c);

}  // namespace art
