#include "engine/sdl/sdl_audio.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace engine {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// ALSA reports every device it fails to find on standard error, eight lines on a machine with
// no sound card; the game says once that it plays silently instead. Its handler is set through
// the library SDL itself loads, when there is one.
static void quiet_alsa(const char*, int, const char*, int, const char*, ...) {}

// Has to run before SDL starts its audio, which is when ALSA looks for devices. `done` is set
// before the attempt, so a missing library is not looked for again.
static void silence_alsa() {
  static bool done = false;
  if (done) return;
  done = true;
  void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!lib) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler"))) set(quiet_alsa);
  // The library stays loaded: SDL uses it from here on.
}
#else
static void silence_alsa() {}
#endif

std::unique_ptr<SdlAudioSink> SdlAudioSink::open(std::string* error) {
  silence_alsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (error) *error = std::string("no sound: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlAudioSink> sink(new SdlAudioSink());
  SDL_AudioSpec want{}, have{};
  want.freq = Mixer::kRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &SdlAudioSink::fill;
  want.userdata = sink.get();
  // SDL converts to whatever the device takes.
  sink->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (sink->device_ == 0) {
    if (error) *error = std::string("no sound: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  // The audio thread's buffer, made here so that it never allocates.
  sink->mono_.resize(size_t(std::max<int>(have.samples, want.samples)) * 2);
  sink->maker_ = std::thread([s = sink.get()] { s->maker_loop(); });
  SDL_PauseAudioDevice(sink->device_, 0);
  return sink;
}

SdlAudioSink::~SdlAudioSink() {
  {
    std::lock_guard<std::mutex> l(queue_mutex_);
    quit_ = true;
    queue_.clear();
  }
  queue_cv_.notify_all();
  if (maker_.joinable()) maker_.join();
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlAudioSink::Locked::Locked(SdlAudioSink& sink) : s(sink) { SDL_LockAudioDevice(s.device_); }
SdlAudioSink::Locked::~Locked() { SDL_UnlockAudioDevice(s.device_); }

void SdlAudioSink::fill(void* self, uint8_t* stream, int bytes) {
  auto* s = static_cast<SdlAudioSink*>(self);
  size_t frames = size_t(bytes) / (2 * sizeof(float));
  auto* out = reinterpret_cast<float*>(stream);
  // In pieces no longer than the buffer made at the start.
  for (size_t done = 0; done < frames;) {
    size_t n = std::min(frames - done, s->mono_.size());
    s->mixer_.render(s->mono_.data(), n);
    for (size_t i = 0; i < n; ++i) out[2 * (done + i)] = out[2 * (done + i) + 1] = s->mono_[i];
    done += n;
  }
}

void SdlAudioSink::make_in_background(const ClipPtr& clip) {
  if (!clip || clip->ready()) return;
  {
    std::lock_guard<std::mutex> l(queue_mutex_);
    queue_.push_back(clip);
  }
  queue_cv_.notify_one();
}

void SdlAudioSink::maker_loop() {
  std::unique_lock<std::mutex> l(queue_mutex_);
  for (;;) {
    queue_cv_.wait(l, [&] { return quit_ || !queue_.empty(); });
    if (quit_) return;
    ClipPtr c = std::move(queue_.front());
    queue_.pop_front();
    making_ = true;
    l.unlock();
    c->samples();  // the mixer starts it at its next buffer
    c.reset();
    l.lock();
    making_ = false;
    if (queue_.empty()) done_cv_.notify_all();
  }
}

void SdlAudioSink::wait_until_made() {
  std::unique_lock<std::mutex> l(queue_mutex_);
  done_cv_.wait(l, [&] { return quit_ || (queue_.empty() && !making_); });
}

void SdlAudioSink::prepare(const ClipPtr& clip) { make_in_background(clip); }

void SdlAudioSink::play(uint64_t voice, const ClipPtr& clip, float volume, bool loop) {
  // A clip asked for before it is made waits in the mixer, silent, until the helper has made
  // it (a game sound is almost always made by then: the catalogue is prepared at start-up).
  make_in_background(clip);
  Locked l(*this);
  mixer_.play(voice, clip, volume, loop);
}

void SdlAudioSink::stop(uint64_t voice) {
  Locked l(*this);
  mixer_.stop(voice);
}

void SdlAudioSink::set_voice_volume(uint64_t voice, float volume) {
  Locked l(*this);
  mixer_.set_voice_volume(voice, volume);
}

void SdlAudioSink::set_master_volume(float volume) {
  Locked l(*this);
  mixer_.set_master_volume(volume);
}

}  // namespace engine
