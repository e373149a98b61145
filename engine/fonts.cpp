/*
 * Resolves a font style to the path of a font file on disk. Fixed folders are tried first, and the
 * fc-match program is run only when they hold no match. An empty string stands for "not found" at
 * each step, so font_path chains its fallbacks by testing for it.
 */
#include "engine/fonts.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace engine {

namespace {

// fc-match answers with its best guess even for a family it does not have: only a file of the
// family asked for counts.
std::string from_fc_match(const char* pattern, const char* family_in_name) {
  std::string cmd = std::string("fc-match -f '%{file}' '") + pattern + "' 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return {};
  char buf[1024];
  std::string out;
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  pclose(p);
  std::error_code ec;
  if (!out.empty() && std::filesystem::exists(out, ec) &&
      out.find(family_in_name) != std::string::npos)
    return out;
  return {};
}

std::string find(const char* file, std::vector<std::filesystem::path> dirs) {
  // Goes in front of the standard folders, so a file there wins; dirs is taken by value to allow
  // the insert.
  if (const char* env = std::getenv("NOGGIN_FONT_DIR")) dirs.insert(dirs.begin(), env);
  // With an error code, a folder that cannot be examined counts as lacking the file instead of
  // throwing.
  std::error_code ec;
  for (auto& d : dirs) {
    auto p = d / file;
    if (std::filesystem::exists(p, ec)) return p.string();
  }
  return {};
}

}  // namespace

std::string font_path(FontStyle style) {
  if (style == FontStyle::Display) {
    std::string p = find("LeagueSpartan-Black.otf", {"/usr/share/fonts/opentype/league-spartan",
                                                     "/usr/share/fonts/OTF",
                                                     "/usr/share/fonts/league-spartan"});
    if (p.empty()) p = from_fc_match("League Spartan:black", "LeagueSpartan-Black");
    // The recursion is one level deep, since Bold skips this branch.
    return p.empty() ? font_path(FontStyle::Bold) : p;
  }
  const bool bold = style == FontStyle::Bold;
  std::string p = find(bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf",
                       {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/TTF",
                        "/usr/share/fonts/dejavu"});
  if (!p.empty()) return p;
  return from_fc_match(bold ? "DejaVu Sans:bold" : "DejaVu Sans", "DejaVu");
}

}  // namespace engine
