// Voices on SDL2_mixer channels: each voice is one channel, a loop repeats until stopped, one-shots take
// further channels over it. Clips are converted once to the device's format and kept while their samples
// live. With no sound device the dummy driver is used, so the game runs silently instead of failing.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/backend/backend.h"

struct Mix_Chunk;

namespace backend::sdl {

class SdlAudio {
 public:
  SdlAudio() = default;
  ~SdlAudio();
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  // False with `error` when not even the dummy driver opens; voices are then silent bookkeeping.
  bool Open(std::string& error);
  const char* driver() const { return driver_.c_str(); }

  VoiceId Play(const SoundData& sound, float volume, bool loop);
  void SetVolume(VoiceId voice, float volume);
  void Stop(VoiceId voice);
  bool IsPlaying(VoiceId voice) const;
  // Everything silent while muted (the window lost focus); voices keep their own volumes.
  void SetMuted(bool muted);
  bool muted() const { return muted_; }

 private:
  Mix_Chunk* ChunkFor(const SoundData& sound);
  int ChannelOf(VoiceId voice) const;
  void Apply(int channel, float volume) const;

  bool open_ = false;
  bool muted_ = false;
  std::string driver_;
  int frequency_ = 44100, channels_ = 2;
  unsigned short format_ = 0;
  VoiceId next_ = 1;
  std::vector<VoiceId> owner_;  // the voice on each channel, 0 when free
  std::vector<float> volumes_;  // each channel's voice volume
  struct Clip {
    const int16_t* samples;
    size_t count;
    Mix_Chunk* chunk;
    std::vector<uint8_t> bytes;
  };
  std::map<std::string, Clip> clips_;
};

}  // namespace backend::sdl
