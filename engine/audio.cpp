#include "engine/audio.h"

#include <atomic>

#include "engine/engine.h"

namespace engine {

std::shared_ptr<const AudioClip> AudioClip::make(std::string name, int sample_rate,
                                                 std::vector<int16_t> samples) {
  static std::atomic<uint64_t> counter{0};
  auto c = std::make_shared<AudioClip>();
  c->name = std::move(name);
  c->sample_rate = sample_rate;
  c->samples = std::move(samples);
  c->id = ++counter;
  return c;
}

void Audio::set_master_volume(float v) {
  master_volume_ = v < 0 ? 0 : (v > 1 ? 1 : v);
  if (sink_) sink_->set_master_volume(muted_ ? 0 : master_volume_);
}

void Audio::set_muted(bool on) {
  muted_ = on;
  if (sink_) sink_->set_master_volume(muted_ ? 0 : master_volume_);
}

void Audio::set_sink(AudioSink* sink) {
  sink_ = sink;
  if (sink_) sink_->set_master_volume(muted_ ? 0 : master_volume_);
}

SoundSource::SoundSource(const SoundSource& o)
    : ComponentOf(o), volume(o.volume), loop(o.loop), play_on_awake(o.play_on_awake), clip_(o.clip_) {}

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
  end_ticks_ = engine::time().unscaled_ticks() + Time::to_ticks(clip_->length());
  a.count_play();
  if (a.sink()) a.sink()->play(voice_, clip_, volume, loop);
}

void SoundSource::stop() {
  if (playing_ && voice_ != 0) {
    Audio& a = engine::audio();
    if (a.sink()) a.sink()->stop(voice_);
  }
  playing_ = false;
}

bool SoundSource::is_playing() const {
  if (!playing_) return false;
  if (loop) return true;
  return engine::time().unscaled_ticks() < end_ticks_;
}

void SoundSource::on_disable() { stop(); }
void SoundSource::on_destroy() { stop(); }

}  // namespace engine
