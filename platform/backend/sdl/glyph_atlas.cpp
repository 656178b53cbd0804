// SDL2_ttf renders blended glyphs as ARGB8888; GLES has no BGRA upload, so each glyph is converted to
// ABGR8888 (bytes R, G, B, A) and uploaded as RGBA with the row length taken from the pitch.
#include "platform/backend/sdl/glyph_atlas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

namespace backend::sdl {

// Turns UTF-8 text into code points and keeps rendered glyphs in one texture. Get looks a glyph up
// by size and code point; on a miss it takes a font from Font, renders the glyph, finds room
// through Place and uploads it. When a row no longer fits or too many fonts are open, full_ is
// set: cached glyphs are still served, new ones are refused, and the next BeginFrame empties the
// cache. Create must run first, with a GL context current.
std::u32string DecodeUtf8(const std::string& text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The top bits of the lead byte give the number of continuation bytes. A stray continuation
    // byte, or a sequence cut off by the end of the text, yields U+FFFD and skips one byte. For C3
    // A9, extra is 1: C3 & 1F = 3, then (3 << 6) | 29 = E9.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + extra >= text.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto cc = static_cast<unsigned char>(text[i + k]);
      ok = ok && (cc >> 6) == 2;
      cp = (cp << 6) | (cc & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
    i += ok ? extra + 1 : 1;
  }
  return out;
}

GlyphAtlas::~GlyphAtlas() {
  for (auto& [size, font] : fonts_) TTF_CloseFont(font);
  if (texture_ != 0) glDeleteTextures(1, &texture_);
  if (TTF_WasInit()) TTF_Quit();
}

bool GlyphAtlas::Create(const std::string& fontPath, std::string& error) {
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  std::vector<uint8_t> clear(static_cast<size_t>(kSize) * kSize * 4, 0);
  // The white patch plain rectangles sample.
  for (int y = 0; y < 3; ++y) {
    // whiteU and whiteV name texel coordinate 1.0, where linear filtering blends texels 0 and 1,
    // so a patch of a single texel would come out grey.
    for (int x = 0; x < 3; ++x) std::fill_n(&clear[(static_cast<size_t>(y) * kSize + x) * 4], 4, 255);
  }
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (TTF_Init() != 0) {
    error = std::string("SDL2_ttf failed to start: ") + TTF_GetError();
    return false;
  }
  TTF_Font* probe = TTF_OpenFont(fontPath.c_str(), 16);
  if (probe == nullptr) {
    error = "cannot open the font " + fontPath +
            " (install the Debian package fonts-wqy-microhei): " + TTF_GetError();
    return false;
  }
  // Set only once the font has opened: while it is empty, Font returns null and hasFont is false,
  // yet the texture still serves rectangles.
  fontPath_ = fontPath;
  fonts_[16] = probe;
  return true;
}

TTF_Font* GlyphAtlas::Font(int size) {
  if (fontPath_.empty()) return nullptr;
  auto it = fonts_.find(size);
  if (it != fonts_.end()) return it->second;
  // A window dragged through many sizes asks for many font sizes; past a few dozen, start again.
  if (fonts_.size() >= kMaxFonts) {
    for (auto& [open, face] : fonts_) TTF_CloseFont(face);
    fonts_.clear();
    full_ = true;  // the glyphs of the closed sizes go with the atlas at the next frame
  }
  TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), size);
  if (font != nullptr) fonts_[size] = font;
  return font;
}

int GlyphAtlas::LineSkip(int size) {
  TTF_Font* font = Font(size);
  return font != nullptr ? TTF_FontLineSkip(font) : size;
}

void GlyphAtlas::BeginFrame() {
  if (!full_) return;
  glyphs_.clear();
  // Packing restarts at 4, clear of the white patch in texels 0 to 2. Clearing glyphs_ ends the
  // life of the pointers Get handed out.
  shelfX_ = shelfY_ = 4;
  shelfHeight_ = 0;
  full_ = false;
}

// Fills rows from left to right with one texel between neighbours. A 10 by 20 glyph placed at (4,
// 4) moves shelfX_ to 15; if it is the tallest of its row, the next row starts at 4 + 20 + 1 = 25.
bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
  if (w + 2 > kSize || h + 2 > kSize) return false;
  if (shelfX_ + w + 1 > kSize) {
    shelfX_ = 4;
    shelfY_ += shelfHeight_ + 1;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + 1 > kSize) {
    full_ = true;
    return false;
  }
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

const GlyphAtlas::Glyph* GlyphAtlas::Get(uint32_t codepoint, int size) {
  const uint64_t key = (static_cast<uint64_t>(size) << 32) | codepoint;
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
  TTF_Font* font = Font(size);
  // full_ is tested after the call to Font because Font itself sets it when it closes the open
  // sizes.
  if (font == nullptr || full_) return nullptr;
  Glyph glyph;
  int minx = 0, maxx = 0, miny = 0, maxy = 0;
  if (TTF_GlyphMetrics32(font, codepoint, &minx, &maxx, &miny, &maxy, &glyph.advance) != 0) return nullptr;
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
  if (rendered == nullptr) {
    // Blank characters (spaces) render nothing but still advance.
    return &(glyphs_[key] = glyph);
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(rendered);
  if (rgba == nullptr) return nullptr;
  int x = 0, y = 0;
  if (!Place(rgba->w, rgba->h, x, y)) {
    SDL_FreeSurface(rgba);
    return nullptr;
  }
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // GL counts the row length in pixels, SDL the pitch in bytes. It goes back to 0 after the upload
  // because the setting belongs to the context and would skew later uploads.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, rgba->w, rgba->h, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glyph.width = rgba->w;
  glyph.height = rgba->h;
  glyph.u0 = static_cast<float>(x) / kSize;
  glyph.v0 = static_cast<float>(y) / kSize;
  glyph.u1 = static_cast<float>(x + rgba->w) / kSize;
  glyph.v1 = static_cast<float>(y + rgba->h) / kSize;
  SDL_FreeSurface(rgba);
  return &(glyphs_[key] = glyph);
}

}  // namespace backend::sdl
