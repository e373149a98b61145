// Sound through SDL_mixer, on SDL's dummy audio driver (a device that plays in wall-clock time
// and makes no noise): clips loaded once, a channel a voice, replays replacing themselves,
// loops, stops and the master volume; and going on silently when there is no device at all.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "art/catalog.h"
#include "engine/sdl/sdl_audio.h"
#include "scenes/game_tuning.h"
#include "match/game_fixture.h"
#include "sdl_fixture.h"

using namespace engine;

namespace {

ClipPtr tone(const char* name, float seconds, int rate = 22050) {
  std::vector<int16_t> s(size_t(rate * seconds));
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

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24);
}
uint16_t le16(const std::vector<uint8_t>& b, size_t at) {
  return uint16_t(b[at] | (b[at + 1] << 8));
}

}  // namespace

TEST(SdlAudio, ClipsBecomeMono16BitWavFiles) {
  ClipPtr c = tone("t", 0.01f, 22050);
  std::vector<uint8_t> wav = make_wav(*c);
  ASSERT_EQ(wav.size(), 44 + c->samples.size() * 2);
  EXPECT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
  EXPECT_EQ(le32(wav, 4), wav.size() - 8);
  EXPECT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
  EXPECT_EQ(le16(wav, 20), 1);  // PCM
  EXPECT_EQ(le16(wav, 22), 1);  // mono
  EXPECT_EQ(le32(wav, 24), 22050u);
  EXPECT_EQ(le32(wav, 28), 44100u);
  EXPECT_EQ(le16(wav, 34), 16);
  EXPECT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0);
  EXPECT_EQ(le32(wav, 40), c->samples.size() * 2);
  EXPECT_EQ(int16_t(le16(wav, 44 + 2 * 7)), c->samples[7]);
}

TEST(SdlAudio, EachVoiceHasAChannelAndAReplayReplacesItsSound) {
  auto sink = open_dummy();
  ASSERT_TRUE(sink);
  ClipPtr whistle = tone("whistle", 3), hit = tone("hit", 3), crowd = tone("crowd", 3);

  sink->play(1, whistle, 1, false);
  int ch = sink->channel_of(1);
  ASSERT_GE(ch, 0);
  EXPECT_TRUE(sink->channel_playing(ch));
  EXPECT_EQ(sink->channel_chunk(ch), sink->chunk_of(whistle->id));

  sink->play(1, hit, 0.5f, false);  // the same voice again: its sound is replaced
  EXPECT_EQ(sink->channel_of(1), ch);
  EXPECT_EQ(sink->channel_chunk(ch), sink->chunk_of(hit->id));
  EXPECT_EQ(Mix_Volume(ch, -1), SdlAudioSink::channel_level(0.5f));
  EXPECT_LT(SdlAudioSink::channel_level(1), MIX_MAX_VOLUME);  // room for the sounds to add up

  sink->play(2, whistle, 1, true);  // another voice plays beside it
  int ch2 = sink->channel_of(2);
  EXPECT_NE(ch2, ch);
  EXPECT_TRUE(sink->channel_playing(ch));
  EXPECT_TRUE(sink->channel_playing(ch2));
  EXPECT_EQ(sink->loaded_clips(), 2u);  // the whistle was loaded once

  sink->stop(1);
  EXPECT_FALSE(sink->channel_playing(ch));
  EXPECT_TRUE(sink->channel_playing(ch2));
  sink->stop(99);  // a voice that never played

  // A stopped voice's channel goes to the next voice that needs one.
  sink->play(3, crowd, 1, false);
  EXPECT_EQ(sink->channel_of(3), ch);
  EXPECT_EQ(sink->channel_of(1), -1);

  // More voices at once than the first channels: more channels are made.
  for (uint64_t v = 10; v < 50; ++v) sink->play(v, crowd, 1, false);
  for (uint64_t v = 10; v < 50; ++v) EXPECT_TRUE(sink->channel_playing(sink->channel_of(v))) << v;
  EXPECT_TRUE(sink->channel_playing(ch2));  // the loop goes on

  sink->play(60, nullptr, 1, false);
  sink->play(61, AudioClip::make("empty", 44100, {}), 1, false);
  EXPECT_EQ(sink->channel_of(60), -1);
  EXPECT_EQ(sink->channel_of(61), -1);
}

TEST(SdlAudio, MasterVolumeSilencesEverythingAtOnce) {
  auto sink = open_dummy();
  ASSERT_TRUE(sink);
  for (auto [in, out] : {std::pair{1.0f, 128}, {0.5f, 64}, {0.0f, 0}, {2.0f, 128}}) {
    sink->set_master_volume(in);
    EXPECT_EQ(sink->master_volume(), out) << in;
  }
}

TEST(SdlAudio, SoundSourcesPlayThroughTheSink) {
  SdlRig rig;
  auto sink = open_dummy();
  ASSERT_TRUE(sink);
  Audio& audio = rig.eng->audio();
  audio.set_master_volume(0.25f);
  audio.set_sink(sink.get());
  EXPECT_EQ(sink->master_volume(), 32);  // the engine's volume reaches a sink set later
  SoundSource* src = nullptr;
  rig.load([&](Scene& s) { src = &s.create("Speaker").add_component<SoundSource>(); });
  ClipPtr c = tone("goal", 2);
  src->set_clip(c);
  src->play();
  auto playing_it = [&] {
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
      if (sink->channel_chunk(ch) == sink->chunk_of(c->id)) return true;
    return false;
  };
  EXPECT_TRUE(playing_it());
  audio.set_master_volume(0);  // the pause
  EXPECT_EQ(sink->master_volume(), 0);
  src->object().set_active(false);
  EXPECT_FALSE(playing_it());
  audio.set_sink(nullptr);
}

TEST(SdlAudio, WithNoDeviceThereIsNoSinkAndAReason) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  std::string error;
  EXPECT_EQ(SdlAudioSink::open(&error), nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

TEST(SdlAudio, TheLoudestMomentsOfAMatchMixWithoutClipping) {
  // Mixed as SDL_mixer mixes its channels (SDL_MixAudioFormat at each channel's level), at
  // every offset, the sounds that come together in play, over the crowd: a head hit on each
  // head, a header and the goal it scores, the combo and a head hit.
  const art::Sounds& s = art::sounds();
  ASSERT_GE(s.head_hits.size(), 2u);
  auto bytes = [](const ClipPtr& c) {
    return std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(c->samples.data()),
                                reinterpret_cast<const uint8_t*>(c->samples.data() +
                                                                 c->samples.size()));
  };
  struct Voice {
    ClipPtr clip;
    float volume;
    int offset = 0;  // samples
  };
  auto peak_of = [&](const std::vector<Voice>& voices) {
    size_t n = 0;
    for (auto& v : voices) n = std::max(n, size_t(v.offset) + v.clip->samples.size());
    std::vector<int16_t> mix(n, 0);
    for (auto& v : voices) {
      std::vector<uint8_t> src = bytes(v.clip);
      SDL_MixAudioFormat(reinterpret_cast<Uint8*>(mix.data() + v.offset), src.data(), AUDIO_S16SYS,
                         Uint32(src.size()), SdlAudioSink::channel_level(v.volume));
    }
    int peak = 0;
    for (int16_t x : mix) peak = std::max(peak, std::abs(int(x)));
    return peak;
  };
  const int ms = 44100 / 1000;
  const float crowd = tuning::world::kCrowdVolume;
  ASSERT_EQ(s.goal->sample_rate, 44100);
  int worst = 0, quietest = 1 << 16;
  auto take = [&](const std::vector<Voice>& voices) {
    int p = peak_of(voices);
    worst = std::max(worst, p);
    quietest = std::min(quietest, p);
  };
  for (int gap = 0; gap <= 1000; gap += 5) {
    if (gap <= 260)
      take({{s.crowd, crowd}, {s.head_hits[0], 1}, {s.head_hits.back(), 1, gap * ms}});
    take({{s.crowd, crowd}, {s.head_hits[1], 1}, {s.goal, 1, gap * ms}});
    take({{s.crowd, crowd}, {s.combo, 1}, {s.head_hits[1], 1, gap * ms}});
  }
  EXPECT_GT(quietest, 8000);  // heard
  EXPECT_LT(worst, 32000);    // and never at full scale
}

TEST(SdlAudio, ThePlayersVolumesAndMuteReachTheMixAndThePauseStillSilencesEverything) {
  SdlRig rig;
  auto sink = open_dummy();
  ASSERT_TRUE(sink);
  Audio& audio = rig.eng->audio();
  audio.set_sink(sink.get());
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
  auto level = [&](SoundSource& s) {
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
      if (sink->channel_chunk(ch) == sink->chunk_of(s.clip()->id)) return sink->channel_volume(ch);
    return -1;
  };
  EXPECT_EQ(level(*crowd), SdlAudioSink::channel_level(0.25f));
  EXPECT_EQ(level(*hit), SdlAudioSink::channel_level(1));
  // Turned down while sounding: the loop follows at once, the other bus does not move.
  audio.set_bus_volume(SoundBus::Music, 0.2f);
  EXPECT_EQ(level(*crowd), SdlAudioSink::channel_level(0.1f));
  audio.set_bus_volume(SoundBus::Effects, 0);
  EXPECT_EQ(level(*hit), 0);
  EXPECT_EQ(level(*crowd), SdlAudioSink::channel_level(0.1f));

  // Muting and the pause both silence the master; each keeps it silent until both are lifted.
  struct Step {
    const char* what;
    bool muted;
    float master;
    int heard;
  } steps[] = {{"muted", true, 1, 0},      {"and paused", true, 0, 0},
               {"unmuted, still paused", false, 0, 0}, {"resumed", false, 1, 128},
               {"paused", false, 0, 0},    {"muted in the pause", true, 0, 0},
               {"resumed while muted", true, 1, 0}, {"unmuted", false, 1, 128}};
  for (const Step& s : steps) {
    audio.set_player_muted(s.muted);
    audio.set_master_volume(s.master);
    EXPECT_EQ(sink->master_volume(), s.heard) << s.what;
    EXPECT_FLOAT_EQ(audio.master_volume(), s.master) << "the pause's volume is its own";
  }
  audio.set_sink(nullptr);
}

TEST(SdlAudio, AnInstantReplayIsSilentAndTheCrowdComesBackAfterIt) {
  // The real Game scene with its sounds on SDL's dummy device.
  auto sink = open_dummy();
  ASSERT_TRUE(sink);
  match_test::Game g;
  g.eng.audio().set_sink(sink.get());
  const art::Sounds& s = art::sounds();
  auto sounding = [&](const ClipPtr& c) {
    for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
      if (sink->channel_chunk(ch) && sink->channel_chunk(ch) == sink->chunk_of(c->id)) return true;
    return false;
  };
  g.kick_off();
  ASSERT_TRUE(sounding(s.crowd));
  for (int i = 0; i < 60 * 120 && g.count("goal") == 0; ++i) g.frames(1);
  ASSERT_EQ(g.count("goal"), 1u);
  g.frames(30);
  g.key(Key::R);
  g.frames(1);
  ASSERT_TRUE(g.eng.replaying());
  EXPECT_FALSE(sounding(s.crowd)) << "the match's sounds stop for the replay";
  const uint64_t plays = g.eng.audio().plays();
  while (g.eng.replaying()) g.frames(1);
  EXPECT_EQ(g.eng.audio().plays(), plays) << "nothing was heard of the replay";
  EXPECT_TRUE(sounding(s.crowd)) << "the crowd's loop plays on after it";
  g.eng.audio().set_sink(nullptr);
}
