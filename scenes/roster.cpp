/*
 * Flattens the art catalogue's avatars and arenas into separate lists of records, names and
 * pictures. Each list is built by walking the catalogue front to back with nothing skipped or
 * sorted, so one index means the same entry in every list of its kind. A filter or sort added to
 * one loop has to go into its siblings too.
 */
#include "scenes/roster.h"

#include <cctype>

#include "art/catalog.h"

namespace scenes {

namespace {
// Every label of the game is in capitals, names too.
std::string caps(std::string s) {
  // std::toupper is undefined for negative values other than EOF, which a plain char can hold,
  // hence the cast.
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

std::vector<StatusImage> avatar_roster() {
  std::vector<StatusImage> out;
  for (const art::AvatarArt& a : art::avatars()) {
    StatusImage s;
    s.Name = caps(a.name);
    s.normal = a.faces[int(art::Face::Normal)];
    s.hit = a.faces[int(art::Face::Hit)];
    s.jump = a.faces[int(art::Face::Jump)];
    s.down = a.faces[int(art::Face::Down)];
    s.sadFace = a.faces[int(art::Face::Sad)];
    s.happyFace = a.faces[int(art::Face::Happy)];
    s.StunFace = a.faces[int(art::Face::Stun)];
    s.TrailColor = a.trail;
    s.ParticleFireHueColor = a.fire_hue;
    out.push_back(s);
  }
  return out;
}

std::vector<std::string> avatar_names() {
  std::vector<std::string> out;
  for (const art::AvatarArt& a : art::avatars()) out.push_back(caps(a.name));
  return out;
}

std::vector<engine::TexturePtr> avatar_portraits() {
  std::vector<engine::TexturePtr> out;
  for (const art::AvatarArt& a : art::avatars()) out.push_back(a.portrait);
  return out;
}

std::vector<std::string> arena_names() {
  std::vector<std::string> out;
  for (const art::ArenaArt& a : art::arenas()) out.push_back(caps(a.name));
  return out;
}

std::vector<engine::TexturePtr> arena_pitches() {
  std::vector<engine::TexturePtr> out;
  for (const art::ArenaArt& a : art::arenas()) out.push_back(a.pitch);
  return out;
}

int clamp_arena(int index) {
  int n = int(art::arenas().size());
  // With three arenas, 2 stays 2, while 3 and -1 both become 0. An empty list gives 0 as well,
  // which is then no valid index.
  return index >= 0 && index < n ? index : 0;
}

}  // namespace scenes
