// Messages into the game from other threads (the host's): queued under a lock, drained by the main thread at
// the start of each frame. Bounded so a runaway sender cannot exhaust memory: past the limit new ones are
// dropped.
#pragma once

#include <deque>
#include <mutex>
#include <string>

namespace engine {

struct Message {
  std::string objectName;
  std::string method;
  std::string text;
};

class MessageQueue {
 public:
  static constexpr size_t kCapacity = 10000;

  void Send(std::string objectName, std::string method, std::string text);
  std::deque<Message> TakeAll();
  size_t waiting() const;

 private:
  mutable std::mutex mutex_;
  std::deque<Message> queue_;
  size_t droppedInBurst_ = 0;
};

}  // namespace engine
