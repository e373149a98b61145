// Small helpers for laying out the UI of the start-up, menu and announcement screens.
#pragma once

#include <functional>

#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/scene.h"
#include "engine/texture.h"
#include "engine/ui.h"

namespace scenes::ui {

// A canvas root at `sort` with the game's reference resolution, matched on height.
engine::Object& canvas(engine::Scene& s, std::string name, int sort);

// A UI object anchored at `anchor` (both anchors there, pivot at the centre), `size` units,
// its centre `pos` units from the anchor point.
engine::Object& place(engine::Scene& s, std::string name, engine::Object* parent,
                      engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size);
// A UI object stretched over its parent.
engine::Object& stretch(engine::Scene& s, std::string name, engine::Object* parent);

// A picture on the object; `aspect` keeps the picture's proportions inside the rectangle.
engine::UIImage& image(engine::Object& o, engine::TexturePtr pic, bool aspect = true);
engine::UIText& text(engine::Object& o, std::string value, float font_size,
                     engine::Color color = {1, 1, 1, 1});

// A dark sheet over everything that fades as the scene opens: scenes come in from dark.
void fade_in(engine::Scene& s);
// The scene darkens on its way out, from `delay` seconds after `leaving` first holds.
void fade_out(engine::Scene& s, std::function<bool()> leaving, float delay, float duration);

}  // namespace scenes::ui
