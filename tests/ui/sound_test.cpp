// The sound model with no audio device: whether a source is playing follows its clip's length in
// unscaled frame time, and the sound rule (give the clip, play only if not playing) never
// restarts a clip that is still playing, while a new clip stops the old one.
#include "engine/audio.h"
#include "ui_fixture.h"

using namespace engine;

namespace {

ClipPtr clip(const char* name, float seconds) {
  return AudioClip::make(name, 44100, std::vector<int16_t>(size_t(44100 * seconds), 100));
}

// What the game's components do to play an effect through their own source.
void play_sfx(SoundSource& source, const ClipPtr& c) {
  source.set_clip(c);
  if (!source.is_playing()) source.play();
}

// Frames until the source stops playing (at most `limit`).
int frames_playing(UiRig& rig, SoundSource& s, int limit = 1000) {
  int n = 0;
  while (s.is_playing() && n < limit) {
    rig.frames(1);
    ++n;
  }
  return n;
}

}  // namespace

TEST(Sound, IsPlayingFollowsTheClipLengthInUnscaledTime) {
  struct Case {
    float seconds;
    float time_scale;
    int frames;
  } cases[] = {{0.5f, 1, 30}, {0.1f, 1, 6}, {1, 1, 60}, {1, 0, 60}, {1, 0.25f, 60}, {0.01f, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << " s at time scale " << c.time_scale);
    UiRig rig;
    ASSERT_EQ(rig.eng.audio().sink(), nullptr);
    SoundSource* src = nullptr;
    rig.load([&](Scene& s) { src = &s.create("Speaker").add_component<SoundSource>(); });
    rig.eng.time().set_time_scale(c.time_scale);
    rig.frames(1);
    src->set_clip(clip("beep", c.seconds));
    EXPECT_FALSE(src->is_playing());
    src->play();
    EXPECT_TRUE(src->is_playing());
    EXPECT_EQ(frames_playing(rig, *src), c.frames);
  }
}

TEST(Sound, ANewClipStopsWhatIsPlayingAndTheSameClipLeavesItPlaying) {
  UiRig rig;
  SoundSource* src = nullptr;
  rig.load([&](Scene& s) { src = &s.create("Speaker").add_component<SoundSource>(); });
  ClipPtr whistle = clip("whistle", 1), hit = clip("hit", 0.2f);
  uint64_t plays = rig.eng.audio().plays();

  play_sfx(*src, whistle);
  rig.frames(30);
  // The same clip again half way through: it plays on, not restarted.
  play_sfx(*src, whistle);
  EXPECT_EQ(rig.eng.audio().plays(), plays + 1);
  EXPECT_EQ(frames_playing(rig, *src), 30);

  // A new clip half way through another (a whistle after the time-up clip): the old one
  // stops and the new one is heard in full.
  play_sfx(*src, whistle);
  rig.frames(30);
  play_sfx(*src, hit);
  EXPECT_EQ(src->clip(), hit);
  EXPECT_EQ(src->playing_clip(), hit);
  EXPECT_EQ(rig.eng.audio().plays(), plays + 3);
  EXPECT_EQ(frames_playing(rig, *src), 12);

  // Given without playing, a new clip still silences the old.
  play_sfx(*src, whistle);
  src->set_clip(hit);
  EXPECT_FALSE(src->is_playing());
}

TEST(Sound, LoopsPlayUntilStoppedAndSwitchingOffStops) {
  UiRig rig;
  SoundSource* src = nullptr;
  rig.load([&](Scene& s) { src = &s.create("Crowd").add_component<SoundSource>(); });
  src->set_clip(clip("crowd", 0.2f));
  src->loop = true;
  src->play();
  rig.frames(100);
  EXPECT_TRUE(src->is_playing());
  src->stop();
  EXPECT_FALSE(src->is_playing());

  src->play();
  src->object().set_active(false);
  EXPECT_FALSE(src->is_playing());
  // An inactive source does not start.
  src->play();
  EXPECT_FALSE(src->is_playing());
}
