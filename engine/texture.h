// Pictures: RGBA images in memory, and textures that the drawing backend uploads on first use.
// A texture may be painted lazily: its pixels are made the first time someone asks for them,
// so a run that never draws never pays for painting.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Rgba&) const = default;
};

// Straight (not premultiplied) alpha, rows from the top of the picture down.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<Rgba> pixels;

  Image() = default;
  Image(int w, int h, Rgba fill = {}) : width(w), height(h), pixels(size_t(w) * h, fill) {}
  Rgba& at(int x, int y) { return pixels[size_t(y) * width + x]; }
  const Rgba& at(int x, int y) const { return pixels[size_t(y) * width + x]; }
  bool empty() const { return width <= 0 || height <= 0; }
};

enum class WrapMode : uint8_t { Clamp, Repeat };

class Texture {
 public:
  using Painter = std::function<void(Image&)>;

  static std::shared_ptr<Texture> from_image(std::string name, Image image);
  // `paint` gets an image of w x h, all transparent, the first time the pixels are needed.
  static std::shared_ptr<Texture> lazy(std::string name, int w, int h, Painter paint);

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  uint64_t id() const { return id_; }
  // Paints the picture if that has not happened yet.
  const Image& image() const;
  bool painted() const { return !painter_; }

  WrapMode wrap = WrapMode::Clamp;

 private:
  Texture() = default;
  std::string name_;
  int width_ = 0, height_ = 0;
  uint64_t id_ = 0;
  mutable Image image_;
  mutable Painter painter_;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
