// Two people on one phone (the stored "Players" is 2): a match played through each one's own
// controls, both at once, at 2340x1080. A driver plays it here on the real Game scene, aiming
// at the rectangles of the `controls` event, one side attacking while the other waits, and
// writes what it did as an input script; the game binary then plays that script with
// `--set Players=2` and its trace must tell the same match: strikes and jumps by both sides, a
// goal each way, the right side's win on the end panel and no records. Once by touches (a
// finger on each side's movement area and one on its buttons), once by the keyboard.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "player/game_fixture.h"
#include "support/run_binary.h"
#include "support/trace_read.h"

namespace {

using engine::Key;
using engine::PointerPhase;
using engine::Vec2;
using nlohmann::json;

constexpr Vec2 kFrame{2340, 1080};
constexpr uint64_t kSeed = 11;  // the fixture's
// 120-second matches, to 5 goals; the card has been seen before.
const char* kSettings = "Players=2\nTimeMinutes=1\nTutorial=1\n";

// A control's rectangle as the `controls` event gives it: pixels from the top-left corner.
struct Box {
  float x = 0, y = 0, w = 0, h = 0;
  Vec2 centre() const { return {x + w / 2, y + h / 2}; }
};

std::map<std::string, Box> controls_of(player_test::Game& g) {
  std::map<std::string, Box> out;
  auto events = g.events("controls");
  if (events.empty()) return out;
  const json last = json::parse(events.back());
  for (const json& item : last["items"])
    out[item["name"].get<std::string>()] = {item["x"].get<float>(), item["y"].get<float>(),
                                            item["w"].get<float>(), item["h"].get<float>()};
  return out;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

// Pushes input into the game as a script would, and writes it down as one.
struct Script {
  explicit Script(player_test::Game& g) : g(g) {}

  void pointer(const char* type, int id, Vec2 at) {
    const PointerPhase phase = type[0] == 'd' ? PointerPhase::Down
                               : type[0] == 'm' ? PointerPhase::Move
                                                : PointerPhase::Up;
    g.eng.input().push_pointer(phase, id, {at.x, kFrame.y - at.y});
    lines.push_back(json{{"frame", frame + 1}, {"type", type}, {"id", id}, {"x", at.x}, {"y", at.y}}
                        .dump());
  }
  void key(Key k, bool down) {
    g.eng.input().push_key(k, down);
    lines.push_back(json{{"frame", frame + 1}, {"type", "key"}, {"key", engine::key_name(k)},
                         {"down", down}}.dump());
  }
  void step() {
    g.frames(1);
    ++frame;
  }
  std::string text(int end_after) const {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out + json{{"frame", frame + end_after}, {"type", "end"}}.dump() + "\n";
  }

  player_test::Game& g;
  int64_t frame = 0;
  std::vector<std::string> lines;
};

// One side's hands: where its character should go, whether it holds Shoot, and a jump now and
// then. Touches or keys.
struct Hands {
  virtual ~Hands() = default;
  // `to`: the world x to run to, or none to stand; `shoot`: keep trying shots.
  virtual void play(Script& s, std::optional<float> to, bool shoot, bool jump) = 0;
  engine::Transform* me = nullptr;  // its character, as play() is called
};

struct Touches : Hands {
  Touches(std::string prefix, int first_id, const std::map<std::string, Box>& c)
      : move(c.at(prefix + "Joystick")), shoot_at(c.at(prefix + "Shoot").centre()),
        jump_at(c.at(prefix + "Jump").centre()), move_id(first_id), button_id(first_id + 1) {}

  void play(Script& s, std::optional<float> to, bool shoot, bool jump) override {
    // The movement area's x span stands for the pitch, wall to wall.
    if (to) {
      const float share = (*to - tuning::controls::kMovePitchLeft) /
                          (tuning::controls::kMovePitchRight - tuning::controls::kMovePitchLeft);
      Vec2 at{move.x + std::clamp(share, 0.0f, 1.0f) * move.w, move.y + move.h - 40};
      s.pointer(moving ? "move" : "down", move_id, at);
      moving = true;
    } else if (moving) {
      s.pointer("up", move_id, {move.x + 4, move.y + move.h - 40});
      moving = false;
    }
    const int want = jump ? 2 : shoot ? 1 : 0;
    if (want != button) {
      if (button) s.pointer("up", button_id, button == 2 ? jump_at : shoot_at);
      if (want) s.pointer("down", button_id, want == 2 ? jump_at : shoot_at);
      button = want;
    }
  }

  Box move;
  Vec2 shoot_at, jump_at;
  int move_id, button_id;
  bool moving = false;
  int button = 0;  // 0 none, 1 Shoot, 2 Jump
};

struct Keys : Hands {
  Keys(Key left, Key right, Key shoot, Key jump)
      : left(left), right(right), shoot_key(shoot), jump_key(jump) {}

  void play(Script& s, std::optional<float> to, bool shoot, bool jump) override {
    const float x = me->position().x;
    const int walk = !to || std::fabs(*to - x) < 0.3f ? 0 : *to < x ? -1 : 1;
    hold(s, left, held_left, walk < 0);
    hold(s, right, held_right, walk > 0);
    hold(s, shoot_key, held_shoot, shoot);
    hold(s, jump_key, held_jump, jump);
  }
  static void hold(Script& s, Key k, bool& held, bool want) {
    if (want != held) s.key(k, want);
    held = want;
  }

  Key left, right, shoot_key, jump_key;
  bool held_left = false, held_right = false, held_shoot = false, held_jump = false;
};

struct Match {
  std::string script;
  std::vector<std::string> trace;  // the match as the driver saw it
};

// Plays until the end panel: the left side attacks until it has scored, then the right side
// attacks; the side that waits stands where it is, jumping now and then.
// `replay`: after the first goal, the goal's instant replay is asked for (the button's place
// from the `controls` event).
Match play(player_test::Game& g, Script& s, Hands& left, Hands& right,
           std::optional<Vec2> replay = std::nullopt) {
  // Looked up each frame: a replay leaves the scene built anew where it was.
  auto side_of = [&g](int side) {
    PlayerController* out = nullptr;
    g.scene().for_each_component<PlayerController>([&](PlayerController& p) {
      if (p.side == side) out = &p;
    });
    return out;
  };
  if (!side_of(2)) {
    ADD_FAILURE() << "no second player";
    return {};
  }
  Hands* hands[2] = {&left, &right};
  bool asked = false;
  for (int frame = 0; frame < 60 * 200 && g.events("panel").empty(); ++frame) {
    if (replay && !asked && g.gc().playerScore == 1) {
      // Hands off, a tap on the offer, and back to play once the replay is over.
      for (Hands* h : hands) h->play(s, std::nullopt, false, false);
      for (int i = 0; i < 40; ++i) s.step();
      s.pointer("down", 8, *replay);
      s.pointer("up", 8, *replay);
      s.step();
      EXPECT_TRUE(g.eng.replaying());
      for (int i = 0; i < 60 * 30 && g.eng.replaying(); ++i) s.step();
      asked = true;
    }
    const int attacker = g.gc().playerScore == 0 ? 0 : 1;
    const float ball = g.ball().transform().position().x;
    for (int i = 0; i < 2; ++i) {
      const bool attacks = i == attacker;
      hands[i]->me = &side_of(i + 1)->transform();
      // Behind the ball, on the side of the character's own goal.
      std::optional<float> to;
      if (attacks) to = ball - (i == 1 ? -0.9f : 0.9f);
      const bool jump = !attacks && frame % 150 < 8;
      hands[i]->play(s, to, attacks, jump);
    }
    s.step();
  }
  for (Hands* h : hands) h->play(s, std::nullopt, false, false);
  for (int i = 0; i < 30; ++i) s.step();
  return {s.text(1), g.eng.trace().captured()};
}

int count(const std::vector<json>& events, const char* key, const char* value) {
  int n = 0;
  for (const json& e : events) n += e.value(key, "") == value;
  return n;
}

// What the match must have shown, whoever tells it.
void expect_the_match(const std::string& trace) {
  const auto strikes = cli::events(trace, "strike");
  const auto jumps = cli::events(trace, "jump");
  EXPECT_GT(count(strikes, "by", "player"), 0);
  EXPECT_GT(count(strikes, "by", "player2"), 0);
  EXPECT_EQ(count(strikes, "by", "bot"), 0) << "no bot in a two players' match";
  EXPECT_GT(count(jumps, "side", "player"), 0);
  EXPECT_GT(count(jumps, "side", "player2"), 0);
  int left = 0, right = 0;
  for (const json& goal : cli::events(trace, "goal")) (goal["side"] == 1 ? left : right) += 1;
  EXPECT_GE(left, 1);
  EXPECT_GE(right, 1);
  const auto panel = cli::events(trace, "panel");
  ASSERT_EQ(panel.size(), 1u);
  EXPECT_EQ(panel[0]["winner"], 2);
  EXPECT_EQ(panel[0]["text"], "RIGHT WINS");
  EXPECT_GT(panel[0]["bot"].get<int>(), panel[0]["player"].get<int>());
  EXPECT_TRUE(cli::events(trace, "records").empty()) << "a two players' match is no record";
}

// The binary, given the script, plays the very same match.
void expect_same_match(const std::string& here, const std::string& binary) {
  expect_the_match(binary);
  for (const char* name : {"goal", "strike", "jump", "panel"}) {
    auto strip = [](std::vector<json> v) {
      for (json& e : v) e.erase("t");
      return v;
    };
    EXPECT_EQ(strip(cli::events(here, name)), strip(cli::events(binary, name))) << name;
  }
}

// The binary plays the script from a fresh settings file, with --set Players=2.
std::string binary_plays(const std::string& script, const std::string& tag) {
  const std::string dir = temp_dir(tag);
  {
    std::ofstream(dir + "/script.jsonl") << script;
  }
  RunResult r = run_noggin({"--headless", "--scene", "Game", "--seed", std::to_string(kSeed),
                            "--window", "2340x1080", "--settings", dir + "/settings.ini", "--set",
                            "Players=2", "--set", "TimeMinutes=1", "--set", "Tutorial=1",
                            "--input", dir + "/script.jsonl", "--trace", dir + "/trace.jsonl"},
                           dir);
  EXPECT_EQ(r.status, 0) << r.err;
  std::string trace = slurp(dir + "/trace.jsonl");
  std::filesystem::remove_all(dir);
  return trace;
}

void tap_card(Script& s, const std::map<std::string, Box>& c) {
  const Vec2 dismiss = c.at("TutorialDismiss").centre();
  s.pointer("down", 9, dismiss);
  s.pointer("up", 9, dismiss);
  s.step();
}

TEST(TwoPlayers, AMatchByTouchesOnBothSidesAtOnce) {
  player_test::Game g(kSettings, kFrame);
  Script s(g);
  s.step();
  const auto c = controls_of(g);
  ASSERT_FALSE(c.empty()) << joined(g.eng.trace().captured()).substr(0, 3000);
  for (const char* name : {"Jump", "Combo", "HeadKick", "AirShoot", "Shoot", "Joystick"}) {
    ASSERT_TRUE(c.count(name)) << name;
    ASSERT_TRUE(c.count(std::string("P2") + name)) << "P2" << name;
    // The two sets keep to their own halves.
    EXPECT_LE(c.at(name).x + c.at(name).w, kFrame.x / 2) << name;
    EXPECT_GE(c.at(std::string("P2") + name).x, kFrame.x / 2) << name;
  }
  tap_card(s, c);
  Touches left("", 1, c), right("P2", 3, c);
  Match m = play(g, s, left, right);
  {
    SCOPED_TRACE("as played here");
    expect_the_match(joined(m.trace));
  }
  SCOPED_TRACE("as the binary plays the script");
  expect_same_match(joined(m.trace), binary_plays(m.script, "p2-touch"));
}

// The first goal's instant replay, asked for on its button, and the match plays on to its end.
// (Here only: how many frames a replay takes to prepare is the machine's matter, so a script of
// frames cannot carry one.)
TEST(TwoPlayers, AGoalsReplayInTheMiddleOfTheMatch) {
  player_test::Game g(kSettings, kFrame);
  Script s(g);
  s.step();
  const auto c = controls_of(g);
  ASSERT_TRUE(c.count("ReplayButton"));
  tap_card(s, c);
  Touches left("", 1, c), right("P2", 3, c);
  Match m = play(g, s, left, right, c.at("ReplayButton").centre());
  expect_the_match(joined(m.trace));
  EXPECT_EQ(g.events("replay").size(), 1u) << "the first goal shown again";
}

TEST(TwoPlayers, AMatchByTheKeysOfBothSides) {
  player_test::Game g(kSettings, kFrame);
  Script s(g);
  s.step();
  tap_card(s, controls_of(g));
  // The left player on A / D, W and J; the right one on the arrows, Up and the comma.
  Keys left(Key::A, Key::D, Key::J, Key::W), right(Key::Left, Key::Right, Key::Comma, Key::Up);
  Match m = play(g, s, left, right);
  {
    SCOPED_TRACE("as played here");
    expect_the_match(joined(m.trace));
  }
  SCOPED_TRACE("as the binary plays the script");
  expect_same_match(joined(m.trace), binary_plays(m.script, "p2-keys"));
}

}  // namespace
