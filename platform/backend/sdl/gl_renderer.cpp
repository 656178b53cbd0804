// One shader pair for the world, one for the UI. The same GLSL text compiles as 3.30 core and as ES 3.00;
// only the first lines differ. The world is built in the game's left-handed terms (+Z forward); the view
// matrix mirrors Z, so front faces arrive clockwise.
#include "platform/backend/sdl/gl_renderer.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/type_ptr.hpp>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "platform/backend/sdl/primitive_mesh.h"

namespace backend::sdl {
namespace {

const char* const kWorldVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormal;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec2 vUv;
out vec3 vWorld;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormal * aNormal;
  vUv = aUv;
  gl_Position = uViewProjection * world;
}
)";

const char* const kWorldFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec3 vWorld;
uniform vec4 uColor;
uniform float uTextured;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSky;
uniform vec3 uEye;
uniform float uUnlit;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  vec4 base = uColor;
  if (uTextured > 0.5) base *= texture(uTexture, vUv);
  if (uUnlit > 0.5) {
    fragColor = base;
    return;
  }
  float direct = max(dot(n, -uLightDirection), 0.0);
  // Light from the sky above, a little from the ground below.
  vec3 ambient = mix(vec3(0.18, 0.17, 0.16), uSky * 0.55 + vec3(0.12), n.y * 0.5 + 0.5);
  vec3 lit = base.rgb * (ambient + direct * uLightColor);
  float fog = clamp((length(vWorld - uEye) - 60.0) / 240.0, 0.0, 0.7);
  fragColor = vec4(mix(lit, uSky, fog), base.a);
}
)";

const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

GLuint Compile(GLenum stage, const std::string& header, const char* body, std::string& error) {
  GLuint shader = glCreateShader(stage);
  const std::string text = header + body;
  const char* source = text.c_str();
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = std::string("shader does not compile: ") + log;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint Link(const std::string& header, const char* vertex, const char* fragment, std::string& error) {
  GLuint vs = Compile(GL_VERTEX_SHADER, header, vertex, error);
  if (vs == 0) return 0;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, header, fragment, error);
  if (fs == 0) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    error = std::string("shaders do not link: ") + log;
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

// Share of the window's pixels the world is drawn at, by quality level.
float RenderScale(int quality) { return quality <= 0 ? 0.5f : quality == 1 ? 0.75f : 1.0f; }

bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

}  // namespace

GlRenderer::~GlRenderer() {
  for (auto& lods : meshes_) {
    for (auto& m : lods) {
      glDeleteBuffers(1, &m.vbo);
      glDeleteVertexArrays(1, &m.vao);
    }
  }
  for (auto& [id, t] : textures_) glDeleteTextures(1, &t.name);
  glDeleteBuffers(1, &uiVbo_);
  glDeleteVertexArrays(1, &uiVao_);
  if (target_.fbo != 0) {
    glDeleteFramebuffers(1, &target_.fbo);
    glDeleteRenderbuffers(1, &target_.color);
    glDeleteRenderbuffers(1, &target_.depth);
  }
  glDeleteProgram(worldProgram_);
  glDeleteProgram(uiProgram_);
}

bool GlRenderer::Create(bool es, const std::string& fontPath, std::string& error, std::string& fontError) {
  const std::string header = es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
  worldProgram_ = Link(header, kWorldVertex, kWorldFragment, error);
  if (worldProgram_ == 0) return false;
  uiProgram_ = Link(header, kUiVertex, kUiFragment, error);
  if (uiProgram_ == 0) return false;
  auto at = [this](const char* name) { return glGetUniformLocation(worldProgram_, name); };
  world_ = {at("uModel"),    at("uNormal"),         at("uViewProjection"), at("uColor"),
            at("uTextured"), at("uLightDirection"), at("uLightColor"),     at("uSky"),
            at("uEye"),      at("uUnlit")};
  uiScreen_ = glGetUniformLocation(uiProgram_, "uScreen");
  glUseProgram(worldProgram_);
  glUniform1i(glGetUniformLocation(worldProgram_, "uTexture"), 0);
  glUseProgram(uiProgram_);
  glUniform1i(glGetUniformLocation(uiProgram_, "uTexture"), 0);

  glGenVertexArrays(1, &uiVao_);
  glGenBuffers(1, &uiVbo_);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, r)));
  glBindVertexArray(0);
  if (!atlas_.Create(fontPath, fontError) && atlas_.texture() == 0) {
    error = "cannot create the glyph atlas";
    return false;
  }
  const GLenum status = glGetError();
  if (status != GL_NO_ERROR) {
    error = "OpenGL error " + std::to_string(status) + " while setting up";
    return false;
  }
  return true;
}

const GlRenderer::MeshBuffer& GlRenderer::MeshFor(Mesh mesh, int quality) {
  MeshBuffer& m = meshes_[quality <= 0 ? 0 : 1][static_cast<size_t>(mesh)];
  if (m.vao != 0) return m;
  const std::vector<MeshVertex> vertices = BuildPrimitive(mesh, quality <= 0 ? 10 : 24);
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
               vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, nx)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, u)));
  glBindVertexArray(0);
  m.count = static_cast<GLsizei>(vertices.size());
  return m;
}

GLuint GlRenderer::TextureFor(uint64_t id, const std::vector<uint8_t>* rgba, int w, int h) {
  if (rgba == nullptr || w <= 0 || h <= 0 || rgba->size() < static_cast<size_t>(w) * h * 4) return 0;
  CachedTexture& cached = textures_[id];
  cached.lastUsed = frame_;
  if (cached.name != 0) return cached.name;
  glGenTextures(1, &cached.name);
  glBindTexture(GL_TEXTURE_2D, cached.name);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return cached.name;
}

void GlRenderer::UseTarget(int width, int height) {
  if (target_.fbo != 0 && target_.width == width && target_.height == height) {
    glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo);
    return;
  }
  if (target_.fbo == 0) {
    glGenFramebuffers(1, &target_.fbo);
    glGenRenderbuffers(1, &target_.color);
    glGenRenderbuffers(1, &target_.depth);
  }
  target_.width = width;
  target_.height = height;
  glBindRenderbuffer(GL_RENDERBUFFER, target_.color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, target_.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target_.color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target_.depth);
}

void GlRenderer::Draw(const DrawList& frame, int width, int height) {
  ++frame_;
  drawCalls_ = 0;
  atlas_.BeginFrame();
  DrawWorld(frame, width, height);
  DrawUi(frame, width, height);
  // Textures no frame has shown for a while (an unloaded scene's) go.
  if (frame_ % 600 == 0) {
    std::erase_if(textures_, [this](auto& entry) {
      if (frame_ - entry.second.lastUsed < 600) return false;
      glDeleteTextures(1, &entry.second.name);
      return true;
    });
  }
}

void GlRenderer::DrawWorld(const DrawList& frame, int width, int height) {
  const float scale = frame.hasCamera ? RenderScale(frame.quality) : 1.0f;
  const int w = std::max(1, static_cast<int>(std::lround(width * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(height * scale)));
  if (scale < 1) {
    UseTarget(w, h);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glViewport(0, 0, w, h);
  glClearColor(frame.sky[0], frame.sky[1], frame.sky[2], 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (frame.hasCamera && !frame.meshes.empty()) DrawMeshes(frame);
  if (scale < 1) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, w, h, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  glViewport(0, 0, width, height);
}

void GlRenderer::DrawMeshes(const DrawList& frame) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  glUseProgram(worldProgram_);
  const glm::mat4 view = glm::make_mat4(frame.view);
  const glm::mat4 viewProjection = glm::make_mat4(frame.projection) * view;
  const glm::vec3 eye = glm::vec3(glm::inverse(view)[3]);
  glUniformMatrix4fv(world_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glm::vec3 light = glm::make_vec3(frame.lightDirection);
  light = glm::length(light) > 0 ? glm::normalize(light) : glm::vec3(0, -1, 0);
  glUniform3fv(world_.lightDirection, 1, glm::value_ptr(light));
  const glm::vec3 lightColor = glm::make_vec3(frame.lightColor) * frame.lightIntensity;
  glUniform3fv(world_.lightColor, 1, glm::value_ptr(lightColor));
  glUniform3fv(world_.sky, 1, frame.sky);
  glUniform3fv(world_.eye, 1, glm::value_ptr(eye));
  glActiveTexture(GL_TEXTURE0);
  // The sky's meshes first, behind all and as they are, then the opaque meshes, then the see-through ones.
  for (int pass = 0; pass < 3; ++pass) {
    const bool sky = pass == 0;
    glUniform1f(world_.unlit, sky ? 1.0f : 0.0f);
    if (sky || pass == 2) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    } else {
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
    }
    GLuint boundVao = 0;
    for (const DrawMesh& m : frame.meshes) {
      if (m.a <= 0 || m.sky != sky || (!sky && (m.a < 0.999f) != (pass == 2))) continue;
      const MeshBuffer& buffer = MeshFor(m.mesh, frame.quality);
      if (buffer.vao != boundVao) glBindVertexArray(boundVao = buffer.vao);
      const glm::mat4 model = glm::make_mat4(m.model);
      const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
      glUniformMatrix4fv(world_.model, 1, GL_FALSE, m.model);
      glUniformMatrix3fv(world_.normal, 1, GL_FALSE, glm::value_ptr(normal));
      glUniform4f(world_.color, m.r, m.g, m.b, m.a);
      const GLuint texture = TextureFor(m.textureId, m.rgba, m.textureWidth, m.textureHeight);
      glUniform1f(world_.textured, texture != 0 ? 1.0f : 0.0f);
      if (texture != 0) glBindTexture(GL_TEXTURE_2D, texture);
      glDrawArrays(GL_TRIANGLES, 0, buffer.count);
      ++drawCalls_;
    }
  }
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
}

void GlRenderer::DrawUi(const DrawList& frame, int width, int height) {
  vertices_.clear();
  batches_.clear();
  batchTexture_ = atlas_.texture();
  batchStart_ = 0;
  size_t text = 0;
  for (size_t i = 0; i <= frame.rects.size(); ++i) {
    for (; text < frame.texts.size() && text < frame.textAfterRect.size() && frame.textAfterRect[text] <= i;
         ++text) {
      AddText(frame.texts[text]);
    }
    if (i < frame.rects.size()) AddRect(frame.rects[i]);
  }
  Flush();
  if (vertices_.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(uiProgram_);
  glUniform2f(uiScreen_, static_cast<float>(width), static_cast<float>(height));
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(UiVertex)),
               vertices_.data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  for (const Batch& b : batches_) {
    glBindTexture(GL_TEXTURE_2D, b.texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    ++drawCalls_;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

void GlRenderer::Flush() {
  if (vertices_.size() > batchStart_)
    batches_.push_back({batchTexture_, batchStart_, vertices_.size() - batchStart_});
  batchStart_ = vertices_.size();
}

void GlRenderer::AddQuad(GLuint texture, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                         float v1, const float* rgba) {
  if (texture != batchTexture_) {
    Flush();
    batchTexture_ = texture;
  }
  const float r = rgba[0], g = rgba[1], b = rgba[2], a = rgba[3];
  // y0 is the bottom edge; v0 the texture's upper row.
  const UiVertex bl{x0, y0, u0, v1, r, g, b, a}, br{x1, y0, u1, v1, r, g, b, a};
  const UiVertex tr{x1, y1, u1, v0, r, g, b, a}, tl{x0, y1, u0, v0, r, g, b, a};
  vertices_.insert(vertices_.end(), {bl, br, tr, bl, tr, tl});
}

void GlRenderer::AddRect(const DrawRect& rect) {
  if (rect.a <= 0 || rect.width <= 0 || rect.height <= 0 || rect.fill <= 0) return;
  const float fill = std::min(rect.fill, 1.0f);
  const float color[4] = {rect.r, rect.g, rect.b, rect.a};
  const GLuint texture = TextureFor(rect.textureId, rect.rgba, rect.textureWidth, rect.textureHeight);
  if (texture == 0) {
    const float u = atlas_.whiteU(), v = atlas_.whiteV();
    AddQuad(atlas_.texture(), rect.x, rect.y, rect.x + rect.width * fill, rect.y + rect.height, u, v, u, v,
            color);
    return;
  }
  AddQuad(texture, rect.x, rect.y, rect.x + rect.width * fill, rect.y + rect.height, rect.u0, rect.v0,
          rect.u0 + (rect.u1 - rect.u0) * fill, rect.v1, color);
}

// Lines of `chars`: broken at '\n', and where the next word (or CJK character) would leave `boxWidth`.
std::vector<GlRenderer::Line> GlRenderer::WrapLines(const std::u32string& chars, int size, float boxWidth) {
  std::vector<Line> lines;
  auto advance = [&](char32_t c) {
    const GlyphAtlas::Glyph* g = atlas_.Get(c, size);
    return g != nullptr ? static_cast<float>(g->advance) : 0.0f;
  };
  size_t begin = 0;
  float width = 0;
  size_t lastBreak = std::u32string::npos;
  float widthAtBreak = 0;
  for (size_t i = 0; i < chars.size(); ++i) {
    const char32_t c = chars[i];
    if (c == '\n') {
      lines.push_back({begin, i, width});
      begin = i + 1;
      width = 0;
      lastBreak = std::u32string::npos;
      continue;
    }
    if (c == ' ' || IsCjk(c)) {
      lastBreak = i;
      widthAtBreak = width;
    }
    const float a = advance(c);
    if (width + a > boxWidth && width > 0 && boxWidth > 0) {
      const bool atBreak = lastBreak != std::u32string::npos && lastBreak > begin;
      lines.push_back({begin, atBreak ? lastBreak : i, atBreak ? widthAtBreak : width});
      // A space the line broke at belongs to neither line.
      begin = atBreak && chars[lastBreak] == ' ' ? lastBreak + 1 : (atBreak ? lastBreak : i);
      width = 0;
      for (size_t k = begin; k < i; ++k) width += advance(chars[k]);
      lastBreak = std::u32string::npos;
      if (i < begin) continue;
    }
    width += a;
  }
  lines.push_back({begin, chars.size(), width});
  return lines;
}

void GlRenderer::AddText(const DrawText& text) {
  if (text.a <= 0 || !atlas_.hasFont()) return;
  const int size = std::clamp(static_cast<int>(std::lround(text.size)), 4, 256);
  const std::u32string chars = DecodeUtf8(text.text);
  const std::vector<Line> lines = WrapLines(chars, size, text.width);
  const float skip = static_cast<float>(atlas_.LineSkip(size));
  float top = text.y + text.height / 2 + skip * static_cast<float>(lines.size()) / 2;
  const float color[4] = {text.r, text.g, text.b, text.a};
  for (const Line& line : lines) {
    float x = text.align == 1   ? text.x + (text.width - line.width) / 2
              : text.align == 2 ? text.x + text.width - line.width
                                : text.x;
    x = std::floor(x);
    const float lineTop = std::floor(top);
    for (size_t i = line.begin; i < line.end; ++i) {
      const GlyphAtlas::Glyph* g = atlas_.Get(chars[i], size);
      if (g == nullptr) continue;
      if (g->width > 0) {
        AddQuad(atlas_.texture(), x, lineTop - static_cast<float>(g->height),
                x + static_cast<float>(g->width), lineTop, g->u0, g->v0, g->u1, g->v1, color);
      }
      x += static_cast<float>(g->advance);
    }
    top -= skip;
  }
}

bool GlRenderer::SavePng(const std::string& path, int width, int height, std::string& error) {
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL's rows run bottom to top; PNG's top to bottom.
  std::vector<uint8_t> flipped(pixels.size());
  const size_t row = static_cast<size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    std::copy_n(&pixels[static_cast<size_t>(height - 1 - y) * row], row,
                &flipped[static_cast<size_t>(y) * row]);
  }
  for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
  if (stbi_write_png(path.c_str(), width, height, 4, flipped.data(), static_cast<int>(row)) == 0) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace backend::sdl
