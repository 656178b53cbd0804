/*
 * Reads and decodes a texture on a worker thread, then hands it over when polled. The worker
 * writes only the pending fields and raises a flag last; Poll moves them into the public ones
 * after seeing it, so readers never share data with the thread.
 */
#include "platform/engine/web_request.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/texture.h"

namespace engine {

// The worker writes through a raw pointer to this object, so it must finish before the members go.
WebRequest::~WebRequest() {
  if (worker_.joinable()) worker_.join();
}

std::shared_ptr<WebRequest> WebRequest::GetTexture(Engine& engine, const std::string& url) {
  auto request = std::shared_ptr<WebRequest>(new WebRequest());
  request->url_ = url;
  WebRequest* raw = request.get();
  const bool drawing = engine.backend().WantsDrawList();
  request->worker_ = std::thread([raw, url, drawing] {
    const std::string scheme = "file://";
    if (url.rfind(scheme, 0) != 0) {
      raw->pendingError_ = "unsupported URL (only file:// is served): " + url;
    } else {
      std::string path = url.substr(scheme.size());
      std::ifstream in(path, std::ios::binary);
      if (!in) {
        raw->pendingError_ = "cannot open " + path;
      } else {
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string name = std::filesystem::path(path).stem().string();
        raw->pending_ = drawing ? Texture::DecodePng(name, bytes, raw->pendingError_)
                                : Texture::DecodePngSize(name, bytes, raw->pendingError_);
      }
    }
    // Must stay last: it tells Poll that the pending fields are final.
    raw->workerDone_ = true;
  });
  engine.TrackWebRequest(request);
  return request;
}

bool WebRequest::Poll() {
  if (isDone_) return true;
  if (!workerDone_) {
    progress_ = 0.5f;
    return false;
  }
  // The flag is already up, so this wait is brief.
  worker_.join();
  texture_ = std::move(pending_);
  error_ = std::move(pendingError_);
  progress_ = 1;
  isDone_ = true;
  return true;
}

}  // namespace engine
