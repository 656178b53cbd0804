// The demo's step runner on a fixture scene: a step passes, fails on a wrong line, a failing command or its
// check; a failure stops the road and fails the demo.
#include "app/demo.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace {

// Runs short roads of demo steps through app::RunDemoSteps and checks the returned status and
// pieces of the printed report. The commands reach Tally by its registered name, so a step can
// change count and then print it back. Each case has its own engine, and so a Tally that starts at
// 0.
class Tally : public engine::Component {
 public:
  int count = 0;
  void Add(int n) { count += n; }
};

struct Case {
  const char* name;
  std::vector<app::DemoStep> steps;
  int status;
  std::vector<std::string> lines;  // each must appear in the output, in order
};

// The trailing nullptr leaves the step without a check; a case that wants one assigns it
// afterwards.
app::DemoStep Step(std::string name, std::vector<std::string> commands,
                   std::vector<std::pair<std::string, std::string>> expect) {
  return {std::move(name), std::move(commands), std::move(expect), nullptr};
}

TEST(Demo, StepsPassOrFailAndAFailureStopsTheRoad) {
  app::DemoStep failingCheck = Step("checked", {"call Tally.Add 1"}, {});
  // The text a check returns is what the report prints after FAILED, here "no gold".
  failingCheck.check = [](const app::DemoSnapshot&, const app::DemoSnapshot&) {
    return std::string("no gold");
  };
  // In the wrong-line case count goes from 0 to 2 while 3 is expected, so the report quotes both
  // and the second step is listed as not run. In "demo:2" the number counts commands within the
  // step: frames 1 is the first, tap Nowhere the second.
  const Case cases[] = {
      {"a passing road",
       {Step("add", {"frames 1", "call Tally.Add 2"}, {{"print Tally.count", "Tally.count = 2"}})},
       0,
       {"step  1  add             ok      gold -1 | saved: nothing stored",
        "demo finished in scene Fixture"}},
      {"a wrong line",
       {Step("add", {"frames 1", "call Tally.Add 2"}, {{"print Tally.count", "Tally.count = 3"}}),
        Step("after", {"call Tally.Add 1"}, {})},
       1,
       {"FAILED  expected \"Tally.count = 3\", got \"Tally.count = 2\"",
        "step  2  after           FAILED  not run", "demo failed"}},
      {"a failing command",
       {Step("tap", {"frames 1", "tap Nowhere"}, {})},
       1,
       {"FAILED  demo:2: no object at Nowhere"}},
      {"a failing check",
       {Step("start", {"frames 1"}, {}), failingCheck},
       1,
       {"checked         FAILED  no gold"}},
  };
  // The switch is static, so it outlives this test unless it is set back at the end.
  engine::Log::SetEchoToStderr(false);
  for (const Case& c : cases) {
    engine::Engine engine;
    engine.registry().Register<Tally>("Tally").Field("count", &Tally::count).Operation("Add", &Tally::Add);
    engine.scenes().AddSceneText("Fixture",
                                 R"({"objects": [{"name": "T", "components": [{"type": "Tally"}]}]})");
    app::ScenarioHooks hooks;
    hooks.openStartupScene = [](engine::Engine& e) { e.scenes().LoadScene(0); };
    std::ostringstream out;
    EXPECT_EQ(app::RunDemoSteps(engine, hooks, 1.0 / 60, c.steps, out), c.status) << c.name << "\n"
                                                                                  << out.str();
    size_t at = 0;
    for (const auto& line : c.lines) {
      size_t found = out.str().find(line, at);
      EXPECT_NE(found, std::string::npos) << c.name << ": missing \"" << line << "\" in\n" << out.str();
      // The search resumes at the start of the match, not behind it. A miss leaves the position
      // alone, so the remaining lines are still looked for.
      if (found != std::string::npos) at = found;
    }
  }
  engine::Log::SetEchoToStderr(true);
}

}  // namespace
