// The facade's tests against the desktop host in the program's JVM: the host accepts every request and,
// unless a test says otherwise, never answers by itself; host messages reach the current engine through the
// sink.
#pragma once

#include <chrono>
#include <mutex>
#include <thread>

#include "platform/android/desktop_host.h"
#include "platform/android/message_entry.h"
#include "tests/ads/facade_fixture.h"

namespace adstest {

class FacadeHostTest : public FacadeTest {
 protected:
  void SetUp() override {
    android::SetMessageSink([target = target_](std::string object, std::string method, std::string text) {
      std::lock_guard lock(target->mutex);
      if (target->engine != nullptr) target->engine->SendMessage(object, method, text);
    });
    UseHost({});
    FacadeTest::SetUp();
  }
  void TearDown() override {
    UseHost({});  // cancels what the host still meant to send
    android::SetMessageSink({});
    std::lock_guard lock(target_->mutex);
    FacadeTest::TearDown();
    target_->engine = nullptr;
  }
  void StartEngine(bool editor = false) override {
    std::lock_guard lock(target_->mutex);
    MakeEngine(editor);
    target_->engine = engine_.get();
  }
  // How a fixture that needs more of the engine (another platform, more types) makes it.
  virtual void MakeEngine(bool editor) { FacadeTest::StartEngine(editor); }

  // A fresh host activity; answers reward requests only when the config says so. Forgets recorded calls.
  static void UseHost(android::DesktopHostConfig config, bool answers = false) {
    if (!answers) config.rewardAnswer = std::nullopt;
    android::ConfigureDesktopHost(config);
  }

  // Waits (wall clock) until the host's messages are queued for the next frame.
  bool MessagesQueued(size_t count, std::chrono::seconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (engine().messages().waiting() < count) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

 private:
  struct SinkTarget {
    std::mutex mutex;
    engine::Engine* engine = nullptr;
  };
  std::shared_ptr<SinkTarget> target_ = std::make_shared<SinkTarget>();
};

}  // namespace adstest
