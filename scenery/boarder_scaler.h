// BoarderScaler: puts the two pitch borders at the left and right edges of the camera's view.
#pragma once

#include "engine/component.h"

class BoarderScaler : public engine::ComponentOf<BoarderScaler> {
 public:
  engine::Ref<engine::Object> borderLeft, borderRight;

  void start() override;  // setScaleBorder
  void setScaleBorder();
  // The view's edges move with a resized window: the borders follow.
  void on_frame_resized() override { setScaleBorder(); }
};
