// Lifecycle steps in frame order: waking at load, activation and enabling later, deactivation, destruction
// at the end of the frame, children going with their parent, components added while the game runs.
#include <functional>
#include <stdexcept>

#include "tests/engine/engine_fixture.h"

namespace {

using enginetest::Probe;
using Action = std::function<void(engine::Engine&)>;

// Adds a Probe to its own object during its first Update.
class Spawner : public engine::Component {
 public:
  void Update() override {
    if (spawned_) return;
    // Set before the component is added, so the object gets a single Probe however many frames
    // run.
    spawned_ = true;
    gameObject().AddComponent<Probe>();
  }

 private:
  bool spawned_ = false;
};

// The message of each exception names its step, so the log shows which call threw; the steps not
// overridden here stay quiet.
class Thrower : public engine::Component {
 public:
  void Awake() override { throw std::runtime_error("bad awake"); }
  void Start() override { throw std::runtime_error("bad start"); }
  void Update() override { throw std::runtime_error("bad update"); }
};

class FixedCounter : public engine::Component {
 public:
  int fixedUpdates = 0;
  void FixedUpdate() override { ++fixedUpdates; }
};

// Activates the root object "B" during its Update, once B has been switched off.
class Activator : public engine::Component {
 public:
  void Update() override {
    // Runs each frame but acts just when B is off. FindPath returns inactive objects as well, or B
    // could not be found to be switched on again.
    if (engine::GameObject* b = engine().FindPath("B"); b != nullptr && !b->activeSelf()) b->SetActive(true);
  }
};

// Its steps come from a base class between it and Component: they must still be called.
class CountsFixedSteps : public engine::Component {
 public:
  int fixedUpdates = 0;
  void FixedUpdate() override { ++fixedUpdates; }
};
// Overrides Update alone and inherits FixedUpdate, so finding out which steps a type has must look
// beyond the functions it declares itself.
class AlsoCountsFrames : public CountsFixedSteps {
 public:
  int updates = 0;
  void Update() override { ++updates; }
};

Action SetActive(const char* path, bool active) {
  // The path is resolved when the action runs, since the table is built before its engine exists.
  // The capture copies the pointer and not the text, so callers must pass strings that outlive the
  // action, such as literals.
  return [=](engine::Engine& e) { e.FindPath(path)->SetActive(active); };
}
Action SetEnabled(const char* path, bool enabled) {
  // Neither lookup is checked for null, so the object must exist and carry a Probe.
  return [=](engine::Engine& e) { e.FindPath(path)->GetComponent<Probe>()->set_enabled(enabled); };
}
Action DestroyAt(const char* path) {
  return [=](engine::Engine& e) { e.Destroy(*e.FindPath(path)); };
}

struct LifecycleCase {
  const char* name;
  const char* objects;           // the scene's object list
  std::vector<Action> perFrame;  // run before each frame (null: nothing); one frame per entry
  std::vector<std::string> expected;
};

using Lifecycle = enginetest::EngineTest;

TEST_F(Lifecycle, StepsArriveInFrameOrder) {
  // Lines before the first "--" come from loading. After each "--" come the effects of that
  // frame's action, then the frame's own steps, phase by phase: every FixedUpdate before the first
  // Update. In the Activator row, B goes off before the second frame, missing FixedUpdate, and
  // comes back during A's Update, too late for its own Update but in time for LateUpdate.
  const LifecycleCase cases[] = {
      {"active object",
       R"([{"name": "A", "components": [{"type": "Probe"}]}])",
       {nullptr, nullptr},
       {"A.Awake", "A.OnEnable", "--", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate", "--",
        "A.FixedUpdate", "A.Update", "A.LateUpdate"}},
      {"object made inactive, activated later",
       R"([{"name": "A", "active": false, "components": [{"type": "Probe"}]}])",
       {nullptr, SetActive("A", true)},
       {"--", "--", "A.Awake", "A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}},
      {"child of an inactive parent wakes with it",
       R"([{"name": "P", "active": false, "children": [{"name": "C", "components": [{"type": "Probe"}]}]}])",
       {nullptr, SetActive("P", true)},
       {"--", "--", "C.Awake", "C.OnEnable", "C.Start", "C.FixedUpdate", "C.Update", "C.LateUpdate"}},
      {"component disabled in the scene, enabled later",
       R"([{"name": "A", "components": [{"type": "Probe", "enabled": false}]}])",
       {nullptr, SetEnabled("A", true)},
       {"A.Awake", "--", "--", "A.OnEnable", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}},
      {"deactivate, then reactivate: no second Awake or Start",
       R"([{"name": "A", "components": [{"type": "Probe"}]}])",
       {nullptr, SetActive("A", false), SetActive("A", true)},
       {"A.Awake", "A.OnEnable", "--", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate", "--",
        "A.OnDisable", "--", "A.OnEnable", "A.FixedUpdate", "A.Update", "A.LateUpdate"}},
      {"parent deactivated: active children follow, an inactive child stays asleep",
       R"([{"name": "P", "components": [{"type": "Probe"}], "children": [
             {"name": "C", "active": false, "components": [{"type": "Probe"}]},
             {"name": "D", "components": [{"type": "Probe"}]}]}])",
       {SetActive("P", false), SetActive("P", true)},
       {"P.Awake", "P.OnEnable", "D.Awake", "D.OnEnable", "--", "P.OnDisable", "D.OnDisable", "--",
        "P.OnEnable", "D.OnEnable", "P.Start", "D.Start", "P.FixedUpdate", "D.FixedUpdate", "P.Update",
        "D.Update", "P.LateUpdate", "D.LateUpdate"}},
      {"destroy waits for the end of the frame",
       R"([{"name": "A", "components": [{"type": "Probe"}]}])",
       {nullptr, DestroyAt("A"), nullptr},
       {"A.Awake", "A.OnEnable", "--", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate", "--",
        "A.FixedUpdate", "A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy", "--"}},
      {"children go with their parent; marked before its first frame, it never starts",
       R"([{"name": "P", "components": [{"type": "Probe"}],
            "children": [{"name": "C", "components": [{"type": "Probe"}]}]}])",
       {DestroyAt("P"), nullptr},
       {"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable", "--", "C.OnDisable", "C.OnDestroy", "P.OnDisable",
        "P.OnDestroy", "--"}},
      {"an object that never woke is destroyed quietly",
       R"([{"name": "A", "active": false, "components": [{"type": "Probe"}]}])",
       {DestroyAt("A"), nullptr},
       {"--", "--"}},
      {"component added during Update wakes at once, starts next frame",
       R"([{"name": "A", "components": [{"type": "Spawner"}]}])",
       {nullptr, nullptr},
       {"--", "A.Awake", "A.OnEnable", "--", "A.Start", "A.FixedUpdate", "A.Update", "A.LateUpdate"}},
      {"object reactivated during Update: its Update waits for the next pass, its LateUpdate runs",
       R"([{"name": "A", "components": [{"type": "Activator"}]},
           {"name": "B", "components": [{"type": "Probe"}]}])",
       {nullptr, SetActive("B", false)},
       {"B.Awake", "B.OnEnable", "--", "B.Start", "B.FixedUpdate", "B.Update", "B.LateUpdate", "--",
        "B.OnDisable", "B.OnEnable", "B.LateUpdate"}},
  };
  for (const auto& c : cases) {
    // A new engine for each row keeps objects, time and the fixed-step remainder of one row out of
    // the next.
    engine::Engine fresh(enginetest::OptionsFor(assets));
    fresh.registry().Register<Probe>("Probe");
    fresh.registry().Register<Spawner>("Spawner");
    fresh.registry().Register<Activator>("Activator");
    fresh.scenes().AddSceneText("Life", std::string(R"({"objects": )") + c.objects + "}");
    // The log is shared by all engines, so lines left from building this one or tearing down the
    // last would otherwise open the journal. It must come before LoadNow, whose Awake and OnEnable
    // lines are expected.
    engine::Log::Clear();
    ASSERT_TRUE(fresh.scenes().LoadNow("Life")) << c.name;
    for (const auto& action : c.perFrame) {
      engine::Log::Info("@--");
      // A null entry becomes an empty std::function, which tests false; calling it would throw.
      // The action runs after the marker so that its immediate effects, such as OnDisable, are
      // listed under its own frame.
      if (action) action(fresh);
      fresh.Frame(0.02);  // one fixed step a frame
    }
    EXPECT_EQ(enginetest::TakeJournal(), c.expected) << c.name;
  }
}

TEST_F(Lifecycle, FixedStepsFollowScaledTime) {
  struct Case {
    double dt;
    int frames;
    float timeScale;
    int expected;
  };
  // A fixed step takes 0.02 s of scaled time. With dt 0.05 the first frame runs 2 steps and keeps
  // 0.01, and the second has 0.06 and runs 3. At scale 0.5 each 0.02 frame adds 0.01, so ten
  // frames give 5. Many rows end right on a step boundary, so rounding in the sum must not lose
  // the last step.
  const Case cases[] = {
      {0.02, 3, 1, 3},        // one a frame
      {0.05, 2, 1, 5},        // 2 then 3: the remainder carries over
      {0.01, 4, 1, 2},        // one every other frame
      {1.0 / 60, 60, 1, 50},  // one second at 60 frames a second
      {0.02, 10, 0.5f, 5},    // slow motion: half as many
      {0.1, 5, 0, 0},         // paused: none
  };
  for (const auto& c : cases) {
    engine::Engine fresh(enginetest::OptionsFor(assets));
    auto* counter = fresh.CreateGameObject("A").AddComponent<FixedCounter>();
    // Set before the first frame so that the whole run is scaled.
    fresh.time().set_timeScale(c.timeScale);
    for (int i = 0; i < c.frames; ++i) fresh.Frame(c.dt);
    EXPECT_EQ(counter->fixedUpdates, c.expected)
        << "dt " << c.dt << " x " << c.frames << " frames at time scale " << c.timeScale;
  }
}

TEST_F(Lifecycle, StepsDeclaredByABaseClassRun) {
  engine.registry().Register<AlsoCountsFrames>("AlsoCountsFrames");
  LoadText("Steps", R"({"objects": [{"name": "A", "components": [{"type": "AlsoCountsFrames"}]}]})");
  auto* loaded = engine.FindPath("A")->GetComponent<AlsoCountsFrames>();
  // One component is created by name through the registry and the other by its C++ type; the
  // inherited step has to be found on both routes.
  auto* added = engine.CreateGameObject("B").AddComponent<AlsoCountsFrames>();
  // Frames of 0.02 s hold one fixed step each, so both counters should reach 3.
  Frames(3, 0.02);
  for (const AlsoCountsFrames* c : {loaded, added}) {
    EXPECT_EQ(c->fixedUpdates, 3) << c->gameObject().name() << ": FixedUpdate, declared by the base";
    EXPECT_EQ(c->updates, 3) << c->gameObject().name() << ": Update, declared by the type itself";
  }
}

TEST_F(Lifecycle, ActiveInHierarchyFollowsParentChanges) {
  LoadText("Tree", R"({"objects": [{"name": "P", "active": false},
                                   {"name": "C", "children": [{"name": "G", "components": [{"type": "Probe"}]}]}]})");
  engine::GameObject& p = *engine.FindPath("P");
  engine::GameObject& c = *engine.FindPath("C");
  engine::GameObject& g = *engine.FindPath("C/G");
  // Discards the Awake and OnEnable lines from loading, leaving the journal at the end to the
  // moves below.
  enginetest::TakeJournal();
  // C and G stay active in themselves throughout; what changes is the chain of parents above them.
  // This move turns G off without a frame, and logs its first OnDisable.
  c.transform().SetParent(&p.transform());
  EXPECT_FALSE(c.activeInHierarchy()) << "under an inactive parent";
  EXPECT_FALSE(g.activeInHierarchy()) << "a grandchild follows";
  // Find passes over objects that are inactive in the hierarchy, whereas FindPath above returned P
  // while it was off.
  EXPECT_EQ(engine.Find("G"), nullptr) << "look-ups skip it";
  p.SetActive(true);
  EXPECT_TRUE(g.activeInHierarchy()) << "the parent switched on";
  p.SetActive(false);
  // P is off at this point, so moving C back to the root is what turns G on again.
  c.transform().SetParent(nullptr);
  EXPECT_TRUE(g.activeInHierarchy()) << "back at the root";
  // C has left P, so switching P on and off must reach neither C nor G and add nothing to the
  // journal.
  p.SetActive(true);
  p.SetActive(false);
  EXPECT_TRUE(g.activeInHierarchy()) << "the old parent no longer counts";
  // Four entries for four real changes: moved under P, P on, P off, moved to the root. No second
  // Awake appears, and no Start, since no frame runs here.
  EXPECT_EQ(enginetest::TakeJournal(),
            (std::vector<std::string>{"G.OnDisable", "G.OnEnable", "G.OnDisable", "G.OnEnable"}));
}

TEST_F(Lifecycle, ClocksAdvanceOncePerFrame) {
  engine.time().set_timeScale(0.5f);
  // Four frames of 0.25 s make 1 s of real time and, at scale 0.5, 0.5 s of game time. The delta
  // is that of the last frame: 0.25 * 0.5 = 0.125.
  for (int i = 0; i < 4; ++i) engine.Frame(0.25);
  const engine::Time& time = engine.time();
  EXPECT_EQ(time.frameCount(), 4);
  EXPECT_DOUBLE_EQ(time.unscaledTimeAsDouble(), 1.0);
  EXPECT_DOUBLE_EQ(time.timeAsDouble(), 0.5) << "game time runs at the time scale";
  EXPECT_FLOAT_EQ(time.deltaTime(), 0.125f);
  EXPECT_FLOAT_EQ(time.unscaledDeltaTime(), 0.25f);
}

TEST_F(Lifecycle, ThrowingStepIsLoggedAndTheRestRuns) {
  engine.registry().Register<Thrower>("Thrower");
  LoadText("Throw", R"({"objects": [{"name": "A", "components": [{"type": "Thrower"}, {"type": "Probe"}]},
                                    {"name": "B", "components": [{"type": "Probe"}]}]})");
  Frames(1, 0.02);
  // Taking empties the log, so the journal and the exceptions have to be split from a single Take.
  // The full entries are needed because the level is what marks an exception.
  auto lines = engine::Log::Take();
  std::vector<std::string> journal, exceptions;
  for (const auto& line : lines) {
    if (line.text.starts_with("@")) journal.push_back(line.text.substr(1));
    if (line.level == engine::LogLevel::Exception) exceptions.push_back(line.text);
  }
  // A's Probe sits behind the Thrower on the same object, so A.Awake and A.Start show that a throw
  // skips neither the next component nor the next object.
  EXPECT_EQ(journal, (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable", "--",
                                               "A.Start", "B.Start", "A.FixedUpdate", "B.FixedUpdate",
                                               "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}))
      << "every other step still runs";
  // A failed Awake does not retire the component: its Start and Update are still called, and each
  // logs its own line with step, type, object and message.
  EXPECT_EQ(exceptions,
            (std::vector<std::string>{"Awake of Thrower on A: bad awake", "Start of Thrower on A: bad start",
                                      "Update of Thrower on A: bad update"}));
}

}  // namespace
