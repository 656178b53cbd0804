// A fading bullet mark left where a shot met the world, usually below what it hit. It names its own root
// object and transform (a pooled decal may sit below a holder), stays `lifetime` seconds, fades over
// `fadeTime` and then goes back to the pool.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"

namespace kit {

class BulletMark : public engine::Component {
 public:
  engine::Handle<engine::GameObject> rootObject;  // this object when not set
  float lifetime = 8;
  float fadeTime = 2;
  float alpha = 1;  // 1 opaque to 0 gone, for the renderer

  engine::GameObject& root() const { return rootObject ? *rootObject : gameObject(); }
  engine::Transform& rootTransform() const { return root().transform(); }

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  double shownAt_ = 0;
};

}  // namespace kit
