// The synthesised clips: lengths, levels, no clipping, a seamless crowd loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "art/catalog.h"
#include "art/sounds.h"
#include "art/synth.h"

namespace {

// Full scale times 10^(-1/20): 32767 * 0.89125 is about 29203.6, rounded up. The check against it
// is inclusive.
constexpr int kPeakLimit = 29204;  // -1 dBFS

int peak(const engine::AudioClip& c) {
  int p = 0;
  for (int16_t s : c.samples()) p = std::max(p, std::abs(int(s)));
  return p;
}

// Loudness in dBFS over the 20 ms windows that sound (within 30 dB of the loudest).
double loudness_db(const engine::AudioClip& c) {
  size_t win = size_t(c.sample_rate) / 50;
  std::vector<double> e;
  for (size_t i = 0; i + win <= c.samples().size(); i += win) {
    double s = 0;
    for (size_t k = 0; k < win; ++k) s += double(c.samples()[i + k]) * c.samples()[i + k];
    e.push_back(s / double(win));
  }
  if (e.empty()) return -200;
  double top = *std::max_element(e.begin(), e.end()), sum = 0;
  size_t n = 0;
  for (double v : e)
    if (v >= top * 1e-3) {
      sum += v;
      ++n;
    }
  return 10 * std::log10(sum / double(n) / (32767.0 * 32767.0) + 1e-20);
}

}  // namespace

TEST(Sounds, EveryClipHasALengthAndStaysUnderTheClippingLevel) {
  std::vector<engine::ClipPtr> clips = art::all_clips();
  auto start = std::chrono::steady_clock::now();
  for (const engine::ClipPtr& c : clips) c->samples();  // each made on first use
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                  .count();
  std::printf("synthesised %zu clips in %.1f ms\n", clips.size(), ms);
  EXPECT_LT(ms, 2000);
  ASSERT_FALSE(clips.empty());
  std::set<std::string> names;
  for (const engine::ClipPtr& c : clips) {
    ASSERT_TRUE(c);
    int p = peak(*c);
    std::printf("  %-14s %6.3f s  peak %5d (%5.1f dBFS)  loudness %5.1f dBFS\n", c->name.c_str(),
                c->length(), p, 20 * std::log10(std::max(1, p) / 32767.0), loudness_db(*c));
    EXPECT_TRUE(names.insert(c->name).second) << "two clips named " << c->name;
    EXPECT_EQ(c->sample_rate, 44100) << c->name;
    EXPECT_FALSE(c->samples().empty()) << c->name;
    EXPECT_GT(p, 1000) << c->name << " is silent";
    EXPECT_LE(p, kPeakLimit) << c->name << " clips";
    // Effects are short; the music and the crowd's bed are the long loops.
    const bool loop = c == art::sounds().menu_tune || c == art::sounds().crowd;
    EXPECT_LE(c->length(), loop ? 30.0f : 6.0f) << c->name;
  }
}

TEST(Sounds, LengthsFitWhatTheGameWaitsFor) {
  const art::Sounds& s = art::sounds();
  struct Case {
    engine::ClipPtr clip;
    float lo, hi;
  };
  const Case cases[] = {
      {s.start_whistle, 0.6f, 1.0f},  // the kick-off waits its length after the 3-2-1
      {s.end_whistle, 1.5f, 2.5f},    {s.out_of_time, 0.5f, 2.0f},
      {s.win_jingle, 1.5f, 2.5f},     {s.lose_jingle, 1.5f, 2.5f},
      {s.goal, 1.2f, 2.0f},           {s.combo, 0.6f, 2.0f},
      {s.stun, 0.5f, 2.0f},           {s.tap, 0.02f, 0.2f},
      {s.click, 0.02f, 0.2f},
      // A bed long enough not to be heard coming round again every few seconds.
      {s.crowd, 10.0f, 20.0f},
      // The moves: short enough to be over before the next one.
      {s.jump, 0.1f, 0.3f},           {s.shot, 0.15f, 0.4f},
      {s.kick_up, 0.15f, 0.4f},       {s.header, 0.1f, 0.3f},
      // A beep for each of three numbers a second apart; ticks a second apart.
      {s.count_beep, 0.1f, 0.5f},     {s.clock_tick, 0.02f, 0.2f},
      {s.time_up, 0.5f, 1.5f},
      // The crowd's reactions are over before the next chance, mostly.
      {s.crowd_ooh, 1.0f, 3.0f},      {s.crowd_applause, 1.0f, 3.0f},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(c.clip);
    EXPECT_GE(c.clip->length(), c.lo) << c.clip->name;
    EXPECT_LE(c.clip->length(), c.hi) << c.clip->name;
  }
  ASSERT_GE(s.head_hits.size(), 3u);
  for (size_t i = 0; i < s.head_hits.size(); ++i) {
    EXPECT_LE(s.head_hits[i]->length(), 0.5f) << s.head_hits[i]->name;
    for (size_t j = 0; j < i; ++j)
      EXPECT_NE(s.head_hits[i]->samples(), s.head_hits[j]->samples()) << "head hits repeat";
  }
}

TEST(Sounds, LevelsAreBalancedWithMenuTicksQuieter) {
  const art::Sounds& s = art::sounds();
  std::vector<engine::ClipPtr> game = {s.start_whistle, s.end_whistle, s.out_of_time,
                                       s.win_jingle,    s.lose_jingle, s.goal,
                                       s.combo,         s.stun,        s.jump,
                                       s.shot,          s.kick_up,     s.header,
                                       s.count_beep,    s.time_up};
  game.insert(game.end(), s.head_hits.begin(), s.head_hits.end());
  double lo = 1e9, hi = -1e9;
  for (auto& c : game) {
    double l = loudness_db(*c);
    lo = std::min(lo, l);
    hi = std::max(hi, l);
  }
  EXPECT_LT(hi - lo, 8.0) << "game sounds differ too much in loudness";
  for (auto& c : {s.tap, s.click}) {
    EXPECT_LT(loudness_db(*c), lo) << c->name << " should sit under the game sounds";
    EXPECT_GT(loudness_db(*c), lo - 20) << c->name << " is too quiet to hear";
  }
}

TEST(Sounds, CrowdLoopJoinsItsEndToItsStart) {
  const engine::AudioClip& c = *art::sounds().crowd;
  const auto& x = c.samples();
  ASSERT_GT(x.size(), 1000u);
  // The jump across the loop point is no bigger than the usual jumps between samples.
  std::vector<int> steps;
  for (size_t i = 1; i < x.size(); ++i) steps.push_back(std::abs(x[i] - x[i - 1]));
  std::sort(steps.begin(), steps.end());
  int p99 = steps[steps.size() * 99 / 100];
  EXPECT_LE(std::abs(x.front() - x.back()), p99);
  // And the level carries on: the last and first 50 ms are about as loud.
  auto rms = [&](size_t from, size_t n) {
    double s = 0;
    for (size_t i = from; i < from + n; ++i) s += double(x[i]) * x[i];
    return std::sqrt(s / double(n));
  };
  size_t n = size_t(c.sample_rate) / 20;
  double head = rms(0, n), tail = rms(x.size() - n, n);
  EXPECT_NEAR(head / tail, 1.0, 0.35);
}

TEST(Sounds, NoClipIsHarshAtTheTop) {
  // The share of each clip's energy above 8 kHz (a steep high-pass), where the goal's swish
  // and the combo's riser used to carry most of theirs. A referee's whistle is bright by
  // nature and sits near 3 kHz with its overtone at 6: it is held to the same line.
  for (const engine::ClipPtr& c : art::all_clips()) {
    art::synth::Biquad a(art::synth::Biquad::Type::Highpass, 8000, 0.7f),
        b(art::synth::Biquad::Type::Highpass, 8000, 0.7f);
    double all = 0, top = 0;
    for (int16_t v : c->samples()) {
      double x = v / 32768.0, h = b.process(a.process(float(x)));
      all += x * x;
      top += h * h;
    }
    std::printf("  %-14s %5.1f%% of its energy above 8 kHz\n", c->name.c_str(), 100 * top / all);
    EXPECT_LT(top / all, 0.015) << c->name;
  }
}

// The menu's tune is made a piece at a time by the page (after each frame), whole by the desktop's
// helper thread: both ways give the same samples, and the pieces are many and each a fraction.
TEST(Sounds, TheMenuTuneMadeInPiecesEqualsItMadeWhole) {
  art::Sounds whole = art::make_sounds(), pieces = art::make_sounds();
  ASSERT_TRUE(pieces.menu_tune->in_pieces());
  int count = 0;
  while (!pieces.menu_tune->make_piece()) ++count;
  EXPECT_GE(count, 20);
  EXPECT_TRUE(pieces.menu_tune->ready());
  EXPECT_EQ(pieces.menu_tune->samples(), whole.menu_tune->samples());
  EXPECT_EQ(whole.menu_tune->samples().size(), whole.menu_tune->frames());
  // A clip half made in pieces is finished by samples() from where it stands.
  art::Sounds half = art::make_sounds();
  for (int i = 0; i < count / 2; ++i) half.menu_tune->make_piece();
  EXPECT_FALSE(half.menu_tune->ready());
  EXPECT_EQ(half.menu_tune->samples(), whole.menu_tune->samples());
}
