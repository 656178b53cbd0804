// Per-layer bounding-volume trees over Bullet's btDbvt for rays, and beside each tree the same padded bounds
// in one sorted array for box queries, with persistent buffers so queries do not allocate and a stamp per
// slot so a body on several layers is reported once. The tree's nodes lie scattered over the heap, and a box
// walk that missed the cache at every node cost more than its box tests once a few hundred bodies moved
// about. Moves reach a layer when the layer is next asked about.
#include "platform/physics/layer_index.h"

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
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
  // Bounds given by Update and not yet in the trees of `pendingLayers`.
  uint32_t pendingLayers = 0;
  btDbvtVolume pending;
};

// A slot's leaf in one layer's tree, with a copy of its bounds kept beside the others so a move that stays
// inside them does not fetch the scattered node. The box is what box queries see; the node takes it when a
// ray next asks about the layer (`stale` until then).
struct Leaf {
  btDbvtNode* node = nullptr;
  btDbvtVolume box;
  bool stale = false;
};

// A layer's padded bounds in runs, one per column of x their low corner falls in, each sorted by low z: a box
// query looks only at the runs of the columns its box could reach from, each found by one short search,
// instead of fetching a scattered tree node at each step. A search over one column's keys stays in a few cache
// lines where one over the whole layer's wandered over as many as it took steps, once a few hundred bodies
// moved about. Bounds wider than kWide (a floor, the arena's sides) sit apart and are looked at by every query,
// so they do not widen every query's reach.
struct SweepItem {
  float minX, maxX, minY, maxY, minZ, maxZ;
  uint32_t slot;
};

class SweepList {
 public:
  void Insert(uint32_t slot, const btDbvtVolume& box) {
    const SweepItem item = Item(slot, box);
    if (Wide(item)) {
      wide_.push_back(item);
      return;
    }
    Run& run = RunFor(Column(item.minX));
    const uint64_t key = Key(item);
    const size_t at = run.LowerBound(key);
    run.items.insert(run.items.begin() + static_cast<ptrdiff_t>(at), item);
    run.keys.insert(run.keys.begin() + static_cast<ptrdiff_t>(at), key);
    Widen(item);
  }

  void Remove(uint32_t slot, const btDbvtVolume& box) {
    const SweepItem item = Item(slot, box);
    if (Wide(item)) {
      std::erase_if(wide_, [slot](const SweepItem& w) { return w.slot == slot; });
      return;
    }
    const auto run = FindRun(Column(item.minX));
    const size_t at = run->LowerBound(Key(item));
    run->items.erase(run->items.begin() + static_cast<ptrdiff_t>(at));
    run->keys.erase(run->keys.begin() + static_cast<ptrdiff_t>(at));
    if (run->keys.empty()) runs_.erase(run);
  }

  // The entry's bounds were `from` and are `to` now; the item slides to its new place in its run.
  void Move(uint32_t slot, const btDbvtVolume& from, const btDbvtVolume& to) {
    const SweepItem item = Item(slot, to);
    const SweepItem old = Item(slot, from);
    const int32_t column = Column(item.minX);
    if (Wide(item) || Wide(old) || column != Column(old.minX)) {
      Remove(slot, from);
      Insert(slot, to);
      return;
    }
    Run& run = *FindRun(column);
    size_t at = run.LowerBound(Key(old));
    run.items[at] = item;
    run.keys[at] = Key(item);
    Widen(item);
    while (at > 0 && run.keys[at] < run.keys[at - 1]) {
      run.Swap(at, at - 1);
      --at;
    }
    while (at + 1 < run.keys.size() && run.keys[at + 1] < run.keys[at]) {
      run.Swap(at, at + 1);
      ++at;
    }
  }

  template <class Visit>
  void Query(const btVector3& min, const btVector3& max, Visit&& visit) const {
    for (const SweepItem& item : wide_) {
      if (Meets(item, min, max)) visit(item.slot);
    }
    const int32_t first = Column(min.x() - widestX_);
    const int32_t last = Column(max.x());
    const uint64_t from = Key(min.z() - widestZ_, 0);
    const uint64_t end = Key(max.z(), ~0u);
    for (auto run = FirstRunFrom(runs_, first); run != runs_.end() && run->column <= last; ++run) {
      for (size_t i = run->LowerBound(from); i < run->keys.size() && run->keys[i] <= end; ++i) {
        if (Meets(run->items[i], min, max)) visit(run->items[i].slot);
      }
    }
  }

 private:
  static constexpr float kColumn = 8.0f;
  static constexpr float kWide = 16.0f;

  // One column's items by low z, then slot, as one number that orders the same way, with the keys apart: a
  // search reads eight to a cache line, where the items are two.
  struct Run {
    int32_t column;
    std::vector<uint64_t> keys;
    std::vector<SweepItem> items;

    // The first item whose key is not below `key`; a search without branches to mispredict.
    size_t LowerBound(uint64_t key) const {
      const uint64_t* base = keys.data();
      size_t n = keys.size();
      if (n == 0) return 0;
      while (n > 1) {
        const size_t half = n / 2;
        // Arithmetic, not a choice: compilers turn the choice into a jump, mispredicted half the time.
        base += half * static_cast<size_t>(base[half - 1] < key);
        n -= half;
      }
      return static_cast<size_t>(base - keys.data()) + (*base < key ? 1 : 0);
    }
    void Swap(size_t i, size_t j) {
      std::swap(items[i], items[j]);
      std::swap(keys[i], keys[j]);
    }
  };

  static int32_t Column(float x) {
    float column = std::floor(x / kColumn);
    constexpr float kLimit = 1e9f;
    if (!(column > -kLimit)) column = -kLimit;  // NaN too
    if (!(column < kLimit)) column = kLimit;
    return static_cast<int32_t>(column);
  }
  // Floats as unsigned numbers in the same order (NaN aside).
  static uint32_t Ordered(float v) {
    const auto bits = std::bit_cast<uint32_t>(v);
    return (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
  }
  static uint64_t Key(float z, uint32_t slot) { return (static_cast<uint64_t>(Ordered(z)) << 32) | slot; }
  static uint64_t Key(const SweepItem& item) { return Key(item.minZ, item.slot); }
  static SweepItem Item(uint32_t slot, const btDbvtVolume& box) {
    const btVector3& lo = box.Mins();
    const btVector3& hi = box.Maxs();
    return {lo.x(), hi.x(), lo.y(), hi.y(), lo.z(), hi.z(), slot};
  }
  static bool Wide(const SweepItem& item) {
    return !(item.maxX - item.minX <= kWide && item.maxZ - item.minZ <= kWide);
  }
  // The same test as btDbvt's Intersect of two boxes.
  static bool Meets(const SweepItem& item, const btVector3& min, const btVector3& max) {
    return item.minX <= max.x() && item.maxX >= min.x() && item.minY <= max.y() && item.maxY >= min.y() &&
           item.minZ <= max.z() && item.maxZ >= min.z();
  }
  void Widen(const SweepItem& item) {
    widestX_ = std::max(widestX_, item.maxX - item.minX);
    widestZ_ = std::max(widestZ_, item.maxZ - item.minZ);
  }
  // The run of the column, or of the first column after it that has one.
  template <class Runs>
  static auto FirstRunFrom(Runs& runs, int32_t column) -> decltype(runs.begin()) {
    return std::lower_bound(runs.begin(), runs.end(), column,
                            [](const Run& r, int32_t c) { return r.column < c; });
  }
  // The run of a column that holds an item.
  std::vector<Run>::iterator FindRun(int32_t column) {
    const auto run = FirstRunFrom(runs_, column);
    assert(run != runs_.end() && run->column == column && "the item is in its column's run");
    return run;
  }
  Run& RunFor(int32_t column) {
    auto run = FirstRunFrom(runs_, column);
    if (run == runs_.end() || run->column != column) run = runs_.insert(run, Run{column, {}, {}});
    return *run;
  }

  std::vector<Run> runs_;  // by column; none empty
  std::vector<SweepItem> wide_;
  // The widest item ever held in the runs: never shrink, which only lengthens a query's reach.
  float widestX_ = 0.0f;
  float widestZ_ = 0.0f;
};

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

}  // namespace

class LayerIndex::Impl {
 public:
  std::array<btDbvt, kLayers> trees;
  std::array<SweepList, kLayers> sweeps;
  uint32_t occupied = 0;  // layers whose tree has entries
  std::vector<Entry> entries;
  std::array<std::vector<Leaf>, kLayers> leaves;  // per layer, by slot
  // Per layer, the slots whose moves wait for the layer's next query: a layer nobody asks about (hit zones
  // between shots) costs a moving body nothing.
  std::array<std::vector<uint32_t>, kLayers> pending;
  // Per layer, the slots whose box moved since the tree last took it: only rays walk the trees, and box
  // queries come every step (each walking capsule asks about the others), rays at some layers never.
  std::array<std::vector<uint32_t>, kLayers> staleLeaves;
  // Per layer, the rebalancing passes still worth making: about one per leaf after the tree last changed,
  // after which a tree nothing moves in (the NPC layer between rays) is left alone.
  std::array<int, kLayers> passesLeft{};
  std::vector<uint32_t> stamps;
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
      Leaf& leaf = leaves[layer][slot];
      if (leaf.box.Contain(entry.pending)) {
        continue;
      }
      // The padding a tree's update(leaf, volume, margin) gives, so trees and box queries see one box.
      btDbvtVolume volume = entry.pending;
      volume.Expand(btVector3(kMargin, kMargin, kMargin));
      sweeps[layer].Move(slot, leaf.box, volume);
      leaf.box = volume;
      if (!leaf.stale) {
        leaf.stale = true;
        staleLeaves[layer].push_back(slot);
      }
    }
    pending[layer].clear();
  }

  void SettleTree(int layer) {
    for (uint32_t slot : staleLeaves[layer]) {
      Leaf& leaf = leaves[layer][slot];
      if (!leaf.stale) {
        continue;  // removed meanwhile
      }
      leaf.stale = false;
      trees[layer].update(leaf.node, leaf.box);
    }
    staleLeaves[layer].clear();
    Changed(layer);
  }

  void Changed(int layer) { passesLeft[layer] = trees[layer].m_leaves; }

  // Visits the tree of each layer of the mask that has entries, its moves settled first (into the tree too
  // when `forRays`).
  template <class Visit>
  void ForLayers(uint32_t mask, bool forRays, Visit&& visit) {
    for (uint32_t bits = mask & occupied; bits != 0; bits &= bits - 1) {
      const int layer = std::countr_zero(bits);
      if (!pending[layer].empty()) {
        Settle(layer);
      }
      if (forRays && !staleLeaves[layer].empty()) {
        SettleTree(layer);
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
    leaf->dataAsInt = static_cast<int>(slot);
    std::vector<Leaf>& leaves = impl_->leaves[layer];
    if (slot >= leaves.size()) leaves.resize(slot + 1);
    leaves[slot] = {leaf, volume, false};
    impl_->sweeps[layer].Insert(slot, volume);
    impl_->Changed(layer);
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
    Leaf& leaf = impl_->leaves[layer][slot];
    impl_->sweeps[layer].Remove(slot, leaf.box);
    impl_->trees[layer].remove(leaf.node);
    leaf.node = nullptr;
    leaf.stale = false;
    impl_->Changed(layer);
  }
  entry.layers = 0;
}

void LayerIndex::QueryBox(uint32_t mask, glm::vec3 min, glm::vec3 max, std::vector<uint32_t>& out) {
  Collector collector = impl_->Begin(out);
  const btVector3 lo = ToBt(min);
  const btVector3 hi = ToBt(max);
  impl_->ForLayers(mask, false, [&](btDbvt& tree) {
    const auto layer = static_cast<size_t>(&tree - impl_->trees.data());
    impl_->sweeps[layer].Query(lo, hi, [&](uint32_t slot) { collector.Process(slot); });
  });
  // Slot order: the caller's ties (two obstacles met at once) fall the same way whatever the index's layout.
  std::sort(out.begin(), out.end());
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
  impl_->ForLayers(mask, true, [&](btDbvt& tree) {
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
    const int layer = std::countr_zero(bits);
    btDbvt& tree = impl_->trees[layer];
    int& left = impl_->passesLeft[layer];
    if (!tree.m_root || left <= 0) continue;
    const int passes = std::min(left, 1 + tree.m_leaves / 100);
    tree.optimizeIncremental(passes);
    left -= passes;
  }
}

}  // namespace physics
