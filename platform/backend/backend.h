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

// A finger on a touch screen, in pixels (origin bottom-left); `phase` as the engine's Touch phases.
struct TouchPoint {
  int fingerId = 0;
  float x = 0, y = 0, deltaX = 0, deltaY = 0;
  int phase = 0;  // 0 began, 1 moved, 2 stationary, 3 ended
};

// What the player did since the last poll. Key codes are the engine's KeyCode values.
struct InputFrame {
  std::vector<int> keysDown;
  std::vector<int> keysUp;
  bool pointerDown = false;
  bool pointerUp = false;
  bool pointerHeld = false;
  bool pointerMoved = false;         // pointerX/Y carry a new position
  float pointerX = 0, pointerY = 0;  // pixels, origin bottom-left
  float mouseDeltaX = 0, mouseDeltaY = 0;
  float scrollDelta = 0;  // wheel steps, positive away from the player
  std::vector<TouchPoint> touches;
  // Named axes this frame ("Horizontal", "Vertical" -1 to 1) from a stick or the on-screen pad.
  std::vector<std::pair<std::string, float>> axes;
  bool focusLost = false;  // the window lost focus or was minimised
  bool focusGained = false;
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
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // the sprite's part of the texture, v from the top
};
struct DrawText {
  std::string text;  // UTF-8
  float x = 0, y = 0, width = 0, height = 0;
  float size = 24;
  float r = 1, g = 1, b = 1, a = 1;
  int align = 0;  // 0 left, 1 centre, 2 right
};
enum class Mesh { Cube, Sphere, Capsule, Cylinder, Plane, Quad };
// A unit primitive, centred on its origin: cube and quad 1 wide, sphere 1 across, capsule and cylinder 1
// across and 2 tall, plane 10 by 10 facing up, quad facing -Z (towards a camera looking along +Z).
struct DrawMesh {
  Mesh mesh = Mesh::Cube;
  float model[16];  // column-major world matrix
  float r = 1, g = 1, b = 1, a = 1;
  const std::vector<uint8_t>* rgba = nullptr;  // optional texture, tightly packed
  int textureWidth = 0, textureHeight = 0;
  uint64_t textureId = 0;
  // Part of the sky (the moon): drawn first, behind everything, unlit and unfogged, blended by its alpha.
  bool sky = false;
};
struct DrawList {
  bool hasCamera = false;  // no camera: no world, the UI over the sky colour
  float view[16];          // world to view (right-handed, looking down -Z)
  float projection[16];    // its aspect is the backend's Width/Height
  float sky[4] = {0.05f, 0.05f, 0.07f, 1};
  float lightDirection[3] = {0.3f, -1, 0.4f};  // where the light travels, world space
  float lightColor[3] = {1, 1, 1};
  float lightIntensity = 1;
  int quality = 2;  // the quality level: 0 the cheapest picture
  std::vector<DrawMesh> meshes;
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
