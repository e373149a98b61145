/*
 * Turns clips into mixer chunks and hands each voice a mixer channel. play() runs the whole path:
 * it fetches or loads the chunk, finds a channel, sets that channel's level and starts the sound.
 * voice_channel_ and channel_voice_ are two views of one assignment and change together;
 * channel_voice_ has one entry for each channel asked of the mixer. A channel stays with its voice
 * after the sound ends, until another voice needs it.
 */
#include "engine/sdl/sdl_audio.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/math.h"

namespace engine {

static constexpr int kFirstChannels = 16;
static constexpr int kMostChannels = 256;

// A 44-byte header, then two bytes a sample: 3 samples at 44100 Hz give 6 data bytes, a file of 50
// bytes and a RIFF size of 42, since that field leaves out its own tag and length.
std::vector<uint8_t> make_wav(const AudioClip& clip) {
  uint32_t data_bytes = uint32_t(clip.samples.size() * 2);
  uint32_t rate = uint32_t(clip.sample_rate > 0 ? clip.sample_rate : 44100);
  std::vector<uint8_t> out(44 + size_t(data_bytes));
  size_t at = 0;
  auto tag = [&](const char* s) {
    for (int i = 0; i < 4; ++i) out[at++] = uint8_t(s[i]);
  };
  // Shifting out the low byte first gives the little-endian order WAV needs on any host.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at++] = uint8_t(v >> (8 * i));
  };
  auto u16 = [&](uint16_t v) {
    out[at++] = uint8_t(v);
    out[at++] = uint8_t(v >> 8);
  };
  tag("RIFF");
  u32(36 + data_bytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * 2);  // bytes a second
  u16(2);         // bytes a frame
  u16(16);        // bits a sample
  tag("data");
  u32(data_bytes);
  for (int16_t s : clip.samples) u16(uint16_t(s));
  return out;
}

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
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    if (error) *error = std::string("no sound: ") + Mix_GetError();
    // Undoes the start above, so that a failed open leaves the audio subsystem as it was.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudioSink> sink(new SdlAudioSink());
  Mix_AllocateChannels(kFirstChannels);
  sink->channel_voice_.assign(kFirstChannels, 0);
  return sink;
}

SdlAudioSink::~SdlAudioSink() {
  // The channels stop before their chunks are freed, and the chunks go before the mixer closes.
  Mix_HaltChannel(-1);
  for (auto& [id, l] : chunks_) Mix_FreeChunk(l.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioSink::chunk_for(const ClipPtr& clip) {
  if (!clip || clip->samples.empty()) return nullptr;
  auto it = chunks_.find(clip->id);
  if (it != chunks_.end()) return it->second.chunk;
  std::vector<uint8_t> wav = make_wav(*clip);
  // The loaded chunk has its own converted samples, so `wav` may go when this call ends; the 1
  // below makes the mixer close `rw`.
  SDL_RWops* rw = SDL_RWFromConstMem(wav.data(), int(wav.size()));
  Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
  if (!chunk) return nullptr;
  chunks_[clip->id] = {clip, chunk};
  return chunk;
}

int SdlAudioSink::channel_for(uint64_t voice) {
  auto it = voice_channel_.find(voice);
  if (it != voice_channel_.end() && channel_voice_[size_t(it->second)] == voice) return it->second;
  int n = int(channel_voice_.size());
  // A channel no voice holds, or whose voice has finished its sound.
  for (int ch = 0; ch < n; ++ch) {
    uint64_t& owner = channel_voice_[size_t(ch)];
    // An owner of 0 means free, so voice numbers must not be 0. Taking over a finished channel
    // also erases its old owner's entry, which keeps the two tables in step.
    if (owner != 0 && Mix_Playing(ch)) continue;
    if (owner != 0) voice_channel_.erase(owner);
    owner = voice;
    voice_channel_[voice] = ch;
    return ch;
  }
  if (n >= kMostChannels) return -1;  // every channel busy: this sound is not heard
  // Doubles from 16 up to 256. Channel n is the first new one, so it can be given out without
  // another search.
  int grown = std::min(n * 2, kMostChannels);
  Mix_AllocateChannels(grown);
  channel_voice_.resize(size_t(grown), 0);
  channel_voice_[size_t(n)] = voice;
  voice_channel_[voice] = n;
  return n;
}

int SdlAudioSink::channel_level(float volume) {
  // Full volume gives 0.6 * 128 = 76.8, rounded to 77; half gives 38.
  return int(std::lround(clamp01(volume) * kVoiceShare * MIX_MAX_VOLUME));
}

void SdlAudioSink::play(uint64_t voice, const ClipPtr& clip, float volume, bool loop) {
  if (++plays_since_sweep_ >= 64) sweep();
  // The chunk comes before the channel: an empty or unloadable clip takes no channel and leaves
  // the voice's current sound playing.
  Mix_Chunk* chunk = chunk_for(clip);
  if (!chunk) return;
  int ch = channel_for(voice);
  if (ch < 0) return;
  // A channel keeps the level its last voice set, so this one's is set before the sound starts.
  Mix_Volume(ch, channel_level(volume));
  // Playing on a busy channel cuts its sound: a voice that plays again replaces itself.
  Mix_PlayChannel(ch, chunk, loop ? -1 : 0);
}

void SdlAudioSink::stop(uint64_t voice) {
  auto it = voice_channel_.find(voice);
  if (it == voice_channel_.end() || channel_voice_[size_t(it->second)] != voice) return;
  // The tables stay as they are; the halted channel counts as finished when channel_for() next
  // looks for one.
  Mix_HaltChannel(it->second);
}

void SdlAudioSink::set_voice_volume(uint64_t voice, float volume) {
  int ch = channel_of(voice);
  if (ch >= 0) Mix_Volume(ch, channel_level(volume));
}

int SdlAudioSink::channel_volume(int channel) const {
  // A level of -1 only asks. Channel -1 would mean all channels to the mixer, hence the check.
  return channel >= 0 ? Mix_Volume(channel, -1) : 0;
}

void SdlAudioSink::set_master_volume(float volume) {
  Mix_MasterVolume(int(std::lround(clamp01(volume) * MIX_MAX_VOLUME)));
}

int SdlAudioSink::master_volume() const { return Mix_MasterVolume(-1); }

int SdlAudioSink::channel_of(uint64_t voice) const {
  auto it = voice_channel_.find(voice);
  if (it == voice_channel_.end() || channel_voice_[size_t(it->second)] != voice) return -1;
  return it->second;
}

bool SdlAudioSink::channel_playing(int channel) const {
  return channel >= 0 && Mix_Playing(channel) != 0;
}

const Mix_Chunk* SdlAudioSink::channel_chunk(int channel) const {
  // A finished channel can still report its last chunk, which sweep() may have freed, so only a
  // playing one is asked.
  return channel >= 0 && Mix_Playing(channel) ? Mix_GetChunk(channel) : nullptr;
}

const Mix_Chunk* SdlAudioSink::chunk_of(uint64_t clip_id) const {
  auto it = chunks_.find(clip_id);
  return it == chunks_.end() ? nullptr : it->second.chunk;
}

void SdlAudioSink::sweep() {
  plays_since_sweep_ = 0;
  int n = int(channel_voice_.size());
  for (auto it = chunks_.begin(); it != chunks_.end();) {
    // An expired clip is not enough to free its chunk: the sound may still be playing after its
    // clip has gone.
    bool in_use = false;
    for (int ch = 0; ch < n && !in_use; ++ch)
      in_use = Mix_Playing(ch) && Mix_GetChunk(ch) == it->second.chunk;
    if (it->second.clip.expired() && !in_use) {
      Mix_FreeChunk(it->second.chunk);
      it = chunks_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
