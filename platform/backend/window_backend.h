// A backend with a window: what the game's window loop asks of it beyond the Backend contract. The SDL
// backend implements it; the executable sees only this header, so a headless run never loads SDL or GL
// (window_loader.h opens the window backend from its module when a window is wanted).
#pragma once

#include <string>

#include "platform/backend/backend.h"

namespace backend {

struct WindowOptions {
  int width = 1280;
  int height = 720;
  bool vsync = true;
  bool fullscreen = false;
  std::string title = "Dossier";
  std::string fontPath;  // empty: the CJK font found on the system
};

class WindowBackend : public Backend {
 public:
  // The next presented frame is also written to `path` as a PNG; `captureError` tells how it went.
  virtual void CaptureNextFrame(std::string path) = 0;
  virtual bool captured() const = 0;
  virtual const std::string& captureError() const = 0;

  // A mission holds the mouse: relative motion only, no pointer. Released while the window has no focus.
  virtual void SetMouseCaptured(bool captured) = 0;
  virtual void SetFullscreen(bool fullscreen) = 0;
  virtual bool hasFocus() const = 0;

  // What the start-up found, for the one line the game prints.
  virtual const std::string& glDescription() const = 0;
  virtual const std::string& fontError() const = 0;
  virtual const std::string& audioError() const = 0;
  virtual int lastDrawCalls() const = 0;
  // Seconds the last Present took (drawing and the buffer swap).
  virtual double lastPresentSeconds() const = 0;
};

}  // namespace backend
