/*
 * Turns a scene into a flat list of primitives for the frame and then paints that list, either
 * through the SDL renderer or straight into the frame's pixels. Recording comes first: begin_thing
 * opens an entry for a component, and quad, radial, label and the record functions append
 * primitives that are counted on the last entry, so a thing must be begun before they are called.
 * With the backdrop in use, a signature, a box and a cover per thing go to the planner, which
 * decides what may rest in a retained layer and what is drawn anew. Two flags tie the frames
 * together: retained_ says that layer and frame still hold the last result, and sdl_pending_ says
 * that SDL has queued work to flush before pixels are written directly.
 */
#include "engine/draw/sdl_draw.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/draw/placed.h"

namespace engine {

// Clamps before rounding, so out-of-range channels cannot wrap in the byte: 0.5 gives 127.5 and so
// 128, 1.7 gives 255. An alpha below half a step (about 0.002) becomes 0, which the recording
// methods use to drop a primitive.
SDL_Color to_sdl_color(Color c) {
  auto b = [](float v) { return uint8_t(std::lround(clamp01(v) * 255)); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

static Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

SdlDrawer::SdlDrawer(SDL_Renderer* renderer, SDL_Surface* frame)
    : renderer_(renderer), textures_(renderer), text_(renderer) {
  SDL_RendererInfo info{};
  // SDL_GetRendererInfo returns 0 on success. If it fails, the renderer is treated as not being
  // the software one, and no frame surface is taken for direct drawing.
  if (SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) {
    copy_path_ = true;
    software_ = true;
    nudge_ = 0.5f;
  }
  // The drawer writes into the frame only where it knows the layout: 32-bit ARGB words (a
  // window's XRGB alike), rows whole words apart, nothing to lock.
  if (software_ && frame && frame->format &&
      (frame->format->format == SDL_PIXELFORMAT_ARGB8888 ||
       frame->format->format == SDL_PIXELFORMAT_RGB888) &&
      frame->pitch % 4 == 0 && !SDL_MUSTLOCK(frame))
    frame_surface_ = frame;
}

void SdlDrawer::set_copy_path(bool on) {
  copy_path_ = on;
  // What the layer and the frame hold was made with the other setting, so the next frame must not
  // build on it.
  retained_ = false;
}

void SdlDrawer::set_own_drawing(bool on) {
  own_ = on;
  retained_ = false;
}

void SdlDrawer::set_backdrop(bool on) {
  backdrop_ = on;
  retained_ = false;
  if (!on) planner_.reset();
}

// ------------------------------------------------------------------------ writing it down

void SdlDrawer::begin_thing(const Component& c) {
  // Components are numbered in creation order, never twice in a scene: one key each.
  things_.push_back({c.creation_index(), uint32_t(prims_.size()), 0});
}

// Tests the upright box around the quad, so a turned quad near a corner of the frame may pass
// without touching it. Touching an edge from outside does not count: a box ending at x = 0 is off
// the frame. The box has y upward, but the frame spans 0 to its height either way up.
bool SdlDrawer::on_frame(const Parallelogram& q) const {
  Extent e = extent_of(q.origin, q.edge_s, q.edge_t);
  // Zero area (a renderer scaled flat, say) draws nothing either.
  float area = std::fabs(q.edge_s.x * q.edge_t.y - q.edge_s.y * q.edge_t.x);
  return area > 1e-6f && e.x1 > 0 && e.y1 > 0 && e.x0 < frame_.x && e.y0 < frame_.y;
}

void SdlDrawer::quad(const Parallelogram& q, UvSpan uv, const TexturePtr& texture, float hue,
                     WrapMode wrap, Color tint, BlendMode blend) {
  SDL_Color c = to_sdl_color(tint);
  if (c.a == 0 || !on_frame(q)) return;
  Prim p;
  p.kind = PrimKind::Quad;
  p.q = q;
  p.texture = texture;
  // Without a texture these fields keep their defaults, so plain quads that differ only in uv,
  // wrap or hue get equal signatures.
  if (texture) {
    p.uv = uv;
    p.wrap = wrap;
    p.hue = float(hue_degrees(hue));
  }
  p.color = c;
  p.blend = blend;
  prims_.push_back(std::move(p));
  ++things_.back().prim_count;
}

void SdlDrawer::radial(const Parallelogram& q, UvSpan uv, const TexturePtr& texture, float amount,
                       bool reverse, Color tint) {
  amount = clamp01(amount);
  if (amount <= 0) return;
  // A full fill goes through quad, which makes the alpha and frame tests and does the counting
  // itself; going on from here would record the picture twice.
  if (amount >= 1) {
    // The whole picture, in one piece.
    quad(q, uv, texture, 0, texture ? texture->wrap : WrapMode::Clamp, tint);
    return;
  }
  SDL_Color c = to_sdl_color(tint);
  if (c.a == 0 || !on_frame(q)) return;
  Prim p;
  p.kind = PrimKind::Radial;
  p.q = q;
  p.uv = uv;
  p.texture = texture;
  p.color = c;
  p.amount = amount;
  p.reverse = reverse;
  prims_.push_back(std::move(p));
  ++things_.back().prim_count;
}

void SdlDrawer::label(const SdlLabel& l, const Parallelogram& q, Color tint) {
  SDL_Color c = to_sdl_color(tint);
  if (c.a == 0 || !on_frame(q)) return;
  Prim p;
  p.kind = PrimKind::Label;
  p.q = q;
  p.color = c;
  // The address is kept, not a copy, so the label must outlive the drawing of this frame. This is
  // why draw ends the text cache's frame after the primitives have run.
  p.label = &l;
  prims_.push_back(std::move(p));
  ++things_.back().prim_count;
}

namespace {

// FNV-1a over the bytes of what decides a thing's pixels.
struct Hasher {
  uint64_t h = 1469598103934665603ull;
  void bytes(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  }
  // Hashes the raw bytes of the value, so it suits types without padding, whose spare bytes could
  // differ between equal values. For that reason signature adds a primitive field by field instead
  // of as a whole.
  template <class T>
  void add(const T& v) {
    bytes(&v, sizeof v);
  }
};

}  // namespace

// Identifies a thing by what it would draw, in drawing order. A texture counts by its id and a
// label by its address and version, not by their pixels. A new Prim field that affects the picture
// must be added here, or a change in it would leave the signature as it was.
uint64_t SdlDrawer::signature(const Thing& t) const {
  Hasher hs;
  for (uint32_t i = t.first_prim; i < t.first_prim + t.prim_count; ++i) {
    const Prim& p = prims_[i];
    hs.add(p.kind);
    hs.add(p.q.origin);
    hs.add(p.q.edge_s);
    hs.add(p.q.edge_t);
    hs.add(p.uv);
    hs.add(p.texture ? p.texture->id() : uint64_t(0));
    hs.add(p.hue);
    hs.add(p.wrap);
    hs.add(p.color);
    hs.add(p.blend);
    hs.add(p.amount);
    hs.add(p.reverse);
    hs.add(p.label);
    hs.add(p.label ? p.label->version : uint64_t(0));
    // The contents of the range are hashed but not its start: when other things add or drop
    // pieces, this one moves in the store and still keeps its signature.
    if (p.kind == PrimKind::Pieces) hs.bytes(&piece_store_[p.first], sizeof(Piece) * p.count);
    if (p.kind == PrimKind::Mesh) {
      hs.bytes(&mesh_vertices_[p.first], sizeof(SDL_Vertex) * p.count);
      hs.bytes(&mesh_indices_[p.first_index], sizeof(int) * p.index_count);
    }
  }
  return hs.h;
}

PixelRect SdlDrawer::box(const Prim& p) const {
  // Frame pixels with rows downward, a pixel wider than any corner on every side.
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  auto take = [&](float x, float y) {
    x0 = std::min(x0, x);
    x1 = std::max(x1, x);
    y0 = std::min(y0, y);
    y1 = std::max(y1, y);
  };
  auto corners = [&](const Parallelogram& q) {
    for (Vec2 c : {q.origin, q.origin + q.edge_s, q.origin + q.edge_t,
                   q.origin + q.edge_s + q.edge_t})
      take(c.x, frame_.y - c.y);
  };
  float margin = 1;
  switch (p.kind) {
    case PrimKind::Quad:
      // Holds when the uv covers the picture exactly once, forwards or mirrored: 0..1 and 1..0
      // both have a span of 1 and a minimum of 0. A shifted or repeated picture takes the box of
      // its corners instead.
      if (p.texture && std::fabs(std::fabs(p.uv.u1 - p.uv.u0) - 1) < 1e-4f &&
          std::fabs(std::fabs(p.uv.v1 - p.uv.v0) - 1) < 1e-4f &&
          std::fabs(std::min(p.uv.u0, p.uv.u1)) < 1e-4f &&
          std::fabs(std::min(p.uv.v0, p.uv.v1)) < 1e-4f && textures_.round(p.texture)) {
        // A disc of light, whole (the menu's rays): only the box around its ellipse, turned
        // as it may be, and two of the picture's pixels more on every side for its copies'
        // blending and their nearest texels.
        float k = 1 + float(SdlTextureCache::kRoundSlack) /
                          float(std::min(p.texture->width(), p.texture->height()));
        Vec2 hs = p.q.edge_s * (0.5f * k), ht = p.q.edge_t * (0.5f * k);
        Vec2 c = p.q.origin + (p.q.edge_s + p.q.edge_t) * 0.5f;
        // The ellipse is c + hs * cos + ht * sin, whose greatest reach along an axis is the root
        // of the two squared components. Leaving the slack aside, a 100 pixel square turned by 45
        // degrees has half edges of about (35.4, 35.4) and (-35.4, 35.4), so it reaches 50 to each
        // side, where its corners would reach 70.7.
        float ex = std::sqrt(hs.x * hs.x + ht.x * ht.x), ey = std::sqrt(hs.y * hs.y + ht.y * ht.y);
        // An edge's length over the picture's size is frame pixels per picture pixel: a 64 pixel
        // picture drawn 640 across gives 10, and so a margin of 24.
        margin = 2 * std::max(p.q.edge_s.length() / float(p.texture->width()),
                              p.q.edge_t.length() / float(p.texture->height())) + 4;
        take(c.x - ex, frame_.y - (c.y - ey));
        take(c.x + ex, frame_.y - (c.y + ey));
        break;
      }
      corners(p.q);
      break;
    case PrimKind::Radial:
    case PrimKind::Label:
      corners(p.q);
      break;
    case PrimKind::Pieces:
      for (uint32_t i = p.first; i < p.first + p.count; ++i) {
        const TexVertex* v = piece_store_[i].corners;
        // Corners run (0,0), (1,0), (1,1), (0,1), so numbers 0, 1 and 3 give the origin and both
        // edges, and number 2 follows from them.
        corners({v[0].position, v[1].position - v[0].position, v[3].position - v[0].position});
      }
      break;
    case PrimKind::Mesh:
      // Mesh vertices are stored with rows already downward, unlike the quads, so they are taken
      // without turning y over.
      for (uint32_t i = p.first; i < p.first + p.count; ++i)
        take(mesh_vertices_[i].position.x, mesh_vertices_[i].position.y);
      margin = 2;
      break;
  }
  // Still the starting values: the primitive had no pieces or vertices, and its box is empty.
  if (x1 < x0) return {};
  PixelRect frame{0, 0, int(frame_.x), int(frame_.y)};
  // Far off the frame, only the frame's part matters (and stays within an int).
  x0 = std::clamp(x0, -4.0f, frame_.x + 4);
  x1 = std::clamp(x1, -4.0f, frame_.x + 4);
  y0 = std::clamp(y0, -4.0f, frame_.y + 4);
  y1 = std::clamp(y1, -4.0f, frame_.y + 4);
  PixelRect r{int(std::floor(x0 - margin)), int(std::floor(y0 - margin)),
              int(std::ceil(x1 + margin)), int(std::ceil(y1 + margin))};
  return r.intersect(frame);
}

PixelRect SdlDrawer::cover(const Thing& t) const {
  // The largest box that one of its pictures, put down plainly and opaque, paints over: only
  // pictures drawn upright from a copy already made at their drawn size (the very pixels that
  // will be put down), and only the part of the copy that is opaque.
  PixelRect best;
  for (uint32_t i = t.first_prim; i < t.first_prim + t.prim_count; ++i) {
    const Prim& p = prims_[i];
    if (p.kind != PrimKind::Quad || !p.texture || p.blend != BlendMode::Alpha ||
        p.color.a != 255)
      continue;
    cover_pieces_.clear();
    // A picture that is cut into several tiles is passed over, as the steps below reason about a
    // single copy.
    if (split_textured_quad(p.q, p.uv, p.wrap, cover_pieces_) != 1) continue;
    const TexVertex* v = cover_pieces_.data();
    Parallelogram q{v[0].position, v[1].position - v[0].position, v[3].position - v[0].position};
    UvSpan uv{v[0].uv.x, v[0].uv.y, v[2].uv.x, v[2].uv.y};
    CopyPlan plan;
    float ls, lt;
    if (!plan_copy(q, uv, frame_.y, plan) || !is_rectangle(q, ls, lt) || !is_upright(q, ls, lt))
      continue;
    // Equal sizes mean one picture pixel per frame pixel. With any scaling, blending could carry
    // see-through pixels into the edge of the opaque part.
    if (plan.dst.width() != plan.src.width() || plan.dst.height() != plan.src.height()) continue;
    // Asks for a copy that already exists. Until one has been made at this size the picture covers
    // nothing, which merely hides less of what lies behind it.
    const SoftImage* img = textures_.made_soft_scaled(p.texture, p.hue, plan.picture_w,
                                                      plan.picture_h);
    if (!img) continue;
    PixelRect c = img->opaque_core().intersect(plan.src);
    if (c.empty()) continue;
    // A negative edge and a backwards uv each mirror the picture, and together they cancel out.
    bool flip_x = (q.edge_s.x < 0) != (uv.u1 < uv.u0);
    bool flip_y = (q.edge_t.y < 0) != (uv.v1 < uv.v0);
    PixelRect r;
    // Carries the opaque part from the copy into the frame, measured from the far side when
    // mirrored. With dst.x0 = 100, src 10..50 and c 15..40, the plain result is 105..130 and the
    // mirrored one 110..135.
    r.x0 = plan.dst.x0 + (flip_x ? plan.src.x1 - c.x1 : c.x0 - plan.src.x0);
    r.x1 = plan.dst.x0 + (flip_x ? plan.src.x1 - c.x0 : c.x1 - plan.src.x0);
    r.y0 = plan.dst.y0 + (flip_y ? plan.src.y1 - c.y1 : c.y0 - plan.src.y0);
    r.y1 = plan.dst.y0 + (flip_y ? plan.src.y1 - c.y0 : c.y1 - plan.src.y0);
    r = r.intersect({0, 0, int(frame_.x), int(frame_.y)});
    // The largest single box is kept and not the box around them all, which could take in pixels
    // that none of the pictures paints.
    if (r.area() > best.area()) best = r;
  }
  return best;
}

PixelRect SdlDrawer::box(const Thing& t) const {
  PixelRect r;
  for (uint32_t i = t.first_prim; i < t.first_prim + t.prim_count; ++i) r = r.unite(box(prims_[i]));
  return r;
}


// ------------------------------------------------------------------------------ the frame

void SdlDrawer::clear(const Scene* scene) {
  Camera* cam = scene ? scene->main_camera() : nullptr;
  SDL_Color bg = to_sdl_color(cam ? cam->background.with_alpha(1) : Color{0, 0, 0, 1});
  SDL_SetRenderDrawColor(renderer_, bg.r, bg.g, bg.b, 255);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_RenderClear(renderer_);
  // SDL may hold the clear in its queue, so sync has to flush it before pixels are written
  // directly. The clear also wipes what the frame shared with the layer, hence the reset below.
  sdl_pending_ = true;
  retained_ = false;
}

void SdlDrawer::draw(const Scene& scene, Vec2 frame_size) {
  if (frame_size.x != frame_.x || frame_size.y != frame_.y) retained_ = false;
  // Set before recording, because the projection, the frame test and the turning over of y all
  // read it.
  frame_ = frame_size;
  stats_ = {};
  // The five lists are emptied together: things index into the primitives, and those into the
  // piece and mesh stores.
  prims_.clear();
  things_.clear();
  piece_store_.clear();
  mesh_vertices_.clear();
  mesh_indices_.clear();
  Camera* cam = scene.main_camera();
  if (cam) record_world(scene, *cam);
  record_ui(scene);

  SDL_Color bg = to_sdl_color(cam ? cam->background.with_alpha(1) : Color{0, 0, 0, 1});
  // Packs an opaque ARGB word: a background of (16, 32, 48) becomes 0xff102030.
  uint32_t base = 0xff000000u | (uint32_t(bg.r) << 16) | (uint32_t(bg.g) << 8) | bg.b;
  changed_.clear();
  if (backdrop()) {
    draw_with_backdrop(base);
  } else {
    changed_.push_back({0, 0, int(frame_.x), int(frame_.y)});
    if (own_drawing()) {
      sync();
      SoftTarget t = frame_target();
      soft_fill(t, t.clip, base);
    } else {
      clear(&scene);
    }
    draw_things();
    // This frame was painted without the layer, so a later backdrop frame cannot restore from what
    // is there.
    retained_ = false;
  }
  text_.end_frame();
  textures_.end_frame();
  if (++frames_ % 120 == 0) textures_.sweep();
}

// Needs frame_surface_ to be set. The size is the smaller of surface and frame, so the clip stays
// inside the memory of the surface, and the pitch in bytes becomes a stride in words: 7680 gives
// 1920.
SoftTarget SdlDrawer::frame_target() const {
  SoftTarget t;
  t.pixels = static_cast<uint32_t*>(frame_surface_->pixels);
  t.width = std::min(frame_surface_->w, int(frame_.x));
  t.height = std::min(frame_surface_->h, int(frame_.y));
  t.stride = frame_surface_->pitch / 4;
  t.clip = {0, 0, t.width, t.height};
  return t;
}

// SDL queues its drawing, so without this flush an earlier clear could be carried out after the
// drawer's own writes and wipe them. It costs nothing when nothing is waiting.
void SdlDrawer::sync() {
  if (!sdl_pending_) return;
  SDL_RenderFlush(renderer_);
  sdl_pending_ = false;
}

void SdlDrawer::draw_things() {
  SoftTarget t;
  bool own = own_drawing();
  if (own) t = frame_target();
  for (const Thing& th : things_)
    for (uint32_t i = th.first_prim; i < th.first_prim + th.prim_count; ++i)
      run(prims_[i], own ? &t : nullptr);
}

void SdlDrawer::draw_thing(const Thing& th, const SoftTarget& t) {
  for (uint32_t k = th.first_prim; k < th.first_prim + th.prim_count; ++k) run(prims_[k], &t);
}

// Works in three steps: plan, bring the layer up to date, then repair the frame from it and draw
// the rest on top. Both passes walk things_ in recorded order, since later things lie over earlier
// ones.
void SdlDrawer::draw_with_backdrop(uint32_t base) {
  SoftTarget frame = frame_target();
  plan_things_.resize(things_.size());
  for (size_t i = 0; i < things_.size(); ++i)
    plan_things_[i] = {things_[i].key, signature(things_[i]), box(things_[i]), true,
                       cover(things_[i])};
  using Use = BackdropPlanner::Use;
  const bool from_last = retained_;
  const BackdropPlanner::Plan& plan =
      planner_.plan(plan_things_, base, frame.width, frame.height, retained_);
  // With an unchanged size this leaves the old pixels in place, which the layer relies on: just
  // the parts named by the plan are composed again below.
  layer_.resize(size_t(frame.width) * size_t(frame.height));

  // The layer: the parts that changed, composed again from the things it now holds.
  SoftTarget layer{layer_.data(), frame.width, frame.height, frame.width, frame.clip};
  // While this is set, run does not flush SDL: the target is the layer's own memory, and the frame
  // is not touched until the sync further down.
  composing_ = true;
  for (const PixelRect& part : plan.layer_parts) {
    PixelRect clip = part.intersect(frame.clip);
    layer.clip = clip;
    soft_fill(layer, clip, base);
    for (size_t i = 0; i < things_.size(); ++i) {
      if (plan.use[i] == Use::Fresh || !plan_things_[i].box.overlaps(clip)) continue;
      if (plan.use[i] == Use::Layered) {
        // A split thing earlier in the loop leaves its own rectangle as the clip, so the clip is
        // put back to the whole part here.
        layer.clip = clip;
        draw_thing(things_[i], layer);
        continue;
      }
      const BackdropPlanner::Plan::Parts& parts = plan.parts[i];
      // A split thing enters the layer just inside these rectangles; its other rectangles are
      // drawn into the frame later.
      for (uint32_t k = parts.first_layered; k < parts.first_layered + parts.layered_count; ++k) {
        layer.clip = plan.rects[k].intersect(clip);
        if (!layer.clip.empty()) draw_thing(things_[i], layer);
      }
    }
    stats_.layer_pixels += clip.area();
  }
  composing_ = false;

  // The frame: back to the layer wherever the last frame drew over it, then what is drawn anew.
  sync();
  for (const PixelRect& r : plan.restore) {
    soft_copy(frame, layer_.data(), frame.width, r);
    stats_.restored_pixels += r.intersect(frame.clip).area();
  }
  // Without a retained frame, or after a rebuild, any pixel may have changed, so the whole frame
  // is reported. Otherwise the list starts from the restored boxes and gains whatever is drawn
  // anew.
  const bool whole = !from_last || plan.rebuild;
  if (whole)
    changed_.push_back(frame.clip);
  else
    changed_ = plan.restore;
  for (size_t i = 0; i < things_.size(); ++i) {
    if (plan.use[i] == Use::Fresh) {
      const BackdropPlanner::Plan::Parts& parts = plan.parts[i];
      if (!parts.clipped) {
        draw_thing(things_[i], frame);
        if (!whole) changed_.push_back(plan_things_[i].box.intersect(frame.clip));
        continue;
      }
      // Only around what covers it (its copies kept as if drawn whole, as the layer's are).
      const Thing& th = things_[i];
      for (uint32_t k = th.first_prim; k < th.first_prim + th.prim_count; ++k)
        keep_copies(prims_[k]);
      SoftTarget part = frame;
      for (uint32_t k = parts.first_fresh; k < parts.first_fresh + parts.fresh_count; ++k) {
        part.clip = plan.rects[k].intersect(frame.clip);
        if (part.clip.empty()) continue;
        draw_thing(things_[i], part);
        if (!whole) changed_.push_back(part.clip);
      }
      continue;
    }
    const Thing& th = things_[i];
    // A thing resting in the layer may not be run at all in this frame, so its copies are kept by
    // this call and not by drawing. cover also depends on them: it finds a picture only while its
    // copy exists.
    for (uint32_t k = th.first_prim; k < th.first_prim + th.prim_count; ++k)
      keep_copies(prims_[k]);
    if (plan.use[i] == Use::Split) {
      const BackdropPlanner::Plan::Parts& parts = plan.parts[i];
      SoftTarget part = frame;
      for (uint32_t k = parts.first_fresh; k < parts.first_fresh + parts.fresh_count; ++k) {
        part.clip = plan.rects[k].intersect(frame.clip);
        if (part.clip.empty()) continue;
        draw_thing(things_[i], part);
        if (!whole) changed_.push_back(part.clip);
      }
    }
  }
  if (!whole) {
    // Clipping to the frame can leave empty boxes, which are dropped before the merge.
    std::erase_if(changed_, [](const PixelRect& r) { return r.empty(); });
    merge_boxes(changed_);
  }
  stats_.layered = plan.layered;
  stats_.layer_rebuilt = plan.rebuild;
  // Layer and frame now agree with the plan, so the next draw may build on them unless the size, a
  // setting or a clear resets this.
  retained_ = true;
}

void SdlDrawer::run(const Prim& p, const SoftTarget* target) {
  if (target) {
    if (!composing_) sync();
    switch (p.kind) {
      case PrimKind::Quad: own_quad(*target, p); break;
      case PrimKind::Radial: own_radial(*target, p); break;
      case PrimKind::Label: own_label(*target, p); break;
      case PrimKind::Pieces: own_pieces(*target, p); break;
      case PrimKind::Mesh: own_mesh(*target, p); break;
    }
    return;
  }
  switch (p.kind) {
    case PrimKind::Quad: sdl_quad(p); break;
    case PrimKind::Radial: sdl_radial(p); break;
    case PrimKind::Label: sdl_label(p); break;
    case PrimKind::Pieces: sdl_pieces(p); break;
    case PrimKind::Mesh: sdl_mesh(p); break;
  }
}

// ------------------------------------------------------------------------------ the world

namespace {

enum class ItemKind : uint8_t { Quad, Trail, Text, Particles };

struct Item {
  float z;
  int order;
  uint64_t index;
  ItemKind kind;
  const Component* component;
};

}  // namespace

// Frame pixels (y upward) of world points seen by the camera: the camera's own arithmetic
// (world_to_viewport_point), with its placement worked out once for the frame.
struct SdlDrawer::Projector {
  Vec2 frame;
  Vec3 camera_position;
  Quat to_view;
  float half_w, half_h;

  Projector(const Camera& camera, Vec2 frame_size)
      : frame(frame_size),
        camera_position(camera.transform().position()),
        to_view(camera.transform().rotation().inverse()),
        half_w(camera.orthographic_size * camera.aspect()),
        half_h(camera.orthographic_size) {}
  // Maps view coordinates to 0..1 and then to pixels, ignoring depth. With an orthographic size of
  // 5 and a frame 1080 high, a point 2.5 above the camera gives 2.5 / 10 + 0.5 = 0.75 and so y =
  // 810.
  Vec2 operator()(Vec3 world) const {
    Vec3 view = to_view.rotate(world - camera_position);
    return {(view.x / (2 * half_w) + 0.5f) * frame.x, (view.y / (2 * half_h) + 0.5f) * frame.y};
  }
  // Three corners are enough: the projection has no perspective, so a rectangle becomes a
  // parallelogram and the fourth corner follows.
  Parallelogram quad(const Transform& t, Rect local) const {
    Placed placed(t);
    Vec2 o = (*this)(placed.point({local.x_min(), local.y_min(), 0}));
    Vec2 s = (*this)(placed.point({local.x_max(), local.y_min(), 0}));
    Vec2 u = (*this)(placed.point({local.x_min(), local.y_max(), 0}));
    return {o, s - o, u - o};
  }
};

void SdlDrawer::record_world(const Scene& scene, const Camera& camera) {
  Projector proj(camera, frame_);
  thread_local std::vector<Item> items;
  items.clear();
  // The scene keeps a list of each kind: no search through every component each frame.
  auto take = [&](ItemKind kind, const Component& c, int order) {
    if (!c.active_and_enabled()) return;
    // The kind must match the type of the component, because the recording loop casts the pointer
    // back by kind alone.
    items.push_back({c.transform().position().z, order, c.creation_index(), kind, &c});
  };
  scene.for_each_component<Renderer>(
      [&](const Renderer& r) { take(ItemKind::Quad, r, r.sorting_order); });
  scene.for_each_component<TrailRenderer>([&](const TrailRenderer& t) {
    if (t.points().size() >= 2) take(ItemKind::Trail, t, t.sorting_order);
  });
  scene.for_each_component<TextMesh>([&](const TextMesh& x) {
    if (!x.text.empty()) take(ItemKind::Text, x, x.sorting_order);
  });
  scene.for_each_component<ParticleEffect>([&](const ParticleEffect& p) {
    if (!p.particles().empty()) take(ItemKind::Particles, p, p.sorting_order);
  });
  // Farther first (larger z), then sorting order, then creation.
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.z != b.z) return a.z > b.z;
    if (a.order != b.order) return a.order < b.order;
    // Makes the order complete. std::sort does not keep equal items in place, so without this,
    // things at the same depth and order could swap.
    return a.index < b.index;
  });
  for (const Item& it : items) {
    begin_thing(*it.component);
    switch (it.kind) {
      case ItemKind::Quad:
        record_renderer(*static_cast<const Renderer*>(it.component), proj);
        break;
      case ItemKind::Trail:
        record_trail(*static_cast<const TrailRenderer*>(it.component), camera, proj);
        break;
      case ItemKind::Text:
        record_text_mesh(*static_cast<const TextMesh*>(it.component), camera, proj);
        break;
      case ItemKind::Particles:
        record_particles(*static_cast<const ParticleEffect*>(it.component), proj);
        break;
    }
    // Things that recorded nothing, such as those off the frame, are taken out again, so the
    // planner does not see them.
    if (things_.back().prim_count == 0) things_.pop_back();
  }
  stats_.world_items += int(items.size());
}

void SdlDrawer::record_renderer(const Renderer& r, const Projector& proj) {
  const Material* m = r.drawn_material();
  if (!m) return;
  Parallelogram q = proj.quad(r.transform(), {-r.size.x / 2, -r.size.y / 2, r.size.x, r.size.y});
  // The span runs from the offset to offset plus scale: 0.25 and 2 give 0.25..2.25, which a
  // repeating texture later turns into three pieces along that axis. A negative scale mirrors.
  UvSpan uv{m->texture_offset.x, m->texture_offset.y, m->texture_offset.x + m->texture_scale.x,
            m->texture_offset.y + m->texture_scale.y};
  WrapMode wrap = m->main_texture ? m->main_texture->wrap : WrapMode::Clamp;
  quad(q, uv, m->main_texture, m->get_float("_HueShift"), wrap, m->color, m->blend);
}

// Builds a ribbon with two vertices per point, one on either side of the path. The caller passes
// trails of at least two points; a single one would give vertices but no triangles.
void SdlDrawer::record_trail(const TrailRenderer& t, const Camera& camera,
                              const Projector& proj) {
  const auto& pts = t.points();
  size_t n = pts.size();
  // Frame pixels per world unit: a height of 1080 and an orthographic size of 5 give 108.
  float ppu = camera.orthographic_size > 0 ? frame_.y / (2 * camera.orthographic_size) : 0;
  double now = engine::time().time();
  float life = std::max(t.time, 1e-6f);
  thread_local std::vector<Vec2> sp;
  sp.clear();
  for (auto& p : pts) sp.push_back(proj(p.position));
  Prim prim;
  prim.kind = PrimKind::Mesh;
  prim.first = uint32_t(mesh_vertices_.size());
  prim.first_index = uint32_t(mesh_indices_.size());
  auto vertex = [&](Vec2 p, SDL_Color c) {
    // Frame pixels have y upward; SDL has it downward.
    mesh_vertices_.push_back({{p.x, frame_.y - p.y}, c, {0, 1}});
  };
  Vec2 normal{0, 1};
  for (size_t i = 0; i < n; ++i) {
    // Newest point last: that is the head, where the age is 0.
    float f = clamp01(float((now - pts[i].time) / life));
    SDL_Color c = to_sdl_color(t.colors.evaluate(f));
    float half = lerp(t.start_width, t.end_width, f) * ppu * 0.5f;
    // The direction runs from the previous point to the next, which smooths the bends; the two
    // ends use their single neighbour.
    Vec2 d = sp[std::min(i + 1, n - 1)] - sp[i > 0 ? i - 1 : 0];
    float len = d.length();
    // Where the neighbours fall on the same spot there is no direction, so the last normal is kept
    // (straight up at the start) and a division by zero avoided.
    if (len > 1e-4f) normal = Vec2{-d.y, d.x} / len;
    vertex(sp[i] + normal * half, c);
    vertex(sp[i] - normal * half, c);
  }
  for (int i = 0; i + 1 < int(n); ++i) {
    // Point i owns vertices 2i and 2i + 1, counted from this trail's first vertex and not from the
    // start of the store. For i = 1 the triangles are 2, 3, 4 and 3, 5, 4.
    int a = 2 * i;
    for (int k : {a, a + 1, a + 2, a + 1, a + 3, a + 2}) mesh_indices_.push_back(k);
  }
  prim.count = uint32_t(mesh_vertices_.size()) - prim.first;
  prim.index_count = uint32_t(mesh_indices_.size()) - prim.first_index;
  prims_.push_back(std::move(prim));
  ++things_.back().prim_count;
}

void SdlDrawer::record_text_mesh(const TextMesh& t, const Camera& camera,
                                  const Projector& proj) {
  if (camera.orthographic_size <= 0 || t.character_size <= 0) return;
  float ppu = frame_.y / (2 * camera.orthographic_size);
  float scale = std::fabs(t.transform().lossy_scale().y);
  // Renders the text at about the size it appears: 0.5 units at 108 pixels per unit and a scale of
  // 1 give 54. The limits keep tiny text from vanishing and huge text from asking for enormous
  // pictures.
  int px = std::clamp(int(std::lround(t.character_size * ppu * scale)), 4, 512);
  TextStyle style;
  style.pixel_size = px;
  style.bold = false;
  // The style is always opaque and the alpha goes into the label's tint, so a fading text keeps
  // the same style from frame to frame.
  style.color = {uint8_t(std::lround(clamp01(t.color.r) * 255)),
                 uint8_t(std::lround(clamp01(t.color.g) * 255)),
                 uint8_t(std::lround(clamp01(t.color.b) * 255)), 255};
  const SdlLabel* l = text_.get(&t, t.text, style);
  if (!l) return;
  // Dividing by the rounded and clamped size cancels its error, so the text keeps its size in the
  // world. The transform's scale is left out because proj.quad applies it.
  float k = t.character_size / px;  // local units per text pixel
  float w = l->width * k, h = l->height * k;
  label(*l, proj.quad(t.transform(), {-w / 2, -h / 2, w, h}), {1, 1, 1, t.color.a});
}

void SdlDrawer::record_particles(const ParticleEffect& p, const Projector& proj) {
  const Material* m = p.material.get();
  Color base = m ? m->color : Color{};
  UvSpan uv;
  if (m)
    uv = {m->texture_offset.x, m->texture_offset.y, m->texture_offset.x + m->texture_scale.x,
          m->texture_offset.y + m->texture_scale.y};
  Vec3 origin = p.transform().position();
  Prim prim;
  prim.kind = PrimKind::Pieces;
  prim.texture = m ? m->main_texture : nullptr;
  prim.hue = m ? float(hue_degrees(m->get_float("_HueShift"))) : 0;
  prim.blend = m ? m->blend : BlendMode::Alpha;
  if (!prim.texture) uv = {};
  prim.uv = uv;
  prim.first = uint32_t(piece_store_.size());
  for (const auto& part : p.particles()) {
    // A particle without a lifetime counts as fully aged, which also avoids dividing by zero.
    float f = part.life > 0 ? clamp01(part.age / part.life) : 1;
    float half = lerp(p.start_size, p.end_size, f) * 0.5f;
    Color col = p.colors.evaluate(f) * base;
    SDL_Color c = to_sdl_color(col);
    if (c.a == 0 || half <= 0) continue;
    // Particles that are not in world space follow the position of the effect, but not its
    // rotation or scale.
    Vec3 centre = p.world_space ? part.position : origin + part.position;
    float a = part.angle * kDegToRad;
    Vec3 ex{std::cos(a) * half, std::sin(a) * half, 0};
    // The first half edge turned by 90 degrees. At angle 0 and half = 1 the corners are (-1,-1),
    // (1,-1), (1,1), (-1,1), the order in which box reads a piece.
    Vec3 ey{-ex.y, ex.x, 0};
    piece_store_.push_back({{{proj(centre - ex - ey), {uv.u0, uv.v0}},
                             {proj(centre + ex - ey), {uv.u1, uv.v0}},
                             {proj(centre + ex + ey), {uv.u1, uv.v1}},
                             {proj(centre - ex + ey), {uv.u0, uv.v1}}},
                            c});
  }
  prim.count = uint32_t(piece_store_.size()) - prim.first;
  // If every particle was skipped, nothing was added to the store either, and record_world removes
  // the empty thing.
  if (prim.count == 0) return;
  prims_.push_back(std::move(prim));
  ++things_.back().prim_count;
}


}  // namespace engine
