#include "menu/input_kind.h"

#include "engine/engine.h"

namespace {
InputKind g_last = InputKind::Touch;
}

InputKind last_input_kind() { return g_last; }
void set_last_input_kind(InputKind kind) { g_last = kind; }

void InputKindWatch::update() {
  const engine::Input& in = engine::input();
  // The last of the frame's kinds wins; a key repeat or a stick at rest says nothing new.
  for (const engine::PointerInput& p : in.pointer_events())
    if (p.phase == engine::PointerPhase::Down) g_last = InputKind::Touch;
  for (const engine::KeyEvent& k : in.key_events())
    if (k.down && !k.repeat) g_last = InputKind::Keyboard;
  for (const engine::PadEvent& e : in.pad_events())
    if (!e.is_axis ? e.down : (e.value > 0.5f || e.value < -0.5f)) g_last = InputKind::Pad;
}
