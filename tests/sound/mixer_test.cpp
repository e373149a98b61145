// The game's mixer rendered without any device: fades on every stop and cut, glides on every
// level change, clips that wait until they are made, loops, rates and the limiter.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio_mix.h"
#include "tools/loudness.h"

using engine::AudioClip;
using engine::ClipPtr;
using engine::Mixer;

namespace {

// A steady tone at full scale: the worst case for a click when it stops.
ClipPtr tone(const char* name, float seconds, float hz = 440, int rate = 44100) {
  std::vector<int16_t> s(size_t(float(rate) * seconds));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = int16_t(32000 * std::sin(2 * M_PI * hz * double(i) / rate));
  return AudioClip::make(name, rate, std::move(s));
}

std::vector<float> render(Mixer& m, float seconds) {
  std::vector<float> out(size_t(seconds * Mixer::kRate));
  // In device-sized pieces, as the window's sink asks for them.
  for (size_t at = 0; at < out.size(); at += 512)
    m.render(out.data() + at, std::min<size_t>(512, out.size() - at));
  return out;
}

// A 440 Hz tone at full scale steps by at most 2 pi 440 / 44100 = 0.063 of full scale a sample;
// a level that jumps makes a step of up to its whole amplitude.
constexpr float kToneStep = 0.07f;

}  // namespace

TEST(Mixer, EveryChangeOfLevelIsARampNotAStep) {
  struct Case {
    const char* what;
    void (*change)(Mixer&);
    bool silent_after;
  } cases[] = {
      {"stop", [](Mixer& m) { m.stop(1); }, true},
      {"a new clip on the voice", [](Mixer& m) { m.play(1, tone("other", 1, 300), 1, false); },
       false},
      {"the voice turned down", [](Mixer& m) { m.set_voice_volume(1, 0); }, true},
      {"the voice turned up", [](Mixer& m) { m.set_voice_volume(1, 1); }, false},
      {"the master to 0 (a pause)", [](Mixer& m) { m.set_master_volume(0); }, true},
  };
  for (const Case& c : cases) {
    Mixer m;
    m.play(1, tone("a", 2), 0.5f, true);
    render(m, 0.1f);
    c.change(m);
    std::vector<float> after = render(m, 0.1f);
    EXPECT_LT(sound_test::largest_step(after, 0, after.size()), kToneStep) << c.what;
    EXPECT_LE(m.largest_leaving_step(), 0.003f) << c.what;
    // And the change is done within the ramp.
    float tail = 0;
    for (size_t i = size_t(0.03 * Mixer::kRate); i < after.size(); ++i)
      tail = std::max(tail, std::fabs(after[i]));
    if (c.silent_after) {
      EXPECT_LT(tail, 1e-4f) << c.what;
    }
  }
  // The pause's end comes back the same way.
  Mixer m;
  m.set_master_volume(0);
  m.play(1, tone("a", 2), 1, true);
  render(m, 0.1f);
  m.set_master_volume(1);
  std::vector<float> back = render(m, 0.1f);
  EXPECT_LT(sound_test::largest_step(back, 0, back.size()), kToneStep);
}

TEST(Mixer, VoicesSoundTogetherAndAVoiceReplacesOnlyItself) {
  Mixer m;
  m.keep_events(true);
  ClipPtr a = tone("a", 0.5f), b = tone("b", 0.5f, 600), c = tone("c", 0.2f, 800);
  m.play(1, a, 1, false);
  m.play(2, b, 1, false);
  EXPECT_EQ(m.sounding(), 2u);
  render(m, 0.1f);
  m.play(1, c, 1, false);  // voice 1 again: a is cut, b goes on
  std::vector<std::string> now = m.sounding_clips();
  EXPECT_EQ(now, (std::vector<std::string>{"b", "c"}));
  render(m, 0.6f);
  EXPECT_EQ(m.sounding(), 0u) << "both ended";
  using E = Mixer::Event;
  std::vector<std::pair<E::Kind, std::string>> seen;
  for (const E& e : m.events()) seen.push_back({e.kind, e.clip});
  EXPECT_EQ(seen, (std::vector<std::pair<E::Kind, std::string>>{
                      {E::Start, "a"}, {E::Start, "b"}, {E::Cut, "a"}, {E::Start, "c"},
                      {E::End, "c"}, {E::End, "b"}}));
  EXPECT_NEAR(m.events()[2].played, 0.1f, 0.02f);
  // Nothing to do for voices that never played, or clips with nothing in them.
  m.stop(99);
  m.set_voice_volume(99, 1);
  m.play(3, nullptr, 1, false);
  m.play(4, AudioClip::make("empty", 44100, {}), 1, false);
  EXPECT_EQ(m.sounding(), 0u);
}

TEST(Mixer, AClipNotYetMadeWaitsAndStartsFromItsBeginning) {
  Mixer m;
  int made = 0;
  ClipPtr later = AudioClip::make_later("later", 44100, 4410, [&made] {
    ++made;
    return std::vector<int16_t>(100000, 8000);  // longer than said: cut to its length
  });
  EXPECT_EQ(later->frames(), 4410u);
  EXPECT_FLOAT_EQ(later->length(), 0.1f);
  m.play(1, later, 1, false);
  std::vector<float> before = render(m, 0.2f);
  EXPECT_EQ(made, 0) << "rendering never makes a clip";
  EXPECT_EQ(sound_test::peak_dbfs(before), sound_test::peak_dbfs({0.0f}));
  EXPECT_EQ(later->samples().size(), 4410u);
  EXPECT_EQ(made, 1);
  later->samples();
  EXPECT_EQ(made, 1) << "made once";
  std::vector<float> after = render(m, 0.2f);
  EXPECT_GT(after[10], 0.1f) << "heard once made";
  EXPECT_EQ(after[size_t(0.15 * Mixer::kRate)], 0.0f) << "and for its own length";
}

TEST(Mixer, LoopsWrapAndOtherRatesKeepTheirPitch) {
  Mixer m;
  // A 22050 Hz clip of 0.25 s lasts 0.25 s at the mixer's rate too.
  m.play(1, tone("slow", 0.25f, 441, 22050), 1, false);
  std::vector<float> out = render(m, 0.4f);
  size_t last = 0;
  for (size_t i = 0; i < out.size(); ++i)
    if (std::fabs(out[i]) > 0.01f) last = i;
  EXPECT_NEAR(double(last) / Mixer::kRate, 0.25, 0.005);
  int crossings = 0;
  for (size_t i = 1; i < size_t(0.2 * Mixer::kRate); ++i)
    crossings += (out[i - 1] < 0) != (out[i] < 0);
  EXPECT_NEAR(crossings / 2.0 / 0.2, 441, 10);
  // A loop goes on past its end without a gap.
  Mixer l;
  l.play(1, tone("loop", 0.1f, 500), 1, true);
  std::vector<float> lo = render(l, 0.35f);
  EXPECT_GT(std::fabs(lo[size_t(0.3 * Mixer::kRate) + 20]), 0.0f);
  EXPECT_EQ(l.sounding(), 1u);
}

TEST(Mixer, ManyLoudVoicesStayUnderMinusOneDbfs) {
  Mixer m;
  for (uint64_t v = 1; v <= 8; ++v) m.play(v, tone("loud", 0.5f, 200 + 50 * v), 1, false);
  std::vector<float> out = render(m, 0.5f);
  EXPECT_LE(sound_test::peak_dbfs(out), -1.0 + 1e-3);
  EXPECT_GT(sound_test::peak_dbfs(out), -3.0) << "and still loud";
}
