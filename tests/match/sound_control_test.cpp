// The player's sound choices in the Game scene: the mute toggle of the pause panel and the M
// key store "Muted" and act at once, the stored choices are applied when a scene is built, the
// crowd follows the music volume, and the pause still silences everything whatever they are.
#include "game_fixture.h"
#include "menu/sound_options.h"

using match_test::Game;
using match_test::TempDir;

TEST(SoundControl, StoredChoicesAreAppliedWhenTheSceneIsBuilt) {
  struct Case {
    std::optional<int> muted, music, effects;
    bool heard_muted;
    float music_volume, effects_volume;
  } cases[] = {
      {std::nullopt, std::nullopt, std::nullopt, false, 1, 1},  // a first start: all as made
      {0, 50, 80, false, 0.5f, 0.8f},
      {1, 100, 0, true, 1, 0},
      {7, -20, 250, true, 0, 1},  // edited by hand: any other number mutes, volumes held to 0..100
  };
  for (const Case& c : cases) {
    TempDir dir;
    Game g({1280, 720}, dir.file("settings"));
    if (c.muted) g.eng.settings().set_int(keys::Muted, *c.muted);
    if (c.music) g.eng.settings().set_int(keys::MusicVolume, *c.music);
    if (c.effects) g.eng.settings().set_int(keys::EffectsVolume, *c.effects);
    g.load();
    const engine::Audio& a = g.eng.audio();
    EXPECT_EQ(a.player_muted(), c.heard_muted);
    EXPECT_FLOAT_EQ(a.bus_volume(engine::SoundBus::Music), c.music_volume);
    EXPECT_FLOAT_EQ(a.bus_volume(engine::SoundBus::Effects), c.effects_volume);
    // The crowd is the stadium's music; the whistles and hits are effects.
    auto* crowd = engine::Camera::main()->object().get_component<engine::SoundSource>();
    EXPECT_EQ(crowd->bus, engine::SoundBus::Music);
    EXPECT_EQ(g.gc().object().get_component<engine::SoundSource>()->bus,
              engine::SoundBus::Effects);
  }
}

TEST(SoundControl, ThePausePanelsToggleAndTheMKeyMuteAndUnmuteWithoutTouchingThePause) {
  TempDir dir;
  Game g({1280, 720}, dir.file("settings"));
  g.kick_off();
  const engine::Audio& a = g.eng.audio();
  ASSERT_FALSE(a.player_muted());
  EXPECT_FLOAT_EQ(a.heard_master(), 1);

  // M during play.
  g.key(engine::Key::M);
  g.frames(1);
  EXPECT_TRUE(a.player_muted());
  EXPECT_FLOAT_EQ(a.heard_master(), 0);
  EXPECT_EQ(g.eng.settings().get_int(keys::Muted, -1), 1);
  EXPECT_FLOAT_EQ(g.eng.time().time_scale(), 1) << "muting is not pausing";

  // The pause panel shows the muted picture; its toggle brings sound back, yet the pause keeps
  // everything silent until the game resumes.
  ASSERT_TRUE(g.tap("PauseButton"));
  g.frames(1);
  ASSERT_TRUE(g.shown("PausePlane"));
  auto* icon = g.object("SoundToggle").get_component<engine::UIImage>();
  EXPECT_EQ(icon->sprite, art::picture(art::Pic::ButtonSoundOff));
  ASSERT_TRUE(g.tap("SoundToggle"));
  g.frames(1);
  EXPECT_FALSE(a.player_muted());
  EXPECT_EQ(g.eng.settings().get_int(keys::Muted, -1), 0);
  EXPECT_EQ(icon->sprite, art::picture(art::Pic::ButtonSoundOn));
  EXPECT_FLOAT_EQ(a.master_volume(), 0);
  EXPECT_FLOAT_EQ(a.heard_master(), 0) << "the pause silences everything";
  ASSERT_TRUE(g.tap("SoundToggle"));
  g.frames(1);
  ASSERT_TRUE(g.tap("Resume"));
  g.frames(1);
  EXPECT_FLOAT_EQ(a.master_volume(), 1);
  EXPECT_FLOAT_EQ(a.heard_master(), 0) << "muted in the pause stays muted after it";

  // The choice outlives the scene: a restart builds the next match muted.
  ASSERT_TRUE(g.tap("PauseButton"));
  g.frames(1);
  ASSERT_TRUE(g.tap("Restart"));
  g.frames(2);
  EXPECT_TRUE(g.eng.audio().player_muted());
  g.key(engine::Key::M);  // behind the tutorial card too
  g.frames(1);
  EXPECT_FALSE(g.eng.audio().player_muted());
}
