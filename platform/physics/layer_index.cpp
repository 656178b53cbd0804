// Per-layer bounding-volume trees over Bullet's btDbvt, with persistent traversal stacks so queries do not
// allocate, and a stamp per slot so a body on several layers is reported once.
#include "platform/physics/layer_index.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

namespace physics {
namespace {

// Padding on stored bounds: a walking capsule re-enters its tree every few steps instead of every step.
constexpr float kMargin = 0.2f;
constexpr int kLayers = 32;

btVector3 ToBt(glm::vec3 v) { return {v.x, v.y, v.z}; }

struct Ray {
  glm::vec3 origin;
  glm::vec3 inverse;  // of the direction; huge where a component is zero
};

// Where the ray enters the box, if it does before `reach`.
bool EntersBox(const Ray& ray, const btDbvtVolume& box, float reach, float& enter) {
  float lo = 0.0f;
  float hi = reach;
  const btVector3& mins = box.Mins();
  const btVector3& maxs = box.Maxs();
  for (int i = 0; i < 3; ++i) {
    float t1 = (mins[i] - ray.origin[i]) * ray.inverse[i];
    float t2 = (maxs[i] - ray.origin[i]) * ray.inverse[i];
    if (t1 > t2) {
      std::swap(t1, t2);
    }
    lo = std::max(lo, t1);
    hi = std::min(hi, t2);
    if (lo > hi) {
      return false;
    }
  }
  enter = lo;
  return true;
}

struct Entry {
  uint32_t layers = 0;
  std::array<btDbvtNode*, kLayers> leaves{};
};

class Collector final : public btDbvt::ICollide {
 public:
  Collector(std::vector<uint32_t>& out, std::vector<uint32_t>& stamps, uint32_t stamp)
      : out_(out), stamps_(stamps), stamp_(stamp) {}
  void Process(const btDbvtNode* leaf) override {
    const auto slot = static_cast<uint32_t>(leaf->dataAsInt);
    if (FirstVisit(slot)) {
      out_.push_back(slot);
    }
  }
  bool FirstVisit(uint32_t slot) {
    if (stamps_[slot] == stamp_) {
      return false;
    }
    stamps_[slot] = stamp_;
    return true;
  }

 private:
  std::vector<uint32_t>& out_;
  std::vector<uint32_t>& stamps_;
  uint32_t stamp_;
};

}  // namespace

class LayerIndex::Impl {
 public:
  std::array<btDbvt, kLayers> trees;
  uint32_t occupied = 0;  // layers whose tree has entries
  std::vector<Entry> entries;
  std::vector<uint32_t> stamps;
  uint32_t stamp = 0;
  btNodeStack stack;
  std::vector<std::pair<const btDbvtNode*, float>> rayStack;

  Collector Begin(std::vector<uint32_t>& out) {
    out.clear();
    if (++stamp == 0) {  // wrapped: old stamps could collide
      std::fill(stamps.begin(), stamps.end(), 0u);
      stamp = 1;
    }
    return Collector(out, stamps, stamp);
  }

  template <class Visit>
  void ForLayers(uint32_t mask, Visit&& visit) {
    for (uint32_t bits = mask & occupied; bits != 0; bits &= bits - 1) {
      const int layer = std::countr_zero(bits);
      if (trees[layer].m_root) {
        visit(trees[layer]);
      }
    }
  }
};

LayerIndex::LayerIndex() : impl_(std::make_unique<Impl>()) {}
LayerIndex::~LayerIndex() = default;

void LayerIndex::Insert(uint32_t slot, uint32_t layers, glm::vec3 min, glm::vec3 max) {
  if (slot >= impl_->entries.size()) {
    impl_->entries.resize(slot + 1);
    impl_->stamps.resize(slot + 1, 0u);
  }
  Entry& entry = impl_->entries[slot];
  entry.layers = layers;
  btDbvtVolume volume = btDbvtVolume::FromMM(ToBt(min), ToBt(max));
  volume.Expand(btVector3(kMargin, kMargin, kMargin));
  for (uint32_t bits = layers; bits != 0; bits &= bits - 1) {
    const int layer = std::countr_zero(bits);
    btDbvtNode* leaf = impl_->trees[layer].insert(volume, nullptr);
    leaf->dataAsInt = static_cast<int>(slot);
    entry.leaves[layer] = leaf;
  }
  impl_->occupied |= layers;
}

void LayerIndex::Update(uint32_t slot, glm::vec3 min, glm::vec3 max) {
  Entry& entry = impl_->entries[slot];
  const btDbvtVolume exact = btDbvtVolume::FromMM(ToBt(min), ToBt(max));
  for (uint32_t bits = entry.layers; bits != 0; bits &= bits - 1) {
    const int layer = std::countr_zero(bits);
    btDbvtVolume volume = exact;
    impl_->trees[layer].update(entry.leaves[layer], volume, kMargin);
  }
}

void LayerIndex::Remove(uint32_t slot) {
  Entry& entry = impl_->entries[slot];
  for (uint32_t bits = entry.layers; bits != 0; bits &= bits - 1) {
    const int layer = std::countr_zero(bits);
    impl_->trees[layer].remove(entry.leaves[layer]);
    entry.leaves[layer] = nullptr;
  }
  entry.layers = 0;
}

void LayerIndex::QueryBox(uint32_t mask, glm::vec3 min, glm::vec3 max, std::vector<uint32_t>& out) {
  Collector collector = impl_->Begin(out);
  const btDbvtVolume volume = btDbvtVolume::FromMM(ToBt(min), ToBt(max));
  impl_->ForLayers(
      mask, [&](btDbvt& tree) { tree.collideTVNoStackAlloc(tree.m_root, volume, impl_->stack, collector); });
}

void LayerIndex::TraceRay(uint32_t mask, glm::vec3 origin, glm::vec3 unitDirection, float maxDistance,
                          const std::function<float(uint32_t, float)>& visit) {
  Ray ray{origin, glm::vec3(0.0f)};
  for (int i = 0; i < 3; ++i) {
    ray.inverse[i] = unitDirection[i] == 0.0f ? 1e30f : 1.0f / unitDirection[i];
  }
  std::vector<uint32_t> unused;
  Collector seen = impl_->Begin(unused);
  float reach = maxDistance;
  auto& stack = impl_->rayStack;
  impl_->ForLayers(mask, [&](btDbvt& tree) {
    float enter;
    if (!EntersBox(ray, tree.m_root->volume, reach, enter)) {
      return;
    }
    stack.clear();
    stack.emplace_back(tree.m_root, enter);
    while (!stack.empty()) {
      const auto [node, at] = stack.back();
      stack.pop_back();
      if (at > reach) {
        continue;
      }
      if (node->isleaf()) {
        const auto slot = static_cast<uint32_t>(node->dataAsInt);
        if (seen.FirstVisit(slot)) {
          reach = std::min(reach, visit(slot, reach));
        }
        continue;
      }
      float near0;
      float near1;
      const bool hit0 = EntersBox(ray, node->childs[0]->volume, reach, near0);
      const bool hit1 = EntersBox(ray, node->childs[1]->volume, reach, near1);
      // The nearer child goes on top, so hits come early and prune the farther one.
      if (hit0 && hit1 && near0 <= near1) {
        stack.emplace_back(node->childs[1], near1);
        stack.emplace_back(node->childs[0], near0);
      } else if (hit0 && hit1) {
        stack.emplace_back(node->childs[0], near0);
        stack.emplace_back(node->childs[1], near1);
      } else if (hit0) {
        stack.emplace_back(node->childs[0], near0);
      } else if (hit1) {
        stack.emplace_back(node->childs[1], near1);
      }
    }
  });
}

void LayerIndex::Rebalance() {
  impl_->ForLayers(impl_->occupied, [](btDbvt& tree) { tree.optimizeIncremental(1 + tree.m_leaves / 100); });
}

}  // namespace physics
