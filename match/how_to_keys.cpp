/*
 * Each frame the last input kind decides both panels, set_active running only on a change; any
 * other kind hides both.
 */
#include "match/how_to_keys.h"

#include "engine/object.h"
#include "menu/input_kind.h"

void HowToKeys::update() {
  const InputKind kind = last_input_kind();
  if (keysPanel && keysPanel->active_self() != (kind == InputKind::Keyboard))
    keysPanel->set_active(kind == InputKind::Keyboard);
  if (padPanel && padPanel->active_self() != (kind == InputKind::Pad))
    padPanel->set_active(kind == InputKind::Pad);
}
