// Platform facts, quality levels, packaged texts, URLs.
#include "platform/engine/application.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/backend/backend.h"

namespace engine {

// With `editor` set, the `platform` argument is ignored and platform() reports LinuxEditor.
// `backend` is a borrowed pointer that may be null.
Application::Application(std::filesystem::path assetsDir, std::filesystem::path dataDir,
                         RuntimePlatform platform, bool editor, backend::Backend* backend)
    : resources_(assetsDir / "resources"),
      streaming_(assetsDir / "streaming"),
      dataDir_(std::move(dataDir)),
      platform_(editor ? RuntimePlatform::LinuxEditor : platform),
      editor_(editor),
      backend_(backend) {}

void Application::SetQualityLevel(int level) {
  // With the three built-in names the range is 0 to 2, so 7 becomes 2 and -1 becomes 0.
  quality_ = std::clamp(level, 0, static_cast<int>(qualityNames_.size()) - 1);
}

std::optional<std::string> Application::LoadTextResource(std::string_view path) const {
  std::filesystem::path relative(path);
  // The path names a packaged text; it must not reach outside the resources folder.
  if (relative.is_absolute()) return std::nullopt;
  // Whole path parts are compared, so "a..b" passes while "a/../b" is refused.
  for (const auto& part : relative) {
    if (part == "..") return std::nullopt;
  }
  // The exact name wins over the one with the extension: "intro" tries resources/intro, then
  // resources/intro.txt, and the first that opens is returned.
  for (const auto& candidate : {resources_ / relative, resources_ / (std::string(path) + ".txt")}) {
    std::ifstream in(candidate, std::ios::binary);
    if (!in) continue;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  return std::nullopt;
}

void Application::OpenURL(const std::string& url) {
  if (backend_ != nullptr) backend_->OpenURL(url);
}

}  // namespace engine
