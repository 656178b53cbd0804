// Per-layer bounding-volume trees over Bullet's btDbvt, with persistent traversal buffers so queries do not
// allocate, and a stamp per slot so a body on several layers is reported once. The tree's nodes lie scattered
// over the heap, and a walk that misses the cache at every node costs more than its box tests: a layer that
// sits still (the world) is walked as a flat copy laid out in the walk's own order, one that keeps changing
// as the tree with its children fetched ahead. Moves reach a layer's tree when the layer is next asked about.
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
  // Bounds given by Update and not yet in the trees of `pendingLayers`.
  uint32_t pendingLayers = 0;
  btDbvtVolume pending;
};

// One tree node in walk order: a box query that misses the node jumps to `next`, past its subtree.
struct FlatNode {
  btVector3 min;
  btVector3 max;
  int32_t slot;   // a leaf's slot; -1 inside the tree
  uint32_t next;  // the index after this node's subtree
};

// Depth first, the second child before the first, as btDbvt's own box walk visits them, so the results come
// in the same order.
void Flatten(const btDbvtNode* node, std::vector<FlatNode>& out) {
  const size_t at = out.size();
  const bool leaf = node->isleaf();
  out.push_back({node->volume.Mins(), node->volume.Maxs(), leaf ? node->dataAsInt : -1, 0});
  if (!leaf) {
    Flatten(node->childs[1], out);
    Flatten(node->childs[0], out);
  }
  out[at].next = static_cast<uint32_t>(out.size());
}

// The same test as btDbvt's Intersect of two boxes.
bool Meets(const btDbvtVolume& volume, const btVector3& min, const btVector3& max) {
  const btVector3& lo = volume.Mins();
  const btVector3& hi = volume.Maxs();
  return lo.x() <= max.x() && hi.x() >= min.x() && lo.y() <= max.y() && hi.y() >= min.y() &&
         lo.z() <= max.z() && hi.z() >= min.z();
}

bool Meets(const FlatNode& node, const btVector3& min, const btVector3& max) {
  return node.min.x() <= max.x() && node.max.x() >= min.x() && node.min.y() <= max.y() &&
         node.max.y() >= min.y() && node.min.z() <= max.z() && node.max.z() >= min.z();
}

class Collector {
 public:
  Collector(std::vector<uint32_t>& out, std::vector<uint32_t>& stamps, uint32_t stamp)
      : out_(out), stamps_(stamps), stamp_(stamp) {}
  void Process(uint32_t slot) {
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

// btDbvt's box walk (same visiting order), fetching both children as soon as their parent is met: the nodes
// are scattered over the heap, and the walk would otherwise wait on memory at every node.
void WalkTree(const btDbvtNode* root, const btVector3& min, const btVector3& max,
              std::vector<const btDbvtNode*>& stack, Collector& collector) {
  stack.clear();
  stack.push_back(root);
  while (!stack.empty()) {
    const btDbvtNode* node = stack.back();
    stack.pop_back();
    if (!Meets(node->volume, min, max)) continue;
    if (node->isinternal()) {
      __builtin_prefetch(node->childs[0]);
      __builtin_prefetch(node->childs[1]);
      stack.push_back(node->childs[0]);
      stack.push_back(node->childs[1]);
    } else {
      collector.Process(static_cast<uint32_t>(node->dataAsInt));
    }
  }
}

}  // namespace

class LayerIndex::Impl {
 public:
  std::array<btDbvt, kLayers> trees;
  std::array<std::vector<FlatNode>, kLayers> flat;
  uint32_t occupied = 0;   // layers whose tree has entries
  uint32_t flatStale = 0;  // layers whose tree changed since it was last flattened
  // Layers whose entries changed since the last rebalance, and in the interval before it. A layer that keeps
  // changing (movers) is walked as a tree: a flat copy would be out of date before the next query.
  uint32_t changed = 0;
  uint32_t changedBefore = 0;

  void Touch(int layer) {
    flatStale |= 1u << layer;
    changed |= 1u << layer;
  }

  // The layer's flat copy, brought up to date if the layer sits still; null when the tree must be walked.
  const std::vector<FlatNode>* Flat(int layer) {
    const uint32_t bit = 1u << layer;
    if (flatStale & bit) {
      if ((changed | changedBefore) & bit) return nullptr;
      flat[layer].clear();
      Flatten(trees[layer].m_root, flat[layer]);
      flatStale &= ~bit;
    }
    return &flat[layer];
  }
  std::vector<Entry> entries;
  // Per layer, the slots whose moves wait for the layer's next query: a layer nobody asks about (hit zones
  // between shots) costs a moving body nothing.
  std::array<std::vector<uint32_t>, kLayers> pending;
  std::vector<uint32_t> stamps;
  std::vector<const btDbvtNode*> walk;
  uint32_t stamp = 0;
  std::vector<std::pair<const btDbvtNode*, float>> rayStack;

  Collector Begin(std::vector<uint32_t>& out) {
    out.clear();
    if (++stamp == 0) {  // wrapped: old stamps could collide
      std::fill(stamps.begin(), stamps.end(), 0u);
      stamp = 1;
    }
    return Collector(out, stamps, stamp);
  }

  void Settle(int layer) {
    const uint32_t bit = 1u << layer;
    for (uint32_t slot : pending[layer]) {
      Entry& entry = entries[slot];
      if (!(entry.pendingLayers & bit)) {
        continue;  // removed meanwhile
      }
      entry.pendingLayers &= ~bit;
      btDbvtVolume volume = entry.pending;
      if (trees[layer].update(entry.leaves[layer], volume, kMargin)) {
        Touch(layer);
      }
    }
    pending[layer].clear();
  }

  // Visits the tree of each layer of the mask that has entries, its moves settled first.
  template <class Visit>
  void ForLayers(uint32_t mask, Visit&& visit) {
    for (uint32_t bits = mask & occupied; bits != 0; bits &= bits - 1) {
      const int layer = std::countr_zero(bits);
      if (!pending[layer].empty()) {
        Settle(layer);
      }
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
    impl_->Touch(layer);
    leaf->dataAsInt = static_cast<int>(slot);
    entry.leaves[layer] = leaf;
  }
  impl_->occupied |= layers;
}

void LayerIndex::Update(uint32_t slot, glm::vec3 min, glm::vec3 max) {
  Entry& entry = impl_->entries[slot];
  entry.pending = btDbvtVolume::FromMM(ToBt(min), ToBt(max));
  for (uint32_t bits = entry.layers & ~entry.pendingLayers; bits != 0; bits &= bits - 1) {
    impl_->pending[std::countr_zero(bits)].push_back(slot);
  }
  entry.pendingLayers = entry.layers;
}

void LayerIndex::Remove(uint32_t slot) {
  Entry& entry = impl_->entries[slot];
  entry.pendingLayers = 0;
  for (uint32_t bits = entry.layers; bits != 0; bits &= bits - 1) {
    const int layer = std::countr_zero(bits);
    impl_->trees[layer].remove(entry.leaves[layer]);
    impl_->Touch(layer);
    entry.leaves[layer] = nullptr;
  }
  entry.layers = 0;
}

void LayerIndex::QueryBox(uint32_t mask, glm::vec3 min, glm::vec3 max, std::vector<uint32_t>& out) {
  Collector collector = impl_->Begin(out);
  const btVector3 lo = ToBt(min);
  const btVector3 hi = ToBt(max);
  impl_->ForLayers(mask, [&](btDbvt& tree) {
    const std::vector<FlatNode>* flat = impl_->Flat(static_cast<int>(&tree - impl_->trees.data()));
    if (flat == nullptr) {
      WalkTree(tree.m_root, lo, hi, impl_->walk, collector);
      return;
    }
    const std::vector<FlatNode>& nodes = *flat;
    for (size_t i = 0; i < nodes.size();) {
      const FlatNode& node = nodes[i];
      if (!Meets(node, lo, hi)) {
        i = node.next;
        continue;
      }
      if (node.slot >= 0) collector.Process(static_cast<uint32_t>(node.slot));
      ++i;
    }
  });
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
  // Moves still waiting stay waiting: rebalancing does not need them.
  for (uint32_t bits = impl_->occupied; bits != 0; bits &= bits - 1) {
    btDbvt& tree = impl_->trees[std::countr_zero(bits)];
    if (tree.m_root) tree.optimizeIncremental(1 + tree.m_leaves / 100);
  }
  // Rebalancing moves leaves about.
  impl_->flatStale |= impl_->occupied;
  impl_->changedBefore = impl_->changed;
  impl_->changed = 0;
}

}  // namespace physics
