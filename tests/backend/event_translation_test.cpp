// SDL events into the engine's input frame: keys and their second meanings, the mouse free and captured,
// the wheel, fingers on the on-screen controls, a game controller, focus.
#include "platform/backend/sdl/event_translation.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/backend/key_code.h"

namespace {

using backend::KeyCode;
using backend::sdl::EventTranslator;

// Feeds hand-built SDL events to an EventTranslator and checks the input frame that comes out. The
// builders start from a zeroed event and set just the fields a test needs, and Translate plays a
// list of events as one frame. A test that needs history calls Translate again on the same
// translator, because held triggers, stick positions and the capture setting live there while the
// frame is new on every call. SDL counts y from the top and the engine from the bottom, so
// expected pointer heights are measured down from kH.
constexpr int kW = 1280, kH = 720;

int Code(KeyCode k) { return static_cast<int>(k); }

SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat;
  return e;
}

SDL_Event Motion(int x, int y, int dx, int dy, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x, e.motion.y = y, e.motion.xrel = dx, e.motion.yrel = dy, e.motion.which = which;
  return e;
}

SDL_Event Click(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.x = x, e.button.y = y, e.button.button = button, e.button.which = which;
  return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x, e.tfinger.y = y;
  return e;
}

// One call is one whole frame: begin, the events in list order, end. The translator comes by
// reference so that its state carries into the next call, and an empty list stands for a frame in
// which nothing happened.
backend::InputFrame Translate(EventTranslator& t, std::initializer_list<SDL_Event> events) {
  backend::InputFrame frame;
  t.BeginFrame(frame);
  for (const SDL_Event& e : events) t.Translate(e, kW, kH, frame);
  t.EndFrame(kW, kH, frame);
  return frame;
}

// Exactly one entry must match, so a key reported twice in a frame fails just as a missing one
// does.
bool Has(const std::vector<int>& keys, KeyCode k) {
  return std::count(keys.begin(), keys.end(), Code(k)) == 1;
}

// An axis the frame does not list reads as 0, so a check for 0 accepts both a centred axis and an
// absent one.
float Axis(const backend::InputFrame& f, const std::string& name) {
  for (const auto& [n, v] : f.axes) {
    if (n == name) return v;
  }
  return 0;
}

TEST(EventTranslation, KeysAndTheirSecondMeanings) {
  struct Case {
    SDL_Keycode sym;
    std::vector<KeyCode> keys;
  };
  const Case cases[] = {
      {SDLK_w, {KeyCode::W}},
      {SDLK_1, {KeyCode::Alpha1}},
      {SDLK_SPACE, {KeyCode::Space}},
      {SDLK_ESCAPE, {KeyCode::Escape}},
      {SDLK_LSHIFT, {KeyCode::LeftShift}},
      {SDLK_LCTRL, {KeyCode::LeftControl, KeyCode::C}},  // Ctrl crouches
      {SDLK_F11, {KeyCode::F11}},
      {SDLK_F5, {}},
  };
  for (const Case& c : cases) {
    // A new translator for each row keeps a key held in one case from affecting the next.
    EventTranslator t;
    const auto down = Translate(t, {Key(SDL_KEYDOWN, c.sym)});
    const auto up = Translate(t, {Key(SDL_KEYUP, c.sym)});
    // The size check and the Has checks below together pin the exact set: LeftControl must give
    // its two keys and nothing more, and F5 must give none.
    EXPECT_EQ(down.keysDown.size(), c.keys.size()) << SDL_GetKeyName(c.sym);
    EXPECT_EQ(up.keysUp.size(), c.keys.size()) << SDL_GetKeyName(c.sym);
    for (KeyCode k : c.keys) {
      EXPECT_TRUE(Has(down.keysDown, k)) << SDL_GetKeyName(c.sym);
      EXPECT_TRUE(Has(up.keysUp, k)) << SDL_GetKeyName(c.sym);
    }
  }
  EventTranslator t;
  EXPECT_TRUE(Translate(t, {Key(SDL_KEYDOWN, SDLK_w, 1)}).keysDown.empty()) << "auto-repeat is no new press";
}

TEST(EventTranslation, MouseMovesThePointerUnlessAMissionHoldsIt) {
  EventTranslator t;
  // Ten counts right and four down become 1.0 and -0.4, a tenth of SDL's values with y turned
  // round; the pointer lands at 720 - 20 = 700.
  auto free = Translate(t, {Motion(100, 20, 10, 4)});
  EXPECT_TRUE(free.pointerMoved);
  EXPECT_FLOAT_EQ(free.pointerX, 100);
  EXPECT_FLOAT_EQ(free.pointerY, kH - 20) << "origin bottom-left";
  EXPECT_FLOAT_EQ(free.mouseDeltaX, 1.0f);
  EXPECT_FLOAT_EQ(free.mouseDeltaY, -0.4f) << "down the screen is negative Mouse Y";

  EventTranslator dense;
  // The scale applies before y is flipped: 20 * 2 = 40 from the top, hence 680 from the bottom.
  dense.set_pixelScale(2);
  auto sharp = Translate(dense, {Motion(100, 20, 10, 4)});
  EXPECT_FLOAT_EQ(sharp.pointerX, 200) << "window points to drawable pixels";
  EXPECT_FLOAT_EQ(sharp.pointerY, kH - 40);

  // Captured, the motion still gives look deltas but no longer moves the pointer.
  t.set_mouseCaptured(true);
  auto held = Translate(t, {Motion(0, 0, -20, -10), Click(SDL_MOUSEBUTTONDOWN, 5, 5)});
  EXPECT_FALSE(held.pointerMoved);
  EXPECT_FLOAT_EQ(held.mouseDeltaX, -2.0f);
  EXPECT_FLOAT_EQ(held.mouseDeltaY, 1.0f);
  EXPECT_TRUE(held.pointerDown) << "the left button still fires";
  // SDL marks the mouse events it makes out of touches with SDL_TOUCH_MOUSEID. The finger events
  // already carry the same input, so counting these too would double it.
  auto synthetic = Translate(t, {Click(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                                 Motion(1, 1, 30, 30, SDL_TOUCH_MOUSEID)});
  EXPECT_FALSE(synthetic.pointerDown) << "a finger's mouse copy is not a second shot";
  EXPECT_EQ(synthetic.mouseDeltaX, 0) << "nor a second look";
}

TEST(EventTranslation, ButtonsAndWheel) {
  EventTranslator t;
  // The right click comes second and at (0, 0). Had it moved the pointer, pointerY would be 720
  // instead of the left click's 432.
  auto press = Translate(
      t, {Click(SDL_MOUSEBUTTONDOWN, 640, 288), Click(SDL_MOUSEBUTTONDOWN, 0, 0, SDL_BUTTON_RIGHT)});
  EXPECT_TRUE(press.pointerDown);
  EXPECT_FLOAT_EQ(press.pointerY, kH - 288);
  EXPECT_TRUE(Has(press.keysDown, KeyCode::Mouse1));
  EXPECT_TRUE(Translate(t, {Click(SDL_MOUSEBUTTONUP, 640, 288)}).pointerUp);
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -1;
  // A wheel notch has no release event of its own, so the translator has to supply the key-up,
  // which the empty frame below brings out.
  auto turned = Translate(t, {wheel});
  EXPECT_FLOAT_EQ(turned.scrollDelta, -1);
  EXPECT_TRUE(Has(turned.keysDown, KeyCode::Q)) << "the wheel steps to the next weapon";
  EXPECT_TRUE(Has(Translate(t, {}).keysUp, KeyCode::Q)) << "and lets go in the next frame";
}

TEST(EventTranslation, FingersOnTheOnScreenControls) {
  EventTranslator t;
  t.set_mouseCaptured(true);
  const auto& fire = EventTranslator::TouchButtons().front();
  // Button positions are in screen heights, x from the right edge and y from the bottom, while SDL
  // fingers run from 0 to 1 from the top left. An x of 0.2 would become (1280 - 144) / 1280 =
  // 0.8875.
  const float fireX = (kW - fire.x * kH) / kW, fireY = 1 - fire.y;
  auto down = Translate(t, {Finger(SDL_FINGERDOWN, 1, fireX, fireY)});
  EXPECT_TRUE(t.touchUsed());
  EXPECT_TRUE(Has(down.keysDown, KeyCode::Mouse0)) << "the fire button holds the trigger";
  ASSERT_EQ(down.touches.size(), 1u);
  EXPECT_EQ(down.touches[0].phase, 0);
  EXPECT_FALSE(down.pointerDown);
  // A finger on the pad, pushed up and right of its centre.
  const float padX = EventTranslator::kPadX * kH / kW, padY = 1 - EventTranslator::kPadY;
  Translate(t, {Finger(SDL_FINGERDOWN, 2, padX, padY)});
  // The push is 0.05 of the width, 64 pixels right, and 0.1 of the height, 72 pixels up, since a
  // smaller SDL y is higher.
  auto moved = Translate(t, {Finger(SDL_FINGERMOTION, 2, padX + 0.05f, padY - 0.1f)});
  EXPECT_GT(Axis(moved, "Horizontal"), 0.2f);
  EXPECT_GT(Axis(moved, "Vertical"), 0.3f);
  auto up = Translate(t, {Finger(SDL_FINGERUP, 1, fireX, fireY), Finger(SDL_FINGERUP, 2, padX, padY)});
  EXPECT_TRUE(Has(up.keysUp, KeyCode::Mouse0));
  EXPECT_EQ(Axis(up, "Horizontal"), 0) << "the pad lets go with its finger";
  // In the menus a finger on no control is the pointer.
  EventTranslator menu;
  auto tap = Translate(menu, {Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f)});
  EXPECT_TRUE(tap.pointerDown);
  EXPECT_FLOAT_EQ(tap.pointerX, kW / 2.0f);
}

TEST(EventTranslation, GameController) {
  EventTranslator t;
  SDL_Event a{};
  a.type = SDL_CONTROLLERBUTTONDOWN;
  a.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  EXPECT_TRUE(Has(Translate(t, {a}).keysDown, KeyCode::Space)) << "A jumps";
  auto axis = [](Uint8 which, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = which;
    e.caxis.value = value;
    return e;
  };
  // SDL's stick y grows downwards, so -32767 is fully up and must read as +1. The 3000 on the left
  // stick is about 0.09 of full travel and must read as exactly 0.
  auto pulled =
      Translate(t, {axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000), axis(SDL_CONTROLLER_AXIS_LEFTY, -32767),
                    axis(SDL_CONTROLLER_AXIS_LEFTX, 3000), axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767)});
  EXPECT_TRUE(Has(pulled.keysDown, KeyCode::Mouse0)) << "the right trigger fires";
  EXPECT_FLOAT_EQ(Axis(pulled, "Vertical"), 1) << "stick up walks forward";
  EXPECT_EQ(Axis(pulled, "Horizontal"), 0) << "inside the dead zone";
  EXPECT_GT(pulled.mouseDeltaX, 1) << "the right stick looks";
  // SDL sends an axis event when the value changes, not while it is held, so the translator has to
  // repeat the last stick position by itself.
  auto still = Translate(t, {});
  EXPECT_FLOAT_EQ(Axis(still, "Vertical"), 1) << "a held stick keeps walking";
  EXPECT_TRUE(still.keysDown.empty()) << "a held trigger is no new press";
  EXPECT_TRUE(Has(Translate(t, {axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0)}).keysUp, KeyCode::Mouse0));
}

TEST(EventTranslation, FocusAndQuit) {
  EventTranslator t;
  SDL_Event lost{}, gained{}, quit{};
  lost.type = gained.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  quit.type = SDL_QUIT;
  EXPECT_TRUE(Translate(t, {lost}).focusLost);
  EXPECT_TRUE(Translate(t, {gained}).focusGained);
  EXPECT_TRUE(Translate(t, {quit}).quitRequested);
}

}  // namespace
