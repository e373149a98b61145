/*
 * Builds the UI object tree of a scene: a canvas is the root, placed or stretched rectangles hang
 * under it, and a picture or text is then added to a rectangle. The helpers return references, so
 * callers can nest further objects or adjust a component afterwards. Both fades are made of the
 * same pieces, a stretched sheet on a canvas of its own.
 */
#include "scenes/show_ui.h"

#include "scenery/presentation.h"

namespace scenes::ui {

engine::Object& canvas(engine::Scene& s, std::string name, int sort) {
  engine::Object& o = s.create_ui(std::move(name), nullptr);
  auto& c = o.add_component<engine::Canvas>();
  c.reference_resolution = {1920, 1080};
  c.match_width_or_height = 1;
  c.sort_order = sort;
  return o;
}

engine::Object& place(engine::Scene& s, std::string name, engine::Object* parent,
                      engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size) {
  engine::Object& o = s.create_ui(std::move(name), parent);
  engine::Transform& t = o.transform();
  // With both anchors on one point the size delta is the size itself, not a margin on the
  // parent's.
  t.set_anchors(anchor, anchor);
  t.set_pivot({0.5f, 0.5f});
  t.set_size_delta(size);
  t.set_anchored_position(pos);
  return o;
}

engine::Object& stretch(engine::Scene& s, std::string name, engine::Object* parent) {
  engine::Object& o = s.create_ui(std::move(name), parent);
  engine::Transform& t = o.transform();
  // Anchors on opposite corners make the size delta an addition to the parent's size, so zero fits
  // it exactly.
  t.set_anchors({0, 0}, {1, 1});
  t.set_pivot({0.5f, 0.5f});
  t.set_size_delta({0, 0});
  t.set_anchored_position({0, 0});
  return o;
}

engine::UIImage& image(engine::Object& o, engine::TexturePtr pic, bool aspect) {
  auto& img = o.add_component<engine::UIImage>();
  img.sprite = std::move(pic);
  img.preserve_aspect = aspect;
  return img;
}

engine::UIText& text(engine::Object& o, std::string value, float font_size, engine::Color color) {
  auto& t = o.add_component<engine::UIText>();
  t.text = std::move(value);
  t.font_size = font_size;
  t.color = color;
  return t;
}

void fade_in(engine::Scene& s) {
  // Above every other canvas.
  engine::Object& top = canvas(s, "FadeCanvas", 1000);
  engine::Object& sheet = stretch(s, "SceneFade", &top);
  auto& img = sheet.add_component<engine::UIImage>();
  img.color = engine::Color::rgb(0x0a1024);
  // Touches pass through to the UI below, though the sheet covers it.
  img.raycast_target = false;
  sheet.add_component<ScreenFade>();
}

void fade_out(engine::Scene& s, std::function<bool()> leaving, float delay, float duration) {
  // One above the canvas of fade_in, so the darkening also covers that sheet.
  engine::Object& top = canvas(s, "FadeOutCanvas", 1001);
  engine::Object& sheet = stretch(s, "SceneFadeOut", &top);
  auto& img = sheet.add_component<engine::UIImage>();
  img.color = engine::Color::rgb(0x0a1024);
  // Starts clear, or the scene would be hidden from its first frame; set after the colour, which
  // is assigned whole.
  img.color.a = 0;
  img.raycast_target = false;
  auto& fade = sheet.add_component<ScreenFadeOut>();
  // The component keeps the callable after this function returns, so whatever it captures by
  // reference must live as long.
  fade.leaving = std::move(leaving);
  fade.delay = delay;
  fade.duration = duration;
}

}  // namespace scenes::ui
