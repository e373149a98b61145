// The game's own mixer: every voice (one sound source) summed into one mono signal, with short
// gain ramps wherever a level changes, so that nothing starts or stops with a step.
//
// - A stop fades its voice out over kRamp; a voice started again while it sounds lets its old
//   sound fade out the same way under the new one.
// - A new voice volume and a new master volume (the pause, the player's mute) glide to the new
//   level over kRamp.
// - A clip whose samples are not made yet waits silently and starts from its beginning once
//   they are (the window's sink makes them in the background); render() never makes them.
// - A limiter keeps the sum under kCeiling (-1 dBFS) when many loud sounds meet.
//
// It is a plain object without locks: the window's sink calls it under the audio device's
// lock, and tests render it directly, sample by sample, without any device.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio.h"

namespace engine {

class Mixer final : public AudioSink {
 public:
  static constexpr int kRate = 44100;
  static constexpr float kRamp = 0.010f;       // seconds of every fade and glide
  static constexpr float kCeiling = 0.891f;    // -1 dBFS
  // Each clip peaks close to full scale on its own; a voice at volume 1 is heard at this share
  // of it, so that the usual meetings (a hit over the crowd, a header and its goal) stay under
  // the limiter, which then only catches the rare pile-up.
  static constexpr float kVoiceShare = 0.7f;

  explicit Mixer(int rate = kRate) : rate_(rate) {}

  void play(uint64_t voice, const ClipPtr& clip, float volume, bool loop) override;
  void stop(uint64_t voice) override;
  void set_voice_volume(uint64_t voice, float volume) override;
  void set_master_volume(float volume) override;

  // Writes the next `frames` samples of the mix (mono, -1..1) to `out`.
  void render(float* out, size_t frames);
  int rate() const { return rate_; }

  // What the mix did, for tests and measurements: each start, each sound cut by a new one on
  // its voice before its end (with how far it had played), each stop and each natural end,
  // at the sample of the output where it happened.
  struct Event {
    enum Kind : uint8_t { Start, Cut, Stop, End } kind;
    uint64_t at;  // output sample
    uint64_t voice;
    std::string clip;
    float played = 0;  // seconds of the clip heard when it was cut or stopped
  };
  // How far the mix jumped, at most, when a voice fell silent: the voice's last sample as it
  // left (0 for a sound that ends in silence or fades out fully).
  float largest_leaving_step() const { return leaving_step_; }
  // How hard the limiter worked: its lowest gain, and the samples it held under 0.99 (its
  // release after a peak included).
  float deepest_limit() const { return deepest_limit_; }
  uint64_t limited_samples() const { return limited_; }
  void keep_events(bool on) { keep_events_ = on; }
  const std::vector<Event>& events() const { return events_; }
  uint64_t rendered() const { return rendered_; }
  size_t sounding() const;
  // The clips sounding now (not fading), and the levels they glide to.
  std::vector<std::string> sounding_clips() const;
  float voice_target(uint64_t voice) const;  // -1 for a voice that is not sounding
  float master_target() const { return master_target_; }

 private:
  struct Voice {
    uint64_t id = 0;
    ClipPtr clip;
    double pos = 0;       // in the clip's samples
    double step = 1;      // clip samples an output sample
    bool loop = false;
    float gain = 0;       // now
    float target = 0;     // where it glides to
    bool fading = false;  // fading out, then gone
    bool started = false; // its clip was ready and it has begun
    float last = 0;       // what it added to the last sample it sounded in
  };
  Voice* find(uint64_t id);
  void fade_out(Voice& v, Event::Kind why);
  void note(Event::Kind k, const Voice& v);
  float ramp_step() const { return 1.0f / (kRamp * float(rate_)); }

  int rate_;
  std::vector<Voice> voices_;
  float master_ = 1, master_target_ = 1;
  float limit_ = 1;  // the limiter's gain
  float leaving_step_ = 0;
  float deepest_limit_ = 1;
  uint64_t limited_ = 0;
  uint64_t rendered_ = 0;
  bool keep_events_ = false;
  std::vector<Event> events_;
};

}  // namespace engine
