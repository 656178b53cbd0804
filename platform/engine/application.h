// Facts about the running program and the few process-level services the game asks for: the platform, the
// editor switch, quality levels, folders, packaged text resources, opening URLs and quitting.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace backend {
class Backend;
}

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android, LinuxEditor };

class Application {
 public:
  Application(std::filesystem::path assetsDir, std::filesystem::path dataDir, RuntimePlatform platform,
              bool editor, backend::Backend* backend);

  RuntimePlatform platform() const { return platform_; }
  bool isEditor() const { return editor_; }

  const std::filesystem::path& streamingAssetsPath() const { return streaming_; }
  const std::filesystem::path& persistentDataPath() const { return dataDir_; }

  // Quality levels, index 0 the lowest.
  const std::vector<std::string>& qualityNames() const { return qualityNames_; }
  int GetQualityLevel() const { return quality_; }
  void SetQualityLevel(int level);

  // A packaged text under assets/resources/ by its path without extension (".txt" is tried too); nullopt when
  // absent or when the path would leave the resources folder.
  std::optional<std::string> LoadTextResource(std::string_view path) const;

  void OpenURL(const std::string& url);
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  std::filesystem::path resources_;
  std::filesystem::path streaming_;
  std::filesystem::path dataDir_;
  RuntimePlatform platform_;
  bool editor_;
  backend::Backend* backend_;
  std::vector<std::string> qualityNames_{"Low", "Medium", "High"};
  int quality_ = 2;
  bool quitRequested_ = false;
};

}  // namespace engine
