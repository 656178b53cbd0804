// Draws a backend::DrawList with OpenGL 3.3 core or OpenGL ES 3.0: the world's primitive meshes, lit by
// one directional light over the sky colour, at a render scale set by the quality level; then the UI as
// batched quads (one draw call per run of quads that share a texture; plain rectangles and text share the
// glyph atlas). Needs a current GL context for its whole life.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/sdl/gl_api.h"
#include "platform/backend/sdl/glyph_atlas.h"

namespace backend::sdl {

class GlRenderer {
 public:
  GlRenderer() = default;
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Compiles the shaders (`es`: the GLSL ES 3.00 header) and builds the meshes; false with `error` set
  // when the context cannot. A font that fails to open is reported in `fontError`; text is then skipped.
  bool Create(bool es, const std::string& fontPath, std::string& error, std::string& fontError);

  void Draw(const DrawList& frame, int width, int height);
  // The picture just drawn (before the buffer swap) as a PNG; false with `error` set.
  bool SavePng(const std::string& path, int width, int height, std::string& error);

  int lastDrawCalls() const { return drawCalls_; }

 private:
  struct MeshBuffer {
    GLuint vao = 0, vbo = 0;
    GLsizei count = 0;
  };
  struct UiVertex {
    float x, y, u, v;
    float r, g, b, a;
  };
  struct Target {  // the world's offscreen picture at a reduced render scale
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
  };
  void DrawWorld(const DrawList& frame, int width, int height);
  void DrawMeshes(const DrawList& frame);
  void DrawUi(const DrawList& frame, int width, int height);
  void AddRect(const DrawRect& rect);
  void AddText(const DrawText& text);
  struct Line {
    size_t begin, end;  // code points [begin, end)
    float width;
  };
  std::vector<Line> WrapLines(const std::u32string& chars, int size, float boxWidth);
  void Flush();
  void AddQuad(GLuint texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
               const float* rgba);
  GLuint TextureFor(uint64_t id, const std::vector<uint8_t>* rgba, int w, int h);
  void UseTarget(int width, int height);
  const MeshBuffer& MeshFor(Mesh mesh, int quality);

  GLuint worldProgram_ = 0, uiProgram_ = 0;
  struct {
    GLint model, normal, viewProjection, color, textured, lightDirection, lightColor, sky, eye, unlit;
  } world_{};
  GLint uiScreen_ = -1;
  // Two levels of detail per primitive: [0] for quality 0, [1] otherwise.
  std::array<std::array<MeshBuffer, 6>, 2> meshes_{};
  GLuint uiVao_ = 0, uiVbo_ = 0;
  GlyphAtlas atlas_;
  std::vector<UiVertex> vertices_;
  struct Batch {
    GLuint texture;
    size_t first, count;
  };
  std::vector<Batch> batches_;
  GLuint batchTexture_ = 0;
  size_t batchStart_ = 0;
  int drawCalls_ = 0;
  struct CachedTexture {
    GLuint name = 0;
    int lastUsed = 0;
  };
  std::unordered_map<uint64_t, CachedTexture> textures_;
  int frame_ = 0;
  Target target_;
};

}  // namespace backend::sdl
