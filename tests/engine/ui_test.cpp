// UI state: buttons run their scene-file calls then code listeners, only when they can be used; sliders clamp
// and notify only on change; filled images clamp their amount; NaN and infinities never get through.
#include <cmath>
#include <functional>
#include <limits>

#include "platform/engine/button.h"
#include "platform/engine/image.h"
#include "platform/engine/slider.h"
#include "tests/engine/engine_fixture.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
const float kNaN = std::nanf("");

// The three operations cover the ways a scene call gets its argument: none for OnPlay, a fixed
// "arg" from the scene file for Named, and the event's own value for SetVolume.
class Menu : public engine::Component {
 public:
  std::vector<float> volumes;
  void OnPlay() { engine::Log::Info("@OnPlay"); }
  void Named(std::string text) { engine::Log::Info("@Named " + text); }
  void SetVolume(float v) { volumes.push_back(v); }
};

class Ui : public enginetest::EngineTest {
 protected:
  // Registration comes first, because the scene text names the type and its operations. The order
  // of the onClick entries matters too: the tests expect OnPlay before Named.
  Ui() {
    engine.registry()
        .Register<Menu>("Menu")
        .Operation("OnPlay", &Menu::OnPlay)
        .Operation("Named", &Menu::Named)
        .Operation("SetVolume", &Menu::SetVolume);
    LoadText("Ui", R"({"objects": [
        {"name": "Menu", "components": [{"type": "Menu"}]},
        {"name": "Canvas", "children": [
          {"name": "Play", "components": [{"type": "Button", "onClick": [
             {"target": "Menu", "call": "Menu.OnPlay"},
             {"target": "Menu", "call": "Menu.Named", "arg": "hello"}]}]},
          {"name": "Volume", "components": [{"type": "Slider", "minValue": 0, "maxValue": 10, "value": 5,
             "onValueChanged": [{"target": "Menu", "call": "Menu.SetVolume"}]}]}]}]})");
    play = ComponentAt<engine::Button>("Canvas/Play");
    volume = ComponentAt<engine::Slider>("Canvas/Volume");
    menu = ComponentAt<Menu>("Menu");
  }
  // Returns the id that RemoveListener takes. The name is captured by value, as the listener is
  // called long after this function has returned.
  int Listen(const std::string& name) {
    return play->onClick.AddListener([name] { engine::Log::Info("@" + name); });
  }
  // Plain pointers into the loaded scene, which do not own their components. Once a test has
  // destroyed an object and run a frame, the pointer to its component must not be used.
  engine::Button* play = nullptr;
  engine::Slider* volume = nullptr;
  Menu* menu = nullptr;
};

TEST_F(Ui, ClickRunsSceneCallsThenListeners) {
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(engine.scenes().lastProblems(), std::vector<std::string>{});
  Listen("listener");
  enginetest::TakeJournal();
  EXPECT_TRUE(play->Click());
  EXPECT_EQ(enginetest::TakeJournal(), (std::vector<std::string>{"OnPlay", "Named hello", "listener"}));
}

TEST_F(Ui, UnusableButtonDoesNothing) {
  struct Case {
    const char* name;
    std::function<void(engine::Button&)> spoil;
  };
  // The last case switches off Canvas, the parent, while the button's own flags stay on, so Click
  // has to look at the state of the whole chain above it.
  const Case cases[] = {
      {"not interactable", [](engine::Button& b) { b.interactable = false; }},
      {"disabled", [](engine::Button& b) { b.set_enabled(false); }},
      {"inactive", [](engine::Button& b) { b.gameObject().SetActive(false); }},
      {"parent inactive", [](engine::Button& b) { b.transform().parent()->gameObject().SetActive(false); }},
  };
  Listen("listener");
  for (const auto& c : cases) {
    c.spoil(*play);
    // The successful click that ends each round leaves three journal lines, which must be gone
    // before the silence of the next case is checked.
    enginetest::TakeJournal();
    EXPECT_FALSE(play->Click()) << c.name;
    EXPECT_EQ(enginetest::TakeJournal(), std::vector<std::string>{}) << c.name;
    // All four states are put back, whichever one the case spoiled, so each case starts from a
    // usable button.
    play->interactable = true;
    play->set_enabled(true);
    play->gameObject().SetActive(true);
    play->transform().parent()->gameObject().SetActive(true);
    EXPECT_TRUE(play->Click()) << c.name << ": usable again";
  }
}

TEST_F(Ui, RemovedListenersStaySilentSceneCallsStay) {
  int first = Listen("first");
  Listen("second");
  play->onClick.RemoveListener(first);
  enginetest::TakeJournal();
  play->Click();
  EXPECT_EQ(enginetest::TakeJournal(), (std::vector<std::string>{"OnPlay", "Named hello", "second"}));
  // Only "second" is left to remove here. The calls from the scene file are kept apart from the
  // listeners and run again on the next click.
  play->onClick.RemoveAllListeners();
  play->Click();
  EXPECT_EQ(enginetest::TakeJournal(), (std::vector<std::string>{"OnPlay", "Named hello"}))
      << "the scene file's calls are not listeners";
}

TEST_F(Ui, CallToAVanishedTargetIsLoggedListenersStillRun) {
  Listen("listener");
  engine.Destroy(menu->gameObject());
  // Destroy takes effect at the end of a frame, so the target is really gone only after this one.
  engine.Frame(0.1);
  enginetest::TakeJournal();
  play->Click();
  // The warning and the listener's line are both wanted, so the log is taken once as raw texts,
  // where journal lines still carry their @.
  auto lines = engine::Log::TakeTexts();
  EXPECT_TRUE(enginetest::AnyContains(lines, "UI call Menu.OnPlay: its target is gone"))
      << enginetest::Joined(lines);
  EXPECT_TRUE(enginetest::AnyContains(lines, "@listener")) << enginetest::Joined(lines);
}

TEST_F(Ui, SliderClampsAndNotifiesOnlyOnChange) {
  ASSERT_NE(volume, nullptr);
  std::vector<float> heard;
  volume->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
  struct Step {
    float set;
    float value;
    bool notified;
  };
  // The value starts at 5, and the comparison is made after clamping: 20 becomes 10 and is told,
  // while 11 also becomes 10 and is not. NaN becomes the minimum, 0, so a second NaN is no change;
  // stored as it is, it would never equal itself and each set would notify.
  const Step steps[] = {{3, 3, true},  {3, 3, false},   {20, 10, true},   {11, 10, false},
                        {-5, 0, true}, {0, 0, false},   {kInf, 10, true}, {-kInf, 0, true},
                        {4, 4, true},  {kNaN, 0, true}, {kNaN, 0, false}};
  for (const auto& s : steps) {
    // Listeners run inside set_value, so the count before and after shows at once whether this
    // step was told.
    size_t before = heard.size();
    volume->set_value(s.set);
    EXPECT_EQ(volume->value(), s.value) << "set " << s.set;
    EXPECT_EQ(heard.size(), before + (s.notified ? 1 : 0)) << "set " << s.set;
  }
  EXPECT_EQ(heard, (std::vector<float>{3, 10, 0, 10, 0, 4, 0}));
  EXPECT_EQ(menu->volumes, (std::vector<float>{3, 10, 0, 10, 0, 4, 0}))
      << "the scene's call gets the value too";

  // The value was 0, so this is a real change to 10, yet the count stays at the seven told above.
  volume->SetValueWithoutNotify(99);
  EXPECT_EQ(volume->value(), 10) << "clamped without telling anyone";
  EXPECT_EQ(heard.size(), 7u);
  volume->wholeNumbers = true;
  // 2.6 is rounded to the nearest whole number, 3, and not cut down to 2.
  volume->set_value(2.6f);
  EXPECT_EQ(volume->value(), 3) << "whole numbers round";
}

TEST_F(Ui, FillAmountIsClamped) {
  auto& object = engine.CreateGameObject("Bar");
  auto* image = object.AddComponent<engine::Image>();
  struct Case {
    float set, expected;
  };
  // NaN gives a full image, 1, unlike the slider, where it gives the minimum. The 0.5 just before
  // it makes sure that the 1 is not left over from an earlier case.
  for (const Case& c : {Case{-0.5f, 0}, Case{0.25f, 0.25f}, Case{1.5f, 1}, Case{1, 1}, Case{-kInf, 0},
                        Case{kInf, 1}, Case{0.5f, 0.5f}, Case{kNaN, 1}}) {
    image->set_fillAmount(c.set);
    EXPECT_EQ(image->fillAmount, c.expected) << "set " << c.set;
  }
}

}  // namespace
