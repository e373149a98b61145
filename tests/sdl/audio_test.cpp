// Sound through an SDL audio device, on SDL's dummy driver (a device that plays in wall-clock
// time and makes no noise): the game's mixer behind it, clips made by its helper thread, the
// engine's sources, volumes and the pause reaching it; and going on silently when there is no
// device at all.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "art/catalog.h"
#include "engine/sdl/sdl_audio.h"
#include "match/game_fixture.h"
#include "sdl_fixture.h"

using namespace engine;

namespace {

ClipPtr tone(const char* name, float seconds, int rate = 22050) {
  std::vector<int16_t> s(size_t(float(rate) * seconds));
  for (size_t i = 0; i < s.size(); ++i) s[i] = int16_t((i % 50) * 600 - 15000);
  return AudioClip::make(name, rate, std::move(s));
}

std::unique_ptr<SdlAudioSink> open_dummy() {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  std::string error;
  auto sink = SdlAudioSink::open(&error);
  EXPECT_NE(sink, nullptr) << error;
  return sink;
}

bool sounding(SdlAudioSink& sink, const std::string& clip) {
  return sink.with_mixer([&](Mixer& m) {
    auto v = m.sounding_clips();
    return std::find(v.begin(), v.end(), clip) != v.end();
  });
}

}  // namespace

TEST(SdlAudio, TheDeviceIsFedByTheMixerAndClipsAreMadeAwayFromTheGame) {
  auto sink = open_dummy();
  ASSERT_TRUE(sink);
  std::atomic<int> made{0};
  ClipPtr later = AudioClip::make_later("later", 44100, 44100, [&made] {
    ++made;
    return std::vector<int16_t>(44100, 1000);
  });
  sink->prepare(later);
  sink->wait_until_made();
  EXPECT_EQ(made.load(), 1);
  EXPECT_TRUE(later->ready());
  // Played, it sounds; the device's thread moves it on.
  sink->play(1, later, 1, false);
  EXPECT_TRUE(sounding(*sink, "later"));
  uint64_t first = sink->with_mixer([](Mixer& m) { return m.rendered(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_GT(sink->with_mixer([](Mixer& m) { return m.rendered(); }), first);
  // A clip played before it is made is made by the helper, not by the caller.
  ClipPtr unmade = AudioClip::make_later("unmade", 44100, 100, [] {
    return std::vector<int16_t>(100, 5);
  });
  sink->play(2, unmade, 1, false);
  sink->wait_until_made();
  EXPECT_TRUE(unmade->ready());
  sink->stop(1);
  EXPECT_FALSE(sounding(*sink, "later"));
}

TEST(SdlAudio, SoundSourcesVolumesAndThePauseReachTheMix) {
  SdlRig rig;
  auto sink = open_dummy();
  ASSERT_TRUE(sink);
  Audio& audio = rig.eng->audio();
  audio.set_master_volume(0.25f);
  audio.set_sink(sink.get());
  EXPECT_FLOAT_EQ(sink->with_mixer([](Mixer& m) { return m.master_target(); }), 1.0f)
      << "the mutes are off";
  SoundSource *crowd = nullptr, *hit = nullptr;
  rig.load([&](Scene& s) {
    crowd = &s.create("Crowd").add_component<SoundSource>();
    crowd->bus = SoundBus::Music;
    crowd->loop = true;
    crowd->volume = 0.5f;
    hit = &s.create("Hit").add_component<SoundSource>();
  });
  crowd->set_clip(tone("crowd", 2));
  hit->set_clip(tone("hit", 2));
  audio.set_bus_volume(SoundBus::Music, 0.5f);
  crowd->play();
  hit->play();
  auto target = [&](uint64_t voice) {
    return sink->with_mixer([&](Mixer& m) { return m.voice_target(voice); });
  };
  // Voices are numbered as the sources first play; the master (0.25) is in each.
  EXPECT_FLOAT_EQ(target(1), 0.25f * 0.25f);
  EXPECT_FLOAT_EQ(target(2), 0.25f);
  audio.set_master_volume(1);
  EXPECT_FLOAT_EQ(target(1), 0.25f);
  EXPECT_FLOAT_EQ(target(2), 1.0f);
  audio.set_bus_volume(SoundBus::Music, 0.2f);
  EXPECT_FLOAT_EQ(target(1), 0.1f);
  audio.set_bus_volume(SoundBus::Effects, 0);
  EXPECT_FLOAT_EQ(target(2), 0.0f);
  EXPECT_FLOAT_EQ(target(1), 0.1f) << "the other bus does not move";

  // Muting and the pause both silence what is heard; each keeps it silent until both are
  // lifted. The mutes hold the mixer's master, the pause turns each voice down.
  struct Step {
    const char* what;
    bool muted;
    float master;
    float heard;
  } steps[] = {{"muted", true, 1, 0},      {"and paused", true, 0, 0},
               {"unmuted, still paused", false, 0, 0}, {"resumed", false, 1, 1},
               {"paused", false, 0, 0},    {"muted in the pause", true, 0, 0},
               {"resumed while muted", true, 1, 0}, {"unmuted", false, 1, 1}};
  for (const Step& s : steps) {
    audio.set_player_muted(s.muted);
    audio.set_master_volume(s.master);
    float heard = sink->with_mixer([](Mixer& m) { return m.master_target(); }) * target(1) / 0.1f;
    EXPECT_FLOAT_EQ(heard, s.heard) << s.what;
    EXPECT_FLOAT_EQ(audio.master_volume(), s.master) << "the pause's volume is its own";
  }
  // A source heard through the pause keeps its level in it.
  audio.set_master_volume(0);
  crowd->set_heard_in_pause(true);
  EXPECT_FLOAT_EQ(target(1), 0.1f);
  crowd->set_heard_in_pause(false);
  EXPECT_FLOAT_EQ(target(1), 0.0f);
  audio.set_master_volume(1);
  hit->object().set_active(false);
  EXPECT_FALSE(sounding(*sink, "hit")) << "a source switched off stops";
  audio.set_sink(nullptr);
}

TEST(SdlAudio, WithNoDeviceThereIsNoSinkAndAReason) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  std::string error;
  EXPECT_EQ(SdlAudioSink::open(&error), nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

TEST(SdlAudio, AnInstantReplayIsSilentAndTheCrowdComesBackAfterIt) {
  // The real Game scene with its sounds on SDL's dummy device.
  auto sink = open_dummy();
  ASSERT_TRUE(sink);
  for (const ClipPtr& c : art::all_clips()) sink->prepare(c);
  sink->wait_until_made();
  match_test::Game g;
  g.eng.audio().set_sink(sink.get());
  g.kick_off();
  ASSERT_TRUE(sounding(*sink, "crowd"));
  for (int i = 0; i < 60 * 120 && g.count("goal") == 0; ++i) g.frames(1);
  ASSERT_EQ(g.count("goal"), 1u);
  g.frames(30);
  g.key(Key::R);
  g.frames(1);
  ASSERT_TRUE(g.eng.replaying());
  EXPECT_FALSE(sounding(*sink, "crowd")) << "the match's sounds stop for the replay";
  const uint64_t plays = g.eng.audio().plays();
  while (g.eng.replaying()) g.frames(1);
  EXPECT_EQ(g.eng.audio().plays(), plays) << "nothing was heard of the replay";
  EXPECT_TRUE(sounding(*sink, "crowd")) << "the crowd's loop plays on after it";
  g.eng.audio().set_sink(nullptr);
}
