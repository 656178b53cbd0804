// The host message queue: FIFO under one lock, with a byte cap and one log line per burst of refusals.
#include "platform/engine/message_queue.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/engine/log.h"

namespace engine {

size_t MessageQueue::CostOf(const Message& message) {
  return sizeof(Message) + message.objectName.size() + message.method.size() + message.text.size();
}

bool MessageQueue::Send(std::string objectName, std::string method, std::string text) {
  Message message{std::move(objectName), std::move(method), std::move(text)};
  const size_t cost = CostOf(message);
  std::lock_guard lock(mutex_);
  if (cost > kMaxQueuedBytes - bytes_) {
    // One line per burst: logging every refusal would flood the log the same way.
    if (!std::exchange(refusing_, true)) {
      Log::Error(
          Log::Format("message queue full ({0} of {1} bytes waiting): refusing {2}.{3} ({4} bytes) and "
                      "what does not fit until it drains",
                      bytes_, kMaxQueuedBytes, message.objectName, message.method, cost));
    }
    return false;
  }
  bytes_ += cost;
  queue_.push_back(std::move(message));
  return true;
}

std::deque<Message> MessageQueue::Take(size_t max) {
  std::lock_guard lock(mutex_);
  std::deque<Message> out;
  const size_t count = std::min(max, queue_.size());
  auto end = queue_.begin() + static_cast<std::ptrdiff_t>(count);
  for (auto it = queue_.begin(); it != end; ++it) bytes_ -= CostOf(*it);
  out.insert(out.end(), std::make_move_iterator(queue_.begin()), std::make_move_iterator(end));
  queue_.erase(queue_.begin(), end);
  if (queue_.empty()) refusing_ = false;
  return out;
}

size_t MessageQueue::waiting() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

size_t MessageQueue::queuedBytes() const {
  std::lock_guard lock(mutex_);
  return bytes_;
}

}  // namespace engine
