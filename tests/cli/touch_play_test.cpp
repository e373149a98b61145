// Touch play through the binary, as a script plays it: `--headless --scene Game --input F
// --trace -`, aiming through the controls event, at a landscape desktop size and at a tall phone
// size. The movement area's left edge stands for x = -9.5 of the pitch and its right edge for
// +9.5; the character runs toward the place the finger points at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "support/run_binary.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr float kPitchLeft = -9.5f, kPitchRight = 9.5f;

struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
  double cx() const { return x + w / 2; }
  double cy() const { return y + h / 2; }
};

std::vector<json> parse(const std::string& out) {
  std::vector<json> v;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) v.push_back(json::parse(l));
  return v;
}

// One window size: where the controls are, and when the match kicks off after the card's tap.
class Touch {
 public:
  explicit Touch(std::string size) : size_(std::move(size)), dir_(temp_dir("touch")) {
    std::vector<json> probe = run({}, 2);
    for (const json& e : probe)
      if (e["event"] == "controls")
        for (const json& it : e["items"])
          controls_[it["name"]] = {it["x"], it["y"], it["w"], it["h"]};
    std::vector<json> first = run({}, 400);
    for (const json& e : first)
      if (e["event"] == "kickoff" && kickoff_ == 0) kickoff_ = e["frame"];
  }
  ~Touch() { fs::remove_all(dir_); }

  int64_t kickoff() const { return kickoff_; }
  Rect control(const std::string& name) const { return controls_.at(name); }
  // The point of the movement area that stands for pitch x `world`, at the strip's height.
  std::pair<double, double> area_point(double world) const {
    Rect j = control("Joystick");
    return {j.x + (world - kPitchLeft) / (kPitchRight - kPitchLeft) * j.w, j.y + j.h - 40};
  }

  json finger(int64_t frame, const char* type, int id, double world) const {
    auto [x, y] = area_point(world);
    return {{"frame", frame}, {"type", type}, {"id", id}, {"x", x}, {"y", y}};
  }
  json on(int64_t frame, const char* type, int id, const std::string& control_name) const {
    Rect r = control(control_name);
    return {{"frame", frame}, {"type", type}, {"id", id}, {"x", r.cx()}, {"y", r.cy()}};
  }
  static json key(int64_t frame, const char* name, bool down) {
    return {{"frame", frame}, {"type", "key"}, {"key", name}, {"down", down}};
  }

  // Runs `frames` ticks with the card dismissed by a tap and then `script`; state every tick.
  std::vector<json> run(std::vector<json> script, int64_t frames) const {
    std::vector<json> all;
    if (controls_.count("TutorialDismiss")) {
      all.push_back(on(2, "down", 9, "TutorialDismiss"));
      all.push_back(on(3, "up", 9, "TutorialDismiss"));
    }
    all.insert(all.end(), script.begin(), script.end());
    std::stable_sort(all.begin(), all.end(), [](const json& a, const json& b) {
      return int64_t(a["frame"]) < int64_t(b["frame"]);
    });
    std::ofstream f(dir_ + "/in.jsonl");
    for (const json& l : all) f << l.dump() << "\n";
    f.close();
    RunResult r = run_noggin({"--headless", "--scene", "Game", "--window", size_, "--seed", "4",
                              "--settings", "s.ini", "--set", "Tutorial=1", "--input",
                              "in.jsonl", "--frames", std::to_string(frames), "--state-every",
                              "1", "--trace", "-"},
                             dir_);
    EXPECT_EQ(r.status, 0) << r.err;
    return parse(r.out);
  }

  const std::string& size() const { return size_; }

 private:
  std::string size_, dir_;
  std::map<std::string, Rect> controls_;
  int64_t kickoff_ = 0;
};

std::map<int64_t, json> states(const std::vector<json>& trace) {
  std::map<int64_t, json> s;
  for (const json& e : trace)
    if (e["event"] == "state") s[e["frame"]] = e;
  return s;
}

float player_x(const json& state) { return state["player"][0]; }

const char* kSizes[] = {"1280x720", "2340x1080"};

}  // namespace

TEST(TouchPlay, AFingerRightOfTheCharacterMovesItRightAndLeftOfItLeft) {
  for (const char* size : kSizes) {
    SCOPED_TRACE(size);
    Touch t(size);
    const int64_t k = t.kickoff();
    ASSERT_GT(k, 0) << "no kick-off after the card's tap";
    struct Case {
      const char* name;
      float first;       // where the finger goes first (-99: nowhere)
      int64_t first_for;
      float then;        // then this
      const char* dir;   // which way it must go then
    } cases[] = {
        {"kick-off place, finger to the right", -99, 0, -3, "right"},
        {"kick-off place, finger to the left", -99, 0, -8.6f, "left"},
        {"left end, finger to the right", -8.6f, 50, -6, "right"},
        {"left end, finger further left", -7.8f, 40, -8.7f, "left"},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      std::vector<json> script;
      int64_t at = k + 5;
      if (c.first > -99) {
        script.push_back(t.finger(at, "down", 1, c.first));
        script.push_back(t.finger(at + c.first_for, "up", 1, c.first));
        at += c.first_for + 10;
      }
      script.push_back(t.finger(at, "down", 2, c.then));
      std::map<int64_t, json> s = states(t.run(script, at + 30));
      float x0 = player_x(s.at(at - 1));
      if (c.first > -99) {
        EXPECT_NEAR(x0, c.first, 0.3f) << "it stood where the first finger sent it";
      }
      // From the frame the finger lands, for the next 6 (nearly a unit of walking).
      for (int64_t f = at; f < at + 6; ++f)
        EXPECT_EQ(s.at(f)["player_dir"], std::string(c.dir)) << f;
      float x1 = player_x(s.at(at + 5));
      if (std::string(c.dir) == "right") {
        EXPECT_GT(x1, x0 + 0.7f);
      } else {
        EXPECT_LT(x1, x0 - 0.7f);
      }
    }
  }
}

TEST(TouchPlay, AFingerHeldOnTheCharactersPlaceGivesNoFlips) {
  for (const char* size : kSizes) {
    SCOPED_TRACE(size);
    Touch t(size);
    const int64_t k = t.kickoff();
    // The character stands on its kick-off place; the finger goes down on its mark and stays.
    std::map<int64_t, json> s = states(t.run({t.finger(k + 5, "down", 1, -6.5f)}, k + 70));
    int flips = 0;
    for (int64_t f = k + 6; f <= k + 65; ++f) {
      flips += s.at(f)["player_dir"] != s.at(f - 1)["player_dir"];
      EXPECT_NEAR(player_x(s.at(f)), -6.5f, 0.01f) << f;
    }
    EXPECT_EQ(flips, 0);
    EXPECT_EQ(s.at(k + 65)["player_dir"], "none");
  }
}

TEST(TouchPlay, APauseThenDraggingAndAHeldKeyLeaveBothCharactersWhereTheyWere) {
  for (const char* size : kSizes) {
    SCOPED_TRACE(size);
    Touch t(size);
    const int64_t k = t.kickoff();
    for (bool by_key : {true, false}) {
      SCOPED_TRACE(by_key ? "Esc" : "the pause control");
      const int64_t p = k + 20;
      std::vector<json> script{t.finger(k + 5, "down", 1, 2), Touch::key(k + 5, "D", true)};
      if (by_key) {
        script.push_back(Touch::key(p, "Escape", true));
        script.push_back(Touch::key(p + 1, "Escape", false));
      } else {
        script.push_back(t.on(p, "down", 3, "Pause"));
        script.push_back(t.on(p + 1, "up", 3, "Pause"));
      }
      for (int64_t f = p + 2; f < p + 122; ++f)
        script.push_back(t.finger(f, "move", 1, (f / 15) % 2 ? 9.0f : -9.0f));
      std::map<int64_t, json> s = states(t.run(script, p + 125));
      ASSERT_EQ(s.at(p + 3)["paused"], true);
      json still = s.at(p + 2);
      for (int64_t f = p + 3; f < p + 125; ++f) {
        ASSERT_EQ(s.at(f)["player"], still["player"]) << f;
        ASSERT_EQ(s.at(f)["bot"], still["bot"]) << f;
        ASSERT_EQ(s.at(f)["ball"], still["ball"]) << f;
      }
    }
  }
}

TEST(TouchPlay, HoldingJumpAndTappingHeaderKeepsJumping) {
  for (const char* size : kSizes) {
    SCOPED_TRACE(size);
    Touch t(size);
    const int64_t k = t.kickoff();
    // Jump held by one thumb from the first frame on; the other taps Header while in the air.
    std::vector<json> trace = t.run({t.on(k + 5, "down", 1, "Jump"), t.on(k + 40, "down", 2,
                                     "HeadKick"), t.on(k + 50, "up", 2, "HeadKick")},
                                    k + 260);
    std::vector<int64_t> jumps;
    for (const json& e : trace)
      if (e["event"] == "jump" && e["side"] == "player") jumps.push_back(e["frame"]);
    ASSERT_FALSE(jumps.empty());
    EXPECT_EQ(jumps.front(), k + 5) << "the jump acts in the frame of the press";
    int after = 0;
    for (int64_t f : jumps) after += f > k + 50;
    EXPECT_GE(after, 2) << "it jumps on at each landing once the header's finger is up";
  }
}
