#include "engine/fonts.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace engine {

static std::string from_fc_match(const char* pattern) {
  std::string cmd = std::string("fc-match -f '%{file}' '") + pattern + "' 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return {};
  char buf[1024];
  std::string out;
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  pclose(p);
  std::error_code ec;
  if (!out.empty() && std::filesystem::exists(out, ec) && out.find("DejaVu") != std::string::npos)
    return out;
  return {};
}

std::string font_path(FontStyle style) {
  const char* file = style == FontStyle::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  std::error_code ec;
  std::vector<std::filesystem::path> dirs;
  if (const char* env = std::getenv("NOGGIN_FONT_DIR")) dirs.emplace_back(env);
  dirs.emplace_back("/usr/share/fonts/truetype/dejavu");
  dirs.emplace_back("/usr/share/fonts/TTF");
  dirs.emplace_back("/usr/share/fonts/dejavu");
  for (auto& d : dirs) {
    auto p = d / file;
    if (std::filesystem::exists(p, ec)) return p.string();
  }
  return from_fc_match(style == FontStyle::Bold ? "DejaVu Sans:bold" : "DejaVu Sans");
}

}  // namespace engine
