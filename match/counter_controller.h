// CounterController: the 3-2-1 countdown object copied at kick-off. Each number grows smoothly
// for a third of the countdown, then the object removes itself.
#pragma once

#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/render.h"
#include "engine/texture.h"

class CounterController : public engine::ComponentOf<CounterController> {
 public:
  std::vector<engine::TexturePtr> number;
  bool runOnce = false;
  engine::Vec3 startingScale{2, 2.65f, 0.001f};
  engine::Vec3 targetScale{3, 4, 0.001f};
  // A beep with each number, on the object's own sound source (optional).
  engine::ClipPtr beep;

  void awake() override;
  void update() override;

 private:
  engine::Routine countdown();
  engine::Routine animate();
  void grow();
  void show(int i);

  // The renderer that shows the number: on the object or one of its children.
  engine::Ref<engine::Renderer> renderer_;
};
