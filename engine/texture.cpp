/*
 * Builds textures from finished pixels or from a painter that runs at the first image() call, and
 * numbers both kinds from one atomic counter.
 */
#include "engine/texture.h"

#include <atomic>

namespace engine {

static uint64_t next_texture_id() {
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}

std::shared_ptr<Texture> Texture::from_image(std::string name, Image image) {
  auto t = std::shared_ptr<Texture>(new Texture());
  t->name_ = std::move(name);
  t->width_ = image.width;
  t->height_ = image.height;
  t->id_ = next_texture_id();
  t->image_ = std::move(image);
  return t;
}

std::shared_ptr<Texture> Texture::lazy(std::string name, int w, int h, Painter paint) {
  auto t = std::shared_ptr<Texture>(new Texture());
  t->name_ = std::move(name);
  t->width_ = w;
  t->height_ = h;
  t->id_ = next_texture_id();
  t->painter_ = std::move(paint);
  return t;
}

const Image& Texture::image() const {
  if (painter_) {
    // The painter is moved out and cleared before it runs, so a nested image() call from inside it
    // returns the picture in progress instead of painting again.
    Painter p = std::move(painter_);
    painter_ = nullptr;
    image_ = Image(width_, height_);
    p(image_);
    // A painter may resize the picture; the texture follows.
    const_cast<Texture*>(this)->width_ = image_.width;
    const_cast<Texture*>(this)->height_ = image_.height;
  }
  return image_;
}

}  // namespace engine
