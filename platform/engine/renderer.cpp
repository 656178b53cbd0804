// World first, UI over it. The world walk composes matrices top-down once per object; the UI walk shares
// its layout with the pointer's hit tests (ui_layout.h).
#include "platform/engine/renderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/camera.h"
#include "platform/engine/canvas.h"
#include "platform/engine/engine.h"
#include "platform/engine/image.h"
#include "platform/engine/light.h"
#include "platform/engine/mesh_renderer.h"
#include "platform/engine/raw_image.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/scrollbar.h"
#include "platform/engine/slider.h"
#include "platform/engine/text.h"
#include "platform/engine/ui_layout.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265f;

// A picture read while nothing drew has no pixels: it is drawn as its colour.
template <class Draw>
void SetTexture(Draw& d, const Texture* texture) {
  if (texture == nullptr || !texture->hasPixels()) return;
  d.rgba = &texture->pixels();
  d.textureWidth = texture->width();
  d.textureHeight = texture->height();
  d.textureId = texture->id();
}

backend::DrawRect RectAt(const UiBox& box, float scale, Color c, float alpha) {
  return {box.x * scale, box.y * scale, box.w * scale, box.h * scale, c.r, c.g, c.b, c.a * alpha};
}

void AddImage(const Image& image, const UiBox& box, float scale, float alpha, bool pressed,
              backend::DrawList& out) {
  Color c = image.color;
  // A held button reads as pushed in.
  if (pressed) c = {c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, c.a};
  backend::DrawRect r = RectAt(box, scale, c, alpha);
  if (image.type == Image::Type::Filled) r.fill = image.fillAmount;
  if (const auto& sprite = image.activeSprite(); sprite && sprite->texture()) {
    const Texture& texture = *sprite->texture();
    SetTexture(r, &texture);
    const Rect part = sprite->rect();
    if (part.width > 0 && part.height > 0 && texture.width() > 0 && texture.height() > 0) {
      // Sprite rectangles count y from the bottom of the texture; texture rows run from the top.
      r.u0 = part.x / texture.width();
      r.u1 = (part.x + part.width) / texture.width();
      r.v0 = 1 - (part.y + part.height) / texture.height();
      r.v1 = 1 - part.y / texture.height();
    }
  }
  out.rects.push_back(r);
}

constexpr Color kLowBar{0.85f, 0.15f, 0.1f, 1};

// A read-out that names a low share (hit points) shows red below it; other bars never do.
bool RunningLow(const Slider& slider, float share) { return share < slider.lowShare; }

// Controls without child graphics of their own get a plain bar: the slider's filled part, the scrollbar's
// handle.
void AddControlBar(const GameObject& object, const UiBox& box, float scale, float alpha,
                   backend::DrawList& out) {
  if (object.transform().childCount() != 0) return;
  const Color bar{0.85f, 0.75f, 0.35f, 1};
  if (auto* slider = object.GetComponent<Slider>(); slider && slider->enabled()) {
    UiBox fill = box;
    const float share = std::clamp(slider->normalizedValue(), 0.0f, 1.0f);
    fill.w *= share;
    out.rects.push_back(RectAt(fill, scale, RunningLow(*slider, share) ? kLowBar : bar, alpha));
  }
  if (auto* scrollbar = object.GetComponent<Scrollbar>(); scrollbar && scrollbar->enabled()) {
    const float size = std::clamp(scrollbar->size, 0.05f, 1.0f), value = scrollbar->value();
    UiBox handle = box;
    if (box.h > box.w) {
      handle.h = box.h * size;
      handle.y = box.y + (box.h - handle.h) * value;
    } else {
      handle.w = box.w * size;
      handle.x = box.x + (box.w - handle.w) * value;
    }
    out.rects.push_back(RectAt(handle, scale, bar, alpha));
  }
}

void BuildUi(Engine& engine, backend::DrawList& out) {
  const float scale = UiScale(engine.backend());
  const GameObject* pressed = engine.uiPointer().pressed();
  ForEachUiElement(engine, [&](GameObject& object, const UiBox& box, const UiElementState& state) {
    if (auto* image = object.GetComponent<Image>(); image && image->enabled()) {
      AddImage(*image, box, scale, state.alpha, &object == pressed, out);
    }
    if (auto* raw = object.GetComponent<RawImage>(); raw && raw->enabled()) {
      backend::DrawRect r = RectAt(box, scale, raw->color, state.alpha);
      SetTexture(r, raw->texture.get());
      out.rects.push_back(r);
    }
    AddControlBar(object, box, scale, state.alpha, out);
    if (auto* text = object.GetComponent<Text>(); text && text->enabled() && !text->text.empty()) {
      out.texts.push_back({text->text, box.x * scale, box.y * scale, box.w * scale, box.h * scale,
                           static_cast<float>(text->fontSize) * scale, text->color.r, text->color.g,
                           text->color.b, text->color.a * state.alpha, static_cast<int>(text->alignment)});
      out.textAfterRect.push_back(out.rects.size());
    }
  });
}

Camera* MainCamera(Engine& engine) {
  for (GameObject* object : engine.FindGameObjectsWithTag("MainCamera")) {
    if (auto* camera = object->GetComponent<Camera>(); camera && camera->enabled()) return camera;
  }
  for (Camera* camera : engine.FindObjectsOfType<Camera>()) {
    if (camera->enabled()) return camera;
  }
  return nullptr;
}

glm::mat4 LocalMatrix(const Transform& t) {
  return glm::translate(glm::mat4(1), t.localPosition) * glm::mat4_cast(t.localRotation) *
         glm::scale(glm::mat4(1), t.localScale);
}

const Component* FindAnimation(const GameObject& object) {
  for (const auto& c : object.components()) {
    if (c->alive() && c->type() != nullptr && c->type()->name == "Animation") return c.get();
  }
  return nullptr;
}

// The clip a model shows: its own animation's while that is on. The kit switches it off when an NPC dies
// and plays "die" on the secondary animation, the last child of the NPC that has one; the model follows it.
const Component* AnimationOf(const GameObject& object) {
  const Component* own = FindAnimation(object);
  if (own == nullptr || own->enabled()) return own;
  const Transform* parent = object.transform().parent();
  if (parent == nullptr || parent->childCount() == 0) return nullptr;
  const Transform* last = parent->GetChild(parent->childCount() - 1);
  if (last == &object.transform()) return nullptr;
  const Component* secondary = FindAnimation(last->gameObject());
  return secondary != nullptr && secondary->enabled() ? secondary : nullptr;
}

std::string Property(const Component& c, const char* name) {
  const FieldInfo* field = c.type()->FindField(name);
  return field != nullptr && field->print ? field->print(&c) : std::string();
}

// A model's offset from its rest pose for a clip `t` seconds in; the phase is spread per model so a squad
// does not bob in step.
glm::mat4 ClipPose(const std::string& clip, float t, float phase) {
  const glm::mat4 one(1);
  if (clip == "walk" || clip == "run") {
    const bool run = clip == "run";
    const float step = std::sin((t + phase) * kPi * (run ? 2.6f : 1.8f) * 2);
    const float bob = std::abs(step) * (run ? 0.07f : 0.04f);
    return glm::rotate(glm::translate(one, {0, bob, 0}), glm::radians(run ? 8.0f : 2.0f), {1, 0, 0}) *
           glm::rotate(one, glm::radians(3.0f * step), {0, 0, 1});
  }
  if (clip == "shoot") {
    const float kick = std::exp(-std::fmod(t, 0.25f) * 18.0f);
    return glm::rotate(glm::translate(one, {0, 0, -0.06f * kick}), glm::radians(-4.0f * kick), {1, 0, 0});
  }
  if (clip == "die") {
    const float fall = std::min(1.0f, t / 0.6f);
    const float eased = fall * fall * (3 - 2 * fall);
    // Falls backwards about the feet, ending flat on the ground.
    return glm::translate(one, {0, 0.15f * eased, 0}) *
           glm::rotate(one, glm::radians(-88.0f * eased), {1, 0, 0});
  }
  return glm::translate(one, {0, 0.01f * std::sin((t + phase) * 2.0f), 0});
}

void Copy(const glm::mat4& m, float* out) { std::copy_n(glm::value_ptr(m), 16, out); }

}  // namespace

glm::mat4 Renderer::Pose(const Component& animation, double now) {
  ClipStart& start = clips_[animation.instanceId()];
  std::string clip = Property(animation, "isPlaying") == "true" ? Property(animation, "current") : "";
  // The dead stay down when the clip is stopped.
  if (clip.empty() && start.clip == "die") clip = "die";
  if (start.seen == 0 || start.clip != clip) {
    start.clip = clip;
    start.time = now;
  }
  start.seen = generation_;
  const float phase = static_cast<float>(animation.instanceId() % 97) * 0.137f;
  return ClipPose(clip, static_cast<float>(now - start.time), phase);
}

// A mesh wholly beyond the far plane belongs to the sky (a moon far away): it is brought in towards the eye
// to just inside that plane, scaled by the same factor, so it covers the same part of the picture.
bool Renderer::PullIntoSky(backend::Mesh mesh, glm::mat4& world) const {
  const Vec3 centre(world[3]);
  // How far the unit mesh reaches from its centre: the plane is ten units across, the rest about one.
  const float reach = mesh == backend::Mesh::Plane ? 7.1f : 1.0f;
  const float radius = reach * std::max({glm::length(Vec3(world[0])), glm::length(Vec3(world[1])),
                                         glm::length(Vec3(world[2]))});
  const float distance = glm::length(centre - eye_);
  if (!(far_ > 0) || distance - radius <= far_) return false;
  const float k = far_ * 0.8f / distance;
  world = glm::translate(glm::mat4(1), eye_) * glm::scale(glm::mat4(1), Vec3(k)) *
          glm::translate(glm::mat4(1), -eye_) * world;
  return true;
}

void Renderer::WalkWorld(GameObject& object, const glm::mat4& parent, double now, backend::DrawList& out) {
  if (!object.activeSelf() || object.GetComponent<Canvas>() != nullptr) return;
  glm::mat4 world = parent * LocalMatrix(object.transform());
  if (const Component* animation = AnimationOf(object)) world = world * Pose(*animation, now);
  if (auto* mesh = object.GetComponent<MeshRenderer>(); mesh && mesh->enabled()) {
    if (auto kind = MeshRenderer::MeshFromName(mesh->mesh)) {
      backend::DrawMesh m;
      m.mesh = *kind;
      glm::mat4 placed = world;
      m.sky = PullIntoSky(*kind, placed);
      Copy(placed, m.model);
      m.r = mesh->color.r, m.g = mesh->color.g, m.b = mesh->color.b, m.a = mesh->color.a;
      SetTexture(m, mesh->texture.get());
      out.meshes.push_back(m);
    }
  }
  // A slider out in the world is a health bar over its owner.
  if (auto* slider = object.GetComponent<Slider>();
      slider && slider->enabled() && !object.GetComponent<RectTransform>()) {
    healthBars_.emplace_back(Vec3(world[3]), slider->normalizedValue());
  }
  for (Transform* child : object.transform().children()) WalkWorld(child->gameObject(), world, now, out);
}

void Renderer::BuildWorld(Engine& engine, backend::DrawList& out) {
  healthBars_.clear();
  Camera* camera = MainCamera(engine);
  if (camera == nullptr) return;
  ++generation_;
  out.hasCamera = true;
  out.sky[0] = camera->skyColor.r, out.sky[1] = camera->skyColor.g, out.sky[2] = camera->skyColor.b;
  const float aspect = static_cast<float>(engine.backend().Width()) /
                       static_cast<float>(std::max(1, engine.backend().Height()));
  const glm::mat4 projection = glm::perspective(
      glm::radians(std::clamp(fieldOfView > 0 ? fieldOfView : camera->fieldOfView, 1.0f, 170.0f)), aspect,
      std::max(camera->near, 0.001f), std::max(camera->far, camera->near + 0.01f));
  // The world's forward is +Z; the view space looks down -Z.
  const glm::mat4 eye = camera->transform().localToWorld();
  const glm::mat4 view =
      glm::scale(glm::mat4(1), {1, 1, -1}) * glm::inverse(glm::translate(glm::mat4(1), Vec3(eye[3])) *
                                                          glm::mat4_cast(camera->transform().rotation()));
  Copy(view, out.view);
  Copy(projection, out.projection);
  eye_ = Vec3(eye[3]);
  far_ = std::max(camera->far, camera->near + 0.01f);
  for (Light* light : engine.FindObjectsOfType<Light>()) {
    if (!light->enabled()) continue;
    const Vec3 d = light->transform().forward();
    out.lightDirection[0] = d.x, out.lightDirection[1] = d.y, out.lightDirection[2] = d.z;
    out.lightColor[0] = light->color.r, out.lightColor[1] = light->color.g,
    out.lightColor[2] = light->color.b;
    out.lightIntensity = light->intensity;
    break;
  }
  const double now = engine.time().timeAsDouble();
  for (GameObject* root : engine.RootObjects()) WalkWorld(*root, glm::mat4(1), now, out);
  std::erase_if(clips_, [this](const auto& entry) { return entry.second.seen != generation_; });
  // Health bars: a short bar above each owner that is in front of the camera, scaled with distance.
  const float width = static_cast<float>(engine.backend().Width());
  const float height = static_cast<float>(engine.backend().Height());
  for (const auto& [position, fraction] : healthBars_) {
    const glm::vec4 clip = projection * view * glm::vec4(position, 1);
    if (clip.w <= 0.1f || fraction <= 0) continue;
    const float x = (clip.x / clip.w * 0.5f + 0.5f) * width, y = (clip.y / clip.w * 0.5f + 0.5f) * height;
    const float w = std::clamp(400 / clip.w, 12.0f, 120.0f), h = std::max(3.0f, w * 0.12f);
    out.rects.push_back({x - w / 2, y, w, h, 0.1f, 0.1f, 0.1f, 0.8f});
    out.rects.push_back({x - w / 2, y, w * std::min(fraction, 1.0f), h, 0.85f, 0.15f, 0.1f, 0.95f});
  }
}

void Renderer::Build(Engine& engine, backend::DrawList& out) {
  glm::mat4 identity(1);
  Copy(identity, out.view);
  Copy(identity, out.projection);
  out.quality = engine.application().GetQualityLevel();
  BuildWorld(engine, out);
  BuildUi(engine, out);
}

void BuildDrawList(Engine& engine, backend::DrawList& out) { engine.renderer().Build(engine, out); }

}  // namespace engine
