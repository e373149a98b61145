// A small synthesiser for the game's sound effects: oscillators, envelopes, noise, filters,
// mixing and the finishing that makes every clip sit at a similar loudness without clipping.
// Signals are mono float samples at 44.1 kHz, nominally within -1..1.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio.h"

namespace art::synth {

inline constexpr int kRate = 44100;
inline constexpr float kDt = 1.0f / float(kRate);
using Signal = std::vector<float>;

inline size_t samples(float seconds) { return size_t(std::lround(seconds * float(kRate))); }
inline Signal silence(float seconds) { return Signal(samples(seconds), 0.0f); }

// Sine of a phase in turns (1 = a full cycle), from a table.
float sine(float turns);

// An oscillator that keeps its phase while its frequency changes.
class Osc {
 public:
  enum class Wave { Sine, Triangle, Saw, Square, Pulse25 };
  explicit Osc(Wave w = Wave::Sine, float phase = 0) : wave_(w), phase_(phase) {}
  float next(float hz) {
    float p = phase_;
    phase_ += hz * kDt;
    if (phase_ >= 1) phase_ -= std::floor(phase_);
    switch (wave_) {
      case Wave::Sine: return sine(p);
      case Wave::Triangle: return p < 0.5f ? 4 * p - 1 : 3 - 4 * p;
      case Wave::Saw: return 2 * p - 1;
      case Wave::Square: return p < 0.5f ? 1.0f : -1.0f;
      case Wave::Pulse25: return p < 0.25f ? 1.0f : -0.33f;
    }
    return 0;
  }

 private:
  Wave wave_;
  float phase_;
};

class Noise {
 public:
  explicit Noise(uint32_t seed = 1) : s_(seed * 747796405u + 2891336453u) {}
  float white() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return float(int32_t(s_)) * (1.0f / 2147483648.0f);
  }
  float uniform() { return 0.5f * (white() + 1); }

 private:
  uint32_t s_;
};

// Second-order filter (the usual audio cookbook shapes). Coefficients may be recomputed every
// sample for sweeps.
class Biquad {
 public:
  enum class Type { Lowpass, Highpass, Bandpass };
  Biquad() = default;
  Biquad(Type t, float hz, float q) { set(t, hz, q); }
  void set(Type t, float hz, float q);
  float process(float x) {
    float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A state-variable filter: cheap to sweep every sample.
class Svf {
 public:
  // Returns the band-pass output; low() and high() give the other two.
  float process(float x, float hz, float q);
  float low() const { return low_; }
  float high() const { return high_; }

 private:
  float low_ = 0, band_ = 0, high_ = 0;
};

// Envelope pieces, t in seconds.
inline float ramp(float t, float t0, float t1) {
  return t <= t0 ? 0 : t >= t1 ? 1 : (t - t0) / (t1 - t0);
}
// Attack, hold until `release_at`, then release over `release`.
inline float ahr(float t, float attack, float release_at, float release) {
  if (t < 0) return 0;
  float a = attack > 0 ? std::min(1.0f, t / attack) : 1;
  float r = t < release_at ? 1 : std::max(0.0f, 1 - (t - release_at) / release);
  return a * r;
}
inline float decay(float t, float tau) { return t < 0 ? 0 : std::exp(-t / tau); }
// Frequency of a note, semitones from A4 (440 Hz).
inline float note(float semitones_from_a4) {
  return 440.0f * std::pow(2.0f, semitones_from_a4 / 12.0f);
}

// Adds `src` into `dst` starting `at` seconds in, scaled by gain; grows `dst` if needed.
void mix(Signal& dst, const Signal& src, float at, float gain = 1);

// Blends the end of the signal into its start so that it loops without a seam; the result is
// `length` seconds long (the input must be longer by at least `fade` seconds).
Signal make_loop(const Signal& s, float length, float fade);

// Loudness over the parts of the signal that sound (20 ms windows above a floor), as RMS.
float active_rms(const Signal& s);

// Finishes a clip: removes any DC offset, softens the first and last milliseconds, scales the
// loudness to `target_db` dBFS RMS (over the sounding parts), keeps the peak at most
// `peak_db` dBFS, and stores it as 16-bit samples.
std::vector<int16_t> finish_samples(Signal s, float target_db, float peak_db = -1.2f,
                                    bool loop = false);
engine::ClipPtr finish(std::string name, Signal s, float target_db, float peak_db = -1.2f,
                       bool loop = false);

}  // namespace art::synth
