// A kept component lookup answers what GetComponent answers, after every change that could move the answer.
#include "platform/engine/cached_component.h"

#include "tests/engine/engine_fixture.h"

namespace {

// A Wheel is also a Part, so adding a Wheel can change the answer to both lookups, while Other
// changes the component count without matching either.
class Part : public engine::Component {};
class Wheel : public Part {};
class Other : public engine::Component {};

using CachedComponents = enginetest::EngineTest;

TEST_F(CachedComponents, AnswersAsGetComponentAfterEachChange) {
  auto& car = engine.CreateGameObject("Car");
  // Both caches live across all the steps; creating them inside the loop would leave no old answer
  // to go stale.
  engine::CachedComponent<Part> part;
  engine::CachedComponent<Wheel> wheel;
  // The steps build on one another. The first asks while nothing matches, so a remembered "none"
  // must give way once the Wheel joins.
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"nothing yet", [] {}},
      {"another type joins", [&] { car.AddComponent<Other>(); }},
      {"a derived one joins", [&] { car.AddComponent<Wheel>(); }},
      {"a base one joins after it", [&] { car.AddComponent<Part>(); }},
      {"a second derived one joins", [&] { car.AddComponent<Wheel>(); }},
      {"a frame passes", [&] { engine.Frame(0.1); }},
  };
  for (const auto& [what, change] : steps) {
    change();
    // The expected value is a fresh lookup rather than a fixed pointer, so this holds whichever
    // match GetComponent prefers.
    EXPECT_EQ(part.Get(car), car.GetComponent<Part>()) << what;
    EXPECT_EQ(wheel.Get(car), car.GetComponent<Wheel>()) << what;
  }
}

TEST_F(CachedComponents, FollowsTheObjectItIsAskedAbout) {
  auto& first = engine.CreateGameObject("First");
  auto& second = engine.CreateGameObject("Second");
  auto* mine = first.AddComponent<Part>();
  auto* theirs = second.AddComponent<Part>();
  // One cache alternates between two objects with one Part each. A check on component count alone
  // would hand back the first object's Part for the second.
  engine::CachedComponent<Part> part;
  EXPECT_EQ(part.Get(first), mine);
  EXPECT_EQ(part.Get(second), theirs) << "same component count, another object";
  EXPECT_EQ(part.Get(first), mine);
}

}  // namespace
