// Stand-in catalogue (plain coloured squares and silent clips) until the painted one lands.
// Delete this file when art/ implements catalog.h.
#include "art/catalog.h"

namespace art {

// The colour is captured by value, so the fill callback does not depend on this function's
// arguments still being alive when it runs.
static engine::TexturePtr flat(const char* name, engine::Rgba c) {
  return engine::Texture::lazy(name, 16, 16, [c](engine::Image& img) {
    for (auto& p : img.pixels) p = c;
  });
}

// The list is built by the lambda on the first call and kept in a function-local static, so later
// calls return a reference to the same vector.
const std::vector<AvatarArt>& avatars() {
  static std::vector<AvatarArt> list = [] {
    std::vector<AvatarArt> v;
    const char* names[] = {"Ava", "Bo", "Cy", "Dee"};
    for (int i = 0; i < 4; ++i) {
      AvatarArt a;
      a.name = names[i];
      // Red steps by 60 per avatar (0, 60, 120, 180) to tell them apart; from a sixth entry on, 60
      // * i would pass 255 and wrap in uint8_t.
      for (auto& f : a.faces) f = flat(names[i], {uint8_t(60 * i), 200, 100, 255});
      a.portrait = a.faces[0];
      a.trail = engine::Gradient({1, 1, 1, 0.8f}, {1, 1, 1, 0});
      a.fire_hue = 40.0f * i;
      v.push_back(a);
    }
    return v;
  }();
  return list;
}

const std::vector<ArenaArt>& arenas() {
  static std::vector<ArenaArt> list = [] {
    std::vector<ArenaArt> v;
    const char* names[] = {"Park", "Stadium", "Beach"};
    for (auto n : names) {
      ArenaArt a;
      a.name = n;
      a.pitch = flat(n, {40, 160, 60, 255});
      a.background = flat(n, {90, 140, 220, 255});
      // Alpha 120 of 255 leaves this one a little under half opaque, unlike the pitch and the
      // background.
      a.scroller = flat(n, {255, 255, 255, 120});
      a.sky = engine::Color::rgb(0x6fb7ff);
      v.push_back(a);
    }
    return v;
  }();
  return list;
}

engine::TexturePtr picture(Pic p) {
  static std::vector<engine::TexturePtr> pics = [] {
    std::vector<engine::TexturePtr> v;
    // Fills indices 0 to Pic::Count - 1, which the unchecked lookup below relies on; passing
    // Pic::Count itself would read past the end.
    for (int i = 0; i < int(Pic::Count); ++i) v.push_back(flat("pic", {200, 200, 200, 255}));
    return v;
  }();
  return pics[size_t(p)];
}

const char* picture_name(Pic) { return "picture"; }

const Sounds& sounds() {
  static Sounds s = [] {
    auto clip = [](const char* n, float len) {
      // The vector's samples start at zero, which is what makes the clip silent; a len of 2 gives
      // 88200 of them.
      return engine::AudioClip::make(n, 44100, std::vector<int16_t>(size_t(44100 * len)));
    };
    Sounds s;
    s.start_whistle = clip("start_whistle", 0.8f);
    s.end_whistle = clip("end_whistle", 2);
    s.out_of_time = clip("out_of_time", 1);
    s.win_jingle = clip("win", 2);
    s.lose_jingle = clip("lose", 2);
    s.head_hits = {clip("hit1", 0.2f), clip("hit2", 0.2f), clip("hit3", 0.2f)};
    s.goal = clip("goal", 1.5f);
    s.combo = clip("combo", 1);
    s.stun = clip("stun", 1);
    s.tap = clip("tap", 0.1f);
    s.click = clip("click", 0.1f);
    s.crowd = clip("crowd", 4);
    return s;
  }();
  return s;
}

std::vector<engine::ClipPtr> all_clips() { return {}; }

engine::Image contact_sheet() { return engine::Image(16, 16); }

}  // namespace art
