// The UI half of SdlDrawer: canvases' graphics in drawing order, each through its object's whole
// placement (anchors, pivot, size, rotation and scale up to the canvas), in frame pixels.
#include <algorithm>
#include <cmath>

#include "engine/object.h"
#include "engine/scene.h"
#include "engine/draw/placed.h"
#include "engine/draw/sdl_draw.h"
#include "engine/ui.h"

namespace engine {

namespace {

Color tinted(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// A pressed button shrinks with everything drawn on it, about its own centre.
struct Press {
  // Centre of the pressed button's rectangle, taken through the button's own transform.
  Vec2 centre;
  float scale;
};

// Where a rectangle of the object's local space lands on the frame.
struct Placement {
  Placed placed;
  // Buttons can be nested, so several presses may act on one object; placement_of() stops at
  // eight.
  Press presses[8];
  int press_count = 0;

  // Three corners are enough: the fourth is origin + edge_s + edge_t. The local rectangle need not
  // be the object's own, so parts of it, such as a fill or a label's box, go through the same
  // path.
  Parallelogram operator()(Rect local) const {
    Vec2 o = placed.point({local.x_min(), local.y_min(), 0}).xy();
    Vec2 s = placed.point({local.x_max(), local.y_min(), 0}).xy();
    Vec2 u = placed.point({local.x_min(), local.y_max(), 0}).xy();
    Parallelogram q{o, s - o, u - o};
    // Innermost button first, as placement_of() stored them. The centres are measured without any
    // press, so an outer shrink applied earlier would move things away from the inner centre. With
    // centre (100, 50) and scale 0.9, an origin at (60, 30) moves to (64, 32) and an edge of 80
    // becomes 72.
    for (int i = 0; i < press_count; ++i) {
      const Press& p = presses[i];
      q.origin = p.centre + (q.origin - p.centre) * p.scale;
      q.edge_s = q.edge_s * p.scale;
      q.edge_t = q.edge_t * p.scale;
    }
    return q;
  }
};

// Starts at the object itself, so a button's own graphic shrinks too, then climbs through the
// parents to collect each pressed, enabled button.
Placement placement_of(const Object& o) {
  Placement pl{Placed(o.transform())};
  for (const Object* a = &o; a && pl.press_count < 8; a = a->parent()) {
    const UIButton* b = a->get_component<UIButton>();
    if (!b || !b->pressed() || !b->active_and_enabled()) continue;
    const Transform& t = a->transform();
    pl.presses[pl.press_count++] = {t.transform_point(Vec3(t.rect().center(), 0)).xy(),
                                    b->pressed_scale};
  }
  return pl;
}

// Asks only the topmost object for a Canvas. The result is always above zero, 1 when there is no
// usable factor, so callers can divide by it.
float canvas_scale(const Object& o) {
  const Object* root = &o;
  while (root->parent()) root = root->parent();
  const Canvas* c = root->get_component<Canvas>();
  return c && c->scale_factor() > 0 ? c->scale_factor() : 1;
}

Rgba to_rgba(Color c) {
  // Clamped before the conversion, since a value above 1 would wrap round in eight bits; 0.5 gives
  // 127.5, rounded to 128.
  auto b = [](float v) { return uint8_t(std::lround(clamp01(v) * 255)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

}  // namespace

void SdlDrawer::record_ui(const Scene& scene) {
  // What kind each graphic is, from the scene's lists of each kind: cheaper than asking each
  // graphic in turn.
  graphic_kinds_.clear();
  scene.for_each_component<UIImage>(
      [&](const UIImage& g) { graphic_kinds_[&g] = GraphicKind::Image; });
  scene.for_each_component<UIRawImage>(
      [&](const UIRawImage& g) { graphic_kinds_[&g] = GraphicKind::RawImage; });
  scene.for_each_component<UISlider>(
      [&](const UISlider& g) { graphic_kinds_[&g] = GraphicKind::Slider; });
  scene.for_each_component<UIText>(
      [&](const UIText& g) { graphic_kinds_[&g] = GraphicKind::Text; });
  // Holds only the boxes of texts recorded in this call.
  text_boxes_.clear();
  for (const Graphic* g : ui_drawn_order(scene)) {
    auto kind = graphic_kinds_.find(g);
    // Graphics of other kinds are skipped and not counted.
    if (kind == graphic_kinds_.end()) continue;
    begin_thing(*g);
    record_graphic(*g, kind->second);
    // A graphic that recorded nothing, such as an empty text, leaves no thing behind, though it
    // still counts in ui_items.
    if (things_.back().prim_count == 0) things_.pop_back();
    ++stats_.ui_items;
  }
}

void SdlDrawer::record_graphic(const Graphic& g, GraphicKind kind) {
  const Object& o = g.object();
  const Transform& t = o.transform();
  Placement place = placement_of(o);
  Rect r = t.rect();

  // A fill of part of `area`: straight from one side, or a pie clockwise from the top.
  auto filled = [&](Rect area, FillMethod method, float amount, bool reverse, const TexturePtr& tex,
                    UvSpan uv, WrapMode wrap, Color color) {
    float lo, hi;
    fill_range(amount, reverse, lo, hi);
    switch (method) {
      case FillMethod::Horizontal: {
        if (hi <= lo) return;
        // The picture is cut, not squeezed: the rectangle and the texture span take the same two
        // fractions. With lo 0 and hi 0.25, an area 200 wide gives a part 50 wide showing the
        // first quarter of the span.
        Rect part{area.x + area.width * lo, area.y, area.width * (hi - lo), area.height};
        UvSpan u{lerp(uv.u0, uv.u1, lo), uv.v0, lerp(uv.u0, uv.u1, hi), uv.v1};
        quad(place(part), u, tex, 0, wrap, color);
        break;
      }
      case FillMethod::Vertical: {
        if (hi <= lo) return;
        Rect part{area.x, area.y + area.height * lo, area.width, area.height * (hi - lo)};
        UvSpan u{uv.u0, lerp(uv.v0, uv.v1, lo), uv.u1, lerp(uv.v0, uv.v1, hi)};
        quad(place(part), u, tex, 0, wrap, color);
        break;
      }
      case FillMethod::Radial360:
        // The pie gets the whole area and the plain amount, not lo and hi, because its cut is not
        // a smaller rectangle.
        radial(place(area), uv, tex, amount, reverse, color);
        break;
    }
  };

  if (kind == GraphicKind::Image) {
    auto* img = static_cast<const UIImage*>(&g);
    const Texture* pic = img->sprite.get();
    Rect area = r;
    // Without a picture of some height there is no aspect to keep, and the whole rectangle is
    // used.
    if (img->preserve_aspect && pic && pic->height() > 0)
      area = fit_aspect(r, float(pic->width()) / float(pic->height()), t.layout().pivot);
    WrapMode wrap = img->sprite ? img->sprite->wrap : WrapMode::Clamp;
    if (img->filled)
      filled(area, img->fill_method, img->fill_amount, false, img->sprite, {}, wrap, g.color);
    else
      quad(place(area), {}, img->sprite, 0, wrap, g.color);
    return;
  }

  if (kind == GraphicKind::RawImage) {
    auto* raw = static_cast<const UIRawImage*>(&g);
    const Texture* pic = raw->texture.get();
    const Rect& uvr = raw->uv_rect;
    Rect area = r;
    // The aspect is that of the part shown: a 256 by 128 texture with a uv_rect 0.5 wide and 1
    // high shows 128 by 128, so 1. A negative uv size mirrors the picture, hence the absolute
    // value; a zero height would divide by zero.
    if (raw->preserve_aspect && pic && pic->height() > 0 && uvr.height != 0)
      area = fit_aspect(r, std::fabs(pic->width() * uvr.width / (pic->height() * uvr.height)),
                        t.layout().pivot);
    UvSpan uv{uvr.x, uvr.y, uvr.x + uvr.width, uvr.y + uvr.height};
    quad(place(area), uv, raw->texture, 0, raw->texture ? raw->texture->wrap : WrapMode::Clamp,
         g.color);
    return;
  }

  if (kind == GraphicKind::Slider) {
    auto* slider = static_cast<const UISlider*>(&g);
    WrapMode back_wrap = slider->background ? slider->background->wrap : WrapMode::Clamp;
    WrapMode fill_wrap = slider->fill ? slider->fill->wrap : WrapMode::Clamp;
    // The background goes first so that the fill lies over it. Both are multiplied by the
    // graphic's colour, so its alpha fades the whole slider.
    quad(place(r), {}, slider->background, 0, back_wrap, tinted(slider->background_color, g.color));
    filled(r, slider->fill_method, slider->normalized_value(), slider->reverse, slider->fill, {},
           fill_wrap, tinted(slider->fill_color, g.color));
    return;
  }

  if (kind == GraphicKind::Text) {
    auto* text = static_cast<const UIText*>(&g);
    if (text->text.empty()) return;
    float scale = canvas_scale(o);
    TextStyle style;
    // Rendered at the size it has on the frame: a font_size of 20 at canvas scale 1.5 asks for 30
    // pixels.
    style.pixel_size = std::max(1, int(std::lround(text->font_size * scale)));
    style.bold = text->bold;
    style.align = text->align;
    style.color = to_rgba(g.color);
    style.outline = to_rgba(text->outline);
    if (text->outline_width > 0)
      style.outline_px = std::max(1, int(std::lround(text->outline_width * scale)));
    if (text->shrink_to_fit && r.width > 0 && r.height > 0) {
      // Down from the asked size until it fits: widths do not scale exactly with the size.
      for (int tries = 0; tries < 8; ++tries) {
        auto [mw, mh] = text_.measure(text->text, style);
        // How many times too large the text is in its worse direction; measure() answers in
        // pixels, so the scale is divided out first.
        float over = std::max(mw / scale / r.width, mh / scale / r.height);
        if (over <= 1 || style.pixel_size <= 1) break;
        // At least one pixel smaller each time, so a tiny excess still makes progress. At size 40
        // and 1.25 times too large, the next try is 32.
        int px = std::min(style.pixel_size - 1, int(std::floor(style.pixel_size / over)));
        // The outline shrinks in proportion, 4 pixels at size 40 becoming 3 at size 32. This needs
        // the old pixel_size, so it comes before the size is replaced.
        if (style.outline_px > 0)
          style.outline_px = std::max(1, int(std::lround(style.outline_px * float(px) /
                                                         style.pixel_size)));
        style.pixel_size = std::max(1, px);
      }
    }
    // The component's address is the cache key, so each text keeps one label.
    const SdlLabel* l = text_.get(text, text->text, style);
    if (!l) return;
    text_boxes_[text] = {l->width / scale, l->height / scale, r.width, r.height,
                         style.pixel_size};
    // The label's size in the object's own units; the placement scales it back to pixels.
    float w = l->width / scale, h = l->height / scale;
    float x = text->align == TextAlign::Left    ? r.x_min()
              : text->align == TextAlign::Right ? r.x_max() - w
                                                : r.center().x - w / 2;
    float y = r.center().y - h / 2;
    if (text->shadow.a > 0) {
      // The shadow is offset by the outline's width or two units, whichever is more, and is
      // recorded first so that the text covers it.
      float d = std::max(2.0f, float(l->outline_px) / scale);
      Color sc = text->shadow;
      label(*l, place({x + d, y - d, w, h}), {sc.r, sc.g, sc.b, sc.a * g.color.a});
    }
    // White, because the colours are already in the rendered label; only the alpha is left to
    // apply.
    label(*l, place({x, y, w, h}), {1, 1, 1, g.color.a});
    return;
  }
}

}  // namespace engine
