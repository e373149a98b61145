// The game's sound effects, synthesised once when first asked for.
#include "art/sounds.h"

#include <algorithm>
#include <cmath>

#include "art/synth.h"

namespace art {

using namespace synth;

namespace {

// Loudness targets (dBFS RMS over the sounding parts): game sounds sit together, the crowd's
// bed a little under them, menu and pause ticks well under.
constexpr float kMain = -13;
constexpr float kAction = -16;  // the characters' own moves: often, so a little under the rest
constexpr float kBed = -15;     // dense: its peaks sit close to its loudness
constexpr float kUi = -18;
constexpr float kMusic = -14;   // the menu's tune, heard on its own

// A referee's pea whistle: a bright tone trilled by the pea, with breath.
Signal whistle_blast(float length, uint32_t seed) {
  Signal s = silence(length);
  Osc tone, over;
  Noise n(seed);
  Biquad breath(Biquad::Type::Bandpass, 3100, 2.5f);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = float(i) * kDt;
    float trill = sine(t * 31.0f);
    float f = 2850 + 70 * ramp(t, 0, 0.05f) + 38 * trill;
    float amp = ahr(t, 0.025f, length - 0.07f, 0.07f) * (0.78f + 0.22f * trill);
    float v = tone.next(f) + 0.18f * over.next(f * 2) ;
    s[i] = amp * (0.8f * v + 0.35f * breath.process(n.white()));
  }
  return s;
}

Signal start_whistle() { return whistle_blast(0.8f, 3); }

// Short, short, long. At a time-out it follows the buzzer, and the end panel's jingle comes
// two seconds after the buzzer started: the whistle is over by then, or nearly.
Signal end_whistle() {
  Signal s;
  mix(s, whistle_blast(0.26f, 4), 0.0f);
  mix(s, whistle_blast(0.26f, 5), 0.36f);
  mix(s, whistle_blast(0.78f, 6), 0.72f);
  s.resize(samples(1.55f), 0.0f);
  return s;
}

// A stadium buzzer: two detuned low saws and a square an octave down, through a low-pass.
Signal out_of_time() {
  float len = 0.8f;
  Signal s = silence(len);
  Osc a(Osc::Wave::Saw), b(Osc::Wave::Saw, 0.3f), c(Osc::Wave::Square);
  Biquad lp(Biquad::Type::Lowpass, 1900, 0.9f), lp2(Biquad::Type::Lowpass, 2600, 0.7f);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = float(i) * kDt;
    float amp = ahr(t, 0.012f, len - 0.09f, 0.09f);
    float v = 0.5f * a.next(150) + 0.5f * b.next(156.5f) + 0.35f * c.next(75);
    s[i] = amp * lp2.process(lp.process(v));
  }
  return s;
}

// One note of a bright lead: a pulse and a triangle, a little vibrato, plucky envelope.
void lead_note(Signal& s, float at, float hz, float len, float gain, bool bright) {
  Signal n = silence(len + 0.25f);
  Osc p(Osc::Wave::Pulse25), tri(Osc::Wave::Triangle), vib;
  Biquad lp(Biquad::Type::Lowpass, bright ? 4200.0f : 2200.0f, 0.8f);
  for (size_t i = 0; i < n.size(); ++i) {
    float t = float(i) * kDt;
    float f = hz * (1 + 0.006f * vib.next(5.5f) * ramp(t, 0.15f, 0.4f));
    float amp = ahr(t, 0.008f, len, 0.22f) * (0.75f + 0.25f * decay(t, 0.12f));
    n[i] = amp * lp.process(0.45f * p.next(f) + 0.55f * tri.next(f));
  }
  mix(s, n, at, gain);
}

// A brassy note with a wah: a saw whose low-pass opens and closes.
void brass_note(Signal& s, float at, float hz, float len, float gain, float vibrato) {
  Signal n = silence(len + 0.15f);
  Osc saw(Osc::Wave::Saw), saw2(Osc::Wave::Saw, 0.5f), vib;
  Svf f;
  for (size_t i = 0; i < n.size(); ++i) {
    float t = float(i) * kDt;
    float v = vibrato * ramp(t, 0.25f, 0.5f) * vib.next(5.0f);
    float hzv = hz * (1 + 0.012f * v);
    float open = std::sin(std::min(1.0f, t / std::max(0.05f, len)) * 3.14159f);
    f.process(0.5f * saw.next(hzv) + 0.5f * saw2.next(hzv * 1.004f), 350 + 1500 * open, 1.2f);
    float amp = ahr(t, 0.03f, len, 0.12f);
    n[i] = amp * f.low();
  }
  mix(s, n, at, gain);
}

void bass_note(Signal& s, float at, float hz, float len, float gain) {
  Signal n = silence(len + 0.1f);
  Osc tri(Osc::Wave::Triangle);
  for (size_t i = 0; i < n.size(); ++i) {
    float t = float(i) * kDt;
    n[i] = ahr(t, 0.01f, len, 0.08f) * tri.next(hz);
  }
  mix(s, n, at, gain);
}

void sparkle(Signal& s, float at, float hz, float gain) {
  Signal n = silence(0.3f);
  Osc o;
  for (size_t i = 0; i < n.size(); ++i) {
    float t = float(i) * kDt;
    n[i] = decay(t, 0.07f) * o.next(hz);
  }
  mix(s, n, at, gain);
}

// C major: a quick arpeggio up, then the chord held under a shimmer.
Signal win_jingle() {
  Signal s = silence(2.1f);
  const float c5 = note(3), e5 = note(7), g5 = note(10), c6 = note(15);
  float beat = 0.13f;
  lead_note(s, 0 * beat, c5, 0.11f, 0.5f, true);
  lead_note(s, 1 * beat, e5, 0.11f, 0.5f, true);
  lead_note(s, 2 * beat, g5, 0.11f, 0.5f, true);
  lead_note(s, 3 * beat, c6, 0.25f, 0.55f, true);
  lead_note(s, 5 * beat, g5, 0.11f, 0.45f, true);
  float hold = 6 * beat;
  lead_note(s, hold, c6, 1.0f, 0.5f, true);
  lead_note(s, hold, e5, 1.0f, 0.32f, false);
  lead_note(s, hold, g5, 1.0f, 0.3f, false);
  bass_note(s, 0, note(-21), 0.35f, 0.45f);
  bass_note(s, 3 * beat, note(-14), 0.3f, 0.45f);
  bass_note(s, hold, note(-21), 1.0f, 0.5f);
  for (int i = 0; i < 6; ++i) sparkle(s, hold + 0.08f * float(i), note(27 + float(i % 3) * 4), 0.18f);
  return s;
}

// A minor: a sad brass fall, wah... wah... waaah, over a low minor chord.
Signal lose_jingle() {
  Signal s = silence(2.2f);
  const float e4 = note(-5), c4 = note(-9), b3 = note(-10), a3 = note(-12);
  brass_note(s, 0.0f, e4, 0.34f, 0.55f, 0);
  brass_note(s, 0.42f, c4, 0.34f, 0.55f, 0);
  brass_note(s, 0.84f, b3, 0.34f, 0.55f, 0);
  brass_note(s, 1.26f, a3, 0.8f, 0.6f, 1);
  bass_note(s, 1.26f, note(-36), 0.8f, 0.35f);
  bass_note(s, 1.26f, note(-33), 0.8f, 0.22f);
  bass_note(s, 1.26f, note(-29), 0.8f, 0.18f);
  return s;
}

// A bonk: a hollow knock whose pitch drops fast, with a sharp click on top.
Signal head_hit(float from, float to, float body, uint32_t seed) {
  float len = 0.26f;
  Signal s = silence(len);
  Osc o, o2;
  Noise n(seed);
  Biquad click(Biquad::Type::Highpass, 2500, 0.7f);
  Biquad knock(Biquad::Type::Bandpass, body, 3.0f);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = float(i) * kDt;
    float f = to + (from - to) * decay(t, 0.018f);
    float tone = o.next(f) * decay(t, 0.075f) + 0.35f * o2.next(f * 2.7f) * decay(t, 0.025f);
    float w = n.white();
    s[i] = 0.8f * tone + 0.6f * click.process(w) * decay(t, 0.004f) +
           0.5f * knock.process(w) * decay(t, 0.03f);
  }
  return s;
}

// The ball hitting the net (a swish of noise sweeping down) and the crowd going up.
Signal net_swish() {
  float len = 0.45f;
  Signal s = silence(len);
  Noise n(21);
  Svf f;
  Biquad soft(Biquad::Type::Lowpass, 4000, 0.7f);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = float(i) * kDt;
    // From 3.4 kHz down: a net's rustle, not a hiss.
    float hz = 3400 * std::pow(0.3f, t / len);
    float amp = ahr(t, 0.008f, 0.05f, 0.38f);
    s[i] = amp * soft.process(f.process(n.white(), hz, 1.4f)) * 1.6f;
  }
  return s;
}

// Many voices: saws at scattered pitches through a vowel's formants, over a broadband roar.
Signal crowd_voices(float len, int voices, float pitch_lo, float pitch_hi, float rise,
                    uint32_t seed, float chatter) {
  Signal sum = silence(len);
  Noise n(seed);
  // Pitch and loudness of each voice change slowly: they are worked out once per block of
  // samples, and only the saw runs at the full rate.
  constexpr size_t kBlock = 64;
  for (int v = 0; v < voices; ++v) {
    float phase = n.uniform();
    float lfo_phase = n.uniform(), vib_phase = n.uniform();
    float base = pitch_lo + (pitch_hi - pitch_lo) * n.uniform();
    float rate = 0.4f + 1.6f * n.uniform();
    float start = chatter > 0 ? 0 : 0.08f * n.uniform();
    float vib = 4 + 3 * n.uniform();
    for (size_t i0 = 0; i0 < sum.size(); i0 += kBlock) {
      float t = float(i0) * kDt;
      if (t < start) continue;
      float f = base * (1 + rise * ramp(t, start, start + 0.5f)) *
                (1 + 0.015f * sine(vib_phase + vib * t));
      float a = chatter > 0 ? std::max(0.0f, sine(lfo_phase + rate * chatter * t)) : 1;
      if (a <= 0) {
        phase += f * kDt * float(kBlock);
        phase -= std::floor(phase);
        continue;
      }
      float step = f * kDt;
      for (size_t i = i0, e = std::min(sum.size(), i0 + kBlock); i < e; ++i) {
        sum[i] += a * (2 * phase - 1);
        phase += step;
        if (phase >= 1) phase -= 1;
      }
    }
  }
  // Vowel "ah" formants, shared by all voices.
  Biquad f1(Biquad::Type::Bandpass, 760, 2.5f), f2(Biquad::Type::Bandpass, 1250, 3.0f),
      f3(Biquad::Type::Bandpass, 2600, 4.0f);
  Biquad roar_bp(Biquad::Type::Bandpass, 900, 0.6f);
  Signal out(sum.size());
  float norm = 1.0f / std::sqrt(float(std::max(1, voices)));
  for (size_t i = 0; i < sum.size(); ++i) {
    float x = sum[i] * norm;
    float voice = f1.process(x) + 0.6f * f2.process(x) + 0.25f * f3.process(x);
    out[i] = voice + 0.5f * roar_bp.process(n.white());
  }
  return out;
}

Signal goal_sound() {
  Signal s;
  Signal cheer = crowd_voices(1.55f, 28, 220, 420, 0.18f, 22, 0);
  for (size_t i = 0; i < cheer.size(); ++i) {
    float t = float(i) * kDt;
    cheer[i] *= ramp(t, 0, 0.3f) * (t > 1.0f ? std::max(0.0f, 1 - (t - 1.0f) / 0.55f) : 1);
  }
  mix(s, cheer, 0.06f, 0.9f);
  mix(s, net_swish(), 0.0f, 1.0f);
  s.resize(samples(1.6f), 0.0f);
  return s;
}

// A rising whoosh that ends in a boom.
Signal combo_sound() {
  float len = 1.15f, hit = 0.72f;
  Signal s = silence(len);
  Noise n(31);
  Svf sweep;
  Osc riser, boom;
  Biquad thump(Biquad::Type::Lowpass, 380, 0.8f);
  Biquad soft(Biquad::Type::Lowpass, 3800, 0.7f);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = float(i) * kDt;
    float v = 0;
    if (t < hit + 0.05f) {
      float u = std::min(1.0f, t / hit);
      // Up to 3 kHz: a rising rush that leaves the top end alone.
      float hz = 250 * std::pow(12.0f, u);
      float amp = 0.15f + 0.85f * u * u;
      float fade = t > hit ? std::max(0.0f, 1 - (t - hit) / 0.05f) : 1;
      v += 1.3f * amp * fade * soft.process(sweep.process(n.white(), hz, 2.5f));
      v += 0.18f * amp * fade * riser.next(180 + 700 * u * u);
    }
    if (t >= hit) {
      float tb = t - hit;
      float f = 38 + 70 * decay(tb, 0.06f);
      v += 1.1f * boom.next(f) * decay(tb, 0.22f);
      v += 0.9f * thump.process(n.white()) * decay(tb, 0.09f);
    }
    s[i] = v;
  }
  return s;
}

// Dizzy: a springy boing that wobbles, with a little birdsong warble on top.
Signal stun_sound() {
  float len = 1.05f;
  Signal s = silence(len);
  Osc boing(Osc::Wave::Triangle), tweet;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = float(i) * kDt;
    float spring = std::sin(2 * 3.14159f * 9.5f * t) * decay(t, 0.35f);
    float f = 260 + 150 * spring + 60 * ramp(t, 0, 0.04f);
    float v = 0.8f * boing.next(f) * ahr(t, 0.005f, 0.7f, 0.3f);
    float warble = 1700 + 350 * std::sin(2 * 3.14159f * 7 * t);
    v += 0.22f * tweet.next(warble) * ahr(t - 0.12f, 0.05f, 0.55f, 0.3f) *
         (0.5f + 0.5f * std::sin(2 * 3.14159f * 3.5f * t));
    s[i] = v;
  }
  return s;
}

// Menu tap: a short rising blip.
Signal tap_sound() {
  float len = 0.085f;
  Signal s = silence(len);
  Osc o;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = float(i) * kDt;
    s[i] = o.next(820 + 600 * ramp(t, 0, 0.03f)) * decay(t, 0.022f) * ramp(t, 0, 0.002f);
  }
  return s;
}

// Pause click: two quick ticks.
Signal click_sound() {
  float len = 0.07f;
  Signal s = silence(len);
  Osc a(Osc::Wave::Square), b(Osc::Wave::Square);
  Biquad lp(Biquad::Type::Lowpass, 3500, 0.7f);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = float(i) * kDt;
    float v = a.next(1500) * decay(t, 0.006f) + 0.7f * b.next(1050) * decay(t - 0.028f, 0.008f) *
                                                   (t >= 0.028f ? 1.0f : 0.0f);
    s[i] = lp.process(v);
  }
  return s;
}

// The stadium's bed: twelve seconds of murmur and chatter that swells and settles at its own
// pace (three slow swells of different lengths, each repeating exactly over the loop), with
// runs of claps and, twice, a short rising chant, looping without a seam.
Signal crowd_loop() {
  float len = 12.0f, fade = 0.5f;
  Signal s = crowd_voices(len + fade, 22, 150, 320, 0, 41, 0.6f);
  Noise n(42);
  Biquad lp(Biquad::Type::Lowpass, 1800, 0.7f), hp(Biquad::Type::Highpass, 180, 0.7f);
  Osc swell_a(Osc::Wave::Sine, 0.2f), swell_b(Osc::Wave::Sine, 0.65f),
      swell_c(Osc::Wave::Sine, 0.4f);
  Biquad clap(Biquad::Type::Bandpass, 1600, 1.2f);
  float next_clap = 0.3f;
  float clap_t = -1;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = float(i) * kDt;
    float bed = hp.process(lp.process(n.white())) * 0.5f;
    float sw = 0.8f + 0.1f * swell_a.next(1.0f / len) + 0.07f * swell_b.next(3.0f / len) +
               0.05f * swell_c.next(5.0f / len);
    // Claps come in runs: dense while the crowd is up, sparse when it settles.
    if (t >= next_clap) {
      clap_t = t;
      next_clap = t + (sw > 0.85f ? 0.12f : 0.35f) + (sw > 0.85f ? 0.2f : 0.6f) * n.uniform();
    }
    float c = clap_t >= 0 ? clap.process(n.white()) * decay(t - clap_t, 0.012f) : 0;
    s[i] = sw * (0.7f * s[i] + bed) + 0.4f * c * sw;
  }
  // Two chants: a few voices rising together and falling back.
  for (float at : {2.5f, 8.2f}) {
    Signal chant = crowd_voices(1.6f, 10, 200, 260, 0.25f, uint32_t(43 + int(at)), 0);
    for (size_t i = 0; i < chant.size(); ++i) {
      float t = float(i) * kDt;
      chant[i] *= ahr(t, 0.35f, 1.0f, 0.6f);
    }
    mix(s, chant, at, 0.35f);
  }
  return make_loop(s, len, fade);
}

// A near miss: the crowd draws breath and groans, "oooh", falling away.
Signal crowd_ooh() {
  float len = 1.7f;
  Signal v = crowd_voices(len, 24, 190, 330, -0.12f, 71, 0);
  Biquad oo1(Biquad::Type::Lowpass, 900, 0.9f);
  Signal s = silence(len);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = float(i) * kDt;
    s[i] = oo1.process(v[i]) * ahr(t, 0.18f, 0.7f, 0.95f);
  }
  return s;
}

// A save: a burst of applause with a cheer under it, dying away.
Signal crowd_applause() {
  float len = 2.2f;
  Signal s = silence(len);
  Noise n(81);
  // Some forty hands, each clapping at its own pace.
  struct Hand {
    float next, gap, hz;
    Biquad band;
    float since = -1;
  };
  std::vector<Hand> hands;
  for (int h = 0; h < 40; ++h) {
    float hz = 900 + 1400 * n.uniform();
    hands.push_back({0.02f + 0.1f * n.uniform(), 0.16f + 0.12f * n.uniform(), hz,
                     Biquad(Biquad::Type::Bandpass, hz, 1.5f)});
  }
  for (size_t i = 0; i < s.size(); ++i) {
    float t = float(i) * kDt;
    float v = 0;
    for (Hand& h : hands) {
      if (t >= h.next) {
        h.since = t;
        h.next = t + h.gap * (0.85f + 0.3f * n.uniform());
      }
      float e = h.since >= 0 ? decay(t - h.since, 0.01f) : 0;
      v += h.band.process(n.white() * e);
    }
    s[i] = 0.3f * v * ahr(t, 0.05f, 0.9f, 1.25f);
  }
  Signal cheer = crowd_voices(1.4f, 20, 230, 400, 0.1f, 82, 0);
  for (size_t i = 0; i < cheer.size(); ++i) cheer[i] *= ahr(float(i) * kDt, 0.1f, 0.6f, 0.7f);
  mix(s, cheer, 0.0f, 0.6f);
  s.resize(samples(len), 0.0f);
  return s;
}

// A jump: a quick springy lift, low and soft so that it sits under the strikes.
Signal jump_sound() {
  float len = 0.2f;
  Signal s = silence(len);
  Osc o(Osc::Wave::Triangle);
  Noise n(91);
  Biquad puff(Biquad::Type::Bandpass, 700, 1.0f);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = float(i) * kDt;
    float f = 170 + 300 * (1 - decay(t, 0.05f));
    s[i] = 0.8f * o.next(f) * ahr(t, 0.004f, 0.06f, 0.13f) +
           0.5f * puff.process(n.white()) * decay(t, 0.03f);
  }
  return s;
}

// A strike on the ball: a thump whose pitch drops, a leather pop on top and a little air after.
Signal kick_sound(float from, float to, float pop_hz, float body, float air, uint32_t seed) {
  float len = 0.32f;
  Signal s = silence(len);
  Osc o;
  Noise n(seed);
  Biquad pop(Biquad::Type::Bandpass, pop_hz, 1.8f), wind(Biquad::Type::Bandpass, 1100, 0.8f);
  Biquad soft(Biquad::Type::Lowpass, 5000, 0.7f);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = float(i) * kDt;
    float f = to + (from - to) * decay(t, 0.02f);
    float w = n.white();
    float v = o.next(f) * decay(t, body) + 0.9f * pop.process(w) * decay(t, 0.008f) +
              air * wind.process(w) * ahr(t - 0.02f, 0.04f, 0.05f, 0.18f);
    s[i] = soft.process(v);
  }
  return s;
}

// A header: the forehead's dull thud (a lower, rounder knock than the ball's bonk on a head).
Signal header_sound() {
  float len = 0.24f;
  Signal s = silence(len);
  Osc o;
  Noise n(95);
  Biquad knock(Biquad::Type::Bandpass, 520, 2.0f);
  for (size_t i = 0; i < s.size(); ++i) {
    float t = float(i) * kDt;
    float f = 110 + 200 * decay(t, 0.015f);
    s[i] = o.next(f) * decay(t, 0.06f) + 0.8f * knock.process(n.white()) * decay(t, 0.025f);
  }
  return s;
}

// A countdown beep: a round electronic tone.
Signal beep_sound(float hz, float len) {
  Signal s = silence(len);
  Osc o, o2;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = float(i) * kDt;
    s[i] = (o.next(hz) + 0.25f * o2.next(2 * hz)) * ahr(t, 0.005f, len - 0.06f, 0.05f);
  }
  return s;
}

// The clock's tick: a dry wood block.
Signal tick_sound() {
  float len = 0.07f;
  Signal s = silence(len);
  Osc a, b;
  for (size_t i = 0; i < s.size(); ++i) {
    float t = float(i) * kDt;
    s[i] = (a.next(1250) * decay(t, 0.012f) + 0.4f * b.next(2710) * decay(t, 0.006f)) *
           ramp(t, 0, 0.001f);
  }
  return s;
}

// Time up: three strokes of a bell (a struck tone with its unevenly spaced partials).
Signal time_up_sound() {
  float len = 1.1f;
  Signal s = silence(len);
  for (int k = 0; k < 3; ++k) {
    Signal b = silence(0.7f);
    Osc p1, p2, p3;
    for (size_t i = 0; i < b.size(); ++i) {
      float t = float(i) * kDt;
      b[i] = (p1.next(988) * decay(t, 0.25f) + 0.5f * p2.next(988 * 2.76f) * decay(t, 0.08f) +
              0.3f * p3.next(988 * 5.4f) * decay(t, 0.03f)) *
             ramp(t, 0, 0.002f);
    }
    mix(s, b, 0.2f * float(k), 0.8f);
  }
  Biquad soft(Biquad::Type::Lowpass, 5000, 0.7f);
  for (float& v : s) v = soft.process(v);
  s.resize(samples(len), 0.0f);
  return s;
}

// The menu's tune: eight bars of a bouncy C - Am - F - G at 120 beats a minute, bass, off-beat
// chords, a lead and light drums, looping without a seam. Made in pieces (a bar's bass and
// chords, a few lead notes, a second of drums at a time), so that a page can make it over
// several frames; the pieces add up in the same order as one pass would.
class MenuTune {
 public:
  MenuTune() : s_(silence(kLen + kTail)) {}
  // Makes one more piece; true when the tune is whole (then take it with take()).
  bool step() {
    if (bar_ < kBars) {
      bar_piece(bar_++);
      return false;
    }
    if (lead_ < std::size(kLead)) {
      for (size_t end = std::min(std::size(kLead), lead_ + 6); lead_ < end; ++lead_) {
        const Note& n = kLead[lead_];
        lead_note(s_, n.beat * kBeat, note(n.tone), n.beats * kBeat * 0.85f, 0.32f, true);
      }
      return false;
    }
    size_t n = samples(kLen);
    if (drum_ < n) {
      drum_piece(drum_, std::min(n, drum_ + size_t(kRate)));
      drum_ = std::min(n, drum_ + size_t(kRate));
      return false;
    }
    // What rings on past the end sounds over the start, as it would in the next round.
    for (size_t i = n; i < s_.size(); ++i) s_[i - n] += s_[i];
    s_.resize(n);
    return true;
  }
  Signal take() { return std::move(s_); }

 private:
  static constexpr float kBeat = 0.5f;
  static constexpr int kBars = 8;
  static constexpr float kLen = kBars * 4 * kBeat, kTail = 0.6f;
  // Chord tones (semitones from A4) and the bass root of each bar.
  struct Chord {
    float tones[3];
    float root;
  };
  // The lead: (beat, semitones from A4, beats long), bar by bar.
  struct Note {
    float beat, tone, beats;
  };
  static constexpr Note kLead[] = {
      {0, 7, 1},     {1, 10, 1},     {2, 12, 0.5f},  {2.5f, 10, 0.5f}, {3, 7, 1},
      {4, 3, 1},     {5, 5, 0.5f},   {5.5f, 7, 1.5f}, {7, 5, 0.5f},    {7.5f, 3, 0.5f},
      {8, 0, 0.5f},  {8.5f, 3, 0.5f}, {9, 8, 1},     {10, 7, 0.5f},    {10.5f, 5, 0.5f},
      {11, 3, 1},    {12, 5, 1.5f},  {13.5f, 2, 0.5f}, {14, -2, 1},
      {16, 7, 1},    {17, 10, 1},    {18, 12, 0.5f}, {18.5f, 10, 0.5f}, {19, 7, 1},
      {20, 7, 0.5f}, {20.5f, 10, 0.5f}, {21, 12, 1}, {22, 15, 1},      {23, 12, 1},
      {24, 12, 0.5f}, {24.5f, 10, 0.5f}, {25, 8, 1}, {26, 7, 0.5f},    {26.5f, 5, 0.5f},
      {27, 3, 1},    {28, 5, 1},     {29, 7, 0.5f},  {29.5f, 5, 0.5f}, {30, 2, 1},
      {31, -2, 1},
  };

  void bar_piece(int b) {
    const Chord C{{-9, -5, -2}, -21}, Am{{-12, -9, -5}, -24}, F{{-16, -12, -9}, -28},
        G{{-14, -10, -7}, -26};
    const Chord bars[kBars] = {C, Am, F, G, C, Am, F, G};
    float at = float(b) * 4 * kBeat;
    const Chord& ch = bars[b];
    // Bass: root, fifth, octave, fifth.
    const float steps[4] = {0, 7, 12, 7};
    for (int k = 0; k < 4; ++k)
      bass_note(s_, at + float(k) * kBeat, note(ch.root + steps[k]), 0.38f, 0.5f);
    // Chords on the off-beats.
    for (int k = 0; k < 4; ++k)
      for (float t : ch.tones) lead_note(s_, at + (float(k) + 0.5f) * kBeat, note(t), 0.16f, 0.1f, false);
  }

  // Drums: a soft kick on one and three, a clap on two and four, a tick on every off-beat.
  void drum_piece(size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      float t = float(i) * kDt;
      float in_beat = std::fmod(t, kBeat);
      int beat = int(t / kBeat) % 4;
      float w = noise_.white();
      float k = (beat % 2 == 0) ? kick_.next(45 + 90 * decay(in_beat, 0.03f)) * decay(in_beat, 0.12f)
                                : 0;
      float c = (beat % 2 == 1) ? clap_band_.process(w) * decay(in_beat, 0.05f) : clap_band_.process(0);
      float off = std::fmod(t + kBeat / 2, kBeat);
      float h = tick_high_.process(w) * decay(off, 0.015f);
      s_[i] += 0.45f * k + 0.25f * c + 0.12f * h;
    }
  }

  Signal s_;
  int bar_ = 0;
  size_t lead_ = 0, drum_ = 0;
  Noise noise_{61};
  Biquad clap_band_{Biquad::Type::Bandpass, 1500, 1.0f}, tick_high_{Biquad::Type::Highpass, 7000, 0.7f};
  Osc kick_;
};

// A clip made only when first heard. Its length is written here, so that the game knows it
// (how long the kick-off waits for its whistle) without making the samples; what the recipe
// makes is cut or padded to it before the finishing softens its ends.
engine::ClipPtr later(const char* name, size_t frames, float target_db, Signal (*recipe)(),
                      bool loop = false) {
  return engine::AudioClip::make_later(name, kRate, frames, [=] {
    Signal x = recipe();
    x.resize(frames, 0.0f);
    return finish_samples(std::move(x), target_db, -1.2f, loop);
  });
}

// The same, made in pieces: the recipe's pieces, then the finishing as one more.
template <class Maker>
engine::ClipPtr later_in_pieces(const char* name, size_t frames, float target_db, bool loop) {
  return engine::AudioClip::make_in_pieces(name, kRate, frames, [=] {
    auto maker = std::make_shared<Maker>();
    return engine::AudioClip::Step([=](std::vector<int16_t>& out) {
      if (!maker->step()) return false;
      Signal x = maker->take();
      x.resize(frames, 0.0f);
      out = finish_samples(std::move(x), target_db, -1.2f, loop);
      return true;
    });
  });
}

}  // namespace

Sounds make_sounds() {
  Sounds s;
  s.start_whistle = later("start_whistle", 35280, kMain, start_whistle);
  s.end_whistle = later("end_whistle", 68355, kMain, end_whistle);
  s.out_of_time = later("out_of_time", 35280, kMain, out_of_time);
  s.win_jingle = later("win_jingle", 92610, kMain, win_jingle);
  s.lose_jingle = later("lose_jingle", 97461, kMain, lose_jingle);
  s.head_hits = {later("head_hit_1", 11466, kMain, [] { return head_hit(520, 180, 820, 51); }),
                 later("head_hit_2", 11466, kMain, [] { return head_hit(640, 230, 1050, 52); }),
                 later("head_hit_3", 11466, kMain, [] { return head_hit(430, 150, 680, 53); })};
  s.goal = later("goal", 70560, kMain, goal_sound);
  s.combo = later("combo", 50715, kMain, combo_sound);
  s.stun = later("stun", 46305, kMain, stun_sound);
  s.tap = later("tap", 3749, kUi, tap_sound);
  s.click = later("click", 3087, kUi, click_sound);
  s.crowd = later("crowd", 529200, kBed, crowd_loop, true);
  s.menu_tune = later_in_pieces<MenuTune>("menu_tune", 705600, kMusic, true);
  s.jump = later("jump", 8820, kAction, jump_sound);
  s.shot = later("shot", 14112, kMain, [] { return kick_sound(170, 55, 1300, 0.07f, 0.6f, 93); });
  s.kick_up = later("kick_up", 14112, kAction,
                    [] { return kick_sound(240, 110, 1900, 0.04f, 0.25f, 94); });
  s.header = later("header", 10584, kAction, header_sound);
  s.count_beep = later("count_beep", 9261, kAction, [] { return beep_sound(880, 0.21f); });
  s.clock_tick = later("clock_tick", 3087, kUi, tick_sound);
  s.time_up = later("time_up", 48510, kMain, time_up_sound);
  s.crowd_ooh = later("crowd_ooh", 74970, kBed, crowd_ooh);
  s.crowd_applause = later("crowd_applause", 97020, kBed, crowd_applause);
  return s;
}

}  // namespace art
