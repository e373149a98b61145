// Loudness as broadcasters measure it (K-weighted, gated, in LUFS), for a mono mix that is
// heard on both channels of a stereo device, and the peak in dBFS.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace sound_test {

// The two filters of the K-weighting (a high shelf for the head, a high-pass below 38 Hz),
// with coefficients worked out for the rate.
class KWeighting {
 public:
  explicit KWeighting(double rate) {
    {  // high shelf: +4 dB above about 1.7 kHz
      const double f0 = 1681.974450955533, g = 3.999843853973347, q = 0.7071752369554196;
      double k = std::tan(M_PI * f0 / rate), vh = std::pow(10.0, g / 20), vb = std::pow(vh, 0.4996667741545416);
      double a0 = 1 + k / q + k * k;
      s_ = {(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    }
    {  // high-pass at 38 Hz
      const double f0 = 38.13547087602444, q = 0.5003270373238773;
      double k = std::tan(M_PI * f0 / rate);
      double a0 = 1 + k / q + k * k;
      h_ = {1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    }
  }
  double process(double x) { return run(h_, hs_, run(s_, ss_, x)); }

 private:
  struct Co { double b0, b1, b2, a1, a2; };
  struct St { double x1 = 0, x2 = 0, y1 = 0, y2 = 0; };
  static double run(const Co& c, St& s, double x) {
    double y = c.b0 * x + c.b1 * s.x1 + c.b2 * s.x2 - c.a1 * s.y1 - c.a2 * s.y2;
    s.x2 = s.x1; s.x1 = x; s.y2 = s.y1; s.y1 = y;
    return y;
  }
  Co s_, h_;
  St ss_, hs_;
};

// Integrated loudness: 400 ms blocks every 100 ms, an absolute gate at -70 LUFS and a relative
// one 10 LU under the loudness of the blocks that pass the first. The mono signal counts on two
// channels (+3 dB), as a stereo capture of the game would measure it.
inline double integrated_lufs(const std::vector<float>& mono, double rate) {
  KWeighting k(rate);
  std::vector<double> w(mono.size());
  for (size_t i = 0; i < mono.size(); ++i) w[i] = k.process(mono[i]);
  const size_t block = size_t(0.4 * rate), hop = size_t(0.1 * rate);
  std::vector<double> z;  // mean square of each block, both channels summed
  for (size_t at = 0; at + block <= w.size(); at += hop) {
    double e = 0;
    for (size_t i = at; i < at + block; ++i) e += w[i] * w[i];
    z.push_back(2 * e / double(block));
  }
  auto lufs = [](double ms) { return -0.691 + 10 * std::log10(std::max(ms, 1e-20)); };
  auto gated_mean = [&](double gate) {
    double sum = 0;
    size_t n = 0;
    for (double e : z)
      if (lufs(e) > gate) {
        sum += e;
        ++n;
      }
    return n ? sum / double(n) : 0.0;
  };
  double first = gated_mean(-70);
  if (first <= 0) return -200;
  return lufs(gated_mean(lufs(first) - 10));
}

inline double peak_dbfs(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  float p = 0;
  for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::fabs(s[i]));
  return 20 * std::log10(std::max(p, 1e-9f));
}

// The largest step from one sample to the next in [from, to).
inline float largest_step(const std::vector<float>& s, size_t from, size_t to) {
  float m = 0;
  for (size_t i = std::max<size_t>(from, 1); i < std::min(to, s.size()); ++i)
    m = std::max(m, std::fabs(s[i] - s[i - 1]));
  return m;
}

}  // namespace sound_test
