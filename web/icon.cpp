// Draws the installed app's icons with the game's own art, at build time, under node:
//   node noggin_icon.js DIR   writes DIR/icon-192.png and DIR/icon-512.png
// A head of the first avatar on the pitch's green, inside the middle four fifths that every
// launcher's mask keeps.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "art/catalog.h"
#include "art/faces.h"
#include "art/painter.h"
#include "engine/texture.h"

namespace {

uint32_t crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
  static uint32_t table[256];
  if (!table[1])
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
      table[i] = c;
    }
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
  return ~crc;
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  put32(out, uint32_t(data.size()));
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  put32(out, crc32(out.data() + start, out.size() - start));
}

// A PNG of the image: RGBA, each row unfiltered, in stored (uncompressed) deflate blocks (the
// build packs it afterwards with node's zlib: web/shell/png_pack.js).
std::vector<uint8_t> png(const engine::Image& img) {
  std::vector<uint8_t> raw;
  for (int y = 0; y < img.height; ++y) {
    raw.push_back(0);
    for (int x = 0; x < img.width; ++x) {
      const engine::Rgba& p = img.at(x, y);
      raw.insert(raw.end(), {p.r, p.g, p.b, p.a});
    }
  }
  std::vector<uint8_t> z = {0x78, 0x01};
  for (size_t at = 0; at < raw.size() || at == 0;) {
    size_t n = std::min<size_t>(65535, raw.size() - at);
    z.push_back(at + n >= raw.size() ? 1 : 0);
    z.insert(z.end(), {uint8_t(n), uint8_t(n >> 8), uint8_t(~n), uint8_t(~n >> 8)});
    z.insert(z.end(), raw.begin() + long(at), raw.begin() + long(at + n));
    at += n;
    if (n == 0) break;
  }
  uint32_t a = 1, b = 0;
  for (uint8_t c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  put32(z, (b << 16) | a);
  std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> ihdr;
  put32(ihdr, uint32_t(img.width));
  put32(ihdr, uint32_t(img.height));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
  chunk(out, "IHDR", ihdr);
  chunk(out, "IDAT", z);
  chunk(out, "IEND", {});
  return out;
}

engine::Image icon(int size) {
  engine::Image out(size, size, engine::Rgba{46, 125, 50, 255});
  // The head painted at the size it is shown (the game's own copy is 256 px: the 512 px icon
  // would be a blurred enlargement of it).
  int inner = size * 4 / 5;
  engine::Image head;
  {
    art::Canvas c(inner, inner);
    art::paint_face(c, 0, art::Face::Normal);
    c.to_image(head);
  }
  int x0 = (size - inner) / 2, y0 = (size - inner) / 2;
  for (int y = 0; y < inner; ++y)
    for (int x = 0; x < inner; ++x) {
      const engine::Rgba& s = head.at(x, y);
      engine::Rgba& d = out.at(x0 + x, y0 + y);
      auto mix = [&](uint8_t over, uint8_t under) {
        return uint8_t((over * s.a + under * (255 - s.a) + 127) / 255);
      };
      d = {mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), 255};
    }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: noggin_icon DIR\n");
    return 2;
  }
  for (int size : {192, 512}) {
    std::string path = std::string(argv[1]) + "/icon-" + std::to_string(size) + ".png";
    std::vector<uint8_t> bytes = png(icon(size));
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f)) {
      std::fprintf(stderr, "noggin_icon: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
