// Sound heard through an SDL audio device: the game's own mixer (engine/audio_mix.h) fills the
// device's buffers from SDL's audio thread, and every call from the game reaches it under the
// device's lock. Clips made only when first heard are made by a helper thread, so that neither
// the game's frames nor the audio thread wait for them; prepare() asks for one ahead of time.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/audio.h"
#include "engine/audio_mix.h"

namespace engine {

class SdlAudioSink final : public AudioSink {
 public:
  // Opens the audio device; null, with a one-line reason in *error, when there is none (the
  // game then goes on silently).
  static std::unique_ptr<SdlAudioSink> open(std::string* error);
  SdlAudioSink(const SdlAudioSink&) = delete;
  SdlAudioSink& operator=(const SdlAudioSink&) = delete;
  ~SdlAudioSink() override;

  void play(uint64_t voice, const ClipPtr& clip, float volume, bool loop) override;
  void stop(uint64_t voice) override;
  void set_voice_volume(uint64_t voice, float volume) override;
  void set_master_volume(float volume) override;
  void prepare(const ClipPtr& clip) override;

  // Runs `fn` on the mixer under the device's lock (tests look at what it holds).
  template <typename Fn>
  auto with_mixer(Fn&& fn) {
    Locked l(*this);
    return fn(mixer_);
  }
  // Waits until every clip asked for so far is made (tests).
  void wait_until_made();

 private:
  SdlAudioSink() = default;
  struct Locked {
    explicit Locked(SdlAudioSink& s);
    ~Locked();
    SdlAudioSink& s;
  };
  static void fill(void* self, uint8_t* stream, int bytes);
  void make_in_background(const ClipPtr& clip);
  void maker_loop();

  uint32_t device_ = 0;
  Mixer mixer_;
  std::vector<float> mono_;
  // The helper that makes clips.
  std::mutex queue_mutex_;
  std::condition_variable queue_cv_, done_cv_;
  std::deque<ClipPtr> queue_;
  bool making_ = false;
  bool quit_ = false;
  std::thread maker_;
};

}  // namespace engine
