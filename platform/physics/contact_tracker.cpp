// Begin detection by a merge of this step's sorted touching pairs with the previous step's.
#include "platform/physics/contact_tracker.h"

#include <algorithm>

namespace physics {
namespace {

// A type of its own rather than a function pointer, so the sort inlines it.
struct PairLess {
  bool operator()(const ContactEvent& x, const ContactEvent& y) const {
    return std::pair(x.bodyA, x.bodyB) < std::pair(y.bodyA, y.bodyB);
  }
};

}  // namespace

void ContactTracker::BeginStep() {
  touching_.clear();
  begins_.clear();
}

void ContactTracker::Touch(BodyId a, BodyId b, bool isTriggerPair, glm::vec3 point) {
  if (b < a) {
    std::swap(a, b);
  }
  touching_.push_back({a, b, isTriggerPair, point});
}

void ContactTracker::EndStep() {
  std::sort(touching_.begin(), touching_.end(), PairLess{});
  auto before = previous_.begin();
  for (const ContactEvent& touch : touching_) {
    const auto key = std::pair(touch.bodyA, touch.bodyB);
    while (before != previous_.end() && *before < key) {
      ++before;
    }
    if (before == previous_.end() || *before != key) {
      begins_.push_back(touch);
    }
  }
  previous_.clear();
  for (const ContactEvent& touch : touching_) {
    previous_.emplace_back(touch.bodyA, touch.bodyB);
  }
}

}  // namespace physics
