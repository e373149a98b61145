// Sound heard through SDL_mixer. Each clip becomes a WAV in memory, loaded once (by clip id)
// and converted to the device's format; each voice (one sound source) plays on a channel of its
// own, so a voice that plays again replaces what it was playing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio.h"

struct Mix_Chunk;

namespace engine {

// The clip as a mono 16-bit PCM WAV file.
std::vector<uint8_t> make_wav(const AudioClip& clip);

class SdlAudioSink final : public AudioSink {
 public:
  // Opens the audio device; null, with a one-line reason in *error, when there is none (the
  // game then goes on silently).
  static std::unique_ptr<SdlAudioSink> open(std::string* error);
  SdlAudioSink(const SdlAudioSink&) = delete;
  SdlAudioSink& operator=(const SdlAudioSink&) = delete;
  ~SdlAudioSink() override;

  // Every clip peaks close to full scale on its own; the mix gives each voice this share of its
  // volume, so that the sounds that come together in play (two at a time over the crowd: a head
  // hit on each head, a header and its goal, the combo and a hit) add up without clipping.
  static constexpr float kVoiceShare = 0.6f;
  // The mixer's level (0..128) of a channel playing at `volume` (0..1).
  static int channel_level(float volume);

  void play(uint64_t voice, const ClipPtr& clip, float volume, bool loop) override;
  void stop(uint64_t voice) override;
  void set_voice_volume(uint64_t voice, float volume) override;
  void set_master_volume(float volume) override;

  // For tests: the channel a voice plays on (-1 for none), and what a channel is doing.
  int channel_of(uint64_t voice) const;
  bool channel_playing(int channel) const;
  const Mix_Chunk* channel_chunk(int channel) const;
  const Mix_Chunk* chunk_of(uint64_t clip_id) const;
  size_t loaded_clips() const { return chunks_.size(); }
  int master_volume() const;  // 0..128
  int channel_volume(int channel) const;  // 0..128

 private:
  SdlAudioSink() = default;
  Mix_Chunk* chunk_for(const ClipPtr& clip);
  int channel_for(uint64_t voice);
  void sweep();

  struct Loaded {
    std::weak_ptr<const AudioClip> clip;
    Mix_Chunk* chunk = nullptr;
  };
  std::unordered_map<uint64_t, Loaded> chunks_;
  std::unordered_map<uint64_t, int> voice_channel_;
  std::vector<uint64_t> channel_voice_;  // 0: free
  int plays_since_sweep_ = 0;
};

}  // namespace engine
