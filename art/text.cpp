/*
 * Turns a line of text into vector outlines by reading glyphs from one display font through
 * FreeType. Glyphs are cached in font units with y up; layout walks the characters, adding kerning
 * and tracking, and the public functions scale the result to pixels. Those that touch the cache
 * lock the font's mutex themselves, while layout and glyph expect it to be held already.
 */
#include "art/text.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <map>
#include <mutex>
#include <string>

#include "engine/fonts.h"

namespace art {

namespace {

struct Glyph {
  Path outline;  // font units, y up
  float advance = 0;
  unsigned index = 0;
};

class Font {
 public:
  static Font& get() {
    static Font f;
    return f;
  }
  bool ok() const { return face_ != nullptr; }
  float units() const { return units_; }

  // Failed loads are cached too, as empty glyphs. The returned reference stays valid while further
  // glyphs are added, because map nodes do not move.
  const Glyph& glyph(char32_t ch) {
    auto it = cache_.find(ch);
    if (it != cache_.end()) return it->second;
    Glyph g;
    if (face_) {
      g.index = FT_Get_Char_Index(face_, FT_ULong(ch));
      // Unscaled loading gives font units, so one cached outline serves every text size.
      if (FT_Load_Glyph(face_, g.index, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) == 0 &&
          face_->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Outline_Funcs funcs{};
        funcs.move_to = [](const FT_Vector* to, void* u) {
          static_cast<Path*>(u)->move_to({float(to->x), float(to->y)});
          return 0;
        };
        funcs.line_to = [](const FT_Vector* to, void* u) {
          static_cast<Path*>(u)->line_to({float(to->x), float(to->y)});
          return 0;
        };
        funcs.conic_to = [](const FT_Vector* c, const FT_Vector* to, void* u) {
          static_cast<Path*>(u)->quad_to({float(c->x), float(c->y)}, {float(to->x), float(to->y)});
          return 0;
        };
        funcs.cubic_to = [](const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to,
                            void* u) {
          static_cast<Path*>(u)->cubic_to({float(c1->x), float(c1->y)},
                                          {float(c2->x), float(c2->y)},
                                          {float(to->x), float(to->y)});
          return 0;
        };
        FT_Outline_Decompose(&face_->glyph->outline, &funcs, &g.outline);
        g.outline.close();
        g.advance = float(face_->glyph->advance.x);
      }
    }
    return cache_.emplace(ch, std::move(g)).first->second;
  }

  float kerning(unsigned left, unsigned right) const {
    if (!face_ || !FT_HAS_KERNING(face_)) return 0;
    FT_Vector k{};
    if (FT_Get_Kerning(face_, left, right, FT_KERNING_UNSCALED, &k) != 0) return 0;
    return float(k.x);
  }

  // Guards the cache and the face's glyph slot, which each load overwrites. It is not recursive,
  // so a holder must not call another function that locks it.
  std::mutex mutex;

 private:
  Font() {
    std::string path = engine::font_path(engine::FontStyle::Display);
    if (path.empty() || FT_Init_FreeType(&lib_) != 0) return;
    if (FT_New_Face(lib_, path.c_str(), 0, &face_) != 0) {
      face_ = nullptr;
      return;
    }
    units_ = float(face_->units_per_EM);
  }
  ~Font() {
    // The face belongs to the library and has to go first.
    if (face_) FT_Done_Face(face_);
    if (lib_) FT_Done_FreeType(lib_);
  }

  FT_Library lib_ = nullptr;
  FT_Face face_ = nullptr;
  // A non-zero default keeps the divisions by units() valid when no font was loaded.
  float units_ = 2048;
  std::map<char32_t, Glyph> cache_;
};

// Walks the line: calls `place(glyph, pen_x)` with the pen in font units.
template <class F>
float layout(std::string_view text, float tracking, F&& place) {
  Font& font = Font::get();
  float pen = 0;
  unsigned prev = 0;
  // Going through unsigned char keeps bytes above 127 from turning into huge code points where
  // char is signed.
  for (unsigned char ch : text) {
    const Glyph& g = font.glyph(char32_t(ch));
    if (prev) pen += font.kerning(prev, g.index);
    place(g, pen);
    pen += g.advance + tracking * font.units();
    prev = g.index;
  }
  // Tracking goes between letters: three letters keep two gaps.
  if (!text.empty()) pen -= tracking * font.units();
  return pen;
}

}  // namespace

bool font_available() { return Font::get().ok(); }

float cap_height(float size) {
  Font& font = Font::get();
  std::lock_guard lock(font.mutex);
  float top = 0;
  for (const Path::Contour& c : font.glyph(U'H').outline.flatten({}, 1))
    for (const Vec2& p : c.points) top = std::max(top, p.y);
  if (top <= 0) top = 0.729f * font.units();
  return size * top / font.units();
}

float text_width(std::string_view text, float size, float tracking) {
  Font& font = Font::get();
  std::lock_guard lock(font.mutex);
  float w = layout(text, tracking, [](const Glyph&, float) {});
  return w * size / font.units();
}

Path text_path(std::string_view text, float size, Vec2 pos, Align align, float tracking) {
  Font& font = Font::get();
  std::lock_guard lock(font.mutex);
  Path out;
  if (!font.ok()) return out;
  float s = size / font.units();
  float width = layout(text, tracking, [](const Glyph&, float) {}) * s;
  float x0 = align == Align::Left ? pos.x : align == Align::Center ? pos.x - width / 2
                                                                    : pos.x - width;
  layout(text, tracking, [&](const Glyph& g, float pen) {
    if (g.outline.empty()) return;
    // The negative scale flips the font's upward y to the canvas's downward y. With 2048 units,
    // size 100 and a pen at 1024, the glyph lands 50 pixels right of x0.
    out.add(g.outline, Affine{s, 0, 0, -s, x0 + pen * s, pos.y});
  });
  return out;
}

Path text_fit(std::string_view text, float size, Vec2 centre, float max_width, float tracking) {
  float w = text_width(text, size, tracking);
  // Width grows in proportion to size, so one step is enough: 500 wide against a limit of 400
  // turns size 100 into 80.
  if (w > max_width && w > 0) size *= max_width / w;
  return text_path(text, size, {centre.x, centre.y + cap_height(size) / 2}, Align::Center,
                   tracking);
}

}  // namespace art
