// A goal shared as a link: --replay-link makes it from a saved replay, --replay plays the link
// as it plays the file, and a damaged link plays nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "support/run_binary.h"

namespace fs = std::filesystem;

namespace {

// The frame of the bot's first goal against an idle player (seed 13), and the centre of a
// control from the trace's controls event ("x,y" of the script's pixels) when `control` is set.
int first_goal(const std::string& dir, const std::string& control = "", std::string* centre = nullptr) {
  RunResult probe = run_noggin({"--headless", "--scene", "Game", "--idle", "--seed", "13",
                                "--settings", "p.ini", "--frames", "1600", "--trace", "p.jsonl"},
                               dir);
  EXPECT_EQ(probe.status, 0) << probe.err;
  std::ifstream trace(dir + "/p.jsonl");
  int goal = -1;
  for (std::string line; goal < 0 && std::getline(trace, line);) {
    if (line.find("\"event\":\"goal\"") != std::string::npos) goal = int(json_number(line, "frame"));
    const std::string item = "\"name\":\"" + control + "\"";
    size_t at = line.find(item);
    if (centre && !control.empty() && line.find("\"event\":\"controls\"") != std::string::npos &&
        at != std::string::npos) {
      const std::string rest = "{" + line.substr(at, line.find('}', at) - at) + "}";
      *centre = R"("x":)" + std::to_string(json_number(rest, "x") + json_number(rest, "w") / 2) +
                R"(,"y":)" + std::to_string(json_number(rest, "y") + json_number(rest, "h") / 2);
    }
  }
  EXPECT_GT(goal, 0) << "the bot scores within 1600 frames";
  fs::remove(dir + "/p.jsonl");
  fs::remove(dir + "/p.ini");
  return goal;
}

// A saved replay of the bot's first goal against an idle player (R pressed after it).
std::string saved_goal(const std::string& dir) {
  const int goal = first_goal(dir);
  const std::string r_at = std::to_string(goal + 30), up_at = std::to_string(goal + 31);
  std::ofstream(dir + "/in.jsonl") << R"({"frame":)" + r_at + R"(,"type":"key","key":"R","down":true})" "\n"
                                      R"({"frame":)" + up_at + R"(,"type":"key","key":"R","down":false})" "\n";
  RunResult r = run_noggin({"--headless", "--scene", "Game", "--idle", "--seed", "13",
                            "--settings", "s.ini", "--frames", "1600", "--input", "in.jsonl",
                            "--save-replay", "goal.jsonl"},
                           dir);
  EXPECT_EQ(r.status, 0) << r.err;
  return dir + "/goal.jsonl";
}

TEST(ReplayLink, ASavedGoalTravelsAsALinkAndReplaysTheSame) {
  const std::string dir = temp_dir("link");
  const std::string goal = saved_goal(dir);
  ASSERT_TRUE(fs::exists(goal)) << "the bot scores and R replays it";

  RunResult l = run_noggin({"--replay-link", "goal.jsonl"}, dir);
  ASSERT_EQ(l.status, 0) << l.err;
  ASSERT_EQ(l.lines().size(), 1u);
  const std::string link = l.lines()[0];
  EXPECT_EQ(link.rfind("http://127.0.0.1:8060/#r=", 0), 0u) << link.substr(0, 80);
  RunResult based = run_noggin({"--replay-link", "goal.jsonl", "--link-base",
                                "https://example.org/noggin/"}, dir);
  ASSERT_EQ(based.status, 0) << based.err;
  EXPECT_EQ(based.lines()[0], "https://example.org/noggin/" + link.substr(link.find("#r=")));

  RunResult file = run_noggin({"--headless", "--replay", "goal.jsonl", "--trace", "a.jsonl"}, dir);
  RunResult linked = run_noggin({"--headless", "--replay", link, "--trace", "b.jsonl"}, dir);
  ASSERT_EQ(file.status, 0) << file.err;
  ASSERT_EQ(linked.status, 0) << linked.err;
  const std::string a = slurp(dir + "/a.jsonl"), b = slurp(dir + "/b.jsonl");
  EXPECT_NE(a.find("\"event\":\"goal\""), std::string::npos);
  EXPECT_EQ(a, b) << "the link plays exactly what the file plays";

  // Damaged links: a character changed anywhere, cut short, another game's fragment.
  const size_t at = link.find("#r=") + 3;
  std::vector<std::string> bad;
  for (size_t i : {at, at + 1, at + (link.size() - at) / 2, link.size() - 2, link.size() - 1}) {
    std::string b2 = link;
    b2[i] = b2[i] == 'A' ? 'B' : 'A';
    bad.push_back(b2);
  }
  bad.push_back(link.substr(0, link.size() - 7));
  bad.push_back("http://127.0.0.1:8060/#r=");
  bad.push_back("http://127.0.0.1:8060/#r=not+base64!");
  for (const std::string& b2 : bad) {
    RunResult r = run_noggin({"--headless", "--replay", b2, "--trace", "bad.jsonl"}, dir);
    EXPECT_EQ(r.status, 2) << b2.substr(0, 60);
    EXPECT_NE(r.err.find("--replay: "), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(fs::exists(dir + "/bad.jsonl")) << "no replay, no trace";
  }
}

// A goal's recording carries how its match went up to where the page starts showing it: a
// build whose match runs otherwise (a retuned bot, the generator drawn otherwise) refuses the
// link there, in one line, before the goal, instead of replaying another match.
TEST(ReplayLink, ALinkOfAMatchThatRunsOtherwiseIsRefused) {
  const std::string dir = temp_dir("linkother");
  const std::string goal = saved_goal(dir);
  const std::string text = slurp(goal);
  const std::string header = text.substr(0, text.find('\n'));
  ASSERT_NE(header.find(R"("check":[)"), std::string::npos) << header;
  const std::string rest = text.substr(header.size());
  auto edited = [&](const std::string& from, const std::string& to) {
    std::string h = header;
    const size_t at = h.find(from);
    EXPECT_NE(at, std::string::npos) << from << " in " << h;
    if (at != std::string::npos) h.replace(at, from.size(), to);
    return h + rest;
  };
  const size_t random_at = header.find(R"("random":[)") + 10;
  const std::string random = header.substr(random_at, header.find(',', random_at) - random_at);
  struct Case {
    const char* what;
    std::string recording;
  } cases[] = {
      {"another level of the bot", edited(R"("settings":{})", R"("settings":{"BotLevel":2})")},
      {"the generator one draw on", edited(R"("random":[)" + random, R"("random":[)" +
                                               std::to_string(std::stoull(random) + 1))},
  };
  for (const Case& c : cases) {
    std::ofstream(dir + "/other.jsonl") << c.recording;
    RunResult l = run_noggin({"--replay-link", "other.jsonl"}, dir);
    ASSERT_EQ(l.status, 0) << l.err;
    for (const std::string& replayed : {std::string("other.jsonl"), l.lines()[0]}) {
      RunResult r = run_noggin({"--headless", "--replay", replayed, "--trace", "t.jsonl"}, dir);
      EXPECT_EQ(r.status, 2) << c.what;
      EXPECT_EQ(r.err, "noggin: --replay: this goal cannot be replayed: it was made by another "
                       "version of the game\n") << c.what;
      const std::string trace = slurp(dir + "/t.jsonl");
      EXPECT_EQ(trace.find("\"event\":\"goal\""), std::string::npos) << c.what << ": no goal shown";
    }
  }
  // A check that is not a tick and a hash is a damaged recording.
  std::ofstream(dir + "/bad.jsonl") << edited(R"("check":[)", R"("check":["x",)");
  RunResult r = run_noggin({"--headless", "--replay", "bad.jsonl"}, dir);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(R"("check" must be a tick and 16 lower-case hex digits)"), std::string::npos) << r.err;
}

// SHARE after a goal (here headless, where the link is said on standard error): shown once the
// half second after the goal that a replay shows has passed, and its link is the one
// --replay-link makes of that goal's replay saved.
TEST(ReplayLink, ShareAfterAGoalGivesTheLinkOfItsReplay) {
  const std::string dir = temp_dir("share");
  std::string at;
  const int goal = first_goal(dir, "ShareButton", &at);
  ASSERT_FALSE(at.empty()) << "the controls event names SHARE";
  std::string script;
  auto tap = [&](int frame) {
    script += R"({"frame":)" + std::to_string(frame) + R"(,"type":"down","id":1,)" + at + "}\n";
    script += R"({"frame":)" + std::to_string(frame + 1) + R"(,"type":"up","id":1,)" + at + "}\n";
  };
  tap(goal + 10);  // too soon: not shown yet
  tap(goal + 40);
  script += R"({"frame":)" + std::to_string(goal + 60) + R"(,"type":"key","key":"R","down":true})" "\n";
  script += R"({"frame":)" + std::to_string(goal + 61) + R"(,"type":"key","key":"R","down":false})" "\n";
  std::ofstream(dir + "/in.jsonl") << script;
  RunResult r = run_noggin({"--headless", "--scene", "Game", "--idle", "--seed", "13",
                            "--settings", "s.ini", "--frames", "1600", "--input", "in.jsonl",
                            "--save-replay", "goal.jsonl", "--trace", "t.jsonl"},
                           dir);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string said = "noggin: the goal's link: ";
  ASSERT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  ASSERT_EQ(r.err.rfind(said, 0), 0u) << r.err.substr(0, 200);
  const std::string shared = r.err.substr(said.size(), r.err.size() - said.size() - 1);

  std::ifstream trace(dir + "/t.jsonl");
  std::vector<int> ticks;
  for (std::string line; std::getline(trace, line);)
    if (line.find("\"event\":\"share\"") != std::string::npos) ticks.push_back(int(json_number(line, "tick")));
  EXPECT_EQ(ticks, std::vector<int>{goal + 30}) << "one share, of the match to half a second past the goal";

  RunResult l = run_noggin({"--replay-link", "goal.jsonl"}, dir);
  ASSERT_EQ(l.status, 0) << l.err;
  EXPECT_EQ(l.lines()[0], shared) << "the link of the goal's replay saved";
}

TEST(ReplayLink, OnlyARecordingBecomesALink) {
  const std::string dir = temp_dir("linkbad");
  std::ofstream(dir + "/script.jsonl") << R"({"frame":3,"type":"key","key":"D","down":true})" "\n";
  std::ofstream(dir + "/junk.txt") << "hello\n";
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"--replay-link", "script.jsonl"}, "recording begins"},
      {{"--replay-link", "junk.txt"}, "not a JSON object"},
      {{"--replay-link", "missing.jsonl"}, "cannot read"},
      {{"--link-base", "http://x/"}, "--link-base goes with --replay-link"},
      {{"--replay-link", "script.jsonl", "--link-base", "http://x/#y"}, "without a fragment"},
  };
  for (const Case& c : cases) {
    RunResult r = run_noggin(c.args, dir);
    EXPECT_EQ(r.status, 2) << c.args[0] << " " << c.args[1];
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
}

}  // namespace
