// Text through SDL2_ttf into one texture: each glyph is rendered once per pixel size and packed into shelf
// rows of the atlas, so a frame's labels draw from a single texture. The atlas also holds a white patch, so
// plain rectangles batch with the text.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "platform/backend/sdl/gl_api.h"

typedef struct _TTF_Font TTF_Font;

namespace backend::sdl {

class GlyphAtlas {
 public:
  struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int width = 0, height = 0;  // the glyph's cell in pixels (its line's full height)
    int advance = 0;
  };

  GlyphAtlas() = default;
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // Creates the texture (a GL context must be current) and checks the font opens; false with `error` set
  // when the font cannot be read (the atlas still serves the white patch).
  bool Create(const std::string& fontPath, std::string& error);

  // Null for a character the font cannot draw or when the atlas is full for this frame.
  const Glyph* Get(uint32_t codepoint, int size);
  int LineSkip(int size);
  // Called at the start of a frame: a full atlas is emptied then, never halfway through a frame.
  void BeginFrame();

  GLuint texture() const { return texture_; }
  float whiteU() const { return 1.0f / kSize; }
  float whiteV() const { return 1.0f / kSize; }
  bool hasFont() const { return !fontPath_.empty(); }

 private:
  static constexpr int kSize = 2048;
  static constexpr size_t kMaxFonts = 32;
  TTF_Font* Font(int size);
  bool Place(int w, int h, int& x, int& y);

  GLuint texture_ = 0;
  std::string fontPath_;
  std::map<int, TTF_Font*> fonts_;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  int shelfX_ = 4, shelfY_ = 4, shelfHeight_ = 0;
  bool full_ = false;
};

// UTF-8 to code points; a broken sequence reads as U+FFFD.
std::u32string DecodeUtf8(const std::string& text);

}  // namespace backend::sdl
