// Asset decoding: WAV (16-bit PCM), PNG through stb, sprites.
#include <atomic>
#include <cstring>
#include <fstream>

#include "platform/engine/audio_clip.h"
#include "platform/engine/sprite.h"
#include "platform/engine/texture.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace engine {
namespace {

std::atomic<uint64_t> nextTextureId{1};

// In one read of the size the file has: a byte at a time through a stream iterator cost more than the rest
// of loading the start-up scene's sounds.
bool ReadAll(const std::filesystem::path& file, std::vector<uint8_t>& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  out.resize(ec ? 0 : size);
  in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
  out.resize(static_cast<size_t>(in.gcount()));
  // What the size did not tell (a file grown since, or one without a size) follows as it comes.
  if (in) out.insert(out.end(), std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

uint32_t Le32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

std::shared_ptr<AudioClip> AudioClip::LoadWav(const std::filesystem::path& file, std::string& error) {
  std::vector<uint8_t> bytes;
  if (!ReadAll(file, bytes)) {
    error = "cannot read " + file.string();
    return nullptr;
  }
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = file.string() + " is not a WAV file";
    return nullptr;
  }
  backend::SoundData data;
  data.name = file.stem().string();
  bool haveFormat = false;
  size_t pos = 12;
  while (pos + 8 <= bytes.size()) {
    uint32_t size = Le32(bytes.data() + pos + 4);
    const uint8_t* body = bytes.data() + pos + 8;
    if (pos + 8 + size > bytes.size()) break;
    if (std::memcmp(bytes.data() + pos, "fmt ", 4) == 0 && size >= 16) {
      if (Le16(body) != 1 || Le16(body + 14) != 16) {
        error = file.string() + ": only 16-bit PCM WAV is supported";
        return nullptr;
      }
      data.channels = Le16(body + 2);
      data.frequency = static_cast<int>(Le32(body + 4));
      haveFormat = true;
    } else if (std::memcmp(bytes.data() + pos, "data", 4) == 0 && haveFormat) {
      data.samples.resize(size / 2);
      for (size_t i = 0; i < data.samples.size(); ++i)
        data.samples[i] = static_cast<int16_t>(Le16(body + 2 * i));
      return std::make_shared<AudioClip>(std::move(data));
    }
    pos += 8 + size + (size & 1);
  }
  error = file.string() + ": no PCM data";
  return nullptr;
}

Texture::Texture(std::string name, int width, int height, std::vector<uint8_t> rgba)
    : name_(std::move(name)), width_(width), height_(height), rgba_(std::move(rgba)), id_(nextTextureId++) {}

namespace {

bool FitsStb(const std::string& name, const std::vector<uint8_t>& bytes, std::string& error) {
  if (bytes.size() <= static_cast<size_t>(INT32_MAX)) return true;
  error = name + ": file too large";
  return false;
}

void StbError(const std::string& name, std::string& error) {
  error = name + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot decode");
}

// The file's bytes, then `decode` on them, named after the file.
template <class Decode>
std::shared_ptr<Texture> LoadFile(const std::filesystem::path& file, std::string& error, Decode decode) {
  std::vector<uint8_t> bytes;
  if (!ReadAll(file, bytes)) {
    error = "cannot read " + file.string();
    return nullptr;
  }
  return decode(file.stem().string(), bytes, error);
}

}  // namespace

std::shared_ptr<Texture> Texture::DecodePng(std::string name, const std::vector<uint8_t>& bytes,
                                            std::string& error) {
  if (!FitsStb(name, bytes, error)) return nullptr;
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (pixels == nullptr) {
    StbError(name, error);
    return nullptr;
  }
  std::vector<uint8_t> rgba(pixels, pixels + static_cast<size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return std::make_shared<Texture>(std::move(name), w, h, std::move(rgba));
}

std::shared_ptr<Texture> Texture::DecodePngSize(std::string name, const std::vector<uint8_t>& bytes,
                                                std::string& error) {
  if (!FitsStb(name, bytes, error)) return nullptr;
  int w = 0, h = 0, channels = 0;
  if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels) == 0) {
    StbError(name, error);
    return nullptr;
  }
  return std::make_shared<Texture>(std::move(name), w, h, std::vector<uint8_t>{});
}

std::shared_ptr<Texture> Texture::LoadPng(const std::filesystem::path& file, std::string& error) {
  return LoadFile(file, error, &Texture::DecodePng);
}

// The whole file even so: a palette picture's header runs on to its first data chunk. Reading is cheap;
// inflating the pixels is what a run that never draws saves.
std::shared_ptr<Texture> Texture::LoadPngSize(const std::filesystem::path& file, std::string& error) {
  return LoadFile(file, error, &Texture::DecodePngSize);
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot) {
  std::string name = texture ? texture->name() : "";
  return std::make_shared<Sprite>(std::move(name), std::move(texture), rect, pivot);
}

}  // namespace engine
