// The headless backend: no window, no sound device. It records what would have sounded and which URLs were
// opened, so tests and the scenario driver can assert on them.
#pragma once

#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

#include "platform/backend/backend.h"

namespace backend {

struct SoundEvent {
  enum class Kind { Play, Stop, Volume } kind;
  VoiceId voice;
  std::string clip;
  float volume;
  bool loop;
};

class NullBackend : public Backend {
 public:
  const char* Name() const override { return "null"; }
  int Width() const override { return 1280; }
  int Height() const override { return 720; }

  void PollInput(InputFrame& out) override { out = InputFrame{}; }

  VoiceId PlayVoice(const SoundData& sound, float volume, bool loop) override;
  void SetVoiceVolume(VoiceId voice, float volume) override;
  void StopVoice(VoiceId voice) override;
  bool IsVoicePlaying(VoiceId voice) const override;
  void AdvanceAudio(double seconds) override;

  // With `keepFrames` set the engine builds its draw list every frame, as for a window, and the last one
  // is kept in `lastFrame`; off by default, since headless runs draw nothing.
  bool WantsDrawList() const override { return keepFrames; }
  void Present(const DrawList& frame) override { lastFrame = frame; }

  void OpenURL(const std::string& url) override { openedUrls.push_back(url); }

  // What the game asked for, oldest first: the newest kMaxSoundEvents, so that a long headless run does not
  // grow without bound; `droppedSoundEvents` counts the older ones let go.
  static constexpr std::size_t kMaxSoundEvents = 4096;
  std::deque<SoundEvent> soundEvents;
  std::size_t droppedSoundEvents = 0;
  std::vector<std::string> openedUrls;
  bool keepFrames = false;
  DrawList lastFrame;

  struct Voice {
    std::string clip;
    float volume;
    bool loop;
    double remaining;
  };
  // Voices still sounding, by id.
  const std::vector<std::pair<VoiceId, Voice>>& voices() const { return voices_; }

 private:
  void Record(SoundEvent event);
  VoiceId next_ = 1;
  // Ids only grow, so appending keeps them in order: a search over a few adjacent entries where a tree's
  // nodes lay about the heap, asked by every sound source every frame.
  std::vector<std::pair<VoiceId, Voice>> voices_;
};

}  // namespace backend
