// Drawing the UI: images through their whole placement, fills and gauges, textured images,
// pressed buttons and text labels, whose textures are made again only when they must be.
#include "sdl_fixture.h"

using namespace engine;

namespace {

constexpr Rgba kGrey{60, 60, 60, 255};

// A canvas over the 320 x 180 frame, from a reference of 640 x 360: half a pixel a unit.
Object& canvas(Scene& s) {
  add_camera(s, Color::rgb(0x3c3c3c));
  Object& o = s.create_ui("Canvas", nullptr);
  auto& c = o.add_component<Canvas>();
  c.reference_resolution = {640, 360};
  return o;
}

Object& rect(Scene& s, Object& parent, Vec2 anchor, Vec2 pivot, Vec2 pos, Vec2 size) {
  Object& o = s.create_ui("Rect", &parent);
  o.transform().set_anchors(anchor, anchor);
  o.transform().set_pivot(pivot);
  o.transform().set_anchored_position(pos);
  o.transform().set_size_delta(size);
  return o;
}

// 100 x 100 pixels in the middle of the frame.
Object& middle(Scene& s, Object& parent) {
  return rect(s, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
}

// The pixel at a fraction of the middle square.
Rgba in_middle(const Image& img, float fx, float fy) {
  return pixel(img, int(110 + fx * 100), int(40 + fy * 100));
}

}  // namespace

TEST(DrawUi, ImagesFillTheirRectanglesThroughTheirPlacement) {
  SdlRig rig;
  rig.load([&](Scene& s) {
    Object& c = canvas(s);
    // 100 x 50 pixels, 10 in from the bottom-left corner.
    rect(s, c, {0, 0}, {0, 0}, {20, 20}, {200, 100}).add_component<UIImage>().color = {1, 0, 0, 1};
    // A 100 x 20 bar turned upright in the middle, on a picture.
    Object& bar = rect(s, c, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 40});
    bar.transform().set_local_euler_angles({0, 0, 90});
    bar.add_component<UIImage>().sprite = solid(kBlue);
    // A 2:1 picture kept in shape inside a 60 x 60 square at the top right: 60 x 30, centred.
    Object& pic = rect(s, c, {1, 1}, {0.5f, 0.5f}, {-60, -60}, {120, 120});
    auto& img = pic.add_component<UIImage>();
    img.sprite = solid(kGreen, 32, 16);
    img.preserve_aspect = true;
  });
  for (const DrawWay& w : kDrawWays) {
    SCOPED_TRACE(w.name);
    use_way(rig.drawer(), w);
    Image img = rig.draw_steady();
    EXPECT_TRUE(looks(pixel(img, 10, 10), kRed));
    EXPECT_TRUE(looks(pixel(img, 109, 59), kRed));
    EXPECT_TRUE(looks(pixel(img, 111, 30), kGrey));
    EXPECT_TRUE(looks(pixel(img, 50, 61), kGrey));
    EXPECT_TRUE(looks(pixel(img, 160, 138), kBlue));
    EXPECT_TRUE(looks(pixel(img, 160, 42), kBlue));
    EXPECT_TRUE(looks(pixel(img, 172, 90), kGrey));
    EXPECT_TRUE(looks(pixel(img, 290, 150 + 13), kGreen));
    EXPECT_TRUE(looks(pixel(img, 290, 150 + 17), kGrey));
    EXPECT_TRUE(looks(pixel(img, 262, 150), kGreen));
  }
}

TEST(DrawUi, FilledImagesAndGaugesShowTheirShare) {
  struct Probe {
    float fx, fy;
    bool filled;
  };
  struct Case {
    const char* what;
    bool slider;
    FillMethod method;
    float amount;
    bool reverse;
    std::vector<Probe> probes;
  } cases[] = {
      {"image, horizontal",
       false,
       FillMethod::Horizontal,
       0.25f,
       false,
       {{0.1f, 0.5f, true}, {0.2f, 0.9f, true}, {0.3f, 0.5f, false}, {0.9f, 0.5f, false}}},
      {"image, vertical",
       false,
       FillMethod::Vertical,
       0.5f,
       false,
       {{0.5f, 0.2f, true}, {0.9f, 0.45f, true}, {0.5f, 0.55f, false}, {0.1f, 0.9f, false}}},
      {"image, radial quarter",
       false,
       FillMethod::Radial360,
       0.25f,
       false,
       {{0.75f, 0.75f, true}, {0.55f, 0.95f, true}, {0.75f, 0.25f, false}, {0.25f, 0.75f, false}}},
      {"image, radial 0.6",
       false,
       FillMethod::Radial360,
       0.6f,
       false,
       {{0.75f, 0.75f, true},
        {0.75f, 0.25f, true},
        {0.4f, 0.1f, true},
        {0.25f, 0.25f, false},
        {0.25f, 0.75f, false}}},
      {"image, empty",
       false,
       FillMethod::Radial360,
       0,
       false,
       {{0.75f, 0.75f, false}, {0.25f, 0.25f, false}}},
      {"gauge, horizontal",
       true,
       FillMethod::Horizontal,
       0.3f,
       false,
       {{0.1f, 0.5f, true}, {0.25f, 0.1f, true}, {0.5f, 0.5f, false}, {0.95f, 0.5f, false}}},
      {"gauge, horizontal reversed",
       true,
       FillMethod::Horizontal,
       0.3f,
       true,
       {{0.9f, 0.5f, true}, {0.5f, 0.5f, false}, {0.1f, 0.5f, false}}},
      {"gauge, vertical",
       true,
       FillMethod::Vertical,
       0.75f,
       false,
       {{0.5f, 0.6f, true}, {0.5f, 0.1f, true}, {0.5f, 0.9f, false}}},
      {"gauge, radial reversed",
       true,
       FillMethod::Radial360,
       0.5f,
       true,
       {{0.25f, 0.5f, true}, {0.4f, 0.9f, true}, {0.75f, 0.5f, false}, {0.6f, 0.1f, false}}},
      {"gauge, full",
       true,
       FillMethod::Radial360,
       1,
       false,
       {{0.25f, 0.5f, true}, {0.75f, 0.5f, true}, {0.02f, 0.98f, true}}},
  };
  for (const Case& c : cases) {
    SdlRig rig;
    rig.load([&](Scene& s) {
      Object& o = middle(s, canvas(s));
      if (c.slider) {
        auto& g = o.add_component<UISlider>();
        g.max_value = 10;
        g.set_value(c.amount * 10);
        g.fill_method = c.method;
        g.reverse = c.reverse;
        g.background_color = {0, 0, 1, 1};
        g.fill_color = {1, 1, 0, 1};
      } else {
        auto& img = o.add_component<UIImage>();
        img.sprite = solid(kYellow, 16, 16);
        img.filled = true;
        img.fill_method = c.method;
        img.fill_amount = c.amount;
      }
    });
    for (const DrawWay& w : kDrawWays) {
      use_way(rig.drawer(), w);
      Image img = rig.draw_steady();
      Rgba empty = c.slider ? kBlue : kGrey;
      for (const Probe& p : c.probes)
        EXPECT_TRUE(looks(in_middle(img, p.fx, p.fy), p.filled ? kYellow : empty, 20))
            << c.what << " (" << w.name << ") at " << p.fx << ", " << p.fy;
    }
  }
}

TEST(DrawUi, TexturedImagesShowTheirUvRectangle) {
  struct Case {
    Rect uv;
    Rgba left, right;  // colours a tenth and six tenths across the middle square
  } cases[] = {
      {{0, 0, 1, 1}, kBlue, kYellow},  // the bottom row of the picture at the bottom
      {{0.5f, 0, 0.5f, 0.5f}, kYellow, kYellow},
      {{0, 0.5f, 0.5f, 0.5f}, kRed, kRed},
      {{0.25f, 0.5f, 0.5f, 0.5f}, kRed, kGreen},
      {{0, 0, 2, 1}, kBlue, kBlue},  // the picture twice across, repeating
  };
  for (const Case& c : cases) {
    SdlRig rig;
    rig.load([&](Scene& s) {
      auto& raw = middle(s, canvas(s)).add_component<UIRawImage>();
      raw.texture = quadrants(16);
      raw.texture->wrap = WrapMode::Repeat;
      raw.uv_rect = c.uv;
    });
    Image img = rig.draw();
    EXPECT_TRUE(looks(in_middle(img, 0.1f, 0.2f), c.left)) << c.uv.x << "," << c.uv.y;
    EXPECT_TRUE(looks(in_middle(img, 0.6f, 0.2f), c.right)) << c.uv.x << "," << c.uv.y;
  }
}

TEST(DrawUi, APressedButtonIsDrawnSmallerWithWhatIsOnIt) {
  SdlRig rig;
  UIButton* button = nullptr;
  rig.load([&](Scene& s) {
    Object& b = middle(s, canvas(s));
    b.add_component<UIImage>().color = {0, 0, 1, 1};
    button = &b.add_component<UIButton>();
    rect(s, b, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}).add_component<UIImage>().color = {
        1, 0, 0, 1};
  });
  auto check = [&](bool pressed) {
    Image img = rig.draw();
    EXPECT_EQ(button->pressed(), pressed);
    EXPECT_TRUE(looks(in_middle(img, 0.02f, 0.5f), pressed ? kGrey : kBlue));
    EXPECT_TRUE(looks(in_middle(img, 0.5f, 0.98f), pressed ? kGrey : kBlue));
    EXPECT_TRUE(looks(in_middle(img, 0.5f, 0.5f), kRed));
    EXPECT_TRUE(looks(in_middle(img, 0.745f, 0.5f), pressed ? kBlue : kRed));
  };
  check(false);
  rig.eng->input().push_pointer(PointerPhase::Down, 0, {160, 90});
  rig.frames(1);
  check(true);
  rig.eng->input().push_pointer(PointerPhase::Up, 0, {160, 90});
  rig.frames(1);
  check(false);
}

TEST(DrawUi, LabelsAreRenderedAgainOnlyWhenTextSizeOrColourChange) {
  SdlRig rig;
  UIText* label = nullptr;
  rig.load([&](Scene& s) {
    label =
        &rect(s, canvas(s), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 120}).add_component<UIText>();
    label->text = "3 : 2";
    label->font_size = 60;
  });
  SdlTextCache& text = rig.drawer().text();
  ASSERT_TRUE(text.ready()) << "fonts are needed (fonts-dejavu-core)";
  Image first = rig.draw();
  uint64_t n = text.renders();
  EXPECT_EQ(n, 1u);
  int lit = 0;
  for (int y = 60; y < 120; ++y)
    for (int x = 100; x < 220; ++x) lit += difference(pixel(first, x, y), kWhite) <= 30;
  EXPECT_GT(lit, 100);

  struct Step {
    const char* what;
    std::function<void()> change;
    int renders;
  } steps[] = {
      {"nothing", [] {}, 0},
      {"alpha", [&] { label->color.a = 0.4f; }, 0},
      {"position",
       [&] {
         label->transform().set_anchored_position({30, 10});
       },
       0},
      {"colour",
       [&] {
         label->color = {1, 0.8f, 0, 0.4f};
       },
       1},
      {"text", [&] { label->text = "4 : 2"; }, 1},
      {"size", [&] { label->font_size = 48; }, 1},
      {"outline", [&] { label->outline_width = 5; }, 1},
      {"same text again", [&] { label->text = "4 : 2"; }, 0},
  };
  for (const Step& st : steps) {
    st.change();
    rig.draw();
    rig.draw();
    EXPECT_EQ(text.renders(), n + st.renders) << st.what;
    n = text.renders();
  }
  EXPECT_EQ(text.size(), 1u);
}

TEST(DrawUi, LabelsAlignInTheirRectangleAndCarryAnOutline) {
  auto draw_label = [](TextAlign align, float outline) {
    SdlRig rig;
    rig.load([&](Scene& s) {
      auto& t = rect(s, canvas(s), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {600, 100})
                    .add_component<UIText>();
      t.text = "GO";
      t.font_size = 50;
      t.align = align;
      t.outline = {0, 0, 0, 1};
      t.outline_width = outline;
    });
    return rig.draw();
  };
  // Where the white of the glyphs is, across the frame, and how much black outline there is.
  auto measure = [](const Image& img, float& centre_x, int& black) {
    double sum = 0;
    int n = 0;
    black = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        Rgba p = pixel(img, x, y);
        if (difference(p, kWhite) <= 30) {
          sum += x;
          ++n;
        }
        black += difference(p, kBlack) <= 20;
      }
    centre_x = n ? float(sum / n) : -1;
  };
  float left, centre, right;
  int black_left, black_centre, black_right;
  measure(draw_label(TextAlign::Left, 0), left, black_left);
  measure(draw_label(TextAlign::Center, 3), centre, black_centre);
  measure(draw_label(TextAlign::Right, 0), right, black_right);
  EXPECT_LT(left, 50);  // the rectangle runs from x = 10 to 310
  EXPECT_NEAR(centre, 160, 6);
  EXPECT_GT(right, 270);
  EXPECT_EQ(black_left, 0);
  EXPECT_GT(black_centre, 50);
}

TEST(DrawUi, LargePicturesDrawWholeAndWithoutSeamsInTriangles) {
  // SDL's software triangles get a large picture on a large quad wrong unless it is cut into
  // smaller pieces; the pieces must then meet without gaps or overlaps.
  for (float turn : {0.0f, 7.0f}) {
    SCOPED_TRACE(testing::Message() << "turned " << turn);
    SdlRig rig({1400, 1000});
    Object* card = nullptr;
    rig.load([&](Scene& s) {
      add_camera(s);
      Object& c = s.create_ui("Canvas", nullptr);
      c.add_component<Canvas>().reference_resolution = {1400, 1000};
      card = &s.create_ui("Card", &c);
      card->transform().set_size_delta({1300, 910});
      card->transform().set_local_euler_angles({0, 0, turn});
      card->add_component<UIImage>().sprite = quadrants(1500);
    });
    rig.drawer().set_copy_path(false);
    Image img = rig.draw();
    EXPECT_TRUE(looks(pixel(img, 400, 700), kRed));
    EXPECT_TRUE(looks(pixel(img, 1000, 700), kGreen));
    EXPECT_TRUE(looks(pixel(img, 400, 300), kBlue));
    EXPECT_TRUE(looks(pixel(img, 1000, 300), kYellow));

    card->get_component<UIImage>()->sprite = solid({255, 255, 255, 128}, 1500, 1100);
    img = rig.draw();
    int odd = 0;
    for (const Rgba& p : img.pixels) odd += p.r != 0 && std::abs(p.r - 128) > 2;
    EXPECT_EQ(odd, 0) << "pixels drawn twice or not at all inside the card";
  }
}

TEST(DrawUi, RadialFillsOfASeeThroughPictureShowNoSeams) {
  // A half-clear black veil over a white rectangle: wherever the sweep covers, the same grey.
  // Pieces drawn side by side would show a lighter line where they fail to meet and a darker
  // one where they overlap. The rectangle lies on no whole pixel, as the game's gauges do.
  const Vec2 at{13.3f, -7.7f}, size{181.3f, 173.9f};  // canvas units, half a pixel each
  const float x0 = 160 + (at.x - size.x / 2) / 2, y0 = 90 + (at.y - size.y / 2) / 2;
  const float w = size.x / 2, h = size.y / 2;
  for (float amount : {1.0f, 0.999f, 0.75f, 0.6f, 0.3f})
    for (bool mirrored : {false, true}) {
      SdlRig rig;
      rig.load([&](Scene& s) {
        Object& c = canvas(s);
        rect(s, c, {0.5f, 0.5f}, {0.5f, 0.5f}, at, size).add_component<UIImage>().sprite =
            solid(kWhite);
        Object& o = rect(s, c, {0.5f, 0.5f}, {0.5f, 0.5f}, at, size);
        if (mirrored) o.transform().set_local_scale({-1, 1, 1});
        auto& veil = o.add_component<UIImage>();
        veil.sprite = solid({0, 0, 0, 128}, 16, 16);
        veil.filled = true;
        veil.fill_method = FillMethod::Radial360;
        veil.fill_amount = amount;
      });
      for (const DrawWay& way : kDrawWays) {
        use_way(rig.drawer(), way);
        Image img = rig.draw_steady();
        int wrong = 0;
        for (int y = int(y0) + 2; y < int(y0 + h) - 1; ++y)
          for (int x = int(x0) + 2; x < int(x0 + w) - 1; ++x) {
            float s = (x + 0.5f - x0) / w, t = (y + 0.5f - y0) / h;
            // Degrees clockwise from the top, as the veil sweeps (the other way mirrored).
            float dx = mirrored ? 0.5f - s : s - 0.5f;
            float deg = std::atan2(dx, t - 0.5f) * kRadToDeg;
            if (deg < 0) deg += 360;
            float end = amount * 360;
            if (amount < 1 && (deg < 2 || deg > 358 || std::fabs(deg - end) < 2)) continue;
            bool covered = amount >= 1 || deg < end;
            wrong += !looks(pixel(img, x, y), covered ? Rgba{127, 127, 127, 255} : kWhite, 3);
          }
        // SDL's own triangles (a part filled through SDL is a fan of them) drop the odd pixel
        // on an edge between two; a seam would be a line across the veil.
        int allowed = amount < 1 && !way.own ? 6 : 0;
        EXPECT_LE(wrong, allowed) << "amount " << amount << (mirrored ? ", mirrored, " : ", ")
                                  << way.name;
      }
    }
}
