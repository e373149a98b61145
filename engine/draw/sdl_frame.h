// A frame in memory that the drawer draws scenes into with SDL's software renderer and its own
// compositing: the pixels a platform without SDL's window shows its own way (the browser's
// canvas). SDL itself stays behind this header.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/draw/draw_geometry.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

class Scene;
class SdlDrawer;

class SdlFrame {
 public:
  // Null, with a one-line reason in *error, when the frame or its renderer cannot be made.
  static std::unique_ptr<SdlFrame> create(int width, int height, std::string* error);
  SdlFrame(const SdlFrame&) = delete;
  SdlFrame& operator=(const SdlFrame&) = delete;
  ~SdlFrame();

  // Draws the scene over the whole frame.
  void draw(const Scene& scene);
  int width() const { return width_; }
  int height() const { return height_; }
  // The drawn pixels as 32-bit words 0xAARRGGBB, rows from the top, stride() words a row.
  const uint32_t* pixels() const;
  int stride() const;
  // Where the last draw() may have changed the frame (boxes that may overlap): outside them
  // the pixels are those of the frame before.
  const std::vector<PixelRect>& changed() const;
  // The drawn pixels as bytes R, G, B, A (opaque), the order a canvas takes them: width() *
  // height() words, rows packed. With `only_changed`, only the boxes of changed(), over a
  // copy of the frame before. Four pixels at a time where the machine has 128-bit SIMD.
  void copy_rgba(uint32_t* out, bool only_changed = false) const;
  SdlDrawer& drawer() { return *drawer_; }

 private:
  SdlFrame() = default;
  int width_ = 0, height_ = 0;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlDrawer> drawer_;
};

}  // namespace engine
