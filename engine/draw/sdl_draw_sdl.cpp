// The drawing that goes through SDL: plain copies of pictures made at their drawn size where
// they can be, SDL's triangles for the rest. This is how a GPU renderer draws everything.
#include <algorithm>
#include <cmath>

#include "engine/draw/sdl_draw.h"

namespace engine {

void SdlDrawer::add_vertex(Vec2 p, SDL_Color color, Vec2 uv) {
  // Frame pixels have y upward and pictures v upward; SDL has both downward.
  verts_.push_back({{p.x + nudge_, frame_.y - p.y + nudge_}, color, {uv.x, 1 - uv.y}});
}

// SDL's software triangles go wrong (their texture coordinates overflow) when a triangle is
// both large on the frame and large in texels: a 900-pixel quad showing a 1100-texel picture
// draws half of it shifted. Pieces this small are always right.
static constexpr float kMaxPiecePixels = 128;
static constexpr float kMaxPieceTexels = 256;

static int cuts_needed(float pixels, float texels) {
  float n = std::max(pixels / kMaxPiecePixels, texels / kMaxPieceTexels);
  return std::clamp(int(std::ceil(n)), 1, 32);
}

void SdlDrawer::add_piece(const TexVertex* v, SDL_Color c, int tex_w, int tex_h) {
  int nx = 1, ny = 1;
  if (software_ && tex_w > 0) {
    nx = cuts_needed((v[1].position - v[0].position).length(),
                     std::fabs(v[1].uv.x - v[0].uv.x) * tex_w);
    ny = cuts_needed((v[3].position - v[0].position).length(),
                     std::fabs(v[3].uv.y - v[0].uv.y) * tex_h);
  }
  int base = int(verts_.size());
  for (int j = 0; j <= ny; ++j)
    for (int i = 0; i <= nx; ++i) {
      float s = float(i) / nx, t = float(j) / ny;
      // The piece is a parallelogram: its points and coordinates are affine in (s, t).
      Vec2 p =
          v[0].position + (v[1].position - v[0].position) * s + (v[3].position - v[0].position) * t;
      Vec2 uv = v[0].uv + (v[1].uv - v[0].uv) * s + (v[3].uv - v[0].uv) * t;
      add_vertex(p, c, uv);
    }
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      int a = base + j * (nx + 1) + i, b = a + 1, d = a + nx + 1, e = d + 1;
      for (int k : {a, b, e, a, e, d}) indices_.push_back(k);
    }
}

void SdlDrawer::add_triangle(const TexVertex& a, const TexVertex& b, const TexVertex& c,
                             SDL_Color color, int tex_w, int tex_h, int depth) {
  auto too_big = [&](const TexVertex& p, const TexVertex& q) {
    Vec2 texels{(p.uv.x - q.uv.x) * tex_w, (p.uv.y - q.uv.y) * tex_h};
    return (p.position - q.position).length() > kMaxPiecePixels ||
           texels.length() > kMaxPieceTexels;
  };
  if (software_ && tex_w > 0 && depth < 6 && (too_big(a, b) || too_big(b, c) || too_big(c, a))) {
    auto mid = [](const TexVertex& p, const TexVertex& q) {
      return TexVertex{(p.position + q.position) * 0.5f, (p.uv + q.uv) * 0.5f};
    };
    TexVertex ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
    add_triangle(a, ab, ca, color, tex_w, tex_h, depth + 1);
    add_triangle(ab, b, bc, color, tex_w, tex_h, depth + 1);
    add_triangle(ca, bc, c, color, tex_w, tex_h, depth + 1);
    add_triangle(ab, bc, ca, color, tex_w, tex_h, depth + 1);
    return;
  }
  int base = int(verts_.size());
  add_vertex(a.position, color, a.uv);
  add_vertex(b.position, color, b.uv);
  add_vertex(c.position, color, c.uv);
  for (int k = 0; k < 3; ++k) indices_.push_back(base + k);
}

void SdlDrawer::flush(SDL_Texture* texture, SDL_BlendMode blend) {
  if (!verts_.empty()) {
    if (texture)
      SDL_SetTextureBlendMode(texture, blend);
    else
      SDL_SetRenderDrawBlendMode(renderer_, blend);
    SDL_RenderGeometry(renderer_, texture, verts_.data(), int(verts_.size()),
                       indices_.empty() ? nullptr : indices_.data(), int(indices_.size()));
    ++stats_.geometry_calls;
    sdl_pending_ = true;
  }
  verts_.clear();
  indices_.clear();
}

static SDL_BlendMode blend_for(BlendMode blend, bool opaque_picture, uint8_t alpha) {
  if (blend == BlendMode::Additive) return SDL_BLENDMODE_ADD;
  // Opaque pictures drawn fully opaque are copied: much cheaper in the software renderer.
  return opaque_picture && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

void SdlDrawer::sdl_quad(const Prim& p) {
  // Opacity and size are the same at any hue; the picture itself is uploaded (at this hue)
  // only if some piece is drawn from it rather than from a copy made at its drawn size.
  if (p.texture && (p.texture->width() <= 0 || p.texture->height() <= 0)) return;
  SDL_BlendMode mode = blend_for(p.blend, textures_.opaque(p.texture), p.color.a);
  const SdlPicture* picture = nullptr;
  pieces_.clear();
  split_textured_quad(p.q, p.uv, p.wrap, pieces_);
  for (size_t i = 0; i < pieces_.size(); i += 4) {
    const TexVertex* v = &pieces_[i];
    if (p.texture && copy_path_) {
      Parallelogram pq{v[0].position, v[1].position - v[0].position, v[3].position - v[0].position};
      if (copy_piece(pq, {v[0].uv.x, v[0].uv.y, v[2].uv.x, v[2].uv.y}, p.texture, p.hue, p.color,
                     mode))
        continue;
    }
    if (p.texture && !picture) {
      picture = textures_.get(p.texture, p.hue);
      if (!picture) break;  // a picture that could not be made draws nothing
    }
    add_piece(v, p.color, picture ? picture->width : 0, picture ? picture->height : 0);
  }
  flush(picture ? picture->texture : nullptr, mode);
}

bool SdlDrawer::copy_rect(SDL_Texture* texture, const PixelRect& source, const PixelRect& to,
                          const Parallelogram& q, bool flip_u, bool flip_v, SDL_Color c,
                          SDL_BlendMode blend) {
  float ls, lt;
  if (!is_rectangle(q, ls, lt)) return false;
  if (to.empty()) return true;
  SDL_Rect src{source.x0, source.y0, source.width(), source.height()};
  SDL_Rect dst{to.x0, to.y0, to.width(), to.height()};
  double angle = 0;
  int flip = 0;
  if (is_upright(q, ls, lt)) {
    // Mirrored along either axis is a flip, which SDL copies without turning anything.
    flip = ((q.edge_s.x < 0) != flip_u ? SDL_FLIP_HORIZONTAL : 0) |
           ((q.edge_t.y < 0) != flip_v ? SDL_FLIP_VERTICAL : 0);
  } else {
    // The picture's x axis goes along edge_s; its y axis (upward) along edge_t, or against it
    // when the quad is mirrored, which a vertical flip undoes. SDL turns clockwise on its
    // y-down frame, which is counter-clockwise on ours, so the angle changes sign.
    float turn = std::atan2(q.edge_s.y, q.edge_s.x) * kRadToDeg;
    bool mirrored = q.edge_s.x * q.edge_t.y - q.edge_s.y * q.edge_t.x < 0;
    flip = (flip_u ? SDL_FLIP_HORIZONTAL : 0) | ((flip_v != mirrored) ? SDL_FLIP_VERTICAL : 0);
    angle = -double(turn);
  }
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  SDL_SetTextureBlendMode(texture, blend);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  // SDL's software renderer turns or flips through temporary surfaces: a plain copy is far
  // cheaper, so only what needs it goes that way.
  if (angle == 0 && flip == 0)
    SDL_RenderCopy(renderer_, texture, &src, &dst);
  else
    SDL_RenderCopyEx(renderer_, texture, &src, &dst, angle, nullptr, SDL_RendererFlip(flip));
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  ++stats_.copies;
  sdl_pending_ = true;
  return true;
}

bool SdlDrawer::copy_piece(const Parallelogram& q, UvSpan uv, const TexturePtr& texture, float hue,
                           SDL_Color c, SDL_BlendMode blend) {
  CopyPlan plan;
  if (!plan_copy(q, uv, frame_.y, plan)) return false;
  const SdlPicture* p = textures_.scaled(texture, hue, plan.picture_w, plan.picture_h);
  if (!p) return false;
  return copy_rect(p->texture, plan.src, plan.dst, q, uv.u1 < uv.u0, uv.v1 < uv.v0, c, blend);
}

void SdlDrawer::fan(const Parallelogram& q, const std::vector<Vec2>& points, UvSpan uv,
                    const SdlPicture* picture, SDL_Color c, SDL_BlendMode blend) {
  auto vertex = [&](Vec2 st) {
    return TexVertex{q.at(st.x, st.y), {lerp(uv.u0, uv.u1, st.x), lerp(uv.v0, uv.v1, st.y)}};
  };
  int w = picture ? picture->width : 0, h = picture ? picture->height : 0;
  for (size_t i = 1; i + 1 < points.size(); ++i)
    add_triangle(vertex(points[0]), vertex(points[i]), vertex(points[i + 1]), c, w, h);
  flush(picture ? picture->texture : nullptr, blend);
}

void SdlDrawer::sdl_radial(const Prim& p) {
  radial_fill(p.amount, p.reverse, radial_);
  if (radial_.fan.size() < 3) return;
  const SdlPicture* pic = p.texture ? textures_.get(p.texture) : nullptr;
  if (p.texture && !pic) return;
  fan(p.q, radial_.fan, p.uv, pic, p.color, blend_for(BlendMode::Alpha, !pic || pic->opaque,
                                                      p.color.a));
}

void SdlDrawer::sdl_label(const Prim& p) {
  const SdlLabel& l = *p.label;
  // Labels are rendered at the size they are shown, so most are plain copies.
  float ls, lt;
  if (copy_path_ && is_rectangle(p.q, ls, lt) && std::fabs(ls - l.width) < 1 &&
      std::fabs(lt - l.height) < 1) {
    // Rounded, the frame may take a pixel more or less than the label has: a copy at the
    // label's own size.
    PixelRect dst = whole_pixels(p.q, ls, lt, frame_.y);
    dst.x1 = dst.x0 + l.width;
    dst.y1 = dst.y0 + l.height;
    if (copy_rect(l.texture, {0, 0, l.width, l.height}, dst, p.q, false, false, p.color,
                  SDL_BLENDMODE_BLEND))
      return;
  }
  const Parallelogram& q = p.q;
  TexVertex v[4] = {
      {q.at(0, 0), {0, 0}}, {q.at(1, 0), {1, 0}}, {q.at(1, 1), {1, 1}}, {q.at(0, 1), {0, 1}}};
  add_piece(v, p.color, l.width, l.height);
  flush(l.texture, SDL_BLENDMODE_BLEND);
}

void SdlDrawer::sdl_pieces(const Prim& p) {
  const SdlPicture* pic = p.texture ? textures_.get(p.texture, p.hue) : nullptr;
  if (p.texture && !pic) return;
  bool any_translucent = !pic || !pic->opaque;
  for (uint32_t i = p.first; i < p.first + p.count; ++i) {
    const Piece& piece = piece_store_[i];
    any_translucent |= piece.color.a < 255;
    add_piece(piece.corners, piece.color, pic ? pic->width : 0, pic ? pic->height : 0);
  }
  SDL_BlendMode blend = p.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD
                        : any_translucent              ? SDL_BLENDMODE_BLEND
                                                       : SDL_BLENDMODE_NONE;
  flush(pic ? pic->texture : nullptr, blend);
}

void SdlDrawer::sdl_mesh(const Prim& p) {
  for (uint32_t i = p.first; i < p.first + p.count; ++i) {
    SDL_Vertex v = mesh_vertices_[i];
    v.position.x += nudge_;
    v.position.y += nudge_;
    verts_.push_back(v);
  }
  indices_.insert(indices_.end(), mesh_indices_.begin() + p.first_index,
                  mesh_indices_.begin() + p.first_index + p.index_count);
  flush(nullptr, SDL_BLENDMODE_BLEND);
}


}  // namespace engine
