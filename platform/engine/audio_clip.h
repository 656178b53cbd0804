// A sound asset: decoded PCM plus its name. Loaded from WAV files under assets/.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/backend/backend.h"

namespace engine {

class AudioClip {
 public:
  explicit AudioClip(backend::SoundData data) : data_(std::move(data)) {}
  const std::string& name() const { return data_.name; }
  float length() const { return data_.lengthSeconds(); }
  const backend::SoundData& data() const { return data_; }

  // Reads a 16-bit PCM WAV file; null with `error` set when the file is missing or not such a WAV.
  static std::shared_ptr<AudioClip> LoadWav(const std::filesystem::path& file, std::string& error);

 private:
  backend::SoundData data_;
};

}  // namespace engine
