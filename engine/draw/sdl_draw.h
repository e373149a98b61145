// Drawing a scene with an SDL renderer: the main camera's view of the world (renderers, trails,
// 3D text and particles, back to front), then the UI canvases on top.
//
// Everything is drawn from the scene's state as it is when draw() is called; nothing in the
// scene changes here (trails and particles advance in the engine's own frame steps), so any
// frame can be drawn at any time, as a headless run does for its last frame.
//
// A frame is first written down as a list of things to draw (a renderer, a label, a gauge...),
// each a few primitives; then the list is drawn. With a GPU everything goes through SDL. With
// the software renderer drawing into a surface the drawer can reach, the drawer puts most
// pictures down itself, straight into the frame (soft_raster.h), and keeps what does not change
// from frame to frame in a backdrop layer (backdrop.h), so that a frame costs little more than
// what moved.
//
// sdl_draw.cpp writes the world down and plans the frame, sdl_draw_ui.cpp writes the UI down,
// sdl_draw_sdl.cpp draws through SDL and sdl_draw_own.cpp the drawer's own way.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math.h"
#include "engine/render.h"
#include "engine/draw/backdrop.h"
#include "engine/draw/draw_geometry.h"
#include "engine/draw/sdl_text.h"
#include "engine/draw/sdl_textures.h"
#include "engine/draw/soft_raster.h"

namespace engine {

class Scene;
class Camera;
class Graphic;
class Object;
class UIText;

class SdlDrawer {
 public:
  // `frame`: the surface the renderer draws into, when it is a software renderer drawing into
  // a surface of 32-bit ARGB pixels; the drawer then draws into it itself as well.
  explicit SdlDrawer(SDL_Renderer* renderer, SDL_Surface* frame = nullptr);
  SdlDrawer(const SdlDrawer&) = delete;
  SdlDrawer& operator=(const SdlDrawer&) = delete;

  // Clears the frame to the camera's background and draws the scene over it. Does not present.
  void draw(const Scene& scene, Vec2 frame_size);
  // Only the clear, with the scene's camera colour (or black), for comparison.
  void clear(const Scene* scene);

  SdlTextureCache& textures() { return textures_; }
  SdlTextCache& text() { return text_; }

  // With a software renderer, pictures are drawn as plain copies where they can be (upright
  // or turned, unskewed, of a size steady from one frame to the next), from copies made at the
  // size they are drawn: a copy is many times cheaper than SDL's triangles. On by default with
  // a software renderer; off, everything is drawn as SDL's triangles (tests compare the two).
  void set_copy_path(bool on);
  bool copy_path() const { return copy_path_; }
  // With the copy path and a frame surface: pictures, labels and fills are put down by the
  // drawer itself rather than by SDL's copies. On by default where it can be.
  void set_own_drawing(bool on);
  bool own_drawing() const { return own_ && copy_path_ && frame_surface_; }
  // With own drawing: the frame starts from the backdrop layer. On by default.
  void set_backdrop(bool on);
  bool backdrop() const { return backdrop_ && own_drawing(); }

  struct Stats {
    int world_items = 0;     // renderers, trails, texts and particle effects drawn
    int ui_items = 0;        // graphics drawn
    int geometry_calls = 0;  // batches of triangles handed to SDL
    int copies = 0;          // pictures drawn as plain copies (by SDL or by the drawer)
    int own = 0;             // pictures, labels and fills put down by the drawer itself
    int layered = 0;         // things taken from the backdrop layer
    bool layer_rebuilt = false;   // the layer was composed anew in full
    int64_t layer_pixels = 0;     // pixels of the layer composed again
    int64_t restored_pixels = 0;  // pixels of the frame restored from the layer
  };
  const Stats& stats() const { return stats_; }

  // Where the last draw() may have changed the frame, as boxes that may overlap: outside them
  // the frame holds the pixels of the frame before. The whole frame when it was not drawn from
  // the frame before (no backdrop layer, a new size, the layer composed anew).
  const std::vector<PixelRect>& changed() const { return changed_; }

  // How each label of the last frame was drawn, in its rectangle's own units: the drawn size
  // (outline included) beside the rectangle's, and the pixel size it was rendered at.
  struct TextBox {
    float width = 0, height = 0;
    float box_width = 0, box_height = 0;
    int pixel_size = 0;
  };
  const TextBox* text_box(const UIText* text) const {
    auto it = text_boxes_.find(text);
    return it == text_boxes_.end() ? nullptr : &it->second;
  }

 private:
  // ---- what a frame draws
  enum class PrimKind : uint8_t { Quad, Radial, Label, Pieces, Mesh };
  // One primitive, in frame pixels with y upward.
  struct Prim {
    PrimKind kind = PrimKind::Quad;
    Parallelogram q;
    UvSpan uv;
    TexturePtr texture;
    float hue = 0;
    WrapMode wrap = WrapMode::Clamp;
    SDL_Color color{255, 255, 255, 255};
    BlendMode blend = BlendMode::Alpha;
    float amount = 1;  // a radial fill's share
    bool reverse = false;
    const SdlLabel* label = nullptr;
    uint32_t first = 0, count = 0;              // pieces, or a mesh's vertices
    uint32_t first_index = 0, index_count = 0;  // a mesh's indices
  };
  struct Piece {
    TexVertex corners[4];  // (0,0), (1,0), (1,1), (0,1)
    SDL_Color color;
  };
  struct Thing {
    uint64_t key;
    uint32_t first_prim, prim_count;
  };

  struct Projector;
  void record_world(const Scene& scene, const Camera& camera);
  void record_renderer(const Renderer& r, const Projector& proj);
  void record_trail(const TrailRenderer& t, const Camera& camera, const Projector& proj);
  void record_text_mesh(const TextMesh& t, const Camera& camera, const Projector& proj);
  void record_particles(const ParticleEffect& p, const Projector& proj);
  enum class GraphicKind : uint8_t { Image, RawImage, Slider, Text };
  void record_ui(const Scene& scene);
  void record_graphic(const Graphic& g, GraphicKind kind);
  void begin_thing(const Component& c);

  void quad(const Parallelogram& q, UvSpan uv, const TexturePtr& texture, float hue, WrapMode wrap,
            Color tint, BlendMode blend = BlendMode::Alpha);
  void radial(const Parallelogram& q, UvSpan uv, const TexturePtr& texture, float amount,
              bool reverse, Color tint);
  void label(const SdlLabel& l, const Parallelogram& q, Color tint);
  bool on_frame(const Parallelogram& q) const;

  uint64_t signature(const Thing& t) const;
  PixelRect box(const Prim& p) const;
  PixelRect box(const Thing& t) const;
  PixelRect cover(const Thing& t) const;

  // ---- drawing what was written down
  void draw_things();                       // everything, through SDL or the drawer's own way
  void draw_with_backdrop(uint32_t base);   // from the backdrop layer
  void draw_thing(const Thing& th, const SoftTarget& t);
  void run(const Prim& p, const SoftTarget* target);
  // Through SDL.
  void sdl_quad(const Prim& p);
  void sdl_radial(const Prim& p);
  void sdl_label(const Prim& p);
  void sdl_pieces(const Prim& p);
  void sdl_mesh(const Prim& p);
  bool copy_piece(const Parallelogram& q, UvSpan uv, const TexturePtr& texture, float hue,
                  SDL_Color color, SDL_BlendMode blend);
  bool copy_rect(SDL_Texture* texture, const PixelRect& source, const PixelRect& dst,
                 const Parallelogram& q, bool flip_u, bool flip_v, SDL_Color color,
                 SDL_BlendMode blend);
  void fan(const Parallelogram& q, const std::vector<Vec2>& points, UvSpan uv,
           const SdlPicture* picture, SDL_Color color, SDL_BlendMode blend);
  void add_vertex(Vec2 position, SDL_Color color, Vec2 uv);
  // A textured quad piece (corners in the order (0,0), (1,0), (1,1), (0,1)) or triangle for
  // the next flush, cut smaller where SDL's software triangles need it (see kMaxPiece...).
  void add_piece(const TexVertex* corners, SDL_Color color, int tex_w, int tex_h);
  void add_triangle(const TexVertex& a, const TexVertex& b, const TexVertex& c, SDL_Color color,
                    int tex_w, int tex_h, int depth = 0);
  void flush(SDL_Texture* texture, SDL_BlendMode blend);
  // The drawer's own way, into `t`.
  void own_quad(const SoftTarget& t, const Prim& p);
  void own_piece(const SoftTarget& t, const Parallelogram& q, UvSpan uv, const Prim& p);
  void own_radial(const SoftTarget& t, const Prim& p);
  void own_label(const SoftTarget& t, const Prim& p);
  void own_pieces(const SoftTarget& t, const Prim& p);
  void own_mesh(const SoftTarget& t, const Prim& p);
  void keep_copies(const Prim& p);
  // Runs SDL's queued drawing before the drawer writes into the frame itself.
  void sync();
  SoftTarget frame_target() const;

  SDL_Renderer* renderer_;
  SDL_Surface* frame_surface_ = nullptr;
  SdlTextureCache textures_;
  SdlTextCache text_;
  Vec2 frame_;
  std::vector<Prim> prims_;
  std::vector<Thing> things_;
  std::vector<Piece> piece_store_;
  std::vector<SDL_Vertex> mesh_vertices_;
  std::vector<int> mesh_indices_;
  std::vector<TexVertex> pieces_;
  mutable std::vector<TexVertex> cover_pieces_;
  std::vector<SDL_Vertex> verts_;
  std::vector<int> indices_;
  RadialFill radial_;
  BackdropPlanner planner_;
  std::vector<BackdropPlanner::Thing> plan_things_;
  std::unordered_map<const Graphic*, GraphicKind> graphic_kinds_;
  std::unordered_map<const UIText*, TextBox> text_boxes_;
  std::vector<uint32_t> layer_;
  std::vector<PixelRect> changed_;
  Stats stats_;
  int frames_ = 0;
  bool copy_path_ = false;
  bool software_ = false;
  bool own_ = true;
  bool backdrop_ = true;
  bool sdl_pending_ = false;  // SDL has drawing queued that is not in the frame yet
  bool retained_ = false;     // the frame holds the last frame drawn from the backdrop
  bool composing_ = false;    // drawing into the layer
  // SDL's software triangles take pixel corners for pixel centres: half a pixel puts them
  // where the copies and the GPU put them.
  float nudge_ = 0;
};

// Colour in 0..1 to bytes.
SDL_Color to_sdl_color(Color c);

}  // namespace engine
