// The drawing the drawer does itself, straight into the software renderer's frame or into the
// backdrop layer (soft_raster.h): the same pictures SDL's copies would put down, from the same
// copies made at the drawn size, but blended four pixels at a time, never scaled for a pixel's
// difference in size and turned without temporary surfaces.
#include <cmath>

#include "engine/draw/sdl_draw.h"

namespace engine {

namespace {

SoftPaint paint_of(SDL_Color c, BlendMode blend) {
  return {c.r, c.g, c.b, c.a, blend == BlendMode::Additive ? SoftBlend::Add : SoftBlend::Over};
}

// A parallelogram of frame pixels with y upward, as rows downward, showing `uv` of a picture of
// w x h texels.
SoftQuad soft_quad_of(const Parallelogram& q, float frame_h, UvSpan uv, int w, int h) {
  SoftQuad s;
  s.origin = {q.origin.x, frame_h - q.origin.y};
  s.edge_s = {q.edge_s.x, -q.edge_s.y};
  s.edge_t = {q.edge_t.x, -q.edge_t.y};
  s.tx0 = uv.u0 * float(w);
  s.tx1 = uv.u1 * float(w);
  s.ty0 = (1 - uv.v0) * float(h);
  s.ty1 = (1 - uv.v1) * float(h);
  return s;
}

// What an untextured quad shows: its colour.
const SoftImage& white() {
  static const SoftImage img(Image(1, 1, Rgba{255, 255, 255, 255}));
  return img;
}

// Whether a turned picture is drawn smoothly from a half-size copy (soft_quad_smooth): one
// drawn at least twice its own size each way, and large enough for the gathering to matter.
bool smooth_turn(const TexturePtr& texture, const CopyPlan& plan) {
  constexpr int kSmoothPixels = 384 * 384;
  return plan.picture_w >= 2 * texture->width() && plan.picture_h >= 2 * texture->height() &&
         int64_t(plan.picture_w) * plan.picture_h >= kSmoothPixels;
}

}  // namespace

void SdlDrawer::own_quad(const SoftTarget& t, const Prim& p) {
  pieces_.clear();
  split_textured_quad(p.q, p.uv, p.wrap, pieces_);
  for (size_t i = 0; i < pieces_.size(); i += 4) {
    const TexVertex* v = &pieces_[i];
    Parallelogram pq{v[0].position, v[1].position - v[0].position, v[3].position - v[0].position};
    own_piece(t, pq, {v[0].uv.x, v[0].uv.y, v[2].uv.x, v[2].uv.y}, p);
  }
}

void SdlDrawer::own_piece(const SoftTarget& t, const Parallelogram& q, UvSpan uv, const Prim& p) {
  SoftPaint paint = paint_of(p.color, p.blend);
  ++stats_.own;
  if (!p.texture) {
    soft_quad(t, white(), soft_quad_of(q, frame_.y, {0, 0, 1, 1}, 1, 1), paint);
    return;
  }
  CopyPlan plan;
  if (plan_copy(q, uv, frame_.y, plan)) {
    float ls = q.edge_s.length(), lt = q.edge_t.length();
    if (smooth_turn(p.texture, plan) && !is_upright(q, ls, lt)) {
      // Large, turned and magnified (the menu's rays): gathered at every other pixel from a
      // copy at half the size, and blended between.
      const SoftImage* half = textures_.soft_scaled(p.texture, p.hue, (plan.picture_w + 1) / 2,
                                                    (plan.picture_h + 1) / 2, composing_);
      if (half) {
        ++stats_.copies;
        soft_quad_smooth(t, *half, soft_quad_of(q, frame_.y, uv, half->width(), half->height()),
                         paint);
        return;
      }
    }
    // The layer is composed only from what has kept still: its sizes are steady, so their
    // copies are made at once rather than after a few frames more.
    const SoftImage* img =
        textures_.soft_scaled(p.texture, p.hue, plan.picture_w, plan.picture_h, composing_);
    if (img) {
      ++stats_.copies;
      if (is_upright(q, ls, lt)) {
        SoftBlit b{plan.dst,
                   plan.src.x0,
                   plan.src.y0,
                   plan.src.x1,
                   plan.src.y1,
                   (q.edge_s.x < 0) != (uv.u1 < uv.u0),
                   (q.edge_t.y < 0) != (uv.v1 < uv.v0)};
        soft_blit(t, *img, b, paint);
      } else {
        // Turned: texel for texel from the copy made at the drawn size.
        soft_quad(t, *img, soft_quad_of(q, frame_.y, uv, plan.picture_w, plan.picture_h), paint);
      }
      return;
    }
  }
  // The picture as it is, by its nearest texels.
  const SoftImage* img = textures_.soft(p.texture, p.hue);
  if (img) soft_quad(t, *img, soft_quad_of(q, frame_.y, uv, img->width(), img->height()), paint);
}

void SdlDrawer::keep_copies(const Prim& p) {
  // The copies a thing in the layer would be drawn from: kept as if drawn, so that the cache
  // holds (and drops) the same copies as it would if the frame were drawn afresh.
  CopyPlan plan;
  if (!p.texture) return;
  if (p.kind == PrimKind::Quad) {
    pieces_.clear();
    split_textured_quad(p.q, p.uv, p.wrap, pieces_);
    for (size_t i = 0; i < pieces_.size(); i += 4) {
      const TexVertex* v = &pieces_[i];
      Parallelogram pq{v[0].position, v[1].position - v[0].position,
                       v[3].position - v[0].position};
      if (!plan_copy(pq, {v[0].uv.x, v[0].uv.y, v[2].uv.x, v[2].uv.y}, frame_.y, plan)) continue;
      float ls = pq.edge_s.length(), lt = pq.edge_t.length();
      if (smooth_turn(p.texture, plan) && !is_upright(pq, ls, lt))
        textures_.keep_scaled(p.texture, p.hue, (plan.picture_w + 1) / 2, (plan.picture_h + 1) / 2);
      else
        textures_.keep_scaled(p.texture, p.hue, plan.picture_w, plan.picture_h);
    }
  } else if (p.kind == PrimKind::Radial) {
    if (plan_copy(p.q, p.uv, frame_.y, plan))
      textures_.keep_scaled(p.texture, 0, plan.picture_w, plan.picture_h);
  }
}

void SdlDrawer::own_radial(const SoftTarget& t, const Prim& p) {
  SoftPaint paint = paint_of(p.color, BlendMode::Alpha);
  const SoftImage* img = &white();
  UvSpan uv{0, 0, 1, 1};
  if (p.texture) {
    uv = p.uv;
    CopyPlan plan;
    img = nullptr;
    if (plan_copy(p.q, uv, frame_.y, plan))
      img = textures_.soft_scaled(p.texture, 0, plan.picture_w, plan.picture_h, composing_);
    if (!img) img = textures_.soft(p.texture);
    if (!img) return;
  }
  // One sweep over the whole square: no pieces, so no seams between them.
  SoftQuad q = soft_quad_of(p.q, frame_.y, uv, img->width(), img->height());
  q.sweep = p.amount;
  q.reverse = p.reverse;
  soft_quad(t, *img, q, paint);
  ++stats_.own;
}

void SdlDrawer::own_label(const SoftTarget& t, const Prim& p) {
  const SdlLabel& l = *p.label;
  if (l.soft.empty()) return;
  SoftPaint paint = paint_of(p.color, BlendMode::Alpha);
  ++stats_.own;
  float ls, lt;
  if (is_rectangle(p.q, ls, lt) && std::fabs(ls - l.width) < 1 && std::fabs(lt - l.height) < 1) {
    ++stats_.copies;
    if (is_upright(p.q, ls, lt)) {
      // As through SDL: a copy at the label's own size.
      PixelRect dst = whole_pixels(p.q, ls, lt, frame_.y);
      SoftBlit b{{dst.x0, dst.y0, dst.x0 + l.soft.width(), dst.y0 + l.soft.height()}, 0, 0,
                 l.soft.width(), l.soft.height(), p.q.edge_s.x < 0, p.q.edge_t.y < 0};
      soft_blit(t, l.soft, b, paint);
      return;
    }
  }
  soft_quad(t, l.soft, soft_quad_of(p.q, frame_.y, {0, 0, 1, 1}, l.soft.width(),
                                    l.soft.height()),
            paint);
}

void SdlDrawer::own_pieces(const SoftTarget& t, const Prim& p) {
  const SoftImage* img = p.texture ? textures_.soft(p.texture, p.hue) : &white();
  if (!img) return;
  for (uint32_t i = p.first; i < p.first + p.count; ++i) {
    const Piece& piece = piece_store_[i];
    const TexVertex* v = piece.corners;
    Parallelogram q{v[0].position, v[1].position - v[0].position, v[3].position - v[0].position};
    UvSpan uv{v[0].uv.x, v[0].uv.y, v[2].uv.x, v[2].uv.y};
    if (!p.texture) uv = {0, 0, 1, 1};
    soft_quad(t, *img, soft_quad_of(q, frame_.y, uv, img->width(), img->height()),
              paint_of(piece.color, p.blend));
    ++stats_.own;
  }
}

void SdlDrawer::own_mesh(const SoftTarget& t, const Prim& p) {
  thread_local std::vector<SoftVertex> vertices;
  vertices.clear();
  for (uint32_t i = p.first; i < p.first + p.count; ++i) {
    const SDL_Vertex& v = mesh_vertices_[i];
    vertices.push_back({{v.position.x, v.position.y}, v.color.r, v.color.g, v.color.b, v.color.a});
  }
  thread_local std::vector<int> indices;
  indices.assign(mesh_indices_.begin() + p.first_index,
                 mesh_indices_.begin() + p.first_index + p.index_count);
  soft_triangles(t, vertices.data(), indices.data(), int(indices.size()));
  ++stats_.own;
}


}  // namespace engine
