// The cup in the menu: the CUP control of the start panel and the cup's panel (menu_cup.cpp).
#pragma once

#include "engine/object.h"
#include "engine/ref.h"
#include "engine/scene.h"

class MenuController;
class CupView;

namespace scenes {

// The start panel's CUP control, at `pos` on it: it opens the cup's panel.
engine::Object& add_cup_button(engine::Scene& s, engine::Object& start_panel,
                               engine::Ref<MenuController> menu, engine::Vec2 pos,
                               engine::Vec2 size);
// A padlock and "MORE IN THE CUP" at `pos` on the settings panel, while the cup has avatars or
// arenas still to open: the arrows step over those, and this says where they are.
void add_locked_hint(engine::Scene& s, engine::Object& config, engine::Vec2 pos);
// The cup's panel on the menu's canvas, hidden; its view fills in the stages from the stored
// settings. `play` is its control that starts the cup's stage.
engine::Object& build_cup_panel(engine::Scene& s, engine::Object& canvas,
                                engine::Ref<MenuController> menu, CupView*& view,
                                engine::Object*& play);

}  // namespace scenes
