// Host messages: sent from any thread, delivered on the main thread at the start of the next frame, in order,
// only to registered message targets; anything else and any overflow is logged and dropped.
#include <atomic>
#include <thread>

#include "tests/engine/engine_fixture.h"

namespace {

class Receiver : public engine::Component {
 public:
  std::vector<std::string> texts;
  std::vector<std::thread::id> threads;
  size_t seenInUpdate = 0;

  void Update() override { seenInUpdate = texts.size(); }
  void OnReward(const std::string& text) {
    texts.push_back(text);
    threads.push_back(std::this_thread::get_id());
  }
  void Secret() { texts.push_back("secret"); }
  void Hidden(std::string text) { texts.push_back("hidden " + text); }
};

class Messages : public enginetest::EngineTest {
 protected:
  Messages() {
    engine.registry()
        .Register<Receiver>("Receiver")
        .Message("OnReward", &Receiver::OnReward)
        .Operation("Secret", &Receiver::Secret)
        .Operation("Hidden", &Receiver::Hidden);
    receiver = engine.CreateGameObject("Host").AddComponent<Receiver>();
    auto& sleeping = engine.CreateGameObject("Sleeping");
    sleeping.AddComponent<Receiver>();
    sleeping.SetActive(false);
  }
  Receiver* receiver = nullptr;
};

TEST_F(Messages, FromAnotherThreadArriveOnTheMainThreadInOrder) {
  constexpr int kCount = 5000;
  std::atomic<bool> go{false};
  std::thread host([&] {
    while (!go) std::this_thread::yield();
    for (int i = 0; i < kCount; ++i) engine.SendMessage("Host", "OnReward", std::to_string(i));
  });
  go = true;
  // Frames run while the host thread is still sending.
  for (int frame = 0; frame < 10000 && receiver->texts.size() < kCount; ++frame) engine.Frame(0.01);
  host.join();
  engine.Frame(0.01);
  ASSERT_EQ(receiver->texts.size(), static_cast<size_t>(kCount)) << "none lost";
  for (int i = 0; i < kCount; ++i) ASSERT_EQ(receiver->texts[i], std::to_string(i)) << "in the order sent";
  for (auto id : receiver->threads)
    ASSERT_EQ(id, std::this_thread::get_id()) << "delivered on the main thread";
}

TEST_F(Messages, DeliveredAtTheStartOfTheNextFrame) {
  engine.Frame(0.01);
  std::thread([&] { engine.SendMessage("Host", "OnReward", "Reward"); }).join();
  EXPECT_TRUE(receiver->texts.empty()) << "nothing reaches the game between frames";
  engine.Frame(0.01);
  EXPECT_EQ(receiver->texts, std::vector<std::string>{"Reward"});
  EXPECT_EQ(receiver->seenInUpdate, 1u) << "delivered before Update of that frame";
}

TEST_F(Messages, UnknownTargetsAreLoggedAndDropped) {
  struct Case {
    const char* object;
    const char* method;
    const char* logged;
  };
  const Case cases[] = {
      {"Nobody", "OnReward", "SendMessage: no active object Nobody for OnReward"},
      {"Sleeping", "OnReward", "SendMessage: no active object Sleeping for OnReward"},
      {"Host", "Nope", "SendMessage: Host has no message target Nope"},
      {"Host", "Secret", "SendMessage: Host has no message target Secret"},  // an operation, not a target
      {"Host", "Hidden", "SendMessage: Host has no message target Hidden"},
  };
  for (const auto& c : cases) {
    engine::Log::Clear();
    engine.SendMessage(c.object, c.method, "x");
    engine.Frame(0.01);
    auto lines = enginetest::TakeLogLines();
    EXPECT_TRUE(enginetest::AnyContains(lines, c.logged))
        << c.object << "." << c.method << enginetest::Joined(lines);
    EXPECT_TRUE(receiver->texts.empty()) << c.object << "." << c.method;
  }
  EXPECT_TRUE(engine.FindPath("Sleeping")->GetComponent<Receiver>()->texts.empty());
}

TEST_F(Messages, PastCapacityNewOnesAreDroppedAndLogged) {
  constexpr size_t kExtra = 25;
  for (size_t i = 0; i < engine::MessageQueue::kCapacity + kExtra; ++i)
    engine.SendMessage("Host", "OnReward", std::to_string(i));
  EXPECT_EQ(engine.messages().waiting(), engine::MessageQueue::kCapacity);
  engine.Frame(0.01);
  ASSERT_EQ(receiver->texts.size(), engine::MessageQueue::kCapacity) << "the first ones are kept";
  EXPECT_EQ(receiver->texts.back(), std::to_string(engine::MessageQueue::kCapacity - 1));
  auto lines = enginetest::TakeLogLines();
  EXPECT_TRUE(enginetest::AnyContains(
      lines, "message queue full (10000 waiting): dropping Host.OnReward and further messages"))
      << enginetest::Joined(lines);
  EXPECT_TRUE(enginetest::AnyContains(lines, "message queue dropped 25 messages"))
      << enginetest::Joined(lines);

  engine.SendMessage("Host", "OnReward", "after");
  engine.Frame(0.01);
  EXPECT_EQ(receiver->texts.back(), "after") << "drained, the queue takes messages again";
}

}  // namespace
