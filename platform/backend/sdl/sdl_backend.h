// The window backend: an SDL2 window with an OpenGL 3.3 core context (OpenGL ES 3.0 where that is what the
// machine offers, or when DOSSIER_GL=es asks for it), drawing with GlRenderer, sounding with SDL2_mixer,
// reading keyboard, mouse, touch and game controllers through EventTranslator. F11 switches fullscreen.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/sdl/event_translation.h"
#include "platform/backend/sdl/gl_renderer.h"
#include "platform/backend/sdl/sdl_audio.h"
#include "platform/backend/window_backend.h"

namespace backend::sdl {

// The CJK font the UI uses: $DOSSIER_FONT, else WenQuanYi Micro Hei from Debian's fonts-wqy-microhei; empty
// when neither exists.
std::string FindUiFont();

class SdlBackend final : public WindowBackend {
 public:
  // Null with `error` set when there is no display or no usable GL context.
  static std::unique_ptr<SdlBackend> Create(const WindowOptions& options, std::string& error);
  ~SdlBackend() override;

  const char* Name() const override { return "sdl"; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }

  void PollInput(InputFrame& out) override;

  VoiceId PlayVoice(const SoundData& sound, float volume, bool loop) override;
  void SetVoiceVolume(VoiceId voice, float volume) override { audio_.SetVolume(voice, volume); }
  void StopVoice(VoiceId voice) override { audio_.Stop(voice); }
  bool IsVoicePlaying(VoiceId voice) const override { return audio_.IsPlaying(voice); }
  void AdvanceAudio(double) override {}

  bool WantsDrawList() const override { return true; }
  void Present(const DrawList& frame) override;

  void OpenURL(const std::string& url) override;

  void CaptureNextFrame(std::string path) override { capturePath_ = std::move(path); }
  bool captured() const override { return captured_; }
  const std::string& captureError() const override { return captureError_; }

  void SetMouseCaptured(bool captured) override;
  void SetFullscreen(bool fullscreen) override;
  bool hasFocus() const override { return focused_; }

  const std::string& glDescription() const override { return glDescription_; }
  const std::string& fontError() const override { return fontError_; }
  const std::string& audioError() const override { return audioError_; }
  int lastDrawCalls() const override { return renderer_->lastDrawCalls(); }
  double lastPresentSeconds() const override { return presentSeconds_; }

 private:
  SdlBackend() = default;
  void HandleWindowEvent(const SDL_Event& event);
  void AddTouchControls(DrawList& frame) const;
  void UpdateSize();

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::unique_ptr<GlRenderer> renderer_;
  SdlAudio audio_;
  EventTranslator translator_;
  std::vector<SDL_GameController*> controllers_;
  int width_ = 0, height_ = 0;
  bool focused_ = true;
  bool mouseCaptured_ = false;
  bool fullscreen_ = false;
  std::string capturePath_;
  bool captured_ = false;
  std::string captureError_;
  std::string glDescription_, fontError_, audioError_;
  double presentSeconds_ = 0;
  std::vector<std::string> openedUrls_;
};

}  // namespace backend::sdl
