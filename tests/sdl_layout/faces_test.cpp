// Every face a character may show in a match is painted before play: the happy and sad faces of
// a goal would otherwise be painted in the frame of the goal itself.
#include <gtest/gtest.h>

#include <string>

#include "match/match_options.h"
#include "player/player_controller.h"
#include "sdl_layout/screen.h"

namespace {

TEST(Faces, EveryFaceOfEachPlayerIsPaintedWhenTheMatchStarts) {
  struct Case {
    int players;
    std::vector<std::string> characters;
  };
  for (const Case& c : {Case{1, {"Player"}}, Case{2, {"Player", "Player2"}}}) {
    SCOPED_TRACE(c.players);
    Screen s({1280, 720}, {{keys::Players, c.players}});
    s.load(scenes::kGame);
    s.frames(2);
    for (const std::string& name : c.characters) {
      SCOPED_TRACE(name);
      auto* pc = s.get(name).get_component<PlayerController>();
      ASSERT_NE(pc, nullptr);
      const StatusImage& a = pc->avatar();
      for (const engine::TexturePtr* t :
           {&a.normal, &a.hit, &a.jump, &a.down, &a.sadFace, &a.happyFace, &a.StunFace}) {
        ASSERT_TRUE(*t);
        EXPECT_TRUE((*t)->painted()) << (*t)->name();
      }
    }
  }
}

}  // namespace
