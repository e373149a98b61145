// Drawing the world: quads where the camera projects them, back to front, materials (tint,
// blending, texture offset and scale, repeating and clamped pictures, hue shift), trails,
// particles and 3D text, and drawing that leaves the scene as it was.
#include <cmath>

#include "sdl_fixture.h"

using namespace engine;

namespace {

constexpr float kPpu = 18;  // pixels a world unit: 180 pixels over 10 units

// The frame pixel at a world point (the camera of add_camera, not rolled).
Rgba at_world(const Image& img, float x, float y) {
  return pixel(img, int(160 + x * kPpu), int(90 + y * kPpu));
}

Image draw_steady(SdlRig& rig, const DrawWay& w) {
  use_way(rig.drawer(), w);
  return rig.draw_steady();
}

}  // namespace

TEST(DrawWorld, QuadsLandWhereTheCameraProjectsThem) {
  SdlRig rig;
  Camera* cam = nullptr;
  rig.load([&](Scene& s) {
    cam = &add_camera(s, Color::rgb(0x102030));
    add_quad(s, solid(kRed), {3, 1, 0}, {2, 2});
  });
  const Rgba back{0x10, 0x20, 0x30, 255};
  for (float roll : {0.0f, 30.0f, -75.0f})
    for (const DrawWay& w : kDrawWays) {
      SCOPED_TRACE(testing::Message() << "roll " << roll << ", " << w.name);
      cam->transform().set_euler_angles({0, 0, roll});
      Image img = draw_steady(rig, w);
      auto probe = [&](Vec3 world) {
        Vec3 sp = cam->world_to_screen_point(world);
        return pixel(img, int(sp.x), int(sp.y));
      };
      EXPECT_TRUE(looks(probe({3, 1, 0}), kRed));
      EXPECT_TRUE(looks(probe({3.8f, 1.8f, 0}), kRed));  // near a corner, inside
      EXPECT_TRUE(looks(probe({2.25f, 0.25f, 0}), kRed));
      // Just past an edge. Turned, these are still inside the square's upright bounds, where
      // a turned copy must leave the background alone.
      EXPECT_TRUE(looks(probe({4.3f, 1, 0}), back));
      EXPECT_TRUE(looks(probe({3, -0.3f, 0}), back));
      EXPECT_TRUE(looks(probe({4.25f, 2.25f, 0}), back));
    }
}

TEST(DrawWorld, BackToFrontByDepthThenSortingOrderThenCreation) {
  struct Layer {
    float z;
    int order;
    Rgba color;
  };
  struct Case {
    std::vector<Layer> layers;  // in creation order
    Rgba top;
  } cases[] = {
      {{{5, 0, kRed}, {0, 0, kGreen}}, kGreen},     // nearer is on top
      {{{0, 0, kGreen}, {5, 0, kRed}}, kGreen},     // whatever the creation order
      {{{0, 2, kBlue}, {0, 1, kYellow}}, kBlue},    // same depth: higher sorting order on top
      {{{0, 1, kBlue}, {0, 1, kYellow}}, kYellow},  // then the later one
      {{{-1, -9, kRed}, {0, 9, kBlue}}, kRed},      // depth comes before sorting order
  };
  for (const Case& c : cases) {
    SdlRig rig;
    rig.load([&](Scene& s) {
      add_camera(s);
      for (const Layer& l : c.layers) add_quad(s, solid(l.color), {0, 0, l.z}, {2, 2}, l.order);
    });
    EXPECT_TRUE(looks(at_world(rig.draw(), 0, 0), c.top));
  }
}

TEST(DrawWorld, TintAlphaAndAdditiveBlending) {
  SdlRig rig;
  rig.load([&](Scene& s) {
    add_camera(s, Color::rgb(0x000080));
    add_quad(s, solid(kWhite), {-6, 0, 0}, {2, 2}).material().color = {1, 0.5f, 0, 1};
    add_quad(s, solid(kRed), {-2, 0, 1}, {2, 2});
    add_quad(s, solid(kGreen), {-2, 0, 0}, {2, 2}).material().blend = BlendMode::Additive;
    add_quad(s, solid(kRed), {2, 0, 1}, {2, 2});
    add_quad(s, solid(kWhite), {2, 0, 0}, {2, 2}).material().color = {1, 1, 1, 0.5f};
    add_quad(s, nullptr, {6, 0, 0}, {2, 2}).material().color = {0, 1, 1, 1};  // no picture
  });
  for (const DrawWay& w : kDrawWays) {
    SCOPED_TRACE(w.name);
    Image img = draw_steady(rig, w);
    EXPECT_TRUE(looks(at_world(img, -6, 0), {255, 128, 0, 255}));
    EXPECT_TRUE(looks(at_world(img, -2, 0), kYellow));
    EXPECT_TRUE(looks(at_world(img, 2, 0), {255, 128, 128, 255}));
    EXPECT_TRUE(looks(at_world(img, 6, 0), {0, 255, 255, 255}));
  }
}

TEST(DrawWorld, TextureOffsetAndScaleRepeatOrStretchTheEdge) {
  // A picture red on its left half and blue on its right, drawn 8 units wide.
  Image two(16, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 16; ++x) two.at(x, y) = x < 8 ? kRed : kBlue;
  struct Case {
    WrapMode wrap;
    Vec2 offset, scale;
    Rgba eighths[8];  // colour in the middle of each eighth of the quad
  } cases[] = {
      {WrapMode::Repeat, {0, 0}, {1, 1}, {kRed, kRed, kRed, kRed, kBlue, kBlue, kBlue, kBlue}},
      {WrapMode::Repeat, {0, 0}, {2, 1}, {kRed, kRed, kBlue, kBlue, kRed, kRed, kBlue, kBlue}},
      {WrapMode::Repeat, {0.5f, 0}, {2, 1}, {kBlue, kBlue, kRed, kRed, kBlue, kBlue, kRed, kRed}},
      {WrapMode::Repeat, {-0.25f, 0}, {1, 1}, {kBlue, kBlue, kRed, kRed, kRed, kRed, kBlue, kBlue}},
      {WrapMode::Clamp, {0, 0}, {2, 1}, {kRed, kRed, kBlue, kBlue, kBlue, kBlue, kBlue, kBlue}},
      {WrapMode::Clamp, {-1, 0}, {2, 1}, {kRed, kRed, kRed, kRed, kRed, kRed, kBlue, kBlue}},
      {WrapMode::Repeat, {0, 0}, {-1, 1}, {kBlue, kBlue, kBlue, kBlue, kRed, kRed, kRed, kRed}},
  };
  for (const Case& c : cases) {
    SdlRig rig;
    rig.load([&](Scene& s) {
      add_camera(s);
      auto tex = Texture::from_image("two", two);
      tex->wrap = c.wrap;
      Material& m = add_quad(s, tex, {0, 0, 0}, {8, 2}).material();
      m.texture_offset = c.offset;
      m.texture_scale = c.scale;
    });
    for (const DrawWay& w : kDrawWays) {
      Image img = draw_steady(rig, w);
      for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(looks(at_world(img, -4 + 0.5f + i, 0), c.eighths[i], 40))
            << w.name << " offset " << c.offset.x << " scale " << c.scale.x << " eighth " << i;
    }
  }
}

TEST(DrawWorld, SpriteSheetTilesMirroredAndTurnedQuads) {
  struct Case {
    const char* what;
    Vec2 offset, scale;
    Vec3 local_scale;
    float roll;
    Rgba top_left, top_right, bottom_left, bottom_right;
  } cases[] = {
      {"whole", {0, 0}, {1, 1}, {1, 1, 1}, 0, kRed, kGreen, kBlue, kYellow},
      {"top-right tile", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 1, 1}, 0, kGreen, kGreen, kGreen, kGreen},
      {"bottom-left tile", {0, 0}, {0.5f, 0.5f}, {1, 1, 1}, 0, kBlue, kBlue, kBlue, kBlue},
      {"mirrored", {0, 0}, {1, 1}, {-1, 1, 1}, 0, kGreen, kRed, kYellow, kBlue},
      {"upside down", {0, 0}, {1, 1}, {1, -1, 1}, 0, kBlue, kYellow, kRed, kGreen},
      {"quarter turn", {0, 0}, {1, 1}, {1, 1, 1}, 90, kGreen, kYellow, kRed, kBlue},
      {"half turn", {0, 0}, {1, 1}, {1, 1, 1}, 180, kYellow, kBlue, kGreen, kRed},
      {"turned, mirrored", {0, 0}, {1, 1}, {-1, 1, 1}, 90, kRed, kBlue, kGreen, kYellow},
      {"flipped uv", {1, 0}, {-1, 1}, {1, 1, 1}, 0, kGreen, kRed, kYellow, kBlue},
  };
  for (const Case& c : cases) {
    SdlRig rig;
    rig.load([&](Scene& s) {
      add_camera(s);
      Renderer& r = add_quad(s, quadrants(), {0, 0, 0}, {4, 4});
      r.material().texture_offset = c.offset;
      r.material().texture_scale = c.scale;
      r.transform().set_local_scale(c.local_scale);
      r.transform().set_euler_angles({0, 0, c.roll});
    });
    for (const DrawWay& w : kDrawWays) {
      SCOPED_TRACE(testing::Message() << c.what << ", " << w.name);
      Image img = draw_steady(rig, w);
      EXPECT_TRUE(looks(at_world(img, -1, 1), c.top_left));
      EXPECT_TRUE(looks(at_world(img, 1, 1), c.top_right));
      EXPECT_TRUE(looks(at_world(img, -1, -1), c.bottom_left));
      EXPECT_TRUE(looks(at_world(img, 1, -1), c.bottom_right));
      EXPECT_TRUE(looks(at_world(img, 2.4f, 0), kBlack));
    }
  }
}

TEST(DrawWorld, CopiesAndTrianglesDrawTheSameFrame) {
  // Pictures turned, mirrored, scaled, tinted and partly off the frame.
  SdlRig rig;
  rig.load([&](Scene& s) {
    add_camera(s, Color::rgb(0x203040));
    auto pic = quadrants(64);
    for (int i = 0; i < 12; ++i) {
      Renderer& r = add_quad(s, pic, {-8 + i * 1.5f, std::sin(i * 1.3f) * 3, float(i % 3)},
                             {1.5f + i * 0.2f, 1.2f + (i % 4) * 0.4f});
      r.transform().set_euler_angles({0, 0, i * 33.0f});
      if (i % 3 == 1) r.transform().set_local_scale({-1, 1, 1});
      if (i % 4 == 2) r.material().color = {1, 0.6f, 0.6f, 0.7f};
    }
  });
  Image triangles = draw_steady(rig, kDrawWays[0]);
  EXPECT_EQ(rig.drawer().stats().copies, 0);
  for (const DrawWay& w : {kDrawWays[1], kDrawWays[2]}) {
    SCOPED_TRACE(w.name);
    Image copies = draw_steady(rig, w);
    EXPECT_EQ(rig.drawer().stats().copies, 12);
    if (const char* dump = std::getenv("NOGGIN_TEST_DUMP")) {
      save_png(triangles, std::string(dump) + "/triangles.png");
      save_png(copies, std::string(dump) + "/" + w.name + ".png");
    }
  // Edges land a pixel apart here and there; the pictures themselves must agree, which shows
  // in 8 x 8 blocks of the frame averaged.
  auto block = [](const Image& img, int bx, int by) {
    int sum[3] = {0, 0, 0};
    for (int y = by * 8; y < by * 8 + 8; ++y)
      for (int x = bx * 8; x < bx * 8 + 8; ++x) {
        const Rgba& p = img.at(x, y);
        sum[0] += p.r;
        sum[1] += p.g;
        sum[2] += p.b;
      }
    return Rgba{uint8_t(sum[0] / 64), uint8_t(sum[1] / 64), uint8_t(sum[2] / 64), 255};
  };
    int worst = 0, off = 0;
    for (int by = 0; by < 180 / 8; ++by)
      for (int bx = 0; bx < 320 / 8; ++bx) {
        int d = difference(block(copies, bx, by), block(triangles, bx, by));
        worst = std::max(worst, d);
        off += d > 32;
      }
    // An edge a pixel apart moves a block's mean by a little over 30; a picture turned or
    // mirrored the wrong way, or a pixel further, by 60 and more.
    EXPECT_LT(worst, 56);
    EXPECT_LT(off, 30);
  }
}

TEST(DrawWorld, HueShiftTurnsThePicturesColoursAndIsCachedPerDegree) {
  struct Case {
    float shift;
    Rgba color;
  } cases[] = {{0, kRed}, {120, kGreen}, {240, kBlue}, {-120, kBlue}, {480, kGreen}, {60, kYellow}};
  SdlRig rig;
  Renderer* r = nullptr;
  rig.load([&](Scene& s) {
    add_camera(s);
    r = &add_quad(s, solid(kRed), {0, 0, 0}, {2, 2});
  });
  rig.drawer().set_copy_path(false);
  for (const Case& c : cases) {
    r->material().set_float("_HueShift", c.shift);
    EXPECT_TRUE(looks(at_world(rig.draw(), 0, 0), c.color, 12)) << c.shift;
  }
  // 120 and 480 are one picture; drawing again makes nothing new.
  uint64_t uploads = rig.drawer().textures().uploads();
  EXPECT_EQ(uploads, 4u);
  for (const Case& c : cases) {
    r->material().set_float("_HueShift", c.shift);
    rig.draw();
  }
  EXPECT_EQ(rig.drawer().textures().uploads(), uploads);
}

TEST(DrawWorld, ASweepingHueKeepsItsTurnedCopiesWithinABudget) {
  // A picture of a megabyte whose hue sweeps round the wheel: every degree is a copy of its
  // own, and keeping them all would take hundreds of megabytes.
  SdlRig rig;
  Renderer* r = nullptr;
  rig.load([&](Scene& s) {
    add_camera(s);
    r = &add_quad(s, solid(kRed, 512, 512), {0, 0, 0}, {4, 4});
  });
  SdlTextureCache& cache = rig.drawer().textures();
  for (const DrawWay& w : kDrawWays) {
    SCOPED_TRACE(w.name);
    use_way(rig.drawer(), w);
    size_t most = 0;
    for (int deg = 0; deg < 360; deg += 9) {
      r->material().set_float("_HueShift", float(deg));
      rig.draw();
      most = std::max(most, cache.hue_bytes());
    }
    EXPECT_GT(most, 0u);
    EXPECT_LE(most, SdlTextureCache::kHueBudget);
    // The hue now drawn is still right, and kept: drawing it again makes nothing new.
    r->material().set_float("_HueShift", 240);
    Image img = rig.draw_steady();
    EXPECT_TRUE(looks(at_world(img, 0, 0), kBlue, 12));
    uint64_t made = cache.uploads();
    rig.draw();
    EXPECT_EQ(cache.uploads(), made);
  }
}

TEST(DrawWorld, APictureLongUndrawnIsLetGoAndMadeAgainTheSame) {
  // Pictures met once (a bot's faces in one match) must not stay in memory for good: one not
  // drawn for a while is dropped, and drawn again it is made again, pixel for pixel the same,
  // from its texture's image (not painted again).
  SdlRig rig;
  Renderer* r = nullptr;
  int paints = 0;
  rig.load([&](Scene& s) {
    add_camera(s);
    auto tex = Texture::lazy("faces", 64, 64, [&](Image& img) {
      ++paints;
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) img.at(x, y) = {uint8_t(x * 4), uint8_t(y * 4), 90, 255};
    });
    r = &add_quad(s, tex, {0, 0, 0}, {2, 2});
  });
  SdlTextureCache& cache = rig.drawer().textures();
  rig.drawer().set_copy_path(false);  // drawn from the picture at its own size
  Image before = rig.draw();
  ASSERT_EQ(cache.size(), 1u);
  r->object().set_active(false);
  for (uint64_t i = 0; i <= SdlTextureCache::kIdleFrames + 120; ++i) rig.draw();
  EXPECT_EQ(cache.size(), 0u);
  r->object().set_active(true);
  uint64_t made = cache.uploads();
  EXPECT_EQ(rig.draw().pixels, before.pixels);
  EXPECT_EQ(cache.uploads(), made + 1);
  EXPECT_EQ(paints, 1);
}

TEST(DrawWorld, APictureIsRoundWhenAllOutsideItsEllipseIsClear) {
  // Round pictures are given the box of their ellipse, however they are turned: a texel of
  // colour outside it (past its soft edge) makes a picture square again.
  auto disc = [](int w, int h, int edge_alpha, bool corner) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        double u = (x + 0.5) / w * 2 - 1, v = (y + 0.5) / h * 2 - 1, r = u * u + v * v;
        uint8_t a = r <= 1 ? 200 : r <= 1.01 ? uint8_t(edge_alpha) : 0;
        img.at(x, y) = {255, 240, 200, a};
      }
    if (corner) img.at(0, h - 1).a = 1;
    return Texture::from_image("disc", img);
  };
  struct Case {
    const char* what;
    TexturePtr picture;
    bool round;
  } cases[] = {
      {"a disc", disc(64, 64, 0, false), true},
      {"a disc with a soft edge", disc(64, 64, 40, false), true},
      {"an ellipse", disc(96, 40, 0, false), true},
      {"a disc and a corner", disc(64, 64, 0, true), false},
      {"a square", solid(kRed, 16, 16), false},
  };
  SdlRig rig;
  for (const Case& c : cases) EXPECT_EQ(rig.drawer().textures().round(c.picture), c.round) << c.what;
}

TEST(DrawWorld, LazyPicturesArePaintedOnlyWhenDrawn) {
  SdlRig rig;
  int paints = 0;
  Renderer* r = nullptr;
  rig.load([&](Scene& s) {
    add_camera(s);
    auto tex = Texture::lazy("lazy", 4, 4, [&](Image& img) {
      ++paints;
      for (auto& p : img.pixels) p = kGreen;
    });
    r = &add_quad(s, tex, {0, 0, 0}, {2, 2});
    r->object().set_active(false);
  });
  rig.frames(3);
  EXPECT_EQ(paints, 0);
  r->object().set_active(true);
  rig.frames(3);
  EXPECT_EQ(paints, 1);
  EXPECT_TRUE(looks(at_world(rig.platform->last_frame(), 0, 0), kGreen));
}

TEST(DrawWorld, TrailsParticlesAndTextAreDrawnAndDrawingChangesNothing) {
  SdlRig rig;
  Object *ball = nullptr, *sparks = nullptr;
  TrailRenderer* trail = nullptr;
  ParticleEffect* fx = nullptr;
  rig.load([&](Scene& s) {
    add_camera(s);
    ball = &s.create("Ball");
    trail = &ball->add_component<TrailRenderer>();
    trail->start_width = 1;
    trail->time = 1;
    trail->colors = Gradient({1, 1, 1, 1}, {1, 1, 1, 1});
    sparks = &s.create("Sparks");
    sparks->transform().set_position({0, -3, 0});
    fx = &sparks->add_component<ParticleEffect>();
    fx->material = make_material("spark", solid(kYellow));
    fx->speed = 0.5f;
    fx->colors = Gradient({1, 1, 1, 1}, {1, 1, 1, 1});
    Object& note = s.create("Note");
    note.transform().set_position({0, 3.5f, 0});
    auto& text = note.add_component<TextMesh>();
    text.text = "HELLO";
    text.character_size = 1;
    text.color = {0, 1, 0, 1};
  });
  // The ball runs from x = -6 to x = 2 along y = 0, leaving its trail.
  for (int i = 0; i <= 16; ++i) {
    ball->transform().set_position({-6 + i * 0.5f, 0, 0});
    rig.eng->set_drawing(false);
    rig.frames(1);
  }
  size_t points = trail->points().size();
  std::vector<ParticleEffect::Particle> before = fx->particles();
  ASSERT_GE(points, 10u);
  ASSERT_FALSE(before.empty());

  rig.draw();
  Image a = rig.draw();
  Image b = rig.draw();
  EXPECT_EQ(a.pixels, b.pixels);  // the same state draws the same frame
  EXPECT_EQ(trail->points().size(), points);
  ASSERT_EQ(fx->particles().size(), before.size());
  for (size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(fx->particles()[i].position, before[i].position);

  EXPECT_TRUE(looks(at_world(a, -1, 0), kWhite, 30));  // along the trail
  EXPECT_TRUE(looks(at_world(a, -1, 1.5f), kBlack));   // beside it
  int yellow = 0, green = 0;
  for (int y = 0; y < 180; ++y)
    for (int x = 0; x < 320; ++x) {
      Rgba p = pixel(a, x, y);
      if (y < 45 && difference(p, kYellow) <= 40) ++yellow;  // near the sparks, low on the frame
      if (y > 135 && p.g > 128 && p.r < 80) ++green;         // the text, high on the frame
    }
  EXPECT_GT(yellow, 10);
  EXPECT_GT(green, 30);

  // A switched-off trail forgets its points and shows nothing.
  trail->set_enabled(false);
  EXPECT_TRUE(looks(at_world(rig.draw(), -1, 0), kBlack));
}
