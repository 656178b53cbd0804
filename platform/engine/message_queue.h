// Messages into the game from other threads (the host's): queued under a lock, drained by the main thread at
// the start of each frame, a budget of them per frame so a burst cannot stall one frame; the rest wait, in
// order. Bounded by the bytes it holds, so a runaway sender cannot exhaust memory: a message that does not
// fit is refused.
#pragma once

#include <cstddef>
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
  // What the queue may hold: its messages' texts plus a fixed cost per message.
  static constexpr size_t kMaxQueuedBytes = size_t{16} << 20;
  // Messages one frame delivers.
  static constexpr size_t kPerFrame = 1000;

  // Refused (false) when it would take the queue past kMaxQueuedBytes; the first refusal of a burst is
  // logged, and a burst lasts until a frame finds the queue drained.
  bool Send(std::string objectName, std::string method, std::string text);
  // The oldest messages, at most `max`, in the order sent.
  std::deque<Message> Take(size_t max);
  size_t waiting() const;
  size_t queuedBytes() const;

 private:
  static size_t CostOf(const Message& message);

  mutable std::mutex mutex_;
  std::deque<Message> queue_;
  size_t bytes_ = 0;
  bool refusing_ = false;
};

}  // namespace engine
