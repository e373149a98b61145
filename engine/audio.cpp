/*
 * Makes clip samples on demand, keeps the volumes and a list of voices, and turns a source's play
 * and stop into calls on the sink. A source draws a voice id at its first play, registers it with
 * Audio, then hands clip and level to the sink; later volume changes reach it through that list.
 * Whether a source is playing comes from the unscaled clock, so it holds with no sink at all.
 * Clips can be made from several threads, guarded by a once flag, a mutex and an atomic ready
 * flag.
 */
#include "engine/audio.h"

#include <atomic>

#include "engine/engine.h"

namespace engine {

// Ids start at 1, and the atomic counter keeps clips created on different threads from sharing
// one.
static uint64_t next_clip_id() {
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}

std::shared_ptr<const AudioClip> AudioClip::make(std::string name, int sample_rate,
                                                 std::vector<int16_t> samples) {
  auto c = std::make_shared<AudioClip>();
  c->name = std::move(name);
  c->sample_rate = sample_rate;
  c->frames_ = samples.size();
  c->samples_ = std::move(samples);
  c->id = next_clip_id();
  // Spends the once flag, so that samples() returns these samples straight away.
  std::call_once(c->once_, [] {});
  c->ready_.store(true, std::memory_order_release);
  return c;
}

std::shared_ptr<const AudioClip> AudioClip::make_later(
    std::string name, int sample_rate, size_t frames,
    std::function<std::vector<int16_t>()> recipe) {
  auto c = std::make_shared<AudioClip>();
  c->name = std::move(name);
  c->sample_rate = sample_rate;
  c->frames_ = frames;
  c->recipe_ = std::move(recipe);
  c->id = next_clip_id();
  return c;
}

std::shared_ptr<const AudioClip> AudioClip::make_in_pieces(std::string name, int sample_rate,
                                                           size_t frames,
                                                           std::function<Step()> start) {
  auto c = std::make_shared<AudioClip>();
  c->name = std::move(name);
  c->sample_rate = sample_rate;
  c->frames_ = frames;
  c->start_ = std::move(start);
  c->id = next_clip_id();
  return c;
}

// Runs one step under the lock; step_ is kept between calls, so the next call goes on where this
// one left off.
bool AudioClip::make_piece() const {
  if (ready()) return true;
  if (!start_) {
    samples();
    return true;
  }
  std::lock_guard<std::mutex> lock(pieces_);
  // Another thread may have finished the clip while this one waited for the lock; step_ is empty
  // by then, and the clip would be started over.
  if (ready()) return true;
  if (!step_) step_ = start_();
  if (step_(samples_)) {
    step_ = {};
    // Brings the clip to the length that frames() has announced, before the release store: a
    // thread that sees ready() true also sees the finished samples.
    samples_.resize(frames_, 0);
    ready_.store(true, std::memory_order_release);
  }
  return ready();
}

const std::vector<int16_t>& AudioClip::samples() const {
  std::call_once(once_, [this] {
    if (start_) {
      std::lock_guard<std::mutex> lock(pieces_);
      if (ready()) return;
      // Goes on from the pieces make_piece() has already made.
      if (!step_) step_ = start_();
      while (!step_(samples_)) {
      }
      step_ = {};
      samples_.resize(frames_, 0);
    } else if (recipe_) {
      samples_ = recipe_();
      samples_.resize(frames_, 0);
    }
    ready_.store(true, std::memory_order_release);
  });
  return samples_;
}

static float unit(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// A source of volume 0.8 on a bus at 0.5 is sent 0.4; with the master volume at 0 it is sent 0, or
// still 0.4 when heard through the pause.
void Audio::update_levels() {
  if (!sink_) return;
  for (const Voice& s : sounding_)
    sink_->set_voice_volume(s.id, voice_level(s.bus, s.volume, s.through_pause));
}

void Audio::set_master_volume(float v) {
  master_volume_ = unit(v);
  update_levels();
}

void Audio::set_muted(bool on) {
  muted_ = on;
  if (sink_) sink_->set_master_volume(sink_master());
}

void Audio::set_player_muted(bool on) {
  player_muted_ = on;
  if (sink_) sink_->set_master_volume(sink_master());
}

void Audio::set_bus_volume(SoundBus bus, float v) {
  if (bus >= SoundBus::Count) return;
  bus_volume_[size_t(bus)] = unit(v);
  update_levels();
}

void Audio::set_sink(AudioSink* sink) {
  sink_ = sink;
  if (sink_) sink_->set_master_volume(sink_master());
}

// A voice already listed is updated in place, so an id has one entry however often it plays. A
// level is sent from here only when through_pause changes; play() passes its own level along with
// the clip.
void Audio::voice_started(uint64_t voice, SoundBus bus, float volume, bool through_pause) {
  for (Voice& s : sounding_)
    if (s.id == voice) {
      bool changed = s.through_pause != through_pause;
      s.bus = bus;
      s.volume = volume;
      s.through_pause = through_pause;
      if (changed && sink_ && !silent_)
        sink_->set_voice_volume(voice, voice_level(bus, volume, through_pause));
      return;
    }
  sounding_.push_back({voice, bus, volume, through_pause});
}

void Audio::voice_ended(uint64_t voice) {
  for (size_t i = 0; i < sounding_.size(); ++i)
    if (sounding_[i].id == voice) {
      // The last entry fills the gap, so the list keeps no order.
      sounding_[i] = sounding_.back();
      sounding_.pop_back();
      return;
    }
}

// The copy takes the settings but no voice or playing state: it draws an id of its own when first
// played and cannot cut off the original's sound.
SoundSource::SoundSource(const SoundSource& o)
    : ComponentOf(o),
      volume(o.volume),
      loop(o.loop),
      play_on_awake(o.play_on_awake),
      bus(o.bus),
      clip_(o.clip_),
      heard_in_pause_(o.heard_in_pause_) {}

void SoundSource::set_heard_in_pause(bool on) {
  if (on == heard_in_pause_) return;
  heard_in_pause_ = on;
  if (voice_ != 0 && Engine::current()) engine::audio().voice_started(voice_, bus, volume, on);
}

void SoundSource::set_clip(ClipPtr clip) {
  if (clip != clip_) stop();
  clip_ = std::move(clip);
}

void SoundSource::awake() {
  if (play_on_awake && clip_) play();
}

void SoundSource::play() {
  if (!active_and_enabled() || !clip_) return;
  Audio& a = engine::audio();
  if (voice_ == 0) voice_ = a.next_voice();
  playing_clip_ = clip_;
  playing_ = true;
  // A clip of 22050 samples at 44100 a second ends 0.5 s from now, even if game time stands still.
  end_ticks_ = engine::time().unscaled_ticks() + Time::to_ticks(clip_->length());
  a.voice_started(voice_, bus, volume, heard_in_pause_);
  // The state above is set first, so is_playing() answers the same during a silent run.
  if (a.silent()) return;
  a.count_play();
  if (a.sink()) a.sink()->play(voice_, clip_, a.voice_level(bus, volume, heard_in_pause_), loop);
}

void SoundSource::resound() {
  if (!loop || !is_playing() || !clip_ || voice_ == 0) return;
  Audio& a = engine::audio();
  if (!a.silent() && a.sink())
    a.sink()->play(voice_, clip_, a.voice_level(bus, volume, heard_in_pause_), loop);
}

void SoundSource::stop() {
  if (playing_ && voice_ != 0) {
    Audio& a = engine::audio();
    if (a.sink() && !a.silent()) a.sink()->stop(voice_);
  }
  playing_ = false;
}

// stop() leaves the voice in Audio's list; it is taken out here, when the source is destroyed.
void SoundSource::forget_voice() {
  stop();
  if (voice_ != 0 && Engine::current()) engine::audio().voice_ended(voice_);
}

bool SoundSource::is_playing() const {
  if (!playing_) return false;
  if (loop) return true;
  return engine::time().unscaled_ticks() < end_ticks_;
}

void play_voice(SoundSource* voice, const ClipPtr& clip) {
  if (!voice || !clip) return;
  voice->set_clip(clip);
  voice->play();
}

void SoundSource::on_disable() { stop(); }
void SoundSource::on_destroy() { forget_voice(); }

}  // namespace engine
