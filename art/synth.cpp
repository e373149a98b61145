/*
 * Implements the signal chain behind the sound effects: a table-based sine and two filters shape
 * single samples, mix and make_loop assemble whole signals, and finish turns the result into a
 * clip. finish hands the signal to finish_samples, which takes its loudness from active_rms. The
 * filters carry state from sample to sample, so one instance serves one continuous signal.
 */
#include "art/synth.h"

#include <algorithm>
#include <array>

namespace art::synth {

namespace {

constexpr int kTable = 4096;

// Built on first use. The extra last entry repeats the start of the cycle, so interpolation can
// read i + 1 without wrapping.
const std::array<float, kTable + 1>& sine_table() {
  static const std::array<float, kTable + 1> t = [] {
    std::array<float, kTable + 1> a{};
    for (int i = 0; i <= kTable; ++i)
      a[size_t(i)] = float(std::sin(2.0 * 3.14159265358979323846 * double(i) / kTable));
    return a;
  }();
  return t;
}

}  // namespace

float sine(float turns) {
  const auto& t = sine_table();
  float f = turns - std::floor(turns);
  float x = f * float(kTable);
  int i = int(x);
  // A tiny negative phase can round to f = 1, giving i = 4096; stepping back makes u = 1 and reads
  // the last entry.
  if (i >= kTable) i = kTable - 1;
  float u = x - float(i);
  return t[size_t(i)] + (t[size_t(i) + 1] - t[size_t(i)]) * u;
}

void Biquad::set(Type t, float hz, float q) {
  // The range is 10 to 19845 Hz, below half the sample rate. Only coefficients change here, so a
  // sweep keeps the filter's history; q must not be zero.
  hz = std::clamp(hz, 10.0f, 0.45f * float(kRate));
  float w = 2 * 3.14159265f * hz / float(kRate);
  float cs = std::cos(w), sn = std::sin(w);
  float alpha = sn / (2 * q);
  float a0 = 1 + alpha;
  float b0, b1, b2;
  switch (t) {
    case Type::Lowpass:
      b0 = (1 - cs) / 2;
      b1 = 1 - cs;
      b2 = (1 - cs) / 2;
      break;
    case Type::Highpass:
      b0 = (1 + cs) / 2;
      b1 = -(1 + cs);
      b2 = (1 + cs) / 2;
      break;
    case Type::Bandpass:
    default:
      b0 = alpha;
      b1 = 0;
      b2 = -alpha;
      break;
  }
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = -2 * cs / a0;
  a2_ = (1 - alpha) / a0;
}

float Svf::process(float x, float hz, float q) {
  // Two passes per sample keep it stable up to high cutoffs.
  float f = 2 * std::sin(3.14159265f * std::min(hz, 0.2f * float(kRate)) / (2 * float(kRate)));
  float damp = 1 / std::max(0.5f, q);
  for (int i = 0; i < 2; ++i) {
    // The order matters: low takes the previous band, high the new low, and band the new high.
    low_ += f * band_;
    high_ = x - low_ - damp * band_;
    band_ += f * high_;
  }
  return band_;
}

void mix(Signal& dst, const Signal& src, float at, float gain) {
  size_t off = samples(std::max(0.0f, at));
  if (dst.size() < off + src.size()) dst.resize(off + src.size(), 0.0f);
  for (size_t i = 0; i < src.size(); ++i) dst[off + i] += src[i] * gain;
}

Signal make_loop(const Signal& s, float length, float fade) {
  size_t n = samples(length), f = samples(fade);
  Signal out(n, 0.0f);
  for (size_t i = 0; i < n; ++i) out[i] = i < s.size() ? s[i] : 0;
  // Equal-power crossfade: the start fades in while the material after the loop's end fades
  // out over it, so the sample after the last one is (nearly) the first one.
  for (size_t i = 0; i < f && n + i < s.size(); ++i) {
    float t = (float(i) + 0.5f) / float(f);
    float fin = std::sin(t * 1.5707963f), fout = std::cos(t * 1.5707963f);
    out[i] = s[i] * fin + s[n + i] * fout;
  }
  return out;
}

float active_rms(const Signal& s) {
  size_t win = samples(0.02f);
  std::vector<float> w;
  for (size_t i = 0; i + win <= s.size(); i += win) {
    double e = 0;
    for (size_t k = 0; k < win; ++k) e += double(s[i + k]) * s[i + k];
    w.push_back(float(e / double(win)));
  }
  if (w.empty()) return 0;
  float top = *std::max_element(w.begin(), w.end());
  // Windows more than 30 dB under the loudest one count as silence.
  float floor = top * 1e-3f;
  double sum = 0;
  size_t n = 0;
  for (float e : w)
    if (e >= floor) {
      sum += e;
      ++n;
    }
  return n ? float(std::sqrt(sum / double(n))) : 0;
}

std::vector<int16_t> finish_samples(Signal s, float target_db, float peak_db, bool loop) {
  if (!s.empty()) {
    double mean = 0;
    for (float v : s) mean += v;
    mean /= double(s.size());
    for (float& v : s) v -= float(mean);
    // A loop keeps its edges, as fading them would make a dip at every repeat.
    if (!loop) {
      size_t edge = std::min(s.size() / 4, samples(0.004f));
      for (size_t i = 0; i < edge; ++i) {
        float g = float(i) / float(edge);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
      }
    }
  }
  float rms = active_rms(s);
  float peak = 0;
  for (float v : s) peak = std::max(peak, std::fabs(v));
  float gain = rms > 0 ? std::pow(10.0f, target_db / 20) / rms : 1;
  float peak_limit = std::pow(10.0f, peak_db / 20);
  // The peak limit wins over loudness: at -20 dB, an RMS of 0.05 asks for gain 2, but a peak of
  // 0.5 under a -1.2 dB limit (0.871) allows only 1.74.
  if (peak * gain > peak_limit && peak > 0) gain = peak_limit / peak;
  std::vector<int16_t> out(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    float v = std::clamp(s[i] * gain, -peak_limit, peak_limit);
    out[i] = int16_t(std::lround(v * 32767.0f));
  }
  return out;
}

engine::ClipPtr finish(std::string name, Signal s, float target_db, float peak_db, bool loop) {
  return engine::AudioClip::make(std::move(name), kRate,
                                 finish_samples(std::move(s), target_db, peak_db, loop));
}

}  // namespace art::synth
