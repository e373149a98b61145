// The characters' heads and portraits (faces.cpp).
#pragma once

#include "art/catalog.h"
#include "art/painter.h"

namespace art {

int avatar_count();
const char* avatar_name(int avatar);
Color avatar_color(int avatar);
float avatar_fire_hue(int avatar);
engine::Gradient avatar_trail(int avatar);

// The whole round head with the given face, filling the square canvas.
void paint_face(Canvas& c, int avatar, Face face);
// The head drawn into the square (x, y, size) of the canvas's current coordinates; `mirror`
// turns it to look left.
void draw_face(Canvas& c, int avatar, Face face, float x, float y, float size, bool mirror);
// Head and shoulders on a round badge in the character's colour.
void paint_portrait(Canvas& c, int avatar);

}  // namespace art
