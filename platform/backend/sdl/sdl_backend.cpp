// Window, context and devices. The audio subsystem is SdlAudio's; everything else starts and stops here.
#include "platform/backend/sdl/sdl_backend.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "platform/backend/key_code.h"

namespace backend::sdl {
namespace {

// Opens the window with a GL context, then serves the game frame by frame. Create tries the two
// context profiles in turn and builds the renderer and audio on the one that works. PollInput
// passes each event first to HandleWindowEvent, which keeps size, focus and fullscreen state, and
// then to the translator, which fills the InputFrame. Present draws with the size those events
// left behind, saves a picture if one was asked for, and swaps the buffers. Focus and mouse
// capture are kept apart, so that capture can be restored when focus returns.
struct Profile {
  bool es;
  int mask, major, minor;
};
constexpr Profile kDesktop{false, SDL_GL_CONTEXT_PROFILE_CORE, 3, 3};
constexpr Profile kEs{true, SDL_GL_CONTEXT_PROFILE_ES, 3, 0};

}  // namespace

std::string FindUiFont() {
  // A path from the environment is returned without checking that it exists; if it does not open,
  // the renderer reports it in fontError.
  if (const char* env = std::getenv("DOSSIER_FONT"); env != nullptr && *env != '\0') return env;
  const char* const candidates[] = {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"};
  for (const char* path : candidates) {
    // With the error_code overload a failed lookup counts as not found instead of throwing.
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) return path;
  }
  return "";
}

std::unique_ptr<SdlBackend> SdlBackend::Create(const WindowOptions& options, std::string& error) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  // From here on, an early return lets the destructor release whatever has been created so far,
  // which is why it tests for null.
  std::unique_ptr<SdlBackend> self(new SdlBackend());
  const char* wanted = std::getenv("DOSSIER_GL");
  const bool esFirst = wanted != nullptr && std::string(wanted) == "es";
  // The variable changes only the order; the other profile is still tried if the first one fails.
  const Profile order[2] = {esFirst ? kEs : kDesktop, esFirst ? kDesktop : kEs};
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  std::string attempts;
  bool es = false;
  // The window is made anew for each profile because SDL reads the GL attributes when it creates
  // the window.
  for (const Profile& p : order) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, p.mask);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, p.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, p.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    self->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     options.width, options.height, flags);
    if (self->window_ != nullptr) self->context_ = SDL_GL_CreateContext(self->window_);
    if (self->context_ != nullptr) {
      es = p.es;
      break;
    }
    // The error text is read before the window is destroyed, since that call could replace it.
    attempts += std::string(attempts.empty() ? "" : "; ") + (p.es ? "OpenGL ES 3.0: " : "OpenGL 3.3: ") +
                SDL_GetError();
    if (self->window_ != nullptr) SDL_DestroyWindow(self->window_);
    // Cleared so that the destructor does not destroy the same window again after the last attempt
    // fails.
    self->window_ = nullptr;
  }
  if (self->context_ == nullptr) {
    error = "no usable OpenGL context (" + attempts + ")";
    return nullptr;
  }
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  self->fullscreen_ = options.fullscreen;
  self->UpdateSize();
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  self->glDescription_ =
      std::string(version != nullptr ? version : "?") + " on " + (renderer != nullptr ? renderer : "?");
  self->renderer_ = std::make_unique<GlRenderer>();
  const std::string font = options.fontPath.empty() ? FindUiFont() : options.fontPath;
  std::string fontError;
  // With no font found, the default path is passed anyway, so that fontError names a file rather
  // than an empty path.
  if (!self->renderer_->Create(es, font.empty() ? "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" : font,
                               error, fontError)) {
    error = "OpenGL cannot draw the game: " + error;
    return nullptr;
  }
  self->fontError_ = fontError;
  // The result is ignored on purpose of the flow: a failure leaves its text in audioError_, and
  // the game runs on with voices that make no sound.
  self->audio_.Open(self->audioError_);
  return self;
}

// The renderer goes before the context and the context before the window, as each needs the next.
// audio_ is a member, so it closes its own subsystem after this body has run.
SdlBackend::~SdlBackend() {
  for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
  renderer_.reset();  // its GL objects go while the context is still current
  if (context_ != nullptr) SDL_GL_DeleteContext(context_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

void SdlBackend::UpdateSize() {
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  int points = 0, ignored = 0;
  SDL_GetWindowSize(window_, &points, &ignored);
  // The scale is drawable pixels per window unit: 2560 pixels across a window 1280 units wide give
  // 2. A width of zero falls back to 1 to avoid dividing by it.
  translator_.set_pixelScale(points > 0 ? static_cast<float>(width_) / static_cast<float>(points) : 1.0f);
}

void SdlBackend::HandleWindowEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize();
      if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
          event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
        // mouseCaptured_ is left alone here, so the branch for regained focus knows whether to
        // take the mouse again.
        focused_ = false;
        audio_.SetMuted(true);
        SDL_SetRelativeMouseMode(SDL_FALSE);
      } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
        // Sound and the mouse come back with the focus; the game resumes only when the player says so.
        focused_ = true;
        audio_.SetMuted(false);
        SDL_SetRelativeMouseMode(mouseCaptured_ ? SDL_TRUE : SDL_FALSE);
      }
      break;
    case SDL_KEYDOWN:
      // Key repeats are ignored, or holding F11 would keep switching back and forth.
      if (event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0) SetFullscreen(!fullscreen_);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // For this event, which is a device index, as the open call expects, not an instance id.
      if (SDL_GameController* c = SDL_GameControllerOpen(event.cdevice.which)) controllers_.push_back(c);
      break;
    default:
      break;
  }
}

void SdlBackend::PollInput(InputFrame& out) {
  out = InputFrame{};
  translator_.BeginFrame(out);
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    // The window handler goes first so that, after a resize, the translator gets the new size and
    // pixel scale for the same event.
    HandleWindowEvent(event);
    translator_.Translate(event, width_, height_, out);
  }
  translator_.EndFrame(width_, height_, out);
}

VoiceId SdlBackend::PlayVoice(const SoundData& sound, float volume, bool loop) {
  return audio_.Play(sound, volume, loop);
}

void SdlBackend::SetMouseCaptured(bool captured) {
  if (captured == mouseCaptured_) return;
  mouseCaptured_ = captured;
  translator_.set_mouseCaptured(captured);
  // Without focus the wish is only stored; HandleWindowEvent applies it when focus comes back.
  if (focused_) SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
}

void SdlBackend::SetFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
    fullscreen_ = fullscreen;
  // The size is read at once, so a frame drawn before the resize event arrives already uses it.
  UpdateSize();
}

// Sizes and offsets are fractions of the window height, so controls keep their shape at any aspect
// ratio. The pad is measured from the left edge and the buttons from the right: in a 1600 by 1000
// window, b.x = 0.1 puts the centre at 1500.
void SdlBackend::AddTouchControls(DrawList& frame) const {
  const float h = static_cast<float>(height_), w = static_cast<float>(width_);
  auto disc = [&](float cx, float cy, float r, float alpha, const char* label) {
    frame.rects.push_back({cx - r, cy - r, 2 * r, 2 * r, 0.1f, 0.1f, 0.1f, alpha});
    if (label == nullptr) return;
    frame.texts.push_back({label, cx - r, cy - r, 2 * r, 2 * r, r * 0.6f, 1, 1, 1, 0.85f, 1});
    // Stores the rectangle count including this label's own disc: with 5 rectangles before it, the
    // entry is 6.
    frame.textAfterRect.push_back(frame.rects.size());
  };
  disc(EventTranslator::kPadX * h, EventTranslator::kPadY * h, EventTranslator::kPadRadius * h, 0.3f,
       nullptr);
  for (const auto& b : EventTranslator::TouchButtons())
    disc(w - b.x * h, b.y * h, b.radius * h, 0.4f, b.label);
}

void SdlBackend::Present(const DrawList& frame) {
  const auto start = std::chrono::steady_clock::now();
  if (translator_.touchUsed() && mouseCaptured_) {
    // The caller's frame is const, so the controls go into a copy, made only when they are shown.
    DrawList withControls = frame;
    AddTouchControls(withControls);
    renderer_->Draw(withControls, width_, height_);
  } else {
    renderer_->Draw(frame, width_, height_);
  }
  // The picture is read before the swap, after which the back buffer's contents are undefined.
  // Clearing the path limits a request to one frame.
  if (!capturePath_.empty()) {
    captured_ = renderer_->SavePng(capturePath_, width_, height_, captureError_);
    capturePath_.clear();
  }
  SDL_GL_SwapWindow(window_);
  // The time covers drawing, any PNG written and the swap, which may wait for vsync.
  presentSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void SdlBackend::OpenURL(const std::string& url) {
  openedUrls_.push_back(url);
  SDL_OpenURL(url.c_str());
}

}  // namespace backend::sdl
