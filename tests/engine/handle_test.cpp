// Weak handles to objects and components: valid until the end of the frame that destroys their object,
// absent afterwards, and the static `Instance` pattern that relies on it.
#include "tests/engine/engine_fixture.h"

namespace {

using enginetest::Probe;

class Manager : public engine::Component {
 public:
  // One handle for the whole process, shared by every engine and test in it; the Manager that woke
  // last is the one it refers to.
  static inline engine::Handle<Manager> Instance;
  void Awake() override { Instance = this; }
};

// Destroys its target in Update and looks at it again in LateUpdate of the same frame.
class Watcher : public engine::Component {
 public:
  engine::Handle<engine::GameObject> target;
  bool seenInLateUpdate = false;
  void Update() override {
    // The handle is tested first because it reads absent from the frame after the destruction on,
    // when dereferencing it would be invalid.
    if (target) engine().Destroy(*target);
  }
  // Overwritten on each LateUpdate, so it must be read after the destroying frame and before
  // another one runs.
  void LateUpdate() override { seenInLateUpdate = static_cast<bool>(target); }
};

class Handles : public enginetest::EngineTest {
 protected:
  // Registration has to come before LoadText, which looks the type up by the name in the JSON.
  Handles() { engine.registry().Register<Manager>("Manager"); }
};

TEST_F(Handles, ReadAbsentOnlyAfterTheFrameThatDestroys) {
  auto& parent = engine.CreateGameObject("P");
  auto& child = engine.CreateGameObject("C", &parent.transform());
  auto* probe = child.AddComponent<Probe>();
  engine::Handle<engine::GameObject> parentHandle(&parent);
  engine::Handle<engine::GameObject> childHandle(&child);
  engine::Handle<Probe> probeHandle(probe);
  // A handle to a base type built from one to a derived type must follow the same component and
  // expire with it.
  engine::Handle<engine::Component> baseHandle = probeHandle;

  // Destroy just marks the parent; the frame below carries it out, along with the child and the
  // child's Probe.
  engine.Destroy(parent);
  EXPECT_EQ(parentHandle.get(), &parent) << "destruction waits for the end of the frame";
  EXPECT_EQ(probeHandle, probe);
  EXPECT_EQ(baseHandle.get(), probe);

  engine.Frame(0.1);
  EXPECT_FALSE(parentHandle) << "the object";
  EXPECT_FALSE(childHandle) << "its child, destroyed with it";
  EXPECT_EQ(probeHandle, nullptr) << "a component of the child";
  EXPECT_EQ(baseHandle.get(), nullptr) << "the same component through its base";
}

TEST_F(Handles, StayValidForTheRestOfTheDestroyingFrame) {
  auto& target = engine.CreateGameObject("Target");
  auto* watcher = engine.CreateGameObject("Watcher").AddComponent<Watcher>();
  watcher->target = &target;
  engine.Frame(0.1);  // Start, then Update destroys and LateUpdate looks
  EXPECT_TRUE(watcher->seenInLateUpdate) << "still there in LateUpdate of the frame that destroyed it";
  EXPECT_FALSE(watcher->target) << "gone once the frame is over";
}

TEST_F(Handles, StaticInstanceIsAbsentOnceItsSceneIsUnloaded) {
  LoadText("WithManager", R"({"objects": [{"name": "GM", "components": [{"type": "Manager"}]}]})");
  ASSERT_TRUE(Manager::Instance) << "set in Awake";
  EXPECT_EQ(Manager::Instance.get(), ComponentAt<Manager>("GM"));
  // Loading the next scene destroys the old one before the call returns, so the handle is absent
  // without a frame being run.
  LoadText("Empty", R"({"objects": []})");
  EXPECT_FALSE(Manager::Instance) << "a controller whose scene was unloaded counts as absent";

  {
    // The inner scope makes this engine's destructor run before the last check. AddComponent wakes
    // the Manager at once, so Instance is set here without a frame.
    engine::Engine other(enginetest::OptionsFor(assets));
    other.registry().Register<Manager>("Manager");
    other.CreateGameObject("GM").AddComponent<Manager>();
    EXPECT_TRUE(Manager::Instance);
  }
  EXPECT_FALSE(Manager::Instance) << "an engine torn down leaves no dangling Instance";
}

}  // namespace
