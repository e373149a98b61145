// The cup in the menu: the CUP control of the start panel and the cup's panel (menu_cup.cpp).
#pragma once

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "match/cup.h"

class MenuController;
class CupView;

namespace scenes {

// The start panel's CUP control, at `pos` on it: it opens the cup's panel.
engine::Object& add_cup_button(engine::Scene& s, engine::Object& start_panel,
                               engine::Ref<MenuController> menu, engine::Vec2 pos,
                               engine::Vec2 size);
// A padlock and "+3" on the lower right corner of the settings panel's avatar or arena picture,
// while the cup has that many of them still to open (the arrows step over those; the cup's
// panel shows them under the same padlock).
void add_locked_badge(engine::Scene& s, engine::Object& picture, cup::Kind kind, int count);
// The cup's panel on the menu's canvas, hidden; its view fills in the stages from the stored
// settings. `play` is its control that starts the cup's stage.
engine::Object& build_cup_panel(engine::Scene& s, engine::Object& canvas,
                                engine::Ref<MenuController> menu, CupView*& view,
                                engine::Object*& play);

}  // namespace scenes
