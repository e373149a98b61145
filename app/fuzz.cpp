// Random input for soak runs, from the seeded generator.
//
// Most presses land where a player can press at that moment, so that fuzzed runs play whole
// matches: in play, on the movement area and the action buttons; otherwise (the menu, the
// tutorial card, the pause and end panels) on their buttons, the ones that give up a match
// under way more rarely than the others. The rest land anywhere, and keys come now and then.
#include <cmath>

#include "app/autopilot.h"
#include "engine/engine.h"
#include "engine/ui.h"

namespace app {

namespace {

// How the fingers behave in play (held, dragged) and at the buttons (tapped).
struct Hand {
  float down, up, move, step;
};
constexpr Hand kPlayHand{0.05f, 0.03f, 0.5f, 80};
constexpr Hand kButtonHand{0.03f, 0.3f, 0.1f, 8};
constexpr float kPlayOnControls = 0.985f;    // in play, presses on the movement area or a button
constexpr float kPlayOnButtons = 0.995f;     // ... then on another control (the pause button)
constexpr float kMenusOnButtons = 0.9f;      // elsewhere, presses on a button; the rest anywhere
constexpr float kGiveUpWeight = 0.1f;        // a button that abandons the match under way
constexpr float kKeyChance = 0.02f;          // a key goes down or up this frame

bool is_button(const engine::Object& o) {
  const auto* b = o.get_component<engine::UIButton>();
  return b && b->interactable;
}

bool gives_up_match(const engine::Object& o) { return o.name() == "Restart" || o.name() == "Menu"; }

}  // namespace

void Fuzzer::frame(engine::Engine& e) {
  if (!e.has_active_scene()) return;
  tally_.observe(e);
  engine::Scene& scene = e.scene();
  engine::Random& rng = random(e);
  engine::Vec2 screen = e.screen_size();
  auto anywhere = [&] { return engine::Vec2{rng.value() * screen.x, rng.value() * screen.y}; };

  // What a press can reach now: the controls of play (the movement area and the action area,
  // which are not plain buttons) and the buttons, each where nothing covers it.
  std::vector<engine::PressTarget> play, buttons;
  for (const engine::PressTarget& t : engine::press_targets(scene)) {
    engine::Vec2 c = engine::screen_rect(*t.graphic).center();
    if (engine::pointer_target(scene, c) != t.handler) continue;
    (is_button(*t.handler) ? buttons : play).push_back(t);
  }
  const bool in_play = !play.empty();
  const Hand& hand = in_play ? kPlayHand : kButtonHand;

  auto inside = [&](const engine::PressTarget& t) {
    engine::Rect r = engine::screen_rect(*t.graphic);
    return engine::Vec2{r.x + rng.value() * r.width, r.y + rng.value() * r.height};
  };
  auto some_button = [&]() -> const engine::PressTarget* {
    float total = 0;
    for (auto& b : buttons) total += gives_up_match(*b.handler) ? kGiveUpWeight : 1;
    float pick = rng.value() * total;
    for (auto& b : buttons) {
      pick -= gives_up_match(*b.handler) ? kGiveUpWeight : 1;
      if (pick <= 0) return &b;
    }
    return buttons.empty() ? nullptr : &buttons.back();
  };
  auto where = [&]() -> engine::Vec2 {
    float roll = rng.value();
    if (in_play && roll < kPlayOnControls) return inside(play[rng.range(0, int(play.size()))]);
    bool on_button = in_play ? roll < kPlayOnButtons : roll < kMenusOnButtons;
    if (on_button)
      if (const engine::PressTarget* b = some_button()) return inside(*b);
    return anywhere();
  };

  // Up to three fingers; each frame each may go down, move or come up.
  for (int f = 0; f < 3; ++f) {
    float roll = rng.value();
    if (held_[f] == 0) {
      if (roll < hand.down) {
        held_[f] = next_id_++;
        at_[f] = where();
        e.input().push_pointer(engine::PointerPhase::Down, held_[f], at_[f]);
      }
    } else if (roll < hand.up) {
      e.input().push_pointer(engine::PointerPhase::Up, held_[f], at_[f]);
      held_[f] = 0;
    } else if (roll < hand.move) {
      at_[f] += engine::Vec2{(rng.value() - 0.5f) * hand.step, (rng.value() - 0.5f) * hand.step};
      at_[f].x = std::fmin(std::fmax(at_[f].x, 0.0f), screen.x - 1);
      at_[f].y = std::fmin(std::fmax(at_[f].y, 0.0f), screen.y - 1);
      e.input().push_pointer(engine::PointerPhase::Move, held_[f], at_[f]);
    }
  }

  // Keys, now and then, each held for a short while; the pause keys seldom.
  struct WeightedKey {
    engine::Key key;
    float weight;
  };
  static const WeightedKey keys[] = {
      {engine::Key::A, 1},      {engine::Key::D, 1},      {engine::Key::W, 1},
      {engine::Key::J, 1},      {engine::Key::K, 1},      {engine::Key::L, 1},
      {engine::Key::I, 1},      {engine::Key::Left, 1},   {engine::Key::Right, 1},
      {engine::Key::Space, 1},  {engine::Key::Up, 1},     {engine::Key::Return, 0.3f},
      {engine::Key::P, 0.05f},  {engine::Key::Escape, 0.05f}};
  if (rng.value() < kKeyChance) {
    float total = 0;
    for (auto& k : keys) total += k.weight;
    float pick = rng.value() * total;
    engine::Key chosen = keys[0].key;
    for (auto& k : keys) {
      chosen = k.key;
      pick -= k.weight;
      if (pick <= 0) break;
    }
    e.input().push_key(chosen, !e.input().key_held(chosen));
  }
}

void Fuzzer::finish(engine::Engine& e) { tally_.emit_summary(e); }

}  // namespace app
