// An RGBA image in memory, decoded from PNG (stb) or made by code; or only its size, where nothing draws.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
 public:
  Texture(std::string name, int width, int height, std::vector<uint8_t> rgba);
  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return rgba_; }
  // False for a picture read for its size only (see LoadPngSize).
  bool hasPixels() const { return !rgba_.empty(); }
  uint64_t id() const { return id_; }

  // Decodes PNG bytes; null with `error` set on failure. Safe on any thread.
  static std::shared_ptr<Texture> DecodePng(std::string name, const std::vector<uint8_t>& bytes,
                                            std::string& error);
  static std::shared_ptr<Texture> LoadPng(const std::filesystem::path& file, std::string& error);
  // Only the size from the header, no pixels: for a run that never draws, where layouts still need the
  // picture's size. The same errors as above for a missing file or one that is no PNG; a body that is
  // damaged past the header goes unnoticed.
  static std::shared_ptr<Texture> DecodePngSize(std::string name, const std::vector<uint8_t>& bytes,
                                                std::string& error);
  static std::shared_ptr<Texture> LoadPngSize(const std::filesystem::path& file, std::string& error);

 private:
  std::string name_;
  int width_;
  int height_;
  std::vector<uint8_t> rgba_;
  uint64_t id_;
};

}  // namespace engine
