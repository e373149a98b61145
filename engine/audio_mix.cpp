/*
 * Mixes the playing voices into one block of mono floats. play() adds a voice, while stop() and
 * the volume calls only set targets or mark a voice as fading; render() carries the changes out
 * sample by sample, sums the voices, applies the master gain and a limiter, and drops the voices
 * that are done. A voice whose clip is not made yet waits in the list unheard.
 */
#include "engine/audio_mix.h"

#include <algorithm>
#include <cmath>

namespace engine {

static float unit(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// Fading voices are passed over: an id may have several old sounds dying away, but only one that
// still takes orders.
Mixer::Voice* Mixer::find(uint64_t id) {
  for (Voice& v : voices_)
    if (v.id == id && !v.fading) return &v;
  return nullptr;
}

void Mixer::note(Event::Kind k, const Voice& v) {
  if (!keep_events_) return;
  float played = v.clip && v.clip->sample_rate > 0 ? float(v.pos / v.clip->sample_rate) : 0;
  events_.push_back({k, rendered_, v.id, v.clip ? v.clip->name : std::string(), played});
}

void Mixer::fade_out(Voice& v, Event::Kind why) {
  if (v.started) note(why, v);
  v.fading = true;
  v.target = 0;
  if (!v.started) v.gain = 0;  // never heard: nothing to fade
}

void Mixer::play(uint64_t voice, const ClipPtr& clip, float volume, bool loop) {
  if (!clip || clip->frames() == 0) return;
  if (Voice* old = find(voice)) fade_out(*old, Event::Cut);
  Voice v;
  v.id = voice;
  v.clip = clip;
  // Clip samples to advance per output sample: a 22050 Hz clip in a 44100 Hz mix moves by 0.5.
  v.step = double(clip->sample_rate > 0 ? clip->sample_rate : rate_) / double(rate_);
  v.loop = loop;
  // A clip starts at its level at once: each begins from silence on its own.
  v.gain = v.target = unit(volume) * kVoiceShare;
  v.started = clip->ready();
  voices_.push_back(std::move(v));
  note(Event::Start, voices_.back());
}

void Mixer::stop(uint64_t voice) {
  if (Voice* v = find(voice)) fade_out(*v, Event::Stop);
}

void Mixer::set_voice_volume(uint64_t voice, float volume) {
  if (Voice* v = find(voice)) {
    v->target = unit(volume) * kVoiceShare;
    // Nothing has been heard yet, so the new level needs no glide.
    if (!v->started) v->gain = v->target;
  }
}

void Mixer::set_master_volume(float volume) { master_target_ = unit(volume); }

std::vector<std::string> Mixer::sounding_clips() const {
  std::vector<std::string> out;
  for (const Voice& v : voices_)
    if (!v.fading) out.push_back(v.clip->name);
  return out;
}

// Gives the level on the caller's 0 to 1 scale, with kVoiceShare divided out again, or -1 when no
// such voice is sounding.
float Mixer::voice_target(uint64_t voice) const {
  for (const Voice& v : voices_)
    if (v.id == voice && !v.fading) return v.target / kVoiceShare;
  return -1;
}

size_t Mixer::sounding() const {
  size_t n = 0;
  for (const Voice& v : voices_) n += v.started && !v.fading ? 1 : 0;
  return n;
}

void Mixer::render(float* out, size_t frames) {
  const float step = ramp_step();
  // The limiter lets go over about 80 ms.
  const float release = 1 - std::exp(-1.0f / (0.08f * float(rate_)));
  // Only voices whose samples are ready take part, so samples() below has nothing left to make
  // while a block is being mixed.
  for (Voice& v : voices_)
    if (!v.started && v.clip->ready()) v.started = true;
  std::fill(out, out + frames, 0.0f);
  for (Voice& v : voices_) {
    if (!v.started) continue;
    const std::vector<int16_t>& s = v.clip->samples();
    const size_t n = s.size();
    for (size_t i = 0; i < frames; ++i) {
      if (v.gain != v.target) {
        v.gain = v.gain < v.target ? std::min(v.target, v.gain + step)
                                   : std::max(v.target, v.gain - step);
      }
      if (v.fading && v.gain <= 0) break;
      size_t k = size_t(v.pos);
      if (k >= n) {
        if (!v.loop || n == 0) break;
        // Keeps the fraction, so the loop stays in step: with 100 samples, position 100.5 becomes
        // 0.5.
        v.pos -= double(n);
        k = size_t(v.pos);
      }
      double frac = v.pos - double(k);
      // The last sample blends into the first in a loop, and into itself otherwise, never reading
      // past the end.
      size_t k2 = k + 1 < n ? k + 1 : (v.loop ? 0 : k);
      float a = float(s[k]), b = float(s[k2]);
      v.last = v.gain * (a + (b - a) * float(frac)) * (1.0f / 32768.0f);
      out[i] += v.last;
      v.pos += v.step;
    }
  }
  for (size_t i = 0; i < frames; ++i) {
    if (master_ != master_target_)
      master_ = master_ < master_target_ ? std::min(master_target_, master_ + step)
                                         : std::max(master_target_, master_ - step);
    float y = out[i] * master_;
    float a = std::fabs(y) * limit_;
    // Drops at once, so this very sample fits: a peak at twice the ceiling sets the limit to 0.5.
    // Afterwards it creeps back toward 1.
    if (a > kCeiling) limit_ = kCeiling / std::fabs(y);
    else limit_ += (1 - limit_) * release;
    // The limit may just have risen a little, so the clamp holds the sample to the ceiling.
    out[i] = std::clamp(y * limit_, -kCeiling, kCeiling);
    deepest_limit_ = std::min(deepest_limit_, limit_);
    limited_ += limit_ < 0.99f ? 1 : 0;
  }
  // Voices that have ended or faded away leave.
  auto gone = [&](Voice& v) {
    // A voice still waiting for its clip stays, unless it was stopped or replaced meanwhile.
    if (!v.started) return v.fading;
    if (v.fading && v.gain <= 0) {
      leaving_step_ = std::max(leaving_step_, std::fabs(v.last));
      return true;
    }
    if (!v.loop && v.pos >= double(v.clip->frames())) {
      leaving_step_ = std::max(leaving_step_, std::fabs(v.last));
      if (!v.fading) {
        // Moves the clock on for a moment, so that the End event is stamped with the end of this
        // block. A fading voice gets no End, its Stop or Cut having been noted already.
        uint64_t at = rendered_;
        rendered_ += frames;
        note(Event::End, v);
        rendered_ = at;
      }
      return true;
    }
    return false;
  };
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(), gone), voices_.end());
  rendered_ += frames;
}

}  // namespace engine
