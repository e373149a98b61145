// Every picture and sound clip the game uses, made by our own code: pictures are painted on
// first use (see engine::Texture::lazy), clips are synthesised when the catalogue is first
// asked for them. Nothing is loaded from files.
#pragma once

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/math.h"
#include "engine/texture.h"

namespace art {

// The seven faces of an avatar, in the order of the avatar record.
enum class Face { Normal, Hit, Jump, Down, Sad, Happy, Stun, Count };

struct AvatarArt {
  std::string name;
  engine::TexturePtr faces[int(Face::Count)];  // a whole round head with that face
  engine::TexturePtr portrait;                 // head and shoulders for the HUD and the menu
  engine::Gradient trail;                      // the character's motion trail, head to tail
  float fire_hue = 0;                          // degrees: "_HueShift" of the combo ball's fire
  engine::Color color;                         // the avatar's main colour (UI accents)
};

struct ArenaArt {
  std::string name;
  engine::TexturePtr pitch;       // the pitch seen from the side: grass band with its lines
  engine::TexturePtr background;  // stands and sky behind the pitch (static)
  engine::TexturePtr scroller;    // a strip that scrolls sideways without end (clouds, flags)
  engine::Color sky;              // the camera's clear colour
};

enum class Pic {
  // Start-up and menu.
  Title,            // the start-up screen's card with the game's name
  MenuBackground,   // full-screen backdrop of the menu
  MenuRays,         // sunburst behind the logo; it turns slowly
  Logo,             // the game's name, big
  ButtonPlay,       // start button
  ButtonSettings,   // opens the configuration panel
  ButtonBack,       // back to the start panel
  ArrowNext,        // option row: next
  ArrowPrev,        // option row: previous
  OptionRow,        // background of one option row
  ButtonPill,       // a blank rounded button that carries a word (the players' choice)
  StartPanel,       // backdrop of the start panel
  ConfigPanel,      // backdrop of the configuration panel
  ButtonSoundOn,    // the mute toggle while sound plays
  ButtonSoundOff,   // and while muted
  ButtonRecords,    // opens the records
  RecordsPanel,     // backdrop of the records
  IconMusic,        // the music volume's row
  IconEffects,      // the effects volume's row
  QuitPanel,        // "quit?" with room for two controls
  ButtonQuit,
  FocusRing,        // the highlight a game controller moves from control to control
  TutorialCardLeft, // the tutorial card for the left-handed layout
  ButtonHandRight,  // the layout switch, showing the layout in force
  ButtonHandLeft,
  ButtonBuzzOn,     // the vibration toggle while the phone buzzes on goals and stuns
  ButtonBuzzOff,    // and while it does not
  ButtonReplay,     // asks for the instant replay of a goal
  ReplayBadge,      // "REPLAY", over the replay
  ButtonShare,      // copies a goal's link
  // HUD and controls of the Game scene.
  HudBar,           // frame across the top: clock, scores, names, portraits
  ScoreBgPlayer,
  ScoreBgEnemy,
  PortraitFrame,
  PictureFrame,     // a gold frame with rounded corners for a small picture (an arena)
  ClockBack,        // the clock slider's background
  ClockFill,        // the clock slider's fill
  ButtonJump,
  ButtonCombo,
  ButtonHeadKick,
  ButtonAirShoot,
  ButtonShoot,
  JoystickArea,     // the movement area: a little pitch from goal to goal
  MoveTarget,       // a pin on the movement area where the finger sends the character
  ButtonPause,
  CooldownRing,     // drawn over a button while its strike refills (radial gauge fill)
  ReadyRing,        // flashes round a button whose strike is ready again
  BallIcon,         // the drag ball over the Shoot button
  TutorialCard,     // how to play: joystick, each button, the goal to defend
  TapToStart,       // the control that dismisses the tutorial card
  Dim,              // a translucent dark sheet behind panels
  PausePanel,       // "paused" with room for three buttons
  ButtonResume,
  ButtonRestart,
  ButtonMenu,
  WinPanel,         // with room for the avatar's picture
  LosePanel,
  DrawPanel,        // a level score at time-up: the draw, and that it counts as a loss
  LeftWinsPanel,    // two players: the left one won
  RightWinsPanel,   // two players: the right one won
  TurnDevice,       // "turn your device", shown over every scene in a portrait frame
  // Announcements.
  Count1,
  Count2,
  Count3,
  LetterG,
  LetterO,
  LetterA,
  LetterL,
  LetterBang,
  ConcededG,        // the same letters in cold steel, for a goal against the player
  ConcededO,
  ConcededA,
  ConcededL,
  ConcededBang,
  GoalPicture,      // the whole goal announcement in one picture
  TimeUpPicture,
  // The pitch and its things.
  Ball,
  BallShadow,
  GoalFrame,        // a goal seen from the side, mouth to the right (mirror it for the right)
  Border,           // the post at each end of the ground, just inside the view's edge
  ShoePlayer,       // the human player's boot, in the player's blue of the HUD
  ShoeBot,          // the bot's boot, in its red
  // Effects.
  HitSheet,         // 4 x 4 tiles of a burst, read row by row from the top
  StunStar,
  ComboGlow,
  Fire,             // one flame; its hue follows "_HueShift"
  Spark,
  // The cup.
  ButtonCup,        // the start panel's way into the cup
  Padlock,          // over an avatar or an arena that the cup has still to open
  CupPanel,         // the cup's stages and what each opens
  StageCard,        // one stage on that panel
  TrophyPanel,      // the end panel of the cup won
  Count
};

// The avatar roster, at least four, in roster order.
const std::vector<AvatarArt>& avatars();
// The arenas, at least three, in arena order.
const std::vector<ArenaArt>& arenas();
engine::TexturePtr picture(Pic p);
const char* picture_name(Pic p);
// The height of the smallest capitals painted into the picture, in its own pixels; 0 when it
// has no lettering. Paints the picture first if it has not been painted yet.
float smallest_lettering(Pic p);

struct Sounds {
  engine::ClipPtr start_whistle;
  engine::ClipPtr end_whistle;
  engine::ClipPtr out_of_time;
  engine::ClipPtr win_jingle;
  engine::ClipPtr lose_jingle;
  std::vector<engine::ClipPtr> head_hits;  // several variants
  engine::ClipPtr goal;                    // ball into the net
  engine::ClipPtr combo;
  engine::ClipPtr stun;
  engine::ClipPtr tap;                     // menu buttons
  engine::ClipPtr click;                   // pause controls
  engine::ClipPtr crowd;                   // a loop of the crowd, for the stadium's ambience
  engine::ClipPtr menu_tune;               // the menu's music, a loop
  // The characters' own actions, heard whether or not the ball is touched at that moment.
  engine::ClipPtr jump;
  engine::ClipPtr shot;
  engine::ClipPtr kick_up;
  engine::ClipPtr header;
  // The match's clock: the 3-2-1 beeps, a tick a second in the last ten, time up.
  engine::ClipPtr count_beep;
  engine::ClipPtr clock_tick;
  engine::ClipPtr time_up;
  // The crowd's reactions: a groan at a near miss, applause for a save.
  engine::ClipPtr crowd_ooh;
  engine::ClipPtr crowd_applause;
};
// The clips, each made only when first heard (or when a sink asks for it ahead of time):
// asking for this costs nothing, and a run without sound makes none of them.
const Sounds& sounds();
// All clips with their names, for listings.
std::vector<engine::ClipPtr> all_clips();

// Paints every picture of the catalogue (avatars and arenas included) once more, from
// scratch, and keeps none of them: what painting them all costs, for measuring. Returns how
// many it painted.
int paint_every_picture_afresh();

// One picture that shows every avatar with all its faces, every arena, the buttons and the
// effects, labelled.
engine::Image contact_sheet();

}  // namespace art
