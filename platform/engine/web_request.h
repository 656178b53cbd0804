// A texture download. Only file:// URLs are served (streaming assets live on disk); the file is read and the
// PNG decoded on a worker thread, and the request completes at a frame boundary on the main thread.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/engine/routine.h"

namespace engine {

class Engine;
class Texture;

class WebRequest : public AsyncOperation {
 public:
  ~WebRequest() override;
  static std::shared_ptr<WebRequest> GetTexture(Engine& engine, const std::string& url);

  const std::string& url() const { return url_; }
  // Set once done: the texture, or an error text (never both).
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  const std::string& error() const { return error_; }

  // The engine's frame step; true once done.
  bool Poll();

 private:
  std::string url_;
  std::shared_ptr<Texture> texture_;
  std::shared_ptr<Texture> pending_;
  std::string error_;
  std::string pendingError_;
  std::atomic<bool> workerDone_{false};
  std::thread worker_;
};

}  // namespace engine
