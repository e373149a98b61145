/*
 * Draws scenes off screen into a surface in memory and exposes the pixels. Surface, renderer and
 * drawer are created in that order, each needing the one before it, and a failed step yields null.
 */
#include "engine/sdl/sdl_frame.h"

#include <SDL.h>

#include "engine/scene.h"
#include "engine/sdl/sdl_draw.h"

namespace engine {

std::unique_ptr<SdlFrame> SdlFrame::create(int width, int height, std::string* error) {
  std::unique_ptr<SdlFrame> f(new SdlFrame());
  f->width_ = width;
  f->height_ = height;
  // No video subsystem: the software renderer draws straight into a surface.
  f->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!f->surface_) {
    if (error) *error = std::string("cannot make a frame: ") + SDL_GetError();
    return nullptr;
  }
  f->renderer_ = SDL_CreateSoftwareRenderer(f->surface_);
  if (!f->renderer_) {
    if (error) *error = std::string("cannot draw into a frame: ") + SDL_GetError();
    return nullptr;
  }
  f->drawer_ = std::make_unique<SdlDrawer>(f->renderer_, f->surface_);
  return f;
}

SdlFrame::~SdlFrame() {
  // Taken down in the reverse of creation, since the drawer uses the renderer and the renderer the
  // surface.
  drawer_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void SdlFrame::draw(const Scene& scene) {
  drawer_->draw(scene, {float(width_), float(height_)});
  // SDL may batch drawing commands; flushing makes them reach the surface before pixels() is read.
  SDL_RenderFlush(renderer_);
}

const uint32_t* SdlFrame::pixels() const { return static_cast<const uint32_t*>(surface_->pixels); }

// The pitch is in bytes and a pixel takes 4, so this counts pixels per row.
int SdlFrame::stride() const { return surface_->pitch / 4; }

}  // namespace engine
