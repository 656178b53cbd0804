// What a player does, as scenario text that replays it: every polled input frame that carries something
// becomes one `input` line (which runs one frame with it), runs of empty frames become `frames N`. The
// game must run on the fixed clock while recording (one frame is `--dt` of game time) for the replay to
// match. Pointer and touch positions are written in the headless backend's 1280 by 720 pixels, so a window
// of another size replays exactly when it has the same shape.
//
//   input down:w,leftshift look:1.5,-0.2
//   frames 12
//   input up:w press pointer:640,288
//
// Tokens: down:KEYS, up:KEYS (key names as `key` takes them), look:DX,DY (mouse motion), pointer:X,Y,
// press, release, held, scroll:STEPS, axis:NAME=VALUE, touch:ID,X,Y,DX,DY,PHASE, focus-lost,
// focus-gained, quit.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/backend/backend.h"

namespace app {

// The tokens after "input" for one frame; empty when the frame carries nothing.
std::string FormatInputFrame(const backend::InputFrame& frame);
// Reads tokens[first..] back; false with `error` set on a token it does not know.
bool ParseInputFrame(const std::vector<std::string>& tokens, size_t first, backend::InputFrame& frame,
                     std::string& error);

// Wraps the real backend: passes everything through and writes each polled frame to `out`.
class RecordingBackend : public backend::Backend {
 public:
  RecordingBackend(std::unique_ptr<backend::Backend> inner, std::unique_ptr<std::ostream> out);
  ~RecordingBackend() override;

  const char* Name() const override { return inner_->Name(); }
  int Width() const override { return inner_->Width(); }
  int Height() const override { return inner_->Height(); }
  void PollInput(backend::InputFrame& out) override;
  backend::VoiceId PlayVoice(const backend::SoundData& sound, float volume, bool loop) override {
    return inner_->PlayVoice(sound, volume, loop);
  }
  void SetVoiceVolume(backend::VoiceId voice, float volume) override {
    inner_->SetVoiceVolume(voice, volume);
  }
  void StopVoice(backend::VoiceId voice) override { inner_->StopVoice(voice); }
  bool IsVoicePlaying(backend::VoiceId voice) const override { return inner_->IsVoicePlaying(voice); }
  void AdvanceAudio(double seconds) override { inner_->AdvanceAudio(seconds); }
  bool WantsDrawList() const override { return inner_->WantsDrawList(); }
  void Present(const backend::DrawList& frame) override { inner_->Present(frame); }
  void OpenURL(const std::string& url) override { inner_->OpenURL(url); }

  backend::Backend& inner() { return *inner_; }
  // Writes what is still counted; the destructor does it too.
  void Finish();

 private:
  std::unique_ptr<backend::Backend> inner_;
  std::unique_ptr<std::ostream> out_;
  long idleFrames_ = 0;
};

}  // namespace app
