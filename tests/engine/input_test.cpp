// Injected input lasts exactly one frame, as a tap does; key names read case-insensitively.
#include "tests/engine/engine_fixture.h"

namespace {

class KeyWatcher : public engine::Component {
 public:
  // One entry per Update, so the index is the number of frames run since the watcher was added.
  std::vector<std::string> seen;
  void Update() override {
    const auto& input = engine().input();
    // Flags that are off add nothing: an idle frame reads " h=0" with its leading space, and the
    // frame of a press with D reads "down held h=1".
    seen.push_back(std::string(input.GetKeyDown(engine::KeyCode::U) ? "down" : "") +
                   (input.GetKey(engine::KeyCode::U) ? " held" : "") +
                   (input.GetKeyUp(engine::KeyCode::U) ? " up" : "") +
                   " h=" + engine::FloatText(input.GetAxis("Horizontal")));
  }
};

using Input = enginetest::EngineTest;

TEST_F(Input, InjectedKeyIsDownForExactlyTheNextFrame) {
  auto* watcher = engine.CreateGameObject("W").AddComponent<KeyWatcher>();
  engine.Frame(0.1);
  // Injection is queued until the next Frame. The press then reads as down and held, the frame
  // after it as up but no longer held, and the third as idle; D moves the Horizontal axis to 1 for
  // the same single frame.
  engine.input().InjectKeyDown(engine::KeyCode::U);
  engine.input().InjectKeyDown(engine::KeyCode::D);
  EXPECT_FALSE(engine.input().GetKeyDown(engine::KeyCode::U)) << "not before the next frame";
  for (int i = 0; i < 3; ++i) engine.Frame(0.1);
  EXPECT_EQ(watcher->seen, (std::vector<std::string>{" h=0", "down held h=1", " up h=0", " h=0"}));
}

TEST_F(Input, InjectedAxisLastsOneFrame) {
  engine.input().InjectAxis("Vertical", -0.5f);
  engine.Frame(0.1);
  // The value stays readable after Frame returns and is cleared by the next one. -0.5 is exact in
  // binary, so plain equality is enough.
  EXPECT_EQ(engine.input().GetAxis("Vertical"), -0.5f);
  engine.Frame(0.1);
  EXPECT_EQ(engine.input().GetAxis("Vertical"), 0);
}

TEST_F(Input, KeyFromName) {
  struct Case {
    const char* name;
    std::optional<engine::KeyCode> expected;
  };
  // A bare digit is a second name for its Alpha key. Names must match as a whole: "Alpha10" does
  // not fall back to Alpha1, and "Shift" without a side gives no key.
  const Case cases[] = {
      {"U", engine::KeyCode::U},
      {"u", engine::KeyCode::U},
      {"Space", engine::KeyCode::Space},
      {"ESCAPE", engine::KeyCode::Escape},
      {"Alpha1", engine::KeyCode::Alpha1},
      {"1", engine::KeyCode::Alpha1},
      {"LeftShift", engine::KeyCode::LeftShift},
      {"Return", engine::KeyCode::Return},
      {"UpArrow", engine::KeyCode::UpArrow},
      {"Mouse0", engine::KeyCode::Mouse0},
      {"", std::nullopt},
      {"Alpha10", std::nullopt},
      {"F13", std::nullopt},
      {"Shift", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::KeyFromName(c.name), c.expected) << "'" << c.name << "'";
}

}  // namespace

TEST_F(Input, BackendFramesHoldKeysUntilReleasedAndReportFocus) {
  backend::InputFrame press;
  press.keysDown = {static_cast<int>(engine::KeyCode::W)};
  press.focusLost = true;
  // Unlike InjectKeyDown, a frame from the backend brings no release of its own, so W stays held
  // until a later frame lists it in keysUp.
  engine.input().InjectFrame(press);
  engine.Frame(0.1);
  EXPECT_TRUE(engine.input().GetKeyDown(engine::KeyCode::W));
  EXPECT_TRUE(engine.input().focusLost());
  // focusLost marks the one frame of the change, while hasFocus is the state it leaves behind.
  EXPECT_FALSE(engine.input().hasFocus());
  engine.Frame(0.1);
  EXPECT_TRUE(engine.input().GetKey(engine::KeyCode::W)) << "held: a backend key lasts until its release";
  EXPECT_FALSE(engine.input().focusLost()) << "only in the frame it happened";
  backend::InputFrame release;
  release.keysUp = press.keysDown;
  release.focusGained = true;
  engine.input().InjectFrame(release);
  engine.Frame(0.1);
  EXPECT_TRUE(engine.input().GetKeyUp(engine::KeyCode::W));
  EXPECT_TRUE(engine.input().hasFocus());
}
