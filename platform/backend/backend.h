// The contract every backend implements: window and drawing, audio voices, input, clock, URLs. The engine
// drives a backend once per frame; the null backend (headless, tests) and the SDL backend (window) are the
// two implementations. Only plain data crosses this line, so the engine never sees SDL and a backend never
// sees the engine's objects.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace backend {

using VoiceId = uint64_t;

// Decoded PCM, 16-bit interleaved. `name` identifies the clip in recordings.
struct SoundData {
  std::string name;
  int frequency = 44100;
  int channels = 1;
  std::vector<int16_t> samples;
  float lengthSeconds() const {
    return channels > 0 && frequency > 0 ? static_cast<float>(samples.size()) / channels / frequency : 0.0f;
  }
};

// What the player did since the last poll. Key codes are the engine's KeyCode values.
struct InputFrame {
  std::vector<int> keysDown;
  std::vector<int> keysUp;
  bool pointerDown = false;
  bool pointerUp = false;
  bool pointerHeld = false;
  float pointerX = 0, pointerY = 0;  // pixels, origin bottom-left
  float mouseDeltaX = 0, mouseDeltaY = 0;
  bool quitRequested = false;
};

// One frame's picture in plain terms; the engine fills it only when the backend wants to draw.
struct DrawRect {
  float x = 0, y = 0, width = 0, height = 0;  // pixels, origin bottom-left
  float r = 1, g = 1, b = 1, a = 1;
  float fill = 1;                              // horizontal fill fraction for filled images
  const std::vector<uint8_t>* rgba = nullptr;  // optional texture, tightly packed
  int textureWidth = 0, textureHeight = 0;
  uint64_t textureId = 0;
};
struct DrawText {
  std::string text;  // UTF-8
  float x = 0, y = 0, width = 0, height = 0;
  float size = 24;
  float r = 1, g = 1, b = 1, a = 1;
  int align = 0;  // 0 left, 1 centre, 2 right
};
struct DrawBox {
  float model[16];  // column-major world matrix of a unit cube centred on the origin
  float r = 1, g = 1, b = 1, a = 1;
};
struct DrawList {
  float view[16];
  float projection[16];
  std::vector<DrawBox> boxes;
  std::vector<DrawRect> rects;        // in order, back to front
  std::vector<DrawText> texts;        // drawn over the rects they follow
  std::vector<size_t> textAfterRect;  // texts[i] is drawn after rects[0 .. textAfterRect[i])
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* Name() const = 0;

  // Window size in pixels; the null backend reports a fixed phone-like size.
  virtual int Width() const = 0;
  virtual int Height() const = 0;

  virtual void PollInput(InputFrame& out) = 0;

  // Voices: a clip playing at a volume 0 (silence) to 1 (full); a looping voice runs until stopped.
  virtual VoiceId PlayVoice(const SoundData& sound, float volume, bool loop) = 0;
  virtual void SetVoiceVolume(VoiceId voice, float volume) = 0;
  virtual void StopVoice(VoiceId voice) = 0;
  virtual bool IsVoicePlaying(VoiceId voice) const = 0;
  // Called once per frame with the unscaled frame time, so clocked backends can retire finished voices.
  virtual void AdvanceAudio(double seconds) = 0;

  virtual bool WantsDrawList() const = 0;
  virtual void Present(const DrawList& frame) = 0;

  virtual void OpenURL(const std::string& url) = 0;
};

}  // namespace backend
