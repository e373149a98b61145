// Sound: clips made from samples in memory, a sound source per object, and the master volume.
//
// What a voice is heard at: its source's volume x its bus's volume (music or effects, the
// player's choice) x the master volume (which the pause sets to 0 and back to 1), and nothing at
// all while the player has muted the game. The player's choices never touch the master volume,
// so a pause silences everything whatever they are, and a resume brings back what they chose.
//
// Whether a source is playing is decided here, from the clip's length and the real (unscaled)
// clock of the frames, so the game behaves the same with or without an audio device. The
// platform's sink only makes the sound heard.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"

namespace engine {

class AudioClip {
 public:
  std::string name;
  int sample_rate = 44100;
  uint64_t id = 0;

  // How many samples the clip has, known before they are made.
  size_t frames() const { return frames_; }
  float length() const { return sample_rate > 0 ? float(frames_) / float(sample_rate) : 0; }
  // The samples (mono), made on the first call when the clip was given a recipe; any thread
  // may ask, and a second caller waits for the first.
  const std::vector<int16_t>& samples() const;
  // Whether the samples are made (without making them).
  bool ready() const { return ready_.load(std::memory_order_acquire); }

  static std::shared_ptr<const AudioClip> make(std::string name, int sample_rate,
                                               std::vector<int16_t> samples);
  // A clip of `frames` samples made by `recipe` only when first heard; whatever the recipe
  // returns is cut or padded with silence to that length.
  static std::shared_ptr<const AudioClip> make_later(
      std::string name, int sample_rate, size_t frames,
      std::function<std::vector<int16_t>()> recipe);
  // One piece of a clip made in pieces: returns true, with the samples written, after the last.
  using Step = std::function<bool(std::vector<int16_t>&)>;
  // A clip made only when first heard, in pieces: `start` gives the step that makes it piece by
  // piece. samples() makes all that is left at once; make_piece() makes one more piece, so that
  // a player without threads can spread a long clip over its frames.
  static std::shared_ptr<const AudioClip> make_in_pieces(std::string name, int sample_rate,
                                                         size_t frames, std::function<Step()> start);
  bool in_pieces() const { return bool(start_); }
  // Makes one more piece (all of it for a clip not made in pieces); true when the samples are made.
  bool make_piece() const;

 private:
  size_t frames_ = 0;
  std::function<std::vector<int16_t>()> recipe_;
  std::function<Step()> start_;
  mutable Step step_;
  mutable std::mutex pieces_;
  mutable std::vector<int16_t> samples_;
  mutable std::once_flag once_;
  mutable std::atomic<bool> ready_{false};
};
using ClipPtr = std::shared_ptr<const AudioClip>;

// Where sounds are made audible. Voices are the ids of sound sources.
class AudioSink {
 public:
  virtual ~AudioSink() = default;
  virtual void play(uint64_t voice, const ClipPtr& clip, float volume, bool loop) = 0;
  virtual void stop(uint64_t voice) = 0;
  // A new volume for what the voice is playing now (a bus turned up or down).
  virtual void set_voice_volume(uint64_t voice, float volume) = 0;
  virtual void set_master_volume(float volume) = 0;
  // A clip that is likely to be heard soon: a sink that makes clips away from the game's
  // frames may make it now. Playing a clip never needs this first.
  virtual void prepare(const ClipPtr&) {}
};

// Which of the player's two volumes a source follows.
enum class SoundBus : uint8_t { Effects, Music, Count };

class Audio {
 public:
  // The game's own master volume (the pause's).
  float master_volume() const { return master_volume_; }
  void set_master_volume(float v);
  // Silences the sink whatever the master volume (the engine's hold); the game's master volume
  // is kept and heard again when unmuted.
  void set_muted(bool on);
  bool muted() const { return muted_; }
  // The player's choices: muted, and a volume 0..1 per bus.
  bool player_muted() const { return player_muted_; }
  void set_player_muted(bool on);
  float bus_volume(SoundBus bus) const { return bus_volume_[size_t(bus)]; }
  void set_bus_volume(SoundBus bus, float v);
  // What the game's sounds are heard at: the master volume, or 0 while either mute holds.
  float heard_master() const { return muted_ || player_muted_ ? 0 : master_volume_; }
  // The level a source of `volume` on `bus` plays at, before the mutes. The pause's master
  // volume is folded into each voice (so that the sink glides every voice down and back), and
  // a voice heard through the pause keeps its level.
  float voice_level(SoundBus bus, float volume, bool through_pause = false) const {
    return volume * bus_volume(bus) * (through_pause ? 1 : master_volume_);
  }
  // What the sink's own master is set to: 0 while either mute holds, else 1.
  float sink_master() const { return muted_ || player_muted_ ? 0 : 1; }

  void set_sink(AudioSink* sink);
  // While silent, sources keep their state (playing, for how long) but nothing is heard or
  // counted: a scene run again for a replay makes no sound.
  void set_silent(bool on) { silent_ = on; }
  bool silent() const { return silent_; }
  AudioSink* sink() const { return sink_; }
  uint64_t next_voice() { return ++voices_; }
  // Sounds started so far (a count tests can read).
  uint64_t plays() const { return plays_; }
  void count_play() { ++plays_; }

  // Sources tell which voices are sounding on which bus, so that a bus change reaches them.
  void voice_started(uint64_t voice, SoundBus bus, float volume, bool through_pause = false);
  void voice_ended(uint64_t voice);

 private:
  struct Voice {
    uint64_t id;
    SoundBus bus;
    float volume;
    bool through_pause;
  };
  void update_levels();
  AudioSink* sink_ = nullptr;
  float master_volume_ = 1;
  bool muted_ = false;
  bool player_muted_ = false;
  bool silent_ = false;
  float bus_volume_[size_t(SoundBus::Count)] = {1, 1};
  std::vector<Voice> sounding_;
  uint64_t voices_ = 0;
  uint64_t plays_ = 0;
};

class SoundSource : public ComponentOf<SoundSource> {
 public:
  SoundSource() = default;
  SoundSource(const SoundSource& o);

  // Giving a source a new clip stops what it is playing; giving it the clip it plays changes
  // nothing.
  const ClipPtr& clip() const { return clip_; }
  void set_clip(ClipPtr clip);
  float volume = 1;
  bool loop = false;
  bool play_on_awake = false;
  SoundBus bus = SoundBus::Effects;
  // Heard even while the game's master volume is 0 (the pause, the tutorial card): only for
  // an ambience that keeps a waiting screen from falling silent. Changing it while the source
  // sounds glides it to its new level.
  bool heard_in_pause() const { return heard_in_pause_; }
  void set_heard_in_pause(bool on);

  void play();
  void stop();
  bool is_playing() const;
  // A loop that is playing is started on the sink again (after the sink heard nothing of it).
  void resound();
  // What the source last started (tests).
  const ClipPtr& playing_clip() const { return playing_clip_; }

  void awake() override;
  void on_disable() override;
  void on_destroy() override;

 private:
  void forget_voice();
  ClipPtr clip_;
  uint64_t voice_ = 0;
  ClipPtr playing_clip_;
  int64_t end_ticks_ = 0;
  bool playing_ = false;
  bool heard_in_pause_ = false;
};

// Starts `clip` from its beginning on `voice` (what the voice was playing fades out under it):
// for the sounds that have a voice of their own, heard every time they happen. Either may be
// missing (a scene without the voice or the clip): then nothing happens.
void play_voice(SoundSource* voice, const ClipPtr& clip);

}  // namespace engine
