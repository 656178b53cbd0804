// Time scale against scaled and real waits, delayed calls by name, fixed steps and frame steps. Frames of
// 0.125 s and waits of 0.25 s keep every deadline exact in binary.
#include <cmath>
#include <limits>

#include "tests/engine/engine_fixture.h"

namespace {

// Two of these frames add up to one 0.25 s wait, so the tests below can turn a number of frames
// into an exact number of firings.
constexpr double kDt = 0.125;

class Clock : public engine::Component {
 public:
  int updates = 0, fixedUpdates = 0, scaledSteps = 0, realSteps = 0, ticks = 0, beats = 0;

  // Runs inside the first frame, not in AddComponent, so the waits count from that frame's time.
  // With game time frozen at 0, Beat is due at 0.25; in an ordinary run the first frame has
  // already moved game time to 0.125 and Beat is due at 0.375.
  void Start() override {
    StartCoroutine(ScaledLoop());
    StartCoroutine(RealLoop());
    Invoke("Tick", 0.25f);
    InvokeRepeating("Beat", 0.25f, 0.25f);
  }
  void Update() override { ++updates; }
  void FixedUpdate() override { ++fixedUpdates; }
  void Tick() { ++ticks; }
  void Beat() { ++beats; }

 private:
  // The count goes up after the wait, so it gives the number of waits completed. Each new wait
  // starts where the last one ended, which stays on the 0.25 s grid because the frames divide it
  // evenly.
  engine::Routine ScaledLoop() {
    for (;;) {
      co_await engine::Seconds{0.25f};
      ++scaledSteps;
    }
  }
  engine::Routine RealLoop() {
    for (;;) {
      co_await engine::RealSeconds{0.25f};
      ++realSteps;
    }
  }
};

// "Win" cancels "Lose"; "Noted" leaves a journal line, so a call after destruction would show.
class Race : public engine::Component {
 public:
  int wins = 0, losses = 0;
  // The cancel happens while due calls are being run, so it must also stop a Lose that is already
  // due in the same frame.
  void Win() {
    ++wins;
    CancelInvoke("Lose");
  }
  void Lose() { ++losses; }
  void Noted() { engine::Log::Info("@Noted"); }
};

class Time : public enginetest::EngineTest {
 protected:
  // Invoke finds its target by the operation name given here, not by the C++ method name. A method
  // left out of this list cannot be called by name and only leaves a log line.
  Time() {
    engine.registry()
        .Register<Clock>("Clock")
        .Operation("Tick", &Clock::Tick)
        .Operation("Beat", &Clock::Beat);
    engine.registry()
        .Register<Race>("Race")
        .Operation("Win", &Race::Win)
        .Operation("Lose", &Race::Lose)
        .Operation("Noted", &Race::Noted);
  }
  // kDt is real time; the engine applies the time scale itself, so the same Run moves game time by
  // nothing at scale 0.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) engine.Frame(kDt);
  }
};

TEST_F(Time, ScaleZeroFreezesScaledWaitsInvokesAndFixedStepsOnly) {
  auto* clock = engine.CreateGameObject("Clock").AddComponent<Clock>();
  // Set before the first frame, so game time is still exactly 0 when Start asks for its waits.
  engine.time().set_timeScale(0);
  Run(16);  // two seconds of real time; Start ran in the first frame, at real time 0.125
  EXPECT_EQ(clock->scaledSteps, 0) << "Seconds waits are frozen";
  EXPECT_EQ(clock->ticks, 0) << "Invoke is frozen";
  EXPECT_EQ(clock->beats, 0) << "InvokeRepeating is frozen";
  EXPECT_EQ(clock->fixedUpdates, 0) << "no fixed steps without scaled time";
  EXPECT_EQ(clock->realSteps, 7) << "RealSeconds waits go on (real time 0.375, 0.625, ... 1.875)";
  EXPECT_EQ(clock->updates, 16) << "frames go on";
  EXPECT_DOUBLE_EQ(engine.time().timeAsDouble(), 0.0);

  // The frozen waits keep their deadlines. The eight frames take game time from 0 to 1 and real
  // time from 2 to 3, so the real loop wakes at 2.125, 2.375, 2.625 and 2.875 and goes from 7 to
  // 11.
  engine.time().set_timeScale(1);
  Run(8);  // one second of game time
  EXPECT_EQ(clock->scaledSteps, 4) << "resumed: game time 0.25, 0.5, 0.75, 1";
  EXPECT_EQ(clock->ticks, 1) << "Invoke fires once";
  EXPECT_EQ(clock->beats, 4) << "InvokeRepeating fires every 0.25 s";
  EXPECT_EQ(clock->fixedUpdates, 50) << "0.02 s steps over one second";
  EXPECT_EQ(clock->realSteps, 11);
  EXPECT_EQ(clock->updates, 24);
}

TEST_F(Time, CancelInvokeStopsPendingCalls) {
  struct Case {
    const char* name;
    void (*cancel)(Clock&);
    int ticks, beats;  // one second after creation; cancelled at 0.375 s
  };
  const Case cases[] = {
      {"nothing cancelled", [](Clock&) {}, 1, 3},
      {"the repeating one", [](Clock& c) { c.CancelInvoke("Beat"); }, 1, 1},
      {"the single one, not yet due", [](Clock& c) { c.CancelInvoke("Tick"); }, 0, 3},
      {"an unknown name", [](Clock& c) { c.CancelInvoke("Nope"); }, 1, 3},
      {"all", [](Clock& c) { c.CancelInvoke(); }, 0, 1},
  };
  for (const auto& c : cases) {
    auto& object = engine.CreateGameObject(c.name);
    auto* clock = object.AddComponent<Clock>();
    Run(1);  // Start at 0.125 s: Beat due at 0.375, 0.625, 0.875
    // The Tick from Start would be due at 0.375, in the last frame before the cancel point, and
    // could no longer be cancelled. It is replaced by one due at 0.125 + 0.625 = 0.75.
    clock->CancelInvoke("Tick");
    clock->Invoke("Tick", 0.625f);  // due at 0.75, after the cancel point
    Run(2);                         // to 0.375: the first Beat
    c.cancel(*clock);
    Run(5);  // to 1.0
    EXPECT_EQ(clock->ticks, c.ticks) << c.name;
    EXPECT_EQ(clock->beats, c.beats) << c.name;
    // A repeating call stays pending after it fires, so it is still listed at the end exactly in
    // the cases that let all three beats through.
    EXPECT_EQ(clock->IsInvoking("Beat"), c.beats == 3) << c.name;
    // The clock is removed before the next case. A case takes nine frames, 1.125 s, so the next
    // one starts on the same grid and its times count from its own start.
    engine.Destroy(object);
    Run(1);
  }
}

TEST_F(Time, CancelledInSameFrameAsDueDoesNotFire) {
  auto* race = engine.CreateGameObject("Race").AddComponent<Race>();
  race->Invoke("Win", 0.1f);
  race->Invoke("Lose", 0.2f);
  engine.Frame(0.5);  // both due in one frame; Win, the earlier, cancels Lose
  EXPECT_EQ(race->wins, 1);
  EXPECT_EQ(race->losses, 0) << "a call cancelled before its turn must not run";
  EXPECT_FALSE(race->IsInvoking("Lose"));
}

TEST_F(Time, InvokeOnDestroyedObjectNeverFires) {
  auto& object = engine.CreateGameObject("Doomed");
  object.AddComponent<Race>()->Invoke("Noted", 0.25f);
  object.AddComponent<Race>()->InvokeRepeating("Noted", 0.25f, 0.125f);
  engine.Destroy(object);  // gone at the end of the first frame, before either is due
  // Emptied after the set-up, so the journal holds only what the frames write. The 16 frames cover
  // two seconds, well past both deadlines.
  engine::Log::Clear();
  Run(16);
  EXPECT_EQ(enginetest::TakeJournal(), std::vector<std::string>{}) << "no call reached the dead component";
}

TEST_F(Time, InvokeOfUnknownOperationIsLogged) {
  engine.CreateGameObject("R").AddComponent<Race>()->Invoke("Nope", 0);
  Run(1);
  auto lines = enginetest::TakeLogLines();
  EXPECT_TRUE(enginetest::AnyContains(lines, "Invoke: R has no operation Nope")) << enginetest::Joined(lines);
}

TEST_F(Time, MeaninglessScalesAreTakenAsZero) {
  struct Case {
    float scale;
    float expected;
  };
  // The ordinary scales 0.5 and 2 stand among the bad ones to show that they pass through
  // unchanged.
  const Case cases[] = {{-1, 0},      {-0.001f, 0}, {std::nanf(""), 0},
                        {0.5f, 0.5f}, {2, 2},       {-std::numeric_limits<float>::infinity(), 0}};
  for (const auto& c : cases) {
    // Each case has its own engine, as game time adds up over frames and the check below needs it
    // to start from 0: at scale 2, one frame of 0.5 s must give exactly 1.
    engine::Engine fresh(enginetest::OptionsFor(assets));
    fresh.time().set_timeScale(c.scale);
    EXPECT_EQ(fresh.time().timeScale(), c.expected) << "set " << c.scale;
    fresh.Frame(0.5);
    EXPECT_DOUBLE_EQ(fresh.time().timeAsDouble(), 0.5 * c.expected) << "set " << c.scale;
  }
}

TEST_F(Time, ScalesStopAtTheFastestOne) {
  const float kMax = engine::Time::kMaxTimeScale;
  // The limit itself is accepted as it is; double the limit and infinity both come down to it. An
  // infinite scale let through would make deltaTime infinite as well.
  for (const float scale : {kMax, kMax * 2, std::numeric_limits<float>::infinity()}) {
    engine::Engine fresh(enginetest::OptionsFor(assets));
    fresh.time().set_timeScale(scale);
    EXPECT_EQ(fresh.time().timeScale(), kMax) << "set " << scale;
    fresh.Frame(0.5);
    EXPECT_TRUE(std::isfinite(fresh.time().deltaTime())) << "set " << scale;
  }
}

}  // namespace
