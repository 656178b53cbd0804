// Resumable routines: the first step inside StartCoroutine, each kind of wait, stopping (from outside, from
// inside, by id, with the object), and a throwing routine contained by the engine.
#include <functional>
#include <stdexcept>

#include "tests/engine/engine_fixture.h"

namespace {

// Steps an engine frame by frame and checks in which frame each coroutine resumes, and that
// stopped, orphaned or throwing ones do not go on. Runner supplies the routines, which note their
// progress in its fields; a test hands one to StartCoroutine, calls Frame() and reads those
// fields. The frame count is 0 until the first Frame() and grows by one with each call, so the
// expected numbers can be counted by hand. The operation declared here does no work and is
// finished by the test itself.
class FakeOperation : public engine::AsyncOperation {
 public:
  // Only sets the state and calls nobody, so a waiting routine finds out during a later frame.
  void Finish() {
    progress_ = 1;
    isDone_ = true;
  }
};

// The records live in the component and not in the coroutines, so they can still be read after a
// routine has ended or been stopped.
class Runner : public engine::Component {
 public:
  std::vector<std::string> steps;
  // -1 means not resumed; 0 would not do, since it is the frame count before the first frame.
  long resumedAt = -1;
  int loops = 0;
  int updates = 0;

  void Update() override { ++updates; }

  // Takes the wait by value, so it is stored in the coroutine's own frame; a reference to the
  // caller's temporary would dangle once the routine is suspended. Serves the engine's wait types
  // and shared operations alike.
  template <typename Wait>
  engine::Routine After(Wait wait) {
    co_await std::move(wait);
    resumedAt = engine().time().frameCount();
  }
  // Has no end of its own, so it goes away only when it is stopped or its owner goes. The first
  // pass is counted inside StartCoroutine.
  engine::Routine Loop() {
    for (;;) {
      ++loops;
      co_await engine::NextFrame{};
    }
  }
  // Waits after its last step too, so it ends one frame later than that step: Frames(3) started at
  // frame 0 notes 0, 1 and 2 and finishes in frame 3.
  engine::Routine Frames(int count) {
    for (int i = 0; i < count; ++i) {
      steps.push_back(std::to_string(engine().time().frameCount()));
      co_await engine::NextFrame{};
    }
  }
  // Stops every routine of its component at its `stopAt`th step, then carries on to its next wait.
  engine::Routine SelfStopping(int stopAt) {
    for (int step = 0;; ++step) {
      steps.push_back("step " + std::to_string(step));
      if (step == stopAt) {
        // The routine making this call is itself among those stopped. It is still executing, so
        // the code up to the next co_await must run on before it can go.
        StopAllCoroutines();
        steps.push_back("after stop");
      }
      co_await engine::NextFrame{};
    }
  }
  engine::Routine Throwing(int throwAt) {
    for (int step = 0;; ++step) {
      // Throws before noting the step, so throwAt = 2 leaves only steps 0 and 1.
      if (step == throwAt) throw std::runtime_error("boom");
      steps.push_back("step " + std::to_string(step));
      co_await engine::NextFrame{};
    }
  }
};

class Routines : public enginetest::EngineTest {
 protected:
  // The engine owns the object and its component; the reference is good only until the object is
  // destroyed.
  Runner& MakeRunner(const std::string& name = "Runner") {
    return *engine.CreateGameObject(name).AddComponent<Runner>();
  }
};

TEST_F(Routines, FirstStepRunsInsideStartCoroutine) {
  Runner& runner = MakeRunner();
  runner.StartCoroutine(runner.Frames(3));
  EXPECT_EQ(runner.steps, std::vector<std::string>{"0"}) << "before any frame";
  engine.Frame(0.1);
  engine.Frame(0.1);
  EXPECT_EQ(runner.steps, (std::vector<std::string>{"0", "1", "2"})) << "then one step a frame";
  // All three steps are noted, but the routine is suspended in its last wait and still counts as
  // running.
  EXPECT_EQ(runner.runningRoutines(), 1u);
  engine.Frame(0.1);
  EXPECT_EQ(runner.runningRoutines(), 0u) << "a finished routine is gone";
}

TEST_F(Routines, EachWaitResumesInItsFrame) {
  struct Case {
    const char* name;
    float timeScale;
    std::function<engine::Routine(Runner&)> start;
    long expectedFrame;  // frames of 0.125 s; the routine starts before frame 1
  };
  // At full speed 0.5 s is four frames of 0.125 s. At half speed each frame adds 0.0625 s of game
  // time, so Seconds needs eight while RealSeconds still needs four. These values are exact in
  // binary, so no rounding shifts the frame. A wait of zero still lasts until the next frame.
  const Case cases[] = {
      {"NextFrame", 1, [](Runner& r) { return r.After(engine::NextFrame{}); }, 1},
      {"Seconds", 1, [](Runner& r) { return r.After(engine::Seconds{0.5f}); }, 4},
      {"Seconds at half speed", 0.5f, [](Runner& r) { return r.After(engine::Seconds{0.5f}); }, 8},
      {"RealSeconds at half speed", 0.5f, [](Runner& r) { return r.After(engine::RealSeconds{0.5f}); }, 4},
      {"Seconds of zero", 1, [](Runner& r) { return r.After(engine::Seconds{0}); }, 1},
      {"WaitUntil", 1,
       [](Runner& r) {
         // The condition is called frames after this function has returned, so it captures a plain
         // pointer by value.
         engine::Engine* e = &r.engine();
         return r.After(engine::WaitUntil{[e] { return e->time().frameCount() >= 3; }});
       },
       3},
  };
  for (const auto& c : cases) {
    // A new engine for each case starts the frame count and the clock from zero again.
    engine::Engine fresh(enginetest::OptionsFor(assets));
    fresh.time().set_timeScale(c.timeScale);
    auto* runner = fresh.CreateGameObject("R").AddComponent<Runner>();
    runner->StartCoroutine(c.start(*runner));
    // Ten frames exceed the longest wait of eight, so a late resume shows up as a wrong number
    // instead of -1.
    for (int i = 0; i < 10; ++i) fresh.Frame(0.125);
    EXPECT_EQ(runner->resumedAt, c.expectedFrame) << c.name;
  }
}

// The routine pass is skipped while no component holds a routine: routines started after every earlier one
// ended, or after their owner was destroyed, must still be resumed.
TEST_F(Routines, RoutinesStartedAfterAllOthersEndedStillRun) {
  Runner& first = MakeRunner("First");
  Runner& second = MakeRunner("Second");
  // Notes frames 0 and 1 and ends in frame 2, so no routine is left when the second runner starts.
  first.StartCoroutine(first.Frames(2));
  engine.Frame(0.1);
  engine.Frame(0.1);
  EXPECT_EQ(first.runningRoutines(), 0u) << "all routines ended";
  second.StartCoroutine(second.Frames(3));
  engine.Frame(0.1);
  engine.Frame(0.1);
  EXPECT_EQ(second.steps, (std::vector<std::string>{"2", "3", "4"})) << "resumed once a frame";
  Runner& doomed = MakeRunner("Doomed");
  doomed.StartCoroutine(doomed.Loop());
  engine.Destroy(doomed.gameObject());
  // Frame 5 resumes Second's last wait, which ends it, and then removes Doomed with its endless
  // loop. Third therefore starts with no routine left anywhere.
  engine.Frame(0.1);
  Runner& third = MakeRunner("Third");
  third.StartCoroutine(third.Frames(2));
  engine.Frame(0.1);
  EXPECT_EQ(third.steps, (std::vector<std::string>{"5", "6"})) << "after a destroyed owner's routines went";
}

TEST_F(Routines, NextFrameNeverResumesInTheFrameThatWaited) {
  // Started during Update, before the frame's resume phase: the first wait must still last a frame.
  class StartsInUpdate : public Runner {
   public:
    void Update() override {
      if (engine().time().frameCount() == 2) StartCoroutine(Frames(3));
    }
  };
  auto* runner = engine.CreateGameObject("R").AddComponent<StartsInUpdate>();
  for (int i = 0; i < 5; ++i) engine.Frame(0.1);
  // If the first wait ended within frame 2, the list would begin with two entries of "2".
  EXPECT_EQ(runner->steps, (std::vector<std::string>{"2", "3", "4"}));
}

TEST_F(Routines, AwaitedOperationResumesTheFrameAfterItIsDone) {
  Runner& runner = MakeRunner();
  auto operation = std::make_shared<FakeOperation>();
  // The routine gets its own share of the operation; the test keeps the other to finish it by
  // hand.
  runner.StartCoroutine(runner.After(operation));
  for (int i = 0; i < 5; ++i) engine.Frame(0.1);
  EXPECT_EQ(runner.resumedAt, -1) << "still waiting while the operation runs";
  operation->Finish();
  engine.Frame(0.1);
  EXPECT_EQ(runner.resumedAt, 6);
}

TEST_F(Routines, StopAllCoroutinesFromInsideARoutine) {
  struct Case {
    const char* name;
    int stopAt;  // 0: in the first step, inside StartCoroutine
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"in the first step", 0, {"step 0", "after stop"}},
      {"in a later step", 2, {"step 0", "step 1", "step 2", "after stop"}},
  };
  for (const auto& c : cases) {
    Runner& runner = MakeRunner(c.name);
    // Started first, so it also runs first in each frame. With stopAt = 2 it makes passes at the
    // start and in frames 1 and 2 before the other routine stops it: three, or stopAt + 1.
    // Swapping these two lines would break that count.
    runner.StartCoroutine(runner.Loop());
    runner.StartCoroutine(runner.SelfStopping(c.stopAt));
    for (int i = 0; i < 5; ++i) engine.Frame(0.1);
    EXPECT_EQ(runner.steps, c.expected) << c.name << ": the stopping step runs to its wait, then nothing";
    EXPECT_EQ(runner.loops, c.stopAt + 1) << c.name << ": the other routine stopped too";
    EXPECT_EQ(runner.runningRoutines(), 0u) << c.name;
  }
}

TEST_F(Routines, StopCoroutineStopsOnlyThatOne) {
  Runner& runner = MakeRunner();
  engine::RoutineId first = runner.StartCoroutine(runner.Loop());
  runner.StartCoroutine(runner.Frames(100));
  engine.Frame(0.1);
  runner.StopCoroutine(first);
  runner.StopCoroutine(engine::RoutineId{999});  // unknown: nothing
  for (int i = 0; i < 3; ++i) engine.Frame(0.1);
  // One pass inside StartCoroutine and one in frame 1. The other routine adds a step in each of
  // the four frames to its first, which makes five.
  EXPECT_EQ(runner.loops, 2) << "stopped after its second step";
  EXPECT_EQ(runner.steps.size(), 5u) << "the other one runs on";
  EXPECT_EQ(runner.runningRoutines(), 1u);
}

TEST_F(Routines, StopWithTheirObject) {
  struct Case {
    const char* name;
    std::function<void(engine::Engine&, engine::GameObject&)> end;
    int laterSteps;  // destruction waits for the end of the next frame
  };
  const Case cases[] = {
      {"deactivated", [](engine::Engine&, engine::GameObject& o) { o.SetActive(false); }, 0},
      {"parent deactivated",
       [](engine::Engine&, engine::GameObject& o) { o.transform().parent()->gameObject().SetActive(false); },
       0},
      {"destroyed", [](engine::Engine& e, engine::GameObject& o) { e.Destroy(o); }, 1},
  };
  for (const auto& c : cases) {
    engine::Engine fresh(enginetest::OptionsFor(assets));
    auto& parent = fresh.CreateGameObject("P");
    auto& object = fresh.CreateGameObject("R", &parent.transform());
    auto* runner = object.AddComponent<Runner>();
    auto keep = object.components().front();  // the count stays readable after destruction
    // Becomes null once the object is destroyed, which tells below whether there is anything left
    // to reactivate.
    engine::Handle<engine::GameObject> handle(&object);
    runner->StartCoroutine(runner->Loop());
    fresh.Frame(0.1);
    c.end(fresh, object);
    int loops = runner->loops;
    for (int i = 0; i < 3; ++i) fresh.Frame(0.1);
    EXPECT_EQ(runner->loops, loops + c.laterSteps) << c.name;
    EXPECT_EQ(runner->runningRoutines(), 0u) << c.name;
    if (handle) {
      // Both are switched on because the cases turned off different ones; for the one still active
      // this changes nothing.
      object.SetActive(true);
      parent.SetActive(true);
      fresh.Frame(0.1);
      EXPECT_EQ(runner->loops, loops) << c.name << ": reactivation does not revive a routine";
    }
  }
}

TEST_F(Routines, ThrowingRoutineIsLoggedAndContained) {
  struct Case {
    const char* name;
    int throwAt;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"first step", 0, {}},
      {"later step", 2, {"step 0", "step 1"}},
  };
  for (const auto& c : cases) {
    Runner& runner = MakeRunner(c.name);
    engine::Log::Clear();
    runner.StartCoroutine(runner.Loop());
    // With throwAt = 0 the exception is thrown while StartCoroutine itself is running, and it must
    // not reach this test.
    runner.StartCoroutine(runner.Throwing(c.throwAt));
    for (int i = 0; i < 4; ++i) engine.Frame(0.1);
    auto lines = engine::Log::Take();
    EXPECT_EQ(runner.steps, c.expected) << c.name;
    bool logged = false;
    for (const auto& line : lines) {
      logged |= line.level == engine::LogLevel::Exception && line.text.find("boom") != std::string::npos &&
                line.text.find(c.name) != std::string::npos;
    }
    EXPECT_TRUE(logged) << c.name << ": an exception line naming the object and the error";
    EXPECT_EQ(runner.runningRoutines(), 1u) << c.name << ": the thrower is gone, the other runs";
    EXPECT_EQ(runner.updates, 4) << c.name << ": frames go on";
    // Ends the endless loop of this case before the next begins; the object only goes at the end
    // of the frame below.
    engine.Destroy(runner.gameObject());
    engine.Frame(0.1);
  }
}

}  // namespace
