#include "scenery/boarder_scaler.h"

#include "engine/camera.h"
#include "engine/object.h"

void BoarderScaler::start() { setScaleBorder(); }

// Only x comes from the camera (the match controller has sized it by now); the height and depth
// of the borders are fixed.
void BoarderScaler::setScaleBorder() {
  engine::Camera* cam = engine::Camera::main();
  borderLeft->transform().set_position(cam->viewport_to_world_point({0, 0.5f, 0}));
  borderLeft->transform().set_position({borderLeft->transform().position().x, 2.14f, -1});
  borderRight->transform().set_position(cam->viewport_to_world_point({1, 0.5f, 0}));
  borderRight->transform().set_position({borderRight->transform().position().x, 2.14f, -1});
}
