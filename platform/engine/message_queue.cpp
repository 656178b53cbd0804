#include "platform/engine/message_queue.h"

#include "platform/engine/log.h"

namespace engine {

void MessageQueue::Send(std::string objectName, std::string method, std::string text) {
  std::lock_guard lock(mutex_);
  if (queue_.size() >= kCapacity) {
    // One line per burst: logging every dropped message would flood the log the same way.
    if (droppedInBurst_++ == 0) {
      Log::Error(Log::Format("message queue full ({0} waiting): dropping {1}.{2} and further messages",
                             kCapacity, objectName, method));
    }
    return;
  }
  queue_.push_back({std::move(objectName), std::move(method), std::move(text)});
}

std::deque<Message> MessageQueue::TakeAll() {
  std::lock_guard lock(mutex_);
  if (droppedInBurst_ > 0) {
    Log::Error(Log::Format("message queue dropped {0} messages", droppedInBurst_));
    droppedInBurst_ = 0;
  }
  std::deque<Message> out;
  out.swap(queue_);
  return out;
}

size_t MessageQueue::waiting() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

}  // namespace engine
