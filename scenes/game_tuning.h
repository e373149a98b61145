// Every tuning value of the Game scene, in one place. Each section belongs to the step that
// builds that part of the scene (see game_refs.h); values are chosen for how the game feels.
#pragma once

#include "engine/math.h"

namespace tuning {

// The pitch, the goals, the ball and the camera (game_world.cpp). Other steps read the
// geometry from here.
namespace world {
inline constexpr float kFieldTop = -1.8f;          // where the ball's shadow sits
inline constexpr float kCharacterY = -0.7f;        // characters' kick-off height
// Both characters' heads have almost no grip. A ball that rolls in under the back of a head
// (the head overhangs the shoe, a gap of half a ball above the turf) is pressed into the turf
// by a body of 45 to 75 kg; with ordinary friction the two contacts lock it there (seen: a ball
// held under a resting player's head for half a match, the bot walking to and fro without ever
// reaching it). With this, the ball squeezes out, and a ball resting on top of a head rolls off.
inline constexpr float kHeadFriction = 0.05f;
// Neither character ever moves faster than this, whatever pushes it: a jump leaves the turf at
// 6.6 units a second and the drop at the end of a super combo lands at about 10. (Without a cap a
// character squeezed between the other and a wall, or under a lifted ball, was flung at up to
// 155 units a second, through the floor or a wall.)
inline constexpr float kCharacterMaxSpeed = 12;
inline constexpr engine::Vec3 kCameraPosition{0, 0, -10};
// The camera's size as the scene sets it, before the match sizes it for the frame's aspect
// (7.5 at 4:3 smoothly down to 5.5 at 19.5:9; 6.8 at 3:2): both goals show whole in every view.
inline constexpr float kCameraSize = 6.8f;
// The least the view shows either side of the middle: what the narrowest frame of the sizing
// table shows (4:3 at size 7.5), both goals whole. Squarer frames than 4:3 (a window dragged
// narrow) widen to it.
inline constexpr float kMinViewHalfWidth = 10.0f;
// The most the view shows either side of the middle: a little inside the scenery's ends
// (kSceneryHalfWidth), so that no frame, however wide, shows flat sky beyond them.
inline constexpr float kMaxViewHalfWidth = 12.9f;

// Physics layers. 0 is the ball in play (and anything that needs no layer of its own); 8 is the
// ball while it waits for a kick-off or a throw-in: it still rests on the pitch and stays inside
// the walls and goals, but touches neither the characters nor their zones.
inline constexpr int kLayerBall = 0;
inline constexpr int kLayerBallWaiting = 8;
inline constexpr int kLayerCharacters = 9;   // both characters' bodies (they bump each other)
inline constexpr int kLayerZones = 10;       // the characters' trigger zones: the ball only
inline constexpr int kLayerPitch = 11;       // floor, walls, ceiling, crossbars and posts
inline constexpr int kLayerGoals = 12;       // the two goal volumes: they see the ball in play only

// The playing area. The narrowest views (4:3 at size 7.5, 16:10 at 6.4) reach x = +-10: the
// walls, and with them the backs of the goals, stand inside that, so every view shows both
// goals whole, and wider views show the stands past them. (With the walls at 10.2 the backs of
// the nets were cut off at 4:3 and 16:10.)
inline constexpr float kWallX = 9.6f;        // inner faces of the side walls
inline constexpr float kCeilingY = 4.6f;     // underside of the ceiling, below the HUD bar
inline constexpr float kWallThickness = 2;
inline constexpr float kFloorThickness = 2;

// Goals: the mouth faces the middle, a ball and a little more deep (the wall is the back of the
// net); the crossbar runs flat from the mouth back into the wall, and above it, from the
// crossbar to the ceiling, a net closes the end of the pitch: nothing gets up over a goal. (With open roofs, even steep ones without grip, the characters climbed
// onto them, since walking places the body and the roof pushes it out and up; balls lay in the
// corner at the wall, and a bot up there walked right into a ball pinned there for the rest of
// the match.) The net has no grip, so a character that jumps against it slides down. Heights
// and depth match the goal's picture (art/world.cpp).
inline constexpr float kGoalMouthX = 8.6f;        // |x| of the mouth
// Underside of the crossbar: a mouth 3.6 tall, over a head on a jump. With the bar at 1.07
// (2.87 above the turf, a little more than a character) ten of the eleven or twelve balls a
// match that the player sent to the bot's goal line came in above it and bounced off the net
// above, and a match against the top levels had two or three goals.
inline constexpr float kCrossbarY = 1.8f;
inline constexpr float kCrossbarThickness = 0.14f;
// The volume starts a ball's width behind the mouth: a goal counts once the whole ball is over
// the line.
inline constexpr float kGoalDepthInside = 0.8f;

// The ball: a lively but not springy bounce, and air drag enough that a header from the middle
// (at the 10 units a second the ball is held to) comes down short of the far goal unless it is
// followed up, while one from the near half of the opponent's reaches it. With 0.54 the bot's
// headers and shots from its own half died at the middle, where the player met them: the bot
// reached the player's goal line a couple of times a match and matches at the top levels had two
// or three goals. With 0.2 headers from anywhere flew in and the bot won four matches in five.
inline constexpr float kBallRadius = 0.4f;
// How far a ball may be pressed into the turf (a resting ball sits a hair into it).
inline constexpr float kBallSink = 0.05f;
inline constexpr float kBallMass = 1;
inline constexpr float kBallDrag = 0.3f;
// A rolling ball slows down on the grass (the spin is damped), so that it comes to rest in a
// second or two rather than creeping on for half a minute.
inline constexpr float kBallAngularDrag = 1.0f;
inline constexpr float kBallBounce = 0.6f;
inline constexpr float kBallFriction = 0.45f;
// A ball that has crept along slower than this for two seconds stops dead (it falls asleep).
// The bot counts only a ball at rest (or rolling toward the player's goal) as lying still, so
// it walked to and fro instead of fetching a ball that crept toward it (seen: six seconds and
// more of a ball creeping by a statue of a player).
inline constexpr float kBallSleep = 0.4f;
inline constexpr engine::Vec3 kBallStart{0, 2.6f, 0};
// Force of the throw-in after a goal, acting for one physics step: 295 x 0.02 s / 1 kg gives
// the ball 5.9 units a second, down toward the side that scored; it lands a little way into
// that half, short of both kick-off places, and both come out for it. The harder the throw,
// the more the next goal was settled at once: against the autopilot one goal in eleven came
// within three seconds of the throw-in with this, a fifth with 400 and almost half with 500.
inline constexpr float kThrowSpeed = 295;
inline constexpr engine::Vec2 kShadowSize{0.62f, 0.42f};  // before the ball's own 1.5 x 0.75

// Drawing depth (larger z is farther) and sizes of the scenery.
inline constexpr float kBackgroundZ = 20;
inline constexpr float kScrollerZ = 19;
inline constexpr float kPitchZ = 2;
inline constexpr float kGoalZ = -0.5f;         // the nets are drawn over the ball and characters
inline constexpr float kPitchPictureTop = -0.9f;  // the far edge of the grass, above kFieldTop
inline constexpr float kSceneryHalfWidth = 13;    // wider than the widest view
// The backdrop spans 26 x 9.5 (from a little under the far edge of the grass to kViewTop); its
// picture is painted for that shape (art/world.cpp), so keep the two in step.
inline constexpr float kScrollerY = 5.4f;         // the drifting strip across the sky
inline constexpr float kScrollerHeight = 2.6f;    // its tiles keep their picture's proportions
inline constexpr float kViewBottom = -8;          // below the lowest view (4:3 at size 7.5)
inline constexpr float kViewTop = 8;
inline constexpr float kBorderY = 2.14f;          // the border posts (placed by the scenery)
// Each post's picture, its outer edge this far in from the view's edge, its foot in the turf:
// its pennant tops out at y = 3.45, under the pause control of the tallest phone (from 3.7).
inline constexpr engine::Vec2 kBorderSize{0.8f, 5.4f};
inline constexpr float kBorderInset = 0.02f;
inline constexpr float kBorderBase = -1.95f;
inline constexpr float kCrowdVolume = 0.7f;       // the crowd's loop, under everything else
inline constexpr float kCrowdReactionVolume = 0.8f;  // its groans and applause, over the loop
}  // namespace world

// The HUD, the panels and the match controller (game_ui.cpp). Canvas units: 1080 tall, 1440 to
// 2340 wide; centred things stay within 1400 units.
namespace hud {
// The bar across the top, centred, at the proportions of its picture (a body with a tab below
// it in the middle for the clock); narrow enough to leave the pause control its corner on a 4:3
// screen (1440 wide). Positions below are from the bar's centre.
inline constexpr float kBarWidth = 1140;
inline constexpr float kBarHeight = kBarWidth * 128 / 1024;
inline constexpr float kBarTop = 22;          // gap above the bar
inline constexpr float kBodyY = kBarHeight / 2 - kBarHeight * 40 / 128;  // the body's middle
inline constexpr float kPortraitSize = 118;
inline constexpr float kPortraitX = 492;
inline constexpr float kNameX = 326;
inline constexpr float kNameWidth = 190;
// The smallest lettering of the HUD and the panels: letters 2 mm tall on a 326 ppi 1334x750
// phone (the largest, densest screens need less).
inline constexpr float kSmallestFont = 58;
inline constexpr float kNameFont = kSmallestFont;
inline constexpr float kScoreX = 168;
inline constexpr engine::Vec2 kScoreBgSize{120, 96};
inline constexpr float kScoreFont = 68;
// The clock sits in the tab's window.
inline constexpr engine::Vec2 kTimerSize{190, 34};
inline constexpr float kTimerY = kBarHeight / 2 - kBarHeight * 96 / 128;
// The clock in figures, inside the tab right of the bar, centred where the tab's stopwatch is
// on the left (160 of the picture's 1024 from the middle: 178 units), clear of the slanted edge;
// their capitals fill most of the tab's height.
inline constexpr engine::Vec2 kClockTextSize{150, 60};
inline constexpr float kClockTextX = 8;   // from the bar's right end to the figures' box
inline constexpr float kClockTextY = -4;  // the figures' ink, centred on the bar
inline constexpr float kClockTextFont = kSmallestFont;
inline constexpr float kPauseButtonSize = 144;  // 48 dp: 120 px at 400 ppi, 98 px at 1334x750
inline constexpr float kPauseButtonMargin = 24;

// The tutorial card, and its dismiss control in the free band at the bottom of the card.
inline constexpr engine::Vec2 kCardSize{1240, 1240.0f * 860 / 1400};
inline constexpr float kCardY = 40;
inline constexpr engine::Vec2 kDismissSize{580, 145};
inline constexpr float kDismissY = kCardY - kCardSize.y * (775.0f - 430) / 860;
// The instant replay: the control that offers it (below the middle of the screen, under the
// goal's announcement), the badge over the replay and its hint (from the bottom edge, between
// the controls).
inline constexpr float kReplayButtonSize = 150;
inline constexpr float kReplayButtonY = -90;
// SHARE: to the right of REPLAY, and on the end panel to the right of its two controls.
inline constexpr float kShareButtonSize = 150;
inline constexpr float kShareCaptionFont = 58;  // 2 mm on a 1334x750 phone
inline constexpr float kShareButtonX = 230;
inline constexpr float kEndShareX = 330;
inline constexpr engine::Vec2 kReplayBadgeSize{420, 131};
inline constexpr float kReplayBadgeY = 150;
inline constexpr float kReplayHintY = 20;         // inside the lower bar
inline constexpr engine::Vec2 kReplayHintBox{900, 80};
inline constexpr float kReplayBarHeight = 120;  // the dark bars that frame a replay
inline constexpr engine::Color kReplayBarColor{0.03f, 0.04f, 0.08f, 0.92f};
// The layout switch on the card, in its lower-left corner beside the dismiss control.
inline constexpr float kCardHandX = -kCardSize.x / 2 + 130;
// The band of keys (or a game controller's buttons) laid over the card's touch pictures.
inline constexpr engine::Vec2 kHowToBandSize{1140, 296};
inline constexpr float kHowToBandY = 118;  // above the card's centre
inline constexpr float kHowToLineStep = 70;
inline constexpr float kHowToFont = kSmallestFont;
inline constexpr engine::Color kHowToBandColor{0.09f, 0.15f, 0.38f, 1};

// The pause panel: its three controls side by side in the picture's wells.
// A little wider than its picture, for the captions.
inline constexpr engine::Vec2 kPausePanelSize{860, 700};
inline constexpr float kPanelButtonSize = 210;
inline constexpr float kPauseButtonsSpacing = 250 * kPausePanelSize.x / 800;
inline constexpr float kPauseButtonsY = 60;
// Under them the three toggles (sound, the buttons' hand, vibration), each under one of the
// three, its caption below it.
inline constexpr float kPauseSoundSize = 144;  // 48 dp: 98 px at 1334x750
inline constexpr float kPauseSoundY = -140;
inline constexpr float kPauseCaptionY = -268;
inline constexpr engine::Vec2 kPauseCaptionBox{240, 70};
inline constexpr float kPauseCaptionFont = kSmallestFont;

// The end panels, with the avatar in the spotlight and the two controls on the lower edge.
inline constexpr engine::Vec2 kEndPanelSize{900, 760};
inline constexpr float kEndAvatarSize = 290;
inline constexpr float kEndAvatarY = 15;
inline constexpr float kEndSideX = 305;          // the time on the left, the opponent on the right
inline constexpr float kEndSideY = 45;
inline constexpr float kEndOpponentSize = 150;
inline constexpr engine::Vec2 kEndScoreBox{320, 100};
inline constexpr float kEndScoreY = -192;
// A new best score is said under the final score, above the controls (its letters clear of the
// controls' tops).
inline constexpr engine::Vec2 kEndBestBox{560, 70};
inline constexpr float kEndBestY = -262;
inline constexpr float kEndBestFont = kSmallestFont;
inline constexpr float kEndScoreFont = 84;
inline constexpr engine::Vec2 kEndNameBox{230, 70};
inline constexpr float kEndNameFont = kSmallestFont;
inline constexpr engine::Vec2 kEndTimeBox{230, 130};
inline constexpr float kEndTimeY = -14;  // under the lose panel's cloud, between the win's stars
inline constexpr float kEndButtonSize = 170;
inline constexpr float kEndButtonsX = 110;
inline constexpr float kEndButtonsY = -370;
inline constexpr engine::Color kDim{1, 1, 1, 1};  // tint of the dark sheet behind panels
// Panels spring in from this share of their size (seconds of real time).
inline constexpr float kPanelPopFrom = 0.5f;
inline constexpr float kPanelPopTime = 0.45f;
}  // namespace hud

// The player's character (game_player.cpp).
namespace player {
// Strikes act on the ball as a force during one physics step of this length (the pause manager
// fixes it), so a force F gives the ball F x kStep / mass of speed. The ball's own cap then holds
// it to 10 units a second from the next step on.
inline constexpr float kStep = 0.02f;

// Kick-off place, as far left as the bot is right: in front of the own goal, so that after each
// goal both have to come out for the throw-in, and a player who stands still there keeps goal
// after a fashion. With -4.2 (and the other values here) the bot scored its fifth goal against
// a player who stood still in 295 one-minute matches of 300; with this it scores two or three.
inline constexpr float kStartingX = -6.5f;
// Per tick: 60 x this a second, 9 units, by the keys and by the movement area alike (the
// character's own step in its walking direction): quick enough to catch a ball that rolls at
// its 10 u/s cap a moment after it slows, and faster than the bot, so that a player who runs at
// the ball gets there first.
inline constexpr float kMoveSpeed = 0.15f;
// A jump is an impulse of 2 x kJumpSpeed; the body's mass is chosen from the scene's gravity
// so that the jump rises kJumpHeight: the shoe clears a ball on the ground (0.8 across) with
// room to spare, and the head meets a ball at crossbar height. 1.3 s in the air.
inline constexpr float kJumpSpeed = 150;
inline constexpr float kJumpHeight = 2.2f;
// Shots and headers push 11.2 u/s for a step, so the far-half shot (60 deg) and the own-half
// shot (50 deg, 2.5 x) leave at the 10 u/s cap, and the header (30 deg) adds that much to how
// the ball comes. From the middle on a shot reaches the far goal unopposed; from the kick-off
// place it dies short. The header is the player's main stroke (nine goals in ten): at 8 u/s
// (400) it barely turned the bot's headers round and the bot won 55% of the matches against
// the autopilot, at 14 (700) it sent more into the net above the bar and the matches had a
// goal less.
// The kick-up throws a ball at the shoe about 3 units up, over the head.
inline constexpr float kShootPower = 11.2f * world::kBallMass / kStep;  // 560
inline constexpr float kKickPower = 7.6f * world::kBallMass / kStep;   // 380
// Any strike waits this long after the character's last one, whatever its own gauge says: a
// little over a sixth of a second, so that the player adds at most two touches to any 0.3 s of a
// scramble and, with the bot's one, no four strikes come within 0.3 s.
inline constexpr float kStrikeGap = 0.17f;

// Super combo phases and the camera shake, seconds.
inline constexpr float kComboJumpTimer = 0.5f;
inline constexpr float kComboRise = 0.5f;
inline constexpr float kComboTurnBeforeShot = 0.3f;
inline constexpr float kComboTurnAfterShot = 0.3f;
inline constexpr float kCameraShakeSwing = 0.05f;  // 3 frames a swing, 7 swings
inline constexpr int kCameraShakeTimes = 3;
// The combo's aim point, at the combo ball's height just inside the bot's goal mouth. The shot
// angle grows 7.5 deg a unit of distance from it: a ball lifted near the goal is driven down
// into the mouth, one lifted in the own half is lobbed, and every place where the combo is
// allowed (x > -6) reaches the goal unopposed, mostly on the full, else on one bounce.
inline constexpr engine::Vec3 kComboAim{world::kGoalMouthX - 0.4f, 2.77f, 0};

// Zones around the character, from its root, in world axes (the character faces right). The
// ball is 0.4 in radius, so each zone reaches that much further for the ball's centre.
// Shot and kick-up share one box at the shoe: from behind the heel (a ball resting against the
// back of the head is put in front and shot) to 0.7 past the toe, up to half a ball above the
// turf. The two zones are the same box on purpose: the ball then enters and leaves both in the
// same step, so leaving one never disarms the shot while the ball is still in the other.
inline constexpr engine::Vec3 kShootZoneCenter{0.4f, -0.825f, 0};
inline constexpr engine::Vec3 kShootZoneSize{2.0f, 0.75f, 2};
// Header: a ball against the front or the top of the head, not one behind it nor one at the
// shoe (that one is for the shot).
inline constexpr engine::Vec3 kHeadZoneCenter{0.45f, 0.6f, 0};
inline constexpr float kHeadZoneRadius = 0.85f;
// Stun: the whole body, head to shoe, a little larger than it.
inline constexpr engine::Vec3 kStunZoneCenter{0, -0.25f, 0};
inline constexpr float kStunZoneRadius = 0.95f;
inline constexpr float kStunZoneHeight = 2.6f;

// Effects: the fire that follows the combo ball.
inline constexpr float kFireRate = 120;
inline constexpr float kFireLifetime = 0.38f;
inline constexpr float kFireStartSize = 0.9f;
inline constexpr float kFireEndSize = 0.3f;
inline constexpr float kFireSpeed = 0.9f;
inline constexpr float kFireRadius = 0.3f;
}  // namespace player

// The bot (game_bot.cpp).
namespace bot {
// Mirror of the player's kick-off place.
inline constexpr float kStartingX = 6.5f;
// A jump is an impulse of 2 x kJumpSpeed; the body's mass is chosen from the scene's gravity so
// that the jump rises kJumpHeight, like the player's.
inline constexpr float kJumpSpeed = 250;
inline constexpr float kJumpHeight = 2.2f;
// Strikes are a force for one physics step: F x kStep / mass of speed, then the ball's cap of
// 10. The shot and the header push 14.4 units a second for that step, so the ball clears the
// bot's head and shoe before the cap holds it. The header at 160 degrees is the bot's main
// threat (two goals in three), its super combo the other. Above the cap this matters little:
// against the autopilot the bot won 38% of the matches with 550, 43% with this, 44% with 1000.
inline constexpr float kShootPower = 720;
// The plain combo's kick-up, 8 units a second: the ball comes down onto the bot's head as it
// jumps and steps forward a second later, and is knocked up and over towards the far goal.
inline constexpr float kKickPower = 8.0f * world::kBallMass / player::kStep;  // 400

// Super combo phases and the camera shake, seconds (as the player's).
inline constexpr float kComboJumpTimer = 0.5f;
inline constexpr float kComboRise = 0.5f;
inline constexpr float kComboTurnBeforeShot = 0.3f;
inline constexpr float kComboTurnAfterShot = 0.3f;
inline constexpr float kCameraShakeSwing = 0.05f;
inline constexpr int kCameraShakeTimes = 3;
// The aim point of the bot's super combo: below the turf in front of the player's goal. The
// shot's angle is 110 + 7.5 x the distance to it, so the ball is driven flat or down at the
// goal; with nobody in the way it goes in from everywhere the combo is allowed (x > -4), from
// the middle after a bounce off the ceiling and the net above the goal.
inline constexpr engine::Vec3 kComboAim{-world::kGoalMouthX + 1, world::kFieldTop - 1.2f, 0};

// Shot: a box at the shoe, from just behind the heel to past the toe, up to half a ball above
// the turf.
inline constexpr engine::Vec3 kShootZoneCenter{-0.475f, -0.825f, 0};
inline constexpr engine::Vec3 kShootZoneSize{1.85f, 0.75f, 2};
// Stun: the whole body, a little larger than it.
inline constexpr engine::Vec3 kStunZoneCenter{0, -0.25f, 0};
inline constexpr float kStunZoneRadius = 0.95f;
inline constexpr float kStunZoneHeight = 2.6f;

// The bot's levels, by the stored "BotLevel" (Easy, Normal, Hard, Champion): everything that
// makes one level harder than another, kept together. Zones are from the bot's root in world
// axes (the bot faces left).
struct Level {
  float moveSpeed;  // per frame
  float shootPower, kickPower;
  // The four chances (the higher, the rarer the action they guard).
  float lobComboChance, lobShootChance, shootChance, superComboChance;
  // Seconds until the shot, the kick-up and the super combo are ready again, until a plain
  // combo may follow a shot, and from any strike of the bot to its next one.
  float shotReady, kickReady, afterShot, comboReady, strikeGap;
  float reaction;  // seconds from a ball coming into a zone until the bot acts on it
  float turnHold;  // seconds a walking direction is kept before the bot may turn round
  // Variety: degrees either way off a header's and a shot's angle; seconds, drawn between the
  // two, that it guards a spot (drawn between the two) at a kick-off or a throw-in; the chance, drawn every
  // attackSeconds, that it goes up and presses the ball.
  float headerSpread, shotSpread, comboSpread;
  float kickoffHoldMin, kickoffHoldMax;
  float kickoffSpotMin, kickoffSpotMax;  // x of the spot it guards meanwhile
  // The same at the opening whistle, where it keeps goal: on a spot in front of its mouth for a
  // drawn while, the ball or no ball (openingNear 0), so that neither side scores straight from
  // the dropped ball.
  float openingHoldMin, openingHoldMax;
  float openingSpotMin, openingSpotMax;
  float openingNear;
  float attackChance, attackSeconds;
  float pressGapMin, pressGapMax;  // up with the play, this far on the ball's goal side (drawn)
  float lateLevelSeconds;  // level on goals with this little time left, it presses close
  // Header: a ball against the front or the top of the head.
  engine::Vec3 headZoneCenter;
  float headZoneRadius;
  // Lob counter: the air in front of the bot and above its head, where a ball on its way to
  // the bot's goal can still be met by a jump. Its floor is above what the standing head meets:
  // reaching down to the shoulders, it had the bot jump over low drives that then rolled in
  // under it (a flat header from the middle at the opening whistle, one match in four against
  // the keeper at 4 frames).
  engine::Vec3 lobZoneCenter, lobZoneSize;
};

// Normal keeps the tuning the game had, with three mends: no strike sooner than 0.35 s after the
// bot's last one (it used to fire five a second at a ball under its shoe, head a ball bobbing at
// its head's rim every other step, and head and shoot a ball at its head and shoe in one frame;
// a little over 0.3 s, so that in a scramble the bot adds at most one touch to any 0.3 s), and
// a walking direction held a quarter of a second before it turns round (a ball on its head
// flipped the rules' answer every frame, and the bot shuffled under it, holding it up there for
// seconds). It jumps at two lobs in five (at four in five it met the player's forward balls with
// a header from high that flew over a player who had followed the ball up, into an empty goal:
// the quicker the player, the more it lost).
//
// The levels are tuned against four human stand-ins (noggin_feel --style: the autopilot, a
// chaser, a keeper and a novice) at reaction times from 4 to 25 frames, and judged on seeds the
// tuning did not use: tools/bot_grid.py runs the grid and prints the targets. Variety: headers,
// shots and super combos leave within a few degrees of their angles (drawn; a combo fired from one
// spot went in along one path, a tenth of the bot's goals), the bot guards a drawn spot for a
// drawn while at each throw-in (it used to head the dropped ball over the player along one path
// every time), goes up with the play at a drawn distance from the ball, 0.6 to 1.6 (it spent 95%
// of play in its own half; with up to 2.6 it still stood off the play much of the time) and,
// level on goals in the last 35 s, presses close (with 20 s one match in seven was a draw).
// At the opening whistle it keeps goal: both gauges are full and nobody has touched the ball, and
// whoever reached the dropped ball first scored from it (a fifth of the matches, mostly the
// player's super combo from the middle over a bot guarding the middle). On a spot in front of its
// mouth it blocks that combo and meets the header that follows the drop.
inline constexpr Level kNormal{
    // Per frame: 7.2 units a second, faster than the player on the keys and slower than on the
    // joystick, so that a player who runs at the ball gets there first.
    .moveSpeed = 0.1195f,
    .shootPower = kShootPower,
    .kickPower = kKickPower,
    .lobComboChance = 0.5f,
    .lobShootChance = 0.6f,
    .shootChance = 0.5f,
    .superComboChance = 0.5f,
    .shotReady = 0.3f,
    .kickReady = 0.5f,
    .afterShot = 0.5f,
    .comboReady = 10,
    .strikeGap = 0.35f,
    .reaction = 0,
    .turnHold = 0.25f,
    .headerSpread = 12,
    .shotSpread = 10,
    .comboSpread = 4,
    .kickoffHoldMin = 0.3f,
    .kickoffHoldMax = 2.0f,
    .kickoffSpotMin = 2.0f,
    .kickoffSpotMax = 4.0f,
    .openingHoldMin = 1.5f,
    .openingHoldMax = 2.5f,
    .openingSpotMin = 7.0f,
    .openingSpotMax = 7.6f,
    .openingNear = 0,
    .attackChance = 0.75f,
    .attackSeconds = 1.0f,
    .pressGapMin = 0.6f,
    .pressGapMax = 1.6f,
    .lateLevelSeconds = 35,
    .headZoneCenter = {-0.45f, 0.55f, 0},
    .headZoneRadius = 0.8f,
    .lobZoneCenter = {-2.3f, 2.15f, 0},
    .lobZoneSize = {2.8f, 1.7f, 2},
};
inline constexpr Level kEasy = [] {
  // A new settings file's level, so that a newcomer's first match is one to win: slower (4.5
  // units a second), a little late to every ball, a smaller head, rarely up with the play, its
  // super combo rare. Slow as it is, it keeps goal on its line and a little longer at the opening
  // whistle.
  Level l = kNormal;
  l.moveSpeed = 0.075f;
  l.reaction = 0.12f;
  l.headZoneRadius = 0.7f;
  l.attackChance = 0.3f;
  l.superComboChance = 0.85f;
  l.openingHoldMin = 2.0f;
  l.openingHoldMax = 3.0f;
  l.openingSpotMin = 7.6f;  // on its line: farther out the player's first header went over it
  l.openingSpotMax = 8.1f;
  return l;
}();
inline constexpr Level kHard = [] {
  // Quicker to the ball than the player on the keys (7.35 units a second), it jumps at half the
  // lobs and is up with the play nearly all the time.
  Level l = kNormal;
  l.moveSpeed = 0.1225f;
  l.reaction = 0;
  l.lobShootChance = 0.5f;
  l.shootChance = 0.4f;
  l.superComboChance = 0.35f;
  l.comboReady = 8;
  l.attackChance = 0.95f;
  return l;
}();
inline constexpr Level kChampion = [] {
  // Quicker still (8.25 units a second; at 8.7, once it went up with the play closer, the keeper
  // and the novice won one match in twenty-five at 10 frames), with the super combo
  // no more often than at Normal: at 6.6 units a second, with the combo armed at three entries in
  // five and ready every 6 s, the autopilot won 67% at 6 frames. It jumps at about half the lobs:
  // at 85% (with the ball's old drag and crossbar) matches had two or three goals.
  Level l = kHard;
  l.moveSpeed = 0.1375f;
  l.lobShootChance = 0.45f;
  l.shootChance = 0.25f;
  l.superComboChance = 0.5f;
  l.comboReady = 10;
  l.headZoneRadius = 0.9f;
  l.attackChance = 0.9f;
  return l;
}();
inline constexpr Level kLevels[] = {kEasy, kNormal, kHard, kChampion};
}  // namespace bot

// The touch controls: action area, gauges, joystick (game_controls.cpp). Canvas units.
namespace controls {
// Seconds before a strike is ready again. A header or a shot is ready again by the time a
// returned ball comes back; the kick-up waits a little longer so that a ball cannot be kept
// up at the shoe for ever; the super combo is a treat, about six a minute at most.
inline constexpr float kCooldownShoot = 0.8f;
inline constexpr float kCooldownKickInAir = 1.0f;
inline constexpr float kCooldownHeadKick = 0.5f;
inline constexpr float kCooldownSuperCombo = 10;

// The action area, in the lower-right corner under the right thumb, on the grass in front of
// the pitch: every button stays below the pitch's line, so the bot's goal is never hidden. The
// big Shoot button sits in the corner, Jump and HeadKick next to it where the thumb rests, the
// rarer AirShoot and Combo a reach away. No two buttons' rectangles overlap, so a touch on a
// button's corner never counts for a neighbour. Positions are of the buttons' centres from the
// area's lower-right corner.
inline constexpr engine::Vec2 kActionAreaSize{680, 400};
inline constexpr engine::Vec2 kActionAreaMargin{20, 10};
inline constexpr float kShootSize = 210;
inline constexpr engine::Vec2 kShootAt{-140, 125};
inline constexpr float kButtonSize = 150;
inline constexpr float kAirShootSize = 144;  // 48 dp on a 326 ppi 1334x750 phone is 141
inline constexpr engine::Vec2 kJumpAt{-380, 90};
inline constexpr engine::Vec2 kHeadKickAt{-340, 290};
inline constexpr engine::Vec2 kAirShootAt{-100, 305};
inline constexpr engine::Vec2 kComboAt{-580, 150};
inline constexpr float kGaugeGrow = -8;  // the veil then sits just inside the button's rim
// A ready move's ring starts on its button's rim and spreads out as it fades.
inline constexpr float kReadyRingGrow = 22;
inline constexpr float kReadyFlashTime = 0.45f;
inline constexpr float kBallDragSize = 100;

// The movement area: a strip across the lower left drawn as a small picture of the whole pitch
// (its ends stand for the walls, as far as a character's root gets), reaching up to
// kMoveAreaHeight so that a thumb anywhere above the strip steers by its x. The character runs
// to the place on the pitch that the finger points at: 660 units for 19 of pitch, under a left
// thumb on a phone (about 4.5 cm of a 15 cm screen), clear of the action area even on a 4:3
// screen (1440 wide). Canvas units, from the lower-left corner.
inline constexpr float kMoveAreaLeft = 30;
inline constexpr float kMoveAreaWidth = 660;
inline constexpr float kMoveAreaHeight = 620;
inline constexpr float kMovePitchLeft = -9.5f;
inline constexpr float kMovePitchRight = 9.5f;
// The walls' full travel: the furthest a character's root gets (the wall's inner face less the
// head's radius). A finger nearer an end of the strip than that sends the character to the
// wall, a hair beyond its travel (less than kMoveArrive), so that it goes right up to the wall
// and stands there instead of walking into it.
inline constexpr float kMoveReach = tuning::world::kWallX - 0.8f;
inline constexpr float kMoveArrive = 0.15f;
inline constexpr float kMoveTargetLimit = kMoveReach + kMoveArrive - 0.01f;
// Within this of its place the character stands. A finger put down sends it to that place
// however near; a held finger, never quite still, sends a standing character again only beyond
// kMoveRestart (14 canvas units, about 0.9 mm on a phone).
inline constexpr float kMoveRestart = 0.4f;
inline constexpr float kMoveStripBottom = 24;
inline constexpr float kMoveStripHeight = 100;
inline constexpr float kMoveStripAlpha = 0.8f;      // held, it lights up to full
inline constexpr float kMovePlayerMarkSize = 84;    // the character's face on the strip
inline constexpr float kMoveBallMarkSize = 40;
inline constexpr engine::Vec2 kMoveFingerMarkSize{60, 75};
// The action buttons held: they sink and darken a little.
inline constexpr float kButtonPressedScale = 0.9f;
inline constexpr engine::Color kButtonPressedTint{0.72f, 0.72f, 0.72f, 1};

// Two players on one phone held in landscape, each at an end: each has the five buttons in a
// compact cluster in its lower corner (the left one's mirrored) and its movement area between
// the cluster and the screen's middle. Both sets fit side by side from a 16:9 screen (each half
// 960 units) up, and every button is 144 units across, 48 dp from a 326 ppi 1334x750 phone up
// (120 px on a 2340x1080 one). No two buttons' rectangles overlap; all stay below the pitch's
// line. Centres from the cluster's lower outer corner, as above.
namespace two {
inline constexpr engine::Vec2 kActionAreaSize{540, 370};
inline constexpr float kButtonSize = 144;
inline constexpr float kShootSize = 180;
inline constexpr engine::Vec2 kShootAt{-110, 105};
inline constexpr engine::Vec2 kJumpAt{-297, 84};
inline constexpr engine::Vec2 kHeadKickAt{-275, 262};
inline constexpr engine::Vec2 kAirShootAt{-100, 292};
inline constexpr engine::Vec2 kComboAt{-455, 180};
inline constexpr float kMoveAreaGap = 20;  // between the cluster and the movement area
inline constexpr float kMiddleGap = 20;    // between the movement area and the screen's middle
}  // namespace two
}  // namespace controls

// Announcements, kick-off presentation, effects and decorations (game_show.cpp).
namespace show {
// Goals are spelt out letter by letter ("GOAL!"); true shows the one goal picture instead.
inline constexpr bool kGoalWholePicture = false;
inline constexpr float kLettersSpeedSpawner = 0.03f;  // seconds between two letters: the word lands in 0.35 s
inline constexpr float kScaleAnimationSpeed = 500;   // a scaling step lasts a frame
inline constexpr float kScaleTimes = 0.2f;           // the letters panel swells by this much
// The word hangs high, over the heads (it must not hide both goal faces), letters this tall.
inline constexpr float kGoalWordY = 265;
inline constexpr engine::Vec2 kGoalWordSize{1300, 250};
inline constexpr float kGoalLetterGap = 14;          // between what two letters show
inline constexpr float kLetterPopFrom = 0.2f;        // each letter pops in from this size
inline constexpr float kLetterPopTime = 0.28f;
inline constexpr float kTimeUpHold = 1;              // the time-up picture's hold, seconds
inline constexpr float kLetterBeat = 1.15f;          // letters pulse while they are shown
inline constexpr float kLetterBeatSpeed = 1.6f;
inline constexpr float kRaysSpeed = 40;              // degrees a second, behind announcements

// HUD slide-in: seconds of each phase (clock, background, portraits, scores, names).
inline constexpr float kTimerTimer = 0.5f;
inline constexpr float kBackgroundTimer = 1;
inline constexpr float kAvatarTimer = 0.5f;
inline constexpr float kScoreTimer = 0.5f;
inline constexpr float kNameTimer = 0.5f;
// Scale of each HUD group before it slides in.
// The HUD's groups wait at full size for the slide-in (which then changes nothing): the bar they
// are on grows in as one piece at the kick-off instead.
inline constexpr engine::Vec3 kHudHiddenScale{1, 1, 1};
inline constexpr float kHudGrowSeconds = 0.6f;

// The countdown's quad, in the copy's local units (its scale grows from 2 x 2.65 to 3 x 4).
inline constexpr engine::Vec2 kCountdownQuad{0.85f, 0.8f};

// The hit burst: a 4 x 4 sheet played once.
inline constexpr int kHitTilesX = 4;
inline constexpr int kHitTilesY = 4;
inline constexpr float kHitFramesPerSecond = 28;
inline constexpr engine::Vec2 kHitQuad{1.3f, 1.3f};  // small enough to leave the faces in view
// The bursts' hue drifts through these (degrees, falling), one degree a frame, a sweep every
// kHitHueTimeout seconds; each burst keeps the hue it was born with. The range is kept narrow:
// the drawing keeps one hue-turned copy of the sheet for every whole degree it has shown.
inline constexpr float kHitHues[] = {30, 0, -30};
inline constexpr float kHitHueTimeout = 2.5f;
inline constexpr float kHitHueDuration = 1;

inline constexpr float kScrollerCoef = 1.2f;  // clouds drift a little faster than the base rate
}  // namespace show

}  // namespace tuning
