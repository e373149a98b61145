// The house style shared by every picture: the ink, the palette, and the pieces that many
// pictures are built from (glossy buttons, panels, big outlined lettering).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "art/painter.h"
#include "art/text.h"

namespace art::style {

// Deterministic dice for scattering details (grass blades, crowds, stars): the same picture on
// every run.
class Dice {
 public:
  explicit Dice(uint32_t seed) : s_(seed * 2654435761u + 0x9e3779b9u) {}
  float next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return float(s_ >> 8) / float(1u << 24);
  }
  float range(float a, float b) { return a + (b - a) * next(); }
  int pick(int n) { return std::min(n - 1, int(next() * float(n))); }

 private:
  uint32_t s_;
};

// Outlines everywhere are this dark blue-black rather than pure black: softer on bright colours.
inline const Color kInk = Color::rgb(0x1c1a2b);
inline const Color kWhite = Color::rgb(0xffffff);
inline const Color kGold = Color::rgb(0xffc928);
inline const Color kOrange = Color::rgb(0xff8a1e);
inline const Color kRed = Color::rgb(0xf0403a);
inline const Color kGreen = Color::rgb(0x4cc93b);
inline const Color kSky = Color::rgb(0x5ec4ff);
inline const Color kPanel = Color::rgb(0x2c56b8);      // panel body
inline const Color kPlayer = Color::rgb(0x2f8cf0);     // the human player's side
inline const Color kEnemy = Color::rgb(0xf0403a);      // the bot's side

// A candy-like round button face: outlined disc with a vertical gradient of `base`, a glossy
// cap and a darker lip at the bottom. Centre and radius in the canvas's coordinates.
void glossy_disc(Canvas& c, Vec2 centre, float r, Color base, float outline);
// The same look on a rounded rectangle.
void glossy_box(Canvas& c, float x, float y, float w, float h, float radius, Color base,
                float outline);
// A panel: soft shadow, ink outline, a light rim and a body gradient.
void panel(Canvas& c, float x, float y, float w, float h, float radius, Color body,
           float outline);
// A ribbon-like title banner across a panel's top edge.
void banner(Canvas& c, Vec2 centre, float w, float h, Color body, float outline);

// Big cartoon lettering centred on `centre`: a drop shadow, a thick ink outline, a vertical
// gradient from `top` to `bottom` and a glossy band across the upper half.
struct Lettering {
  float size = 100;
  Color top = kGold;
  Color bottom = kOrange;
  float outline = 0.12f;  // in ems
  float shadow = 0.06f;   // drop shadow offset, in ems
  float tracking = 0.02f;
  float max_width = 1e9f;
  bool gloss = true;
};
void lettering(Canvas& c, std::string_view text, Vec2 centre, const Lettering& style);
// Plain outlined text for small labels.
void label(Canvas& c, std::string_view text, Vec2 centre, float size, Color fill,
           float outline = 0.14f, float max_width = 1e9f);

// A football seen head on: white with dark patches, shaded; `spin` turns the pattern.
void football(Canvas& c, Vec2 centre, float r, float spin = 0, float outline_px = -1);

// Lines radiating from a centre in alternating shades (sunbursts).
void rays(Canvas& c, Vec2 centre, float r, int count, Color a, float twist = 0);

}  // namespace art::style
