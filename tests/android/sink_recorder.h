// Test helper: installs a message sink that records host messages from any thread, and waits for them.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/android/message_entry.h"

struct HostMessage {
  std::string object;
  std::string method;
  std::string text;
  std::thread::id thread;
};

class SinkRecorder {
 public:
  SinkRecorder() : state_(std::make_shared<State>()) {
    // The sink holds the state, not the recorder, so a late message cannot reach a destroyed recorder.
    android::SetMessageSink([state = state_](std::string object, std::string method, std::string text) {
      std::lock_guard lock(state->mutex);
      state->messages.push_back(
          {std::move(object), std::move(method), std::move(text), std::this_thread::get_id()});
      state->arrived.notify_all();
    });
  }
  ~SinkRecorder() { android::SetMessageSink({}); }
  SinkRecorder(const SinkRecorder&) = delete;
  SinkRecorder& operator=(const SinkRecorder&) = delete;

  // Waits until at least `count` messages arrived or `timeout` passed; returns all of them.
  std::vector<HostMessage> WaitFor(size_t count,
                                   std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    std::unique_lock lock(state_->mutex);
    state_->arrived.wait_for(lock, timeout, [&] { return state_->messages.size() >= count; });
    return state_->messages;
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<HostMessage> messages;
  };
  std::shared_ptr<State> state_;
};
