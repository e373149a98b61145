// Every on-screen control pressed through the binary as a script presses it (`--input`), each
// with a tap whose down and up come in the same frame: what a touch shorter than a tick is once
// a window hands a drawn frame's events to one tick. Each tap must do what a longer press does.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/run_binary.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct Box {
  double x = 0, y = 0, w = 0, h = 0;
};

// A match at a phone's size, the card tapped away at frame 2.
class Phone {
 public:
  Phone() : dir_(temp_dir("taps")) {
    for (const json& e : run({}, 2))
      if (e["event"] == "controls")
        for (const json& it : e["items"]) boxes_[it["name"]] = {it["x"], it["y"], it["w"], it["h"]};
    for (const json& e : run(card(), 400))
      if (e["event"] == "kickoff" && kickoff_ == 0) kickoff_ = e["frame"];
  }
  ~Phone() { fs::remove_all(dir_); }

  int64_t kickoff() const { return kickoff_; }
  // A same-frame tap on a control's middle.
  std::vector<json> tap(int64_t frame, const std::string& name, int id = 5) const {
    const Box& b = boxes_.at(name);
    double x = b.x + b.w / 2, y = b.y + b.h / 2;
    return {{{"frame", frame}, {"type", "down"}, {"id", id}, {"x", x}, {"y", y}},
            {{"frame", frame}, {"type", "up"}, {"id", id}, {"x", x}, {"y", y}}};
  }
  std::vector<json> card() const { return tap(2, "TutorialDismiss", 9); }
  // A finger put down (and left) on the movement area where it stands for pitch x `world`.
  json strip(int64_t frame, double world, int id = 1) const {
    const Box& b = boxes_.at("Joystick");
    return {{"frame", frame}, {"type", "down"}, {"id", id},
            {"x", b.x + (world + 9.5) / 19 * b.w}, {"y", b.y + b.h - 40}};
  }
  json hold(int64_t frame, const std::string& name, int id) const { return tap(frame, name, id)[0]; }

  std::vector<json> run(std::vector<json> script, int64_t frames) const {
    std::stable_sort(script.begin(), script.end(), [](const json& a, const json& b) {
      return int64_t(a["frame"]) < int64_t(b["frame"]);
    });
    std::ofstream f(dir_ + "/in.jsonl");
    for (const json& l : script) f << l.dump() << "\n";
    f.close();
    RunResult r = run_noggin({"--headless", "--scene", "Game", "--window", "2340x1080", "--seed",
                              "4", "--settings", "s.ini", "--set", "Tutorial=1", "--input",
                              "in.jsonl", "--frames", std::to_string(frames), "--state-every",
                              "1", "--trace", "-"},
                             dir_);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<json> v;
    std::istringstream in(r.out);
    for (std::string l; std::getline(in, l);) v.push_back(json::parse(l));
    return v;
  }

 private:
  std::string dir_;
  std::map<std::string, Box> boxes_;
  int64_t kickoff_ = 0;
};

std::vector<json> operator+(std::vector<json> a, const std::vector<json>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The first frame at or after `from` with an event matching `match`, or 0.
template <class F>
int64_t first(const std::vector<json>& trace, int64_t from, F match) {
  for (const json& e : trace)
    if (e.contains("frame") && int64_t(e["frame"]) >= from && match(e)) return e["frame"];
  return 0;
}
auto strike(const char* kind) {
  return [kind](const json& e) {
    return e["event"] == "strike" && e["by"] == "player" && e["kind"] == kind;
  };
}
json state(const std::vector<json>& trace, int64_t f) {
  for (const json& e : trace)
    if (e["event"] == "state" && int64_t(e["frame"]) == f) return e;
  return {};
}

}  // namespace

TEST(TapsThroughTheBinary, TheCardThePauseAndThePanelsControls) {
  Phone p;
  const int64_t k = p.kickoff();
  ASSERT_GT(k, 0) << "a same-frame tap on the card started no match";
  const int64_t at = k + 10;
  struct Case {
    const char* name;
    std::vector<json> script;
    std::function<bool(const std::vector<json>&)> done;
  };
  auto setting = [](const char* key) {
    return [key](const std::vector<json>& t) {
      return first(t, 1, [key](const json& e) { return e["event"] == "setting" && e["key"] == key; }) > 0;
    };
  };
  auto scene = [at](const char* name) {
    return [name, at](const std::vector<json>& t) {
      return first(t, at, [name](const json& e) { return e["event"] == "scene" && e["name"] == name; }) > 0;
    };
  };
  const Case cases[] = {
      {"Pause", p.card() + p.tap(at, "Pause"),
       [at](const std::vector<json>& t) { return state(t, at)["paused"] == true; }},
      {"Resume", p.card() + p.tap(at, "Pause") + p.tap(at + 30, "Resume"),
       [at](const std::vector<json>& t) {
         return state(t, at + 29)["paused"] == true && state(t, at + 31)["paused"] == false;
       }},
      {"Restart", p.card() + p.tap(at, "Pause") + p.tap(at + 30, "Restart"), scene("Game")},
      {"Menu", p.card() + p.tap(at, "Pause") + p.tap(at + 30, "Menu"), scene("Menu")},
      {"SoundToggle", p.card() + p.tap(at, "Pause") + p.tap(at + 30, "SoundToggle"),
       setting("Muted")},
      {"HandSwitch", p.card() + p.tap(at, "Pause") + p.tap(at + 30, "HandSwitch"),
       setting("LeftHanded")},
      {"TutorialHandSwitch", p.tap(2, "TutorialHandSwitch"), setting("LeftHanded")},
      {"Jump", p.card() + p.tap(at, "Jump"),
       [at](const std::vector<json>& t) {
         return first(t, at, [](const json& e) { return e["event"] == "jump"; }) == at;
       }},
      {"Joystick", p.card() + std::vector<json>{p.strip(at, 3), p.strip(at, 3)},
       [](const std::vector<json>&) { return true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<json> script = c.script;
    if (std::string(c.name) == "Joystick") {
      script.back()["type"] = "up";  // down and up in the same frame
    }
    std::vector<json> t = p.run(script, at + 60);
    EXPECT_TRUE(c.done(t));
    if (std::string(c.name) == "Joystick") {
      // One step toward the tap in its frame, and let go in the next.
      EXPECT_EQ(state(t, at)["player_dir"], "right");
      EXPECT_GT(float(state(t, at + 2)["player"][0]), float(state(t, at - 1)["player"][0]));
      EXPECT_EQ(state(t, at + 1)["player_dir"], "none");
    }
  }
}

TEST(TapsThroughTheBinary, EachStrikeButtonStrikesOnASameFrameTap) {
  // The character walks under the falling ball; a thumb held on the button finds the first
  // frame at which its strike is admitted, and a same-frame tap at that frame must strike then.
  Phone p;
  const int64_t k = p.kickoff();
  ASSERT_GT(k, 0);
  struct Case {
    const char* button;
    const char* kind;
    double stand;  // where the strip sends the character
  };
  const Case cases[] = {{"Shoot", "shoot", -1.0}, {"AirShoot", "kickup", -1.0},
                        {"HeadKick", "header", -1.2}, {"Combo", "combo", -1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    std::vector<json> walk{p.strip(k + 1, c.stand)};
    std::vector<json> held = p.run(p.card() + walk + std::vector<json>{p.hold(k + 1, c.button, 2)}, k + 240);
    int64_t s = first(held, k + 1, strike(c.kind));
    ASSERT_GT(s, 0) << "held, the button never struck";
    if (std::string(c.kind) == "combo") {
      // The combo's shot comes at the end of its rise: the press is the first admitted one,
      // found by tapping frame after frame until a combo follows.
      bool struck = false;
      for (int64_t f = k + 1; f < s && !struck; ++f) {
        std::vector<json> t = p.run(p.card() + walk + p.tap(f, c.button, 2), s + 5);
        struck = first(t, f, strike(c.kind)) == s;
      }
      EXPECT_TRUE(struck) << "no same-frame tap made the combo";
      continue;
    }
    std::vector<json> t = p.run(p.card() + walk + p.tap(s, c.button, 2), s + 5);
    EXPECT_EQ(first(t, k + 1, strike(c.kind)), s) << "the tap at frame " << s << " did not strike";
  }
}

TEST(SafeAreaFlag, KeepsTheControlsInsideIsRecordedAndRefusesBadValues) {
  const std::string dir = temp_dir("safe");
  auto controls = [](const std::string& out) {
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) {
      json e = json::parse(l);
      if (e["event"] == "controls") return e["items"];
    }
    return json();
  };
  RunResult r = run_noggin({"--headless", "--scene", "Game", "--window", "2340x1080",
                            "--safe-area", "47,0,47,21", "--frames", "3", "--settings", "s.ini",
                            "--record", "rec.jsonl", "--trace", "-"},
                           dir);
  ASSERT_EQ(r.status, 0) << r.err;
  json items = controls(r.out);
  ASSERT_TRUE(items.is_array());
  int inside = 0;
  for (const json& it : items) {
    const std::string name = it["name"];
    if (name != "Jump" && name != "Combo" && name != "HeadKick" && name != "AirShoot" &&
        name != "Shoot" && name != "Joystick" && name != "Pause")
      continue;
    ++inside;
    // The trace's y runs down from the top; the bottom inset is 21.
    EXPECT_GE(double(it["x"]), 47 - 0.5) << name;
    EXPECT_LE(double(it["x"]) + double(it["w"]), 2340 - 47 + 0.5) << name;
    EXPECT_LE(double(it["y"]) + double(it["h"]), 1080 - 21 + 0.5) << name;
  }
  EXPECT_EQ(inside, 7);
  // The recording keeps the insets, and its replay lays the controls out the same.
  EXPECT_NE(slurp(dir + "/rec.jsonl").find("\"safe_area\":[47,0,47,21]"), std::string::npos);
  RunResult again = run_noggin({"--headless", "--replay", "rec.jsonl", "--trace", "-"}, dir);
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(controls(again.out), items);
  for (const char* bad : {"1,2,3", "1,2,3,4,5", "-1,0,0,0", "a,b,c,d", "0,0,0,5000", ""}) {
    SCOPED_TRACE(bad);
    RunResult b = run_noggin({"--headless", "--frames", "1", "--safe-area", bad}, dir);
    EXPECT_EQ(b.status, 2);
    EXPECT_NE(b.err.find("--safe-area needs"), std::string::npos) << b.err;
    EXPECT_EQ(std::count(b.err.begin(), b.err.end(), '\n'), 1) << b.err;
  }
  fs::remove_all(dir);
}
