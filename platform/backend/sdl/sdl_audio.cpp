// SDL's audio subsystem is opened here, not with the window: with no device it is closed again and reopened
// on the dummy driver.
#include "platform/backend/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

namespace backend::sdl {
namespace {

// Plays clips as voices on a fixed set of mixer channels. Open picks a device and sizes owner_ and
// volumes_, both indexed by channel; Play gets a converted clip from ChunkFor, starts it on a free
// channel and records the voice there. Later calls find that channel again through ChannelOf.
// Volumes reach the mixer through Apply, which sends zero instead while muted.
constexpr int kChannels = 32;

bool OpenDevice() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0) return true;
  // SDL picks its driver when the subsystem starts, so it must be shut down here for the dummy
  // hint in Open to take effect on the second try.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return false;
}

}  // namespace

SdlAudio::~SdlAudio() {
  if (!open_) return;
  Mix_HaltChannel(-1);
  for (auto& [name, clip] : clips_) Mix_FreeChunk(clip.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::Open(std::string& error) {
  if (!OpenDevice()) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    if (!OpenDevice()) {
      error = std::string("no sound: ") + Mix_GetError();
      return false;
    }
  }
  open_ = true;
  const char* name = SDL_GetCurrentAudioDriver();
  driver_ = name != nullptr ? name : "";
  // The device may differ from what was asked for; ChunkFor converts to the values read back here.
  Mix_QuerySpec(&frequency_, &format_, &channels_);
  Mix_AllocateChannels(kChannels);
  owner_.assign(kChannels, 0);
  volumes_.assign(kChannels, 0);
  return true;
}

Mix_Chunk* SdlAudio::ChunkFor(const SoundData& sound) {
  Clip& clip = clips_[sound.name];
  // A match means the same sample address and count; the contents are not compared.
  if (clip.chunk != nullptr && clip.samples == sound.samples.data() && clip.count == sound.samples.size()) {
    return clip.chunk;
  }
  if (clip.chunk != nullptr) {
    // Another clip under the same name: its voices stop before the old bytes go.
    for (int c = 0; c < kChannels; ++c) {
      if (Mix_GetChunk(c) == clip.chunk) Mix_HaltChannel(c);
    }
    Mix_FreeChunk(clip.chunk);
    clip.chunk = nullptr;
  }
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(sound.channels), sound.frequency, format_,
                        static_cast<Uint8>(channels_), frequency_) < 0) {
    return nullptr;
  }
  const size_t bytes = sound.samples.size() * sizeof(int16_t);
  // The conversion runs in place, so the buffer needs room for its largest stage. 1000 mono
  // samples at 22050 Hz are 2000 bytes and grow to about 8000 as 44100 Hz stereo.
  clip.bytes.assign(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)), 0);
  std::memcpy(clip.bytes.data(), sound.samples.data(), bytes);
  cvt.buf = clip.bytes.data();
  cvt.len = static_cast<int>(bytes);
  if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return nullptr;
  const size_t converted = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : bytes;
  // The chunk points into clip.bytes without copying, so the buffer must stay put until the chunk
  // is freed.
  clip.chunk = Mix_QuickLoad_RAW(clip.bytes.data(), static_cast<Uint32>(converted));
  clip.samples = sound.samples.data();
  clip.count = sound.samples.size();
  return clip.chunk;
}

VoiceId SdlAudio::Play(const SoundData& sound, float volume, bool loop) {
  // An id is given out even when nothing is heard; ids start at 1 because 0 marks a free channel
  // in owner_.
  const VoiceId id = next_++;
  if (!open_ || sound.samples.empty()) return id;
  Mix_Chunk* chunk = ChunkFor(sound);
  if (chunk == nullptr) return id;
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 || channel >= kChannels) return id;  // every channel busy: this one is not heard
  owner_[static_cast<size_t>(channel)] = id;
  volumes_[static_cast<size_t>(channel)] = volume;
  // A channel keeps the volume of its previous voice until it is set again.
  Apply(channel, volume);
  return id;
}

int SdlAudio::ChannelOf(VoiceId voice) const {
  auto it = std::find(owner_.begin(), owner_.end(), voice);
  return it == owner_.end() ? -1 : static_cast<int>(it - owner_.begin());
}

void SdlAudio::Apply(int channel, float volume) const {
  const float v = muted_ ? 0 : std::clamp(volume, 0.0f, 1.0f);
  // Adding 0.5 rounds to the nearest step: with a maximum of 128, 0.3 gives 38.9 and so 38.
  Mix_Volume(channel, static_cast<int>(v * MIX_MAX_VOLUME + 0.5f));
}

void SdlAudio::SetVolume(VoiceId voice, float volume) {
  const int channel = ChannelOf(voice);
  if (channel < 0) return;
  volumes_[static_cast<size_t>(channel)] = volume;
  Apply(channel, volume);
}

void SdlAudio::Stop(VoiceId voice) {
  const int channel = ChannelOf(voice);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  owner_[static_cast<size_t>(channel)] = 0;
}

bool SdlAudio::IsPlaying(VoiceId voice) const {
  const int channel = ChannelOf(voice);
  // A finished one-shot keeps its entry in owner_ until the channel is reused, so the mixer has to
  // be asked as well.
  return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlAudio::SetMuted(bool muted) {
  muted_ = muted;
  if (!open_) return;
  for (int c = 0; c < kChannels; ++c) Apply(c, volumes_[static_cast<size_t>(c)]);
}

}  // namespace backend::sdl
