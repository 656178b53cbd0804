// The pointer on the UI: clicks land on the topmost element that takes rays, only when pressed and released
// over the same button; sliders drag; layouts scale from the 1280 by 720 reference to the window.
#include "platform/engine/ui_pointer.h"

#include "platform/engine/button.h"
#include "platform/engine/slider.h"
#include "tests/engine/engine_fixture.h"

namespace {

class Menu : public engine::Component {
 public:
  // The leading @ marks a journal line; TakeJournal hands it back without the mark, as "OnPlay".
  void OnPlay() { engine::Log::Info("@OnPlay"); }
};

// The Play button: 200 by 100 centred at (640, 360); the volume slider 400 wide at y 100.
std::string MenuScene(const std::string& cover) {
  // The cover is added as the last child of Canvas, so it lies above Play and the slider. It
  // brings its own comma, which keeps the JSON valid when there is none.
  return R"({"objects": [
    {"name": "Menu", "components": [{"type": "Menu"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Play", "components": [
         {"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"},
         {"type": "Button", "onClick": [{"target": "Menu", "call": "Menu.OnPlay"}]}],
       "children": [{"name": "Label", "components": [
         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
         {"type": "Text", "text": "Play"}]}]},
      {"name": "Volume", "components": [
         {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 100],
          "sizeDelta": [400, 20]},
         {"type": "Image"}, {"type": "Slider", "minValue": 0, "maxValue": 10, "value": 5}]})" +
         (cover.empty() ? "" : ",\n" + cover) + "]}]}";
}

class Pointer : public enginetest::EngineTest {
 protected:
  // The type and its operation must be registered before Load, since the scene text refers to both
  // by name.
  Pointer() { engine.registry().Register<Menu>("Menu").Operation("OnPlay", &Menu::OnPlay); }
  // The journal is emptied after loading, so Clicks starts from nothing even when a test loads
  // several scenes in turn.
  void Load(const std::string& cover = "") {
    LoadText("Menu", MenuScene(cover));
    enginetest::TakeJournal();
  }
  // One frame with the pointer at (x, y) window pixels, pressed, released or just moved.
  void PointerAt(float x, float y, bool press, bool release) {
    backend::InputFrame frame;
    frame.pointerMoved = true;
    frame.pointerX = x, frame.pointerY = y;
    frame.pointerDown = press, frame.pointerUp = release;
    engine.input().InjectFrame(frame);
    engine.Frame(1.0 / 60);
  }
  // Reading the journal also empties it, so each call counts only the clicks since the one before.
  int Clicks() {
    int n = 0;
    for (const auto& line : enginetest::TakeJournal()) n += line == "OnPlay" ? 1 : 0;
    return n;
  }
};

TEST_F(Pointer, PressAndReleaseOverTheSameButtonClicks) {
  Load();
  PointerAt(640, 360, true, false);
  EXPECT_EQ(At("Canvas/Play"), engine.uiPointer().pressed()) << "held down: drawn pressed";
  EXPECT_EQ(Clicks(), 0) << "not on the press";
  // The button spans x 540 to 740 and y 310 to 410, so (700, 380) is a different point of the same
  // button. A click depends on the element and not on the pointer standing still.
  PointerAt(700, 380, false, true);
  EXPECT_EQ(Clicks(), 1) << "on the release, over the label, which takes no rays itself";
  EXPECT_EQ(engine.uiPointer().pressed(), nullptr);
  PointerAt(640, 360, true, false);
  // Above the button's top edge at 410. This release must also forget the pressed button, or the
  // next release over it could count as a click.
  PointerAt(640, 600, false, true);
  EXPECT_EQ(Clicks(), 0) << "released away from the button";
  PointerAt(100, 100, true, false);
  PointerAt(640, 360, false, true);
  EXPECT_EQ(Clicks(), 0) << "pressed away from it";
  // Both flags arrive in one frame, so the press has to be handled before the release; the other
  // way round, the click would be lost and the button would stay held.
  PointerAt(640, 360, true, true);
  EXPECT_EQ(Clicks(), 1) << "a click quicker than a frame";
  EXPECT_FALSE(engine.input().pointerHeld());
}

TEST_F(Pointer, WhatCoversTheButton) {
  struct Case {
    const char* cover;
    int clicks;
  };
  // The panel has the size of the whole reference screen, so it lies over the button in each case.
  // Only the plain, active image stops the click; turning off its raycastTarget, its group's
  // blocksRaycasts or the object itself lets the click through to Play.
  const Case cases[] = {
      {R"({"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [1280, 720]}, {"type": "Image"}]})",
       0},
      {R"({"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [1280, 720]},
          {"type": "Image", "raycastTarget": false}]})",
       1},
      {R"({"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [1280, 720]}, {"type": "Image"},
          {"type": "CanvasGroup", "blocksRaycasts": false}]})",
       1},
      {R"({"name": "Panel", "active": false, "components": [{"type": "RectTransform", "sizeDelta": [1280, 720]},
          {"type": "Image"}]})",
       1},
  };
  for (const Case& c : cases) {
    Load(c.cover);
    PointerAt(640, 360, true, false);
    PointerAt(640, 360, false, true);
    EXPECT_EQ(Clicks(), c.clicks) << c.cover;
  }
}

TEST_F(Pointer, ButtonThatCannotBeUsed) {
  Load();
  At("Canvas/Play")->GetComponent<engine::Button>()->interactable = false;
  PointerAt(640, 360, true, false);
  PointerAt(640, 360, false, true);
  EXPECT_EQ(Clicks(), 0);
}

TEST_F(Pointer, SliderFollowsTheDragUntilRelease) {
  Load();
  auto* volume = At("Canvas/Volume")->GetComponent<engine::Slider>();
  // The bar runs from x 440 to 840, so (540 - 440) / 400 = 0.25 of the range 0 to 10, which is
  // 2.5. The press alone sets the value, without a drag.
  PointerAt(540, 100, true, false);  // a quarter of the way along
  EXPECT_FLOAT_EQ(volume->value(), 2.5f);
  // At y 300 the pointer is far above the bar, which spans y 90 to 110. The slider took hold on
  // the press and follows x alone until the release: (740 - 440) / 400 = 0.75.
  PointerAt(740, 300, false, false);  // dragged to three quarters, off the bar
  EXPECT_FLOAT_EQ(volume->value(), 7.5f);
  // The position in the release frame still counts: the value goes from 7.5 to the maximum before
  // the drag ends.
  PointerAt(2000, 100, false, true);
  EXPECT_FLOAT_EQ(volume->value(), 10) << "clamped at the end";
  // x 440 is the left end, so a drag still going on would show here as 0.
  PointerAt(440, 100, false, false);
  EXPECT_FLOAT_EQ(volume->value(), 10) << "released: no more drag";
}

TEST(PointerScaled, ClicksScaleWithTheWindow) {
  enginetest::ScratchAssets assets;
  // Twice the reference in both directions, so window pixels are halved: (1400, 780) becomes (700,
  // 390), inside the button. Taken unscaled, x 1400 would lie far to the right of its edge at 740.
  engine::Engine engine(enginetest::OptionsFor(assets, 2560, 1440));
  engine.registry().Register<Menu>("Menu").Operation("OnPlay", &Menu::OnPlay);
  engine.scenes().AddSceneText("Menu", MenuScene(""));
  ASSERT_TRUE(engine.scenes().LoadNow("Menu"));
  engine::Log::Clear();
  // The first pass presses and the second releases at the same place, each in its own frame.
  for (bool press : {true, false}) {
    backend::InputFrame frame;
    frame.pointerX = 1400, frame.pointerY = 780;  // inside the button only at twice the reference size
    frame.pointerDown = press, frame.pointerUp = !press;
    engine.input().InjectFrame(frame);
    engine.Frame(1.0 / 60);
  }
  EXPECT_EQ(enginetest::TakeJournal(), std::vector<std::string>{"OnPlay"});
}

}  // namespace
