/*
 * Turns a scene's state into SDL calls: a clear, the world's items sorted back to front, the UI,
 * then the upkeep of the text and texture caches. Shapes become parallelograms in frame pixels
 * with y upward, and the primitives either copy a picture at once or collect triangles in verts_
 * and indices_. flush() hands the collected triangles to SDL with one texture and one blend mode
 * and empties both buffers, so a primitive has to flush before another starts collecting. draw()
 * sets frame_ first, because culling, projection and the y flip all read it.
 */
#include "engine/sdl/sdl_draw.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/scene.h"

namespace engine {

SDL_Color to_sdl_color(Color c) {
  // Clamping comes first so that a channel above 1 cannot wrap round in the byte; 0.5 becomes
  // 127.5 and rounds to 128.
  auto b = [](float v) { return uint8_t(std::lround(clamp01(v) * 255)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

static Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

SdlDrawer::SdlDrawer(SDL_Renderer* renderer)
    : renderer_(renderer), textures_(renderer), text_(renderer) {
  SDL_RendererInfo info{};
  // When the query fails the renderer is treated as a hardware one: no copies, no cutting, no
  // nudge.
  if (SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) {
    copy_path_ = true;
    software_ = true;
    nudge_ = 0.5f;
  }
}

// ------------------------------------------------------------------------------ primitives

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

// Collects the piece as a grid of nx by ny cells that share their vertices. Corner v[2] is never
// read, since it follows from the other three. A tex_w of 0 means no picture, which needs no
// cutting.
void SdlDrawer::add_piece(const TexVertex* v, SDL_Color c, int tex_w, int tex_h) {
  int nx = 1, ny = 1;
  if (software_ && tex_w > 0) {
    nx = cuts_needed((v[1].position - v[0].position).length(),
                     std::fabs(v[1].uv.x - v[0].uv.x) * tex_w);
    ny = cuts_needed((v[3].position - v[0].position).length(),
                     std::fabs(v[3].uv.y - v[0].uv.y) * tex_h);
  }
  // Several pieces can wait in one batch, so indices count from where this piece's vertices begin.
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
      // A row holds nx + 1 vertices. With base 0 and nx = 2, cell i = 1, j = 0 has a = 1, b = 2, d
      // = 4, e = 5 and gives the triangles 1, 2, 5 and 1, 5, 4.
      int a = base + j * (nx + 1) + i, b = a + 1, d = a + nx + 1, e = d + 1;
      for (int k : {a, b, e, a, e, d}) indices_.push_back(k);
    }
}

// Splits a triangle at the midpoints of its sides into four of half the size until no side is too
// long in pixels or texels. With a longest side of 400 pixels, two rounds (200, then 100) satisfy
// the pixel limit and give 16 triangles.
void SdlDrawer::add_triangle(const TexVertex& a, const TexVertex& b, const TexVertex& c,
                             SDL_Color color, int tex_w, int tex_h, int depth) {
  auto too_big = [&](const TexVertex& p, const TexVertex& q) {
    Vec2 texels{(p.uv.x - q.uv.x) * tex_w, (p.uv.y - q.uv.y) * tex_h};
    return (p.position - q.position).length() > kMaxPiecePixels ||
           texels.length() > kMaxPieceTexels;
  };
  // The depth limit ends the recursion for huge shapes: at most 4 to the 6th, 4096 triangles, come
  // from one call.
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

// Everything collected since the last flush must belong to this texture and blend mode. The
// buffers are emptied even when nothing is drawn, and draw_trail relies on starting from empty
// ones.
void SdlDrawer::flush(SDL_Texture* texture, SDL_BlendMode blend) {
  if (!verts_.empty()) {
    // SDL takes the blend mode of textured triangles from the texture and that of plain ones from
    // the renderer.
    if (texture)
      SDL_SetTextureBlendMode(texture, blend);
    else
      SDL_SetRenderDrawBlendMode(renderer_, blend);
    SDL_RenderGeometry(renderer_, texture, verts_.data(), int(verts_.size()),
                       indices_.empty() ? nullptr : indices_.data(), int(indices_.size()));
    ++stats_.geometry_calls;
  }
  verts_.clear();
  indices_.clear();
}

// Compares the box around the four corners with the frame, so a turned quad near a frame corner
// may pass without showing a pixel, but a visible one is not dropped for its position.
bool SdlDrawer::on_frame(const Parallelogram& q) const {
  Vec2 c[4] = {q.origin, q.origin + q.edge_s, q.origin + q.edge_t, q.origin + q.edge_s + q.edge_t};
  float x0 = c[0].x, x1 = x0, y0 = c[0].y, y1 = y0;
  for (Vec2 p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  // Zero area (a renderer scaled flat, say) draws nothing either.
  float area = std::fabs(q.edge_s.x * q.edge_t.y - q.edge_s.y * q.edge_t.x);
  return area > 1e-6f && x1 > 0 && y1 > 0 && x0 < frame_.x && y0 < frame_.y;
}

// Additive is decided first, because even an opaque picture has to add to the frame. A shape
// without a picture counts as opaque, so its alpha alone decides: 255 overwrites, 254 blends.
static SDL_BlendMode blend_for(BlendMode blend, const SdlPicture* picture, uint8_t alpha) {
  if (blend == BlendMode::Additive) return SDL_BLENDMODE_ADD;
  // Opaque pictures drawn fully opaque are copied: much cheaper in the software renderer.
  bool opaque = picture ? picture->opaque : true;
  return opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

void SdlDrawer::quad(const Parallelogram& q, UvSpan uv, const TexturePtr& texture, float hue,
                     WrapMode wrap, Color tint, BlendMode blend) {
  SDL_Color c = to_sdl_color(tint);
  if (c.a == 0 || !on_frame(q)) return;
  const SdlPicture* picture = texture ? textures_.get(texture, hue) : nullptr;
  if (texture && !picture) return;  // a picture that could not be made draws nothing
  if (!picture) {
    // A plain colour has nothing to repeat, so the caller's coordinates are dropped rather than
    // cutting the quad into tiles.
    uv = {};
    wrap = WrapMode::Clamp;
  }
  SDL_BlendMode mode = blend_for(blend, picture, c.a);
  pieces_.clear();
  split_textured_quad(q, uv, wrap, pieces_);
  for (size_t i = 0; i < pieces_.size(); i += 4) {
    const TexVertex* v = &pieces_[i];
    // A copy reaches SDL at once while the pieces it cannot handle wait for the flush below. The
    // changed order does not show, because the pieces of one quad lie side by side.
    if (picture && copy_path_) {
      Parallelogram pq{v[0].position, v[1].position - v[0].position, v[3].position - v[0].position};
      if (copy_piece(pq, {v[0].uv.x, v[0].uv.y, v[2].uv.x, v[2].uv.y}, texture, hue, c, mode))
        continue;
    }
    add_piece(v, c, picture ? picture->width : 0, picture ? picture->height : 0);
  }
  flush(picture ? picture->texture : nullptr, mode);
}

// Whether the parallelogram is a rectangle (turned or not, mirrored or not).
static bool rigid(const Parallelogram& q, float& len_s, float& len_t) {
  // Sides under half a pixel are refused, as their direction means little. The dot product test
  // allows about 0.06 degrees away from a right angle.
  len_s = q.edge_s.length();
  len_t = q.edge_t.length();
  float d = q.edge_s.x * q.edge_t.x + q.edge_s.y * q.edge_t.y;
  return len_s >= 0.5f && len_t >= 0.5f && std::fabs(d) <= 1e-3f * len_s * len_t;
}

// False means only that the shape is not a rectangle and nothing was drawn, so the caller should
// use triangles. True means the matter is settled, even if no pixel was covered.
bool SdlDrawer::copy_rect(SDL_Texture* texture, const SDL_Rect& source, const Parallelogram& q,
                          bool flip_u, bool flip_v, SDL_Color c, SDL_BlendMode blend) {
  float ls, lt;
  if (!rigid(q, ls, lt)) return false;
  // The picture's x axis goes along edge_s; its y axis (upward) along edge_t, or against it
  // when the quad is mirrored, which a vertical flip undoes.
  float turn = std::atan2(q.edge_s.y, q.edge_s.x) * kRadToDeg;
  // A negative cross product means edge_t lies clockwise from edge_s. A mirrored quad that also
  // asks for flip_v needs no vertical flip, as the two cancel out.
  bool mirrored = q.edge_s.x * q.edge_t.y - q.edge_s.y * q.edge_t.x < 0;
  int flip = (flip_u ? SDL_FLIP_HORIZONTAL : 0) | ((flip_v != mirrored) ? SDL_FLIP_VERTICAL : 0);
  // Whole pixels: those whose centres the rectangle covers (SDL would cut the fractions off).
  Vec2 centre = q.origin + (q.edge_s + q.edge_t) * 0.5f;
  // This is the rectangle before turning; SDL then turns it about its centre, which is what the
  // null centre argument asks for.
  float left = centre.x - ls / 2, top = frame_.y - centre.y - lt / 2;
  // Both edges are rounded, not the position and the size, so upright neighbours meet without a
  // gap: tiles 10.4 wide starting at 0 cover pixels 0 to 10 and 10 to 21.
  int x0 = int(std::lround(left)), y0 = int(std::lround(top));
  SDL_Rect dst{x0, y0, int(std::lround(left + ls)) - x0, int(std::lround(top + lt)) - y0};
  if (dst.w <= 0 || dst.h <= 0) return true;
  // SDL turns clockwise on its y-down frame, which is counter-clockwise on ours, so the angle
  // changes sign. Nearly upright copies are drawn upright: SDL copies those directly.
  double angle = std::fabs(turn) < 0.01f ? 0.0 : -double(turn);
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  SDL_SetTextureBlendMode(texture, blend);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  SDL_RenderCopyEx(renderer_, texture, &source, &dst, angle, nullptr, SDL_RendererFlip(flip));
  // The tint is state of the texture, not of this one copy, so it goes back to neutral for the
  // next user.
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  ++stats_.copies;
  return true;
}

bool SdlDrawer::copy_piece(const Parallelogram& q, UvSpan uv, const TexturePtr& texture, float hue,
                           SDL_Color c, SDL_BlendMode blend) {
  float ls, lt;
  if (!rigid(q, ls, lt)) return false;
  float fu = std::fabs(uv.u1 - uv.u0), fv = std::fabs(uv.v1 - uv.v0);
  // A piece that stretches the picture's edge spans almost no u or v, and dividing by that span
  // would ask for an enormous picture.
  if (fu < 1e-3f || fv < 1e-3f) return false;
  // The whole picture at the size this piece of it is drawn.
  int w = int(std::lround(ls / fu)), h = int(std::lround(lt / fv));
  if (w > 8192 || h > 8192) return false;
  const SdlPicture* p = textures_.scaled(texture, hue, w, h);
  if (!p) return false;
  // v runs upward in the picture, rows run downward.
  int x0 = int(std::lround(std::min(uv.u0, uv.u1) * w));
  int x1 = int(std::lround(std::max(uv.u0, uv.u1) * w));
  // The upper half of the picture, v from 0.5 to 1, is rows 0 to 50 of 100.
  int y0 = int(std::lround((1 - std::max(uv.v0, uv.v1)) * h));
  int y1 = int(std::lround((1 - std::min(uv.v0, uv.v1)) * h));
  if (x1 <= x0 || y1 <= y0) return false;
  SDL_Rect src{x0, y0, x1 - x0, y1 - y0};
  // The minimum and maximum above lost the direction of u and v, so a range that runs backwards is
  // passed on as a flip.
  return copy_rect(p->texture, src, q, uv.u1 < uv.u0, uv.v1 < uv.v0, c, blend);
}

// The points are in the quad's own 0..1 space, and each neighbouring pair after the first forms a
// triangle with points[0], so n points give n - 2 triangles. Fewer than three draw nothing.
void SdlDrawer::fan(const Parallelogram& q, const std::vector<Vec2>& points, UvSpan uv,
                    const SdlPicture* picture, Color tint) {
  SDL_Color c = to_sdl_color(tint);
  if (points.size() < 3 || c.a == 0 || !on_frame(q)) return;
  auto vertex = [&](Vec2 st) {
    return TexVertex{q.at(st.x, st.y), {lerp(uv.u0, uv.u1, st.x), lerp(uv.v0, uv.v1, st.y)}};
  };
  int w = picture ? picture->width : 0, h = picture ? picture->height : 0;
  for (size_t i = 1; i + 1 < points.size(); ++i)
    add_triangle(vertex(points[0]), vertex(points[i]), vertex(points[i + 1]), c, w, h);
  flush(picture ? picture->texture : nullptr, blend_for(BlendMode::Alpha, picture, c.a));
}

void SdlDrawer::label(const SdlLabel& l, const Parallelogram& q, Color tint) {
  SDL_Color c = to_sdl_color(tint);
  if (c.a == 0 || !on_frame(q)) return;
  // Labels are rendered at the size they are shown, so most are plain copies.
  float ls, lt;
  // A plain copy keeps the glyphs sharp, but only while the quad is within a pixel of the label's
  // own size; otherwise triangles stretch the label to fit.
  if (copy_path_ && rigid(q, ls, lt) && std::fabs(ls - l.width) < 1 &&
      std::fabs(lt - l.height) < 1 &&
      copy_rect(l.texture, {0, 0, l.width, l.height}, q, false, false, c, SDL_BLENDMODE_BLEND))
    return;
  TexVertex v[4] = {
      {q.at(0, 0), {0, 0}}, {q.at(1, 0), {1, 0}}, {q.at(1, 1), {1, 1}}, {q.at(0, 1), {0, 1}}};
  add_piece(v, c, l.width, l.height);
  flush(l.texture, SDL_BLENDMODE_BLEND);
}

// ------------------------------------------------------------------------------ the frame

void SdlDrawer::clear(const Scene* scene) {
  Camera* cam = scene ? scene->main_camera() : nullptr;
  // The background's own alpha is ignored, and without a scene or a camera the frame is cleared to
  // black.
  SDL_Color bg = to_sdl_color(cam ? cam->background.with_alpha(1) : Color{0, 0, 0, 1});
  SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_RenderClear(renderer_);
}

// A scene without a main camera still gets its UI, over black. The caches are told of the frame's
// end only after the world and the UI have asked for their pictures and labels.
void SdlDrawer::draw(const Scene& scene, Vec2 frame_size) {
  frame_ = frame_size;
  stats_ = {};
  clear(&scene);
  if (Camera* cam = scene.main_camera()) draw_world(scene, *cam);
  draw_ui(scene);
  text_.end_frame();
  textures_.end_frame();
  if (++frames_ % 120 == 0) textures_.sweep();
}

// ------------------------------------------------------------------------------ the world

namespace {

enum class ItemKind : uint8_t { Quad, Trail, Text, Particles };

// One sortable entry per visible component. The kind records what the dynamic casts found, so the
// drawing loop can cast statically; the pointer is only good while the scene stays unchanged.
struct Item {
  float z;
  int order;
  uint64_t index;
  ItemKind kind;
  const Component* component;
};

// Frame pixels (y upward) of a world point seen by the camera.
struct Projector {
  const Camera& camera;
  Vec2 frame;
  Vec2 operator()(Vec3 world) const {
    Vec3 vp = camera.world_to_viewport_point(world);
    return {vp.x * frame.x, vp.y * frame.y};
  }
  // Projects three corners of a rectangle in the local z = 0 plane and lets the fourth follow,
  // which is right as long as the projection keeps parallel lines parallel.
  Parallelogram quad(const Transform& t, Rect local) const {
    Vec2 o = (*this)(t.transform_point({local.x_min(), local.y_min(), 0}));
    Vec2 s = (*this)(t.transform_point({local.x_max(), local.y_min(), 0}));
    Vec2 u = (*this)(t.transform_point({local.x_min(), local.y_max(), 0}));
    return {o, s - o, u - o};
  }
};

}  // namespace

void SdlDrawer::draw_world(const Scene& scene, const Camera& camera) {
  // Kept between frames so that its memory is reused; it is cleared before each use.
  thread_local std::vector<Item> items;
  items.clear();
  scene.for_each_component<Component>([&](const Component& c) {
    ItemKind kind;
    int order;
    if (auto* r = dynamic_cast<const Renderer*>(&c)) {
      kind = ItemKind::Quad;
      order = r->sorting_order;
    } else if (auto* t = dynamic_cast<const TrailRenderer*>(&c)) {
      // A ribbon needs two points to have a direction and a length.
      if (t->points().size() < 2) return;
      kind = ItemKind::Trail;
      order = t->sorting_order;
    } else if (auto* x = dynamic_cast<const TextMesh*>(&c)) {
      if (x->text.empty()) return;
      kind = ItemKind::Text;
      order = x->sorting_order;
    } else if (auto* p = dynamic_cast<const ParticleEffect*>(&c)) {
      if (p->particles().empty()) return;
      kind = ItemKind::Particles;
      order = p->sorting_order;
    } else {
      return;
    }
    if (!c.active_and_enabled()) return;
    items.push_back({c.transform().position().z, order, c.creation_index(), kind, &c});
  });
  // Farther first (larger z), then sorting order, then creation.
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    // Depth outranks sorting order: an item at z = 5 is drawn before one at z = 0 whatever their
    // orders. The creation index settles ties, since std::sort does not keep equal items in place.
    if (a.z != b.z) return a.z > b.z;
    if (a.order != b.order) return a.order < b.order;
    return a.index < b.index;
  });
  for (const Item& it : items) {
    switch (it.kind) {
      case ItemKind::Quad:
        draw_renderer(*static_cast<const Renderer*>(it.component), camera);
        break;
      case ItemKind::Trail:
        draw_trail(*static_cast<const TrailRenderer*>(it.component), camera);
        break;
      case ItemKind::Text:
        draw_text_mesh(*static_cast<const TextMesh*>(it.component), camera);
        break;
      case ItemKind::Particles:
        draw_particles(*static_cast<const ParticleEffect*>(it.component), camera);
        break;
    }
  }
  // Counts what was collected, including items that a drawing method then leaves out, for instance
  // because they are off the frame.
  stats_.world_items += int(items.size());
}

void SdlDrawer::draw_renderer(const Renderer& r, const Camera& camera) {
  const Material* m = r.drawn_material();
  if (!m) return;
  Projector proj{camera, frame_};
  Parallelogram q = proj.quad(r.transform(), {-r.size.x / 2, -r.size.y / 2, r.size.x, r.size.y});
  // The scale is the number of copies across the quad: offset 0.25 with scale 2 runs from 0.25 to
  // 2.25, which Repeat cuts at 1 and 2 into three parts. A negative scale runs backwards and
  // mirrors the picture.
  UvSpan uv{m->texture_offset.x, m->texture_offset.y, m->texture_offset.x + m->texture_scale.x,
            m->texture_offset.y + m->texture_scale.y};
  WrapMode wrap = m->main_texture ? m->main_texture->wrap : WrapMode::Clamp;
  quad(q, uv, m->main_texture, m->get_float("_HueShift"), wrap, m->color, m->blend);
}

// Builds a ribbon with two vertices per point, one on each side of the path, and draws it in a
// single batch with colour and width following each point's age.
void SdlDrawer::draw_trail(const TrailRenderer& t, const Camera& camera) {
  const auto& pts = t.points();
  size_t n = pts.size();
  Projector proj{camera, frame_};
  // Pixels per world unit: the view is twice orthographic_size high, so a 720 pixel frame with
  // size 5 has 72.
  float ppu = camera.orthographic_size > 0 ? frame_.y / (2 * camera.orthographic_size) : 0;
  double now = engine::time().time();
  float life = std::max(t.time, 1e-6f);
  thread_local std::vector<Vec2> sp;
  sp.clear();
  for (auto& p : pts) sp.push_back(proj(p.position));
  Vec2 normal{0, 1};
  for (size_t i = 0; i < n; ++i) {
    // Newest point last: that is the head, where the age is 0.
    float f = clamp01(float((now - pts[i].time) / life));
    SDL_Color c = to_sdl_color(t.colors.evaluate(f));
    float half = lerp(t.start_width, t.end_width, f) * ppu * 0.5f;
    // The direction runs from the previous point to the next, which smooths the corners; the two
    // ends use their single neighbour.
    Vec2 d = sp[std::min(i + 1, n - 1)] - sp[i > 0 ? i - 1 : 0];
    float len = d.length();
    // Where neighbours coincide there is no direction, so the last normal is kept, or straight up
    // at the start, instead of dividing by zero.
    if (len > 1e-4f) normal = Vec2{-d.y, d.x} / len;
    add_vertex(sp[i] + normal * half, c, {0, 0});
    add_vertex(sp[i] - normal * half, c, {0, 0});
  }
  for (int i = 0; i + 1 < int(n); ++i) {
    // Point i owns vertices 2i and 2i + 1, counted from 0, which holds only because the batch was
    // empty when the trail began.
    int a = 2 * i;
    for (int k : {a, a + 1, a + 2, a + 1, a + 3, a + 2}) indices_.push_back(k);
  }
  flush(nullptr, SDL_BLENDMODE_BLEND);
}

void SdlDrawer::draw_text_mesh(const TextMesh& t, const Camera& camera) {
  if (camera.orthographic_size <= 0 || t.character_size <= 0) return;
  float ppu = frame_.y / (2 * camera.orthographic_size);
  float scale = std::fabs(t.transform().lossy_scale().y);
  // The size the text has on the frame: a character_size of 0.5 at 72 pixels per unit and scale 1
  // is rendered at 36 pixels.
  int px = std::clamp(int(std::lround(t.character_size * ppu * scale)), 4, 512);
  TextStyle style;
  style.pixel_size = px;
  style.bold = false;
  // Red, green and blue are rendered into the label, while alpha is held back for the tint below,
  // so a fade does not change the style.
  style.color = {uint8_t(std::lround(clamp01(t.color.r) * 255)),
                 uint8_t(std::lround(clamp01(t.color.g) * 255)),
                 uint8_t(std::lround(clamp01(t.color.b) * 255)), 255};
  const SdlLabel* l = text_.get(&t, t.text, style);
  if (!l) return;
  // Undoes the pixel size: at 36 pixels for 0.5 units, a label 180 by 36 becomes 2.5 by 0.5 units,
  // which projects back to its own size at scale 1. When px was clamped, the text keeps its place
  // in the world and the label is stretched.
  float k = t.character_size / px;  // local units per text pixel
  float w = l->width * k, h = l->height * k;
  Projector proj{camera, frame_};
  label(*l, proj.quad(t.transform(), {-w / 2, -h / 2, w, h}), {1, 1, 1, t.color.a});
}

// All particles of the effect go into one batch, so they share one picture and one blend mode and
// are layered in the order they are stored.
void SdlDrawer::draw_particles(const ParticleEffect& p, const Camera& camera) {
  const Material* m = p.material.get();
  const SdlPicture* pic = m ? textures_.get(m->main_texture, m->get_float("_HueShift")) : nullptr;
  if (m && m->main_texture && !pic) return;
  Color base = m ? m->color : Color{};
  UvSpan uv;
  if (m)
    uv = {m->texture_offset.x, m->texture_offset.y, m->texture_offset.x + m->texture_scale.x,
          m->texture_offset.y + m->texture_scale.y};
  Projector proj{camera, frame_};
  Vec3 origin = p.transform().position();
  // One translucent particle makes the whole batch blend, so the mode can be chosen only after the
  // loop.
  bool any_translucent = !pic || !pic->opaque;
  for (const auto& part : p.particles()) {
    // A particle without a lifetime counts as being at its end, which also avoids dividing by
    // zero.
    float f = part.life > 0 ? clamp01(part.age / part.life) : 1;
    float half = lerp(p.start_size, p.end_size, f) * 0.5f;
    Color col = p.colors.evaluate(f) * base;
    SDL_Color c = to_sdl_color(col);
    if (c.a == 0 || half <= 0) continue;
    any_translucent |= c.a < 255;
    // Particles that are not in world space follow the effect's position only, not its rotation or
    // scale.
    Vec3 centre = p.world_space ? part.position : origin + part.position;
    float a = part.angle * kDegToRad;
    Vec3 ex{std::cos(a) * half, std::sin(a) * half, 0};
    // ey is ex turned a quarter counter-clockwise: at 90 degrees ex is (0, half) and ey is (-half,
    // 0), so the corner with u0, v0 lands at the lower right.
    Vec3 ey{-ex.y, ex.x, 0};
    TexVertex v[4] = {{proj(centre - ex - ey), {uv.u0, uv.v0}},
                      {proj(centre + ex - ey), {uv.u1, uv.v0}},
                      {proj(centre + ex + ey), {uv.u1, uv.v1}},
                      {proj(centre - ex + ey), {uv.u0, uv.v1}}};
    add_piece(v, c, pic ? pic->width : 0, pic ? pic->height : 0);
  }
  SDL_BlendMode blend = m && m->blend == BlendMode::Additive ? SDL_BLENDMODE_ADD
                        : any_translucent                    ? SDL_BLENDMODE_BLEND
                                                             : SDL_BLENDMODE_NONE;
  flush(pic ? pic->texture : nullptr, blend);
}

}  // namespace engine
