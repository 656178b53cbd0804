// Host messages: sent from any thread, delivered on the main thread at the start of the next frames, in
// order, a budget per frame, only to registered message targets; anything else is logged and dropped, and
// what does not fit the queue's byte cap is refused.
#include <atomic>
#include <thread>

#include "tests/engine/engine_fixture.h"

namespace {

// Records what reaches it and on which thread. OnReward is registered as a message target, Secret
// and Hidden only as operations, so a text from either of those two would show that the queue
// ignored the difference.
class Receiver : public engine::Component {
 public:
  std::vector<std::string> texts;
  std::vector<std::thread::id> threads;
  // Number of texts already there when Update last ran. A 1 after a single frame means the message
  // came before Update in that same frame.
  size_t seenInUpdate = 0;

  void Update() override { seenInUpdate = texts.size(); }
  void OnReward(const std::string& text) {
    texts.push_back(text);
    threads.push_back(std::this_thread::get_id());
  }
  void Secret() { texts.push_back("secret"); }
  // Takes one string just like OnReward, so its refusal must come from how it was registered and
  // not from its parameters.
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
    // Has a working Receiver, so being inactive is the only reason for a message to it to be
    // dropped.
    auto& sleeping = engine.CreateGameObject("Sleeping");
    sleeping.AddComponent<Receiver>();
    sleeping.SetActive(false);
  }
  Receiver* receiver = nullptr;
};

TEST_F(Messages, FromAnotherThreadArriveOnTheMainThreadInOrder) {
  constexpr int kCount = 5000;
  // Holds the sender back until the main thread is about to run frames, so that sending and
  // delivering overlap.
  std::atomic<bool> go{false};
  std::thread host([&] {
    while (!go) std::this_thread::yield();
    for (int i = 0; i < kCount; ++i) engine.SendMessage("Host", "OnReward", std::to_string(i));
  });
  go = true;
  // Frames run while the host thread is still sending.
  for (int frame = 0; frame < 10000 && receiver->texts.size() < kCount; ++frame) engine.Frame(0.01);
  // Joined before the final drain: once the sender has ended, the number of queued messages can
  // only fall, and a fixed number of frames is enough.
  host.join();
  // What is still queued takes a frame's budget at a time.
  for (size_t i = 0; i <= kCount / engine::MessageQueue::kPerFrame; ++i) engine.Frame(0.01);
  ASSERT_EQ(receiver->texts.size(), static_cast<size_t>(kCount)) << "none lost";
  for (int i = 0; i < kCount; ++i) ASSERT_EQ(receiver->texts[i], std::to_string(i)) << "in the order sent";
  for (auto id : receiver->threads)
    ASSERT_EQ(id, std::this_thread::get_id()) << "delivered on the main thread";
}

TEST_F(Messages, DeliveredAtTheStartOfTheNextFrame) {
  engine.Frame(0.01);
  // The join completes the send before the next check, so an empty receiver means the message is
  // waiting and not that it is still on its way.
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

TEST_F(Messages, ABurstWaitsForTheNextFramesInOrderAndNoneIsLost) {
  // Twenty-five full budgets plus the one message sent after them need 26 frames. The test runs 1
  // and then 30, which leaves some spare.
  constexpr size_t kBurst = 25 * engine::MessageQueue::kPerFrame;
  for (size_t i = 0; i < kBurst; ++i) engine.SendMessage("Host", "OnReward", std::to_string(i));
  engine.SendMessage("Host", "OnReward", "Reward");
  engine.Frame(0.01);
  EXPECT_EQ(receiver->texts.size(), engine::MessageQueue::kPerFrame) << "one frame's budget";
  for (int frame = 0; frame < 30; ++frame) engine.Frame(0.01);
  ASSERT_EQ(receiver->texts.size(), kBurst + 1) << "none lost";
  for (size_t i = 0; i < kBurst; ++i) ASSERT_EQ(receiver->texts[i], std::to_string(i)) << "in the order sent";
  EXPECT_EQ(receiver->texts.back(), "Reward") << "the host's real answer after the burst arrives";
  // The byte count has to return to exactly zero, or the leftover would eat into the cap for later
  // messages.
  EXPECT_EQ(engine.messages().queuedBytes(), 0u);
}

TEST_F(Messages, PastTheByteCapMessagesAreRefusedWithOneLogLinePerBurst) {
  // Two texts of this size fill the cap by themselves, so whatever the queue adds per message
  // pushes the second one over.
  constexpr size_t kHalf = engine::MessageQueue::kMaxQueuedBytes / 2;
  // Counts refusal lines and takes them out of the log, so the second call counts only what was
  // logged after the first.
  auto refusals = [] {
    size_t n = 0;
    for (const auto& line : enginetest::TakeLogLines())
      n += line.find("message queue full") != std::string::npos;
    return n;
  };
  engine.SendMessage("Host", "OnReward", std::string(kHalf, 'a'));
  engine.SendMessage("Host", "OnReward", std::string(kHalf, 'b'));  // with its overhead, past the cap
  engine.SendMessage("Host", "OnReward", std::string(50'000'000, 'c'));
  engine.SendMessage("Host", "OnReward", "after");  // still fits
  EXPECT_EQ(engine.messages().waiting(), 2u);
  EXPECT_EQ(refusals(), 1u) << "one line for the burst";
  engine.Frame(0.01);
  ASSERT_EQ(receiver->texts.size(), 2u);
  EXPECT_EQ(receiver->texts[0].size(), kHalf);
  EXPECT_EQ(receiver->texts[1], "after");

  // The queue is empty here, so this message is refused for its own size alone. The delivered
  // frame ended the earlier burst, which is why a second line is due.
  engine.SendMessage("Host", "OnReward", std::string(50'000'000, 'd'));
  EXPECT_EQ(refusals(), 1u) << "the queue drained: a new burst, a new line";
  EXPECT_EQ(engine.messages().waiting(), 0u);
}

}  // namespace
