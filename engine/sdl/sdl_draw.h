// Drawing a scene with an SDL renderer: the main camera's view of the world (renderers, trails,
// 3D text and particles, back to front), then the UI canvases on top.
//
// Everything is drawn from the scene's state as it is when draw() is called; nothing in the
// scene changes here (trails and particles advance in the engine's own frame steps), so any
// frame can be drawn at any time, as a headless run does for its last frame.
#pragma once

#include <SDL.h>

#include <vector>

#include "engine/math.h"
#include "engine/render.h"
#include "engine/sdl/draw_geometry.h"
#include "engine/sdl/sdl_text.h"
#include "engine/sdl/sdl_textures.h"

namespace engine {

class Scene;
class Camera;
class Graphic;
class Object;

class SdlDrawer {
 public:
  explicit SdlDrawer(SDL_Renderer* renderer);
  SdlDrawer(const SdlDrawer&) = delete;
  SdlDrawer& operator=(const SdlDrawer&) = delete;

  // Clears the frame to the camera's background and draws the scene over it. Does not present.
  void draw(const Scene& scene, Vec2 frame_size);
  // Only the clear, with the scene's camera colour (or black), for comparison.
  void clear(const Scene* scene);

  SdlTextureCache& textures() { return textures_; }
  // With the software renderer, pictures are drawn as plain copies where they can be (upright
  // or turned, unskewed, of a size steady from one frame to the next), from copies made at the
  // size they are drawn: SDL's copy is many times cheaper than its triangles. On by default
  // with a software renderer; tests turn it off to compare the two ways.
  void set_copy_path(bool on) { copy_path_ = on; }
  bool copy_path() const { return copy_path_; }
  SdlTextCache& text() { return text_; }

  struct Stats {
    int world_items = 0;     // renderers, trails, texts and particle effects drawn
    int ui_items = 0;        // graphics drawn
    int geometry_calls = 0;  // batches of triangles handed to SDL
    int copies = 0;          // pictures drawn as plain copies
  };
  const Stats& stats() const { return stats_; }

 private:
  void draw_world(const Scene& scene, const Camera& camera);
  void draw_renderer(const Renderer& r, const Camera& camera);
  void draw_trail(const TrailRenderer& t, const Camera& camera);
  void draw_text_mesh(const TextMesh& t, const Camera& camera);
  void draw_particles(const ParticleEffect& p, const Camera& camera);
  void draw_ui(const Scene& scene);
  void draw_graphic(const Graphic& g);

  // Primitives, in frame pixels with y upward.
  void quad(const Parallelogram& q, UvSpan uv, const TexturePtr& texture, float hue, WrapMode wrap,
            Color tint, BlendMode blend = BlendMode::Alpha);
  // Draws the piece as a copy (see set_copy_path); false when it cannot be.
  bool copy_piece(const Parallelogram& q, UvSpan uv, const TexturePtr& texture, float hue,
                  SDL_Color color, SDL_BlendMode blend);
  bool copy_rect(SDL_Texture* texture, const SDL_Rect& source, const Parallelogram& q, bool flip_u,
                 bool flip_v, SDL_Color color, SDL_BlendMode blend);
  void fan(const Parallelogram& q, const std::vector<Vec2>& points, UvSpan uv,
           const SdlPicture* picture, Color tint);
  void label(const SdlLabel& l, const Parallelogram& q, Color tint);
  void add_vertex(Vec2 position, SDL_Color color, Vec2 uv);
  // A textured quad piece (corners in the order (0,0), (1,0), (1,1), (0,1)) or triangle for
  // the next flush, cut smaller where SDL's software triangles need it (see kMaxPiece...).
  void add_piece(const TexVertex* corners, SDL_Color color, int tex_w, int tex_h);
  void add_triangle(const TexVertex& a, const TexVertex& b, const TexVertex& c, SDL_Color color,
                    int tex_w, int tex_h, int depth = 0);
  void flush(SDL_Texture* texture, SDL_BlendMode blend);
  bool on_frame(const Parallelogram& q) const;

  SDL_Renderer* renderer_;
  SdlTextureCache textures_;
  SdlTextCache text_;
  Vec2 frame_;
  std::vector<TexVertex> pieces_;
  std::vector<SDL_Vertex> verts_;
  std::vector<int> indices_;
  RadialFill radial_;
  Stats stats_;
  int frames_ = 0;
  bool copy_path_ = false;
  bool software_ = false;
  // SDL's software triangles take pixel corners for pixel centres: half a pixel puts them
  // where the copies and the GPU put them.
  float nudge_ = 0;
};

// Colour in 0..1 to bytes.
SDL_Color to_sdl_color(Color c);

}  // namespace engine
