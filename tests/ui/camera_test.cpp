// The main camera's projections between world, screen pixels and viewport, at several frame
// shapes, camera sizes and positions, upright and rolled.
#include <cmath>

#include "ui_fixture.h"

using namespace engine;

namespace {

// One camera setup to test: the frame in pixels, the orthographic size (half the visible height in
// world units), the world position, and the roll in degrees about z.
struct View {
  Vec2 frame;
  float size;
  Vec3 position;
  float roll;
};

// The tag matters as much as the component: the tests fetch the camera back through
// Camera::main(), which finds it by "MainCamera".
Camera& add_camera(Scene& s, const View& v) {
  Object& o = s.create("Main Camera");
  o.set_tag("MainCamera");
  o.transform().set_position(v.position);
  o.transform().set_euler_angles({0, 0, v.roll});
  auto& c = o.add_component<Camera>();
  c.orthographic_size = v.size;
  return c;
}

// The tolerance bounds the straight-line distance between the points, not each axis on its own.
testing::AssertionResult near3(Vec3 a, Vec3 b, float tol) {
  if ((a - b).length() <= tol) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                     << ", " << b.y << ", " << b.z << ")";
}

// Only rows with a roll of exactly 0 take part in the view-span test below, so keep at least one
// of them.
const View kViews[] = {
    {{1280, 720}, 5, {0, 0, -10}, 0},
    {{2340, 1080}, 5, {1.5f, -0.5f, -10}, 0},
    {{1024, 768}, 3, {0, 0, -10}, 1.2f},
    {{720, 1280}, 7.5f, {-2, 1, -10}, -0.8f},
    {{2340, 1080}, 4.25f, {0.3f, 0.2f, -10}, 90},
    {{1920, 1080}, 0.5f, {40, -3, -2}, 181},
};

}  // namespace

TEST(Camera, WorldScreenAndViewportPointsRoundTrip) {
  const Vec3 points[] = {{0, 0, 0}, {3.2f, -1.7f, 0}, {-8.8f, 4.9f, 2}, {100, -50, 0.5f}};
  for (const View& v : kViews) {
    UiRig rig(v.frame);
    rig.load([&](Scene& s) { add_camera(s, v); });
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->aspect(), v.frame.x / v.frame.y);
    for (Vec3 p : points) {
      SCOPED_TRACE(testing::Message() << v.frame.x << "x" << v.frame.y << " size " << v.size
                                      << " roll " << v.roll << " point " << p.x << "," << p.y);
      // Float error grows with distance, so the tolerance does too: (100, -50, 0.5) seen from (0,
      // 0, -10) is about 112 units away, which allows about 0.022.
      float tol = 2e-4f * std::max(1.0f, (p - v.position).length());
      Vec3 screen = cam->world_to_screen_point(p);
      Vec3 vp = cam->world_to_viewport_point(p);
      EXPECT_NEAR(screen.x, vp.x * v.frame.x, 1e-2f);
      EXPECT_NEAR(screen.y, vp.y * v.frame.y, 1e-2f);
      EXPECT_NEAR(screen.z, p.z - v.position.z, 1e-4f);  // depth in front of the camera
      EXPECT_TRUE(near3(cam->screen_to_world_point(screen), p, tol));
      EXPECT_TRUE(near3(cam->viewport_to_world_point(vp), p, tol));
      EXPECT_TRUE(near3(cam->world_to_viewport_point(cam->viewport_to_world_point(vp)), vp, 1e-4f));
    }
  }
}

TEST(Camera, TheViewSpansTwiceItsSizeUpAndTheFrameShapeAcross) {
  for (const View& v : kViews) {
    // A rolled view's corners are not at plain x and y offsets from its centre, so the sums below
    // hold only for upright cameras.
    if (v.roll != 0) continue;
    UiRig rig(v.frame);
    rig.load([&](Scene& s) { add_camera(s, v); });
    Camera* cam = Camera::main();
    float half_w = v.size * v.frame.x / v.frame.y;
    Vec3 c = v.position;
    // The z passed in is depth in front of the camera, so 10 from a camera at z = -10 lands on the
    // world plane z = 0.
    EXPECT_TRUE(near3(cam->screen_to_world_point({0, 0, 10}),
                      {c.x - half_w, c.y - v.size, c.z + 10}, 1e-3f));
    EXPECT_TRUE(near3(cam->screen_to_world_point({v.frame.x, v.frame.y, 10}),
                      {c.x + half_w, c.y + v.size, c.z + 10}, 1e-3f));
    EXPECT_TRUE(near3(cam->world_to_viewport_point({c.x, c.y, 0}), {0.5f, 0.5f, -c.z}, 1e-5f));
  }
}

TEST(Camera, ARolledCameraShowsTheWorldTurnedTheOtherWay) {
  // Rolled 90 degrees counter-clockwise, the camera's right is the world's up: a point above
  // the camera shows to the right of the middle of the frame.
  View v{{1280, 720}, 5, {2, 1, -10}, 90};
  UiRig rig(v.frame);
  rig.load([&](Scene& s) { add_camera(s, v); });
  Camera* cam = Camera::main();
  // The frame's 720 pixels show 10 world units, twice the size of 5: 72 pixels a unit, so 3 units
  // move a point 216 pixels, to x = 856.
  float ppu = 720 / 10.0f;
  Vec3 up = cam->world_to_screen_point({2, 1 + 3, 0});
  EXPECT_NEAR(up.x, 640 + 3 * ppu, 1e-2f);
  EXPECT_NEAR(up.y, 360, 1e-2f);

  // A shake of one degree: a point on the world's x axis shows a little below the middle line.
  cam->transform().set_euler_angles({0, 0, 1});
  // Four units are 288 pixels, so one degree lowers the point by about 5 pixels and shortens its x
  // offset by only 0.04.
  Vec3 right = cam->world_to_screen_point({2 + 4, 1, 0});
  EXPECT_NEAR(right.y, 360 - std::sin(kDegToRad) * 4 * ppu, 1e-2f);
  EXPECT_NEAR(right.x, 640 + std::cos(kDegToRad) * 4 * ppu, 1e-2f);
}

// The untagged camera is created first, so taking simply the first camera found would fail here.
TEST(Camera, TheMainCameraIsTheActiveOneTaggedSo) {
  UiRig rig;
  Camera* tagged = nullptr;
  rig.load([&](Scene& s) {
    s.create("Other").add_component<Camera>();
    Object& o = s.create("Main");
    o.set_tag("MainCamera");
    tagged = &o.add_component<Camera>();
  });
  EXPECT_EQ(Camera::main(), tagged);
  // The untagged camera stays active, yet main() must give null instead of falling back to it.
  tagged->object().set_active(false);
  EXPECT_EQ(Camera::main(), nullptr);
}
