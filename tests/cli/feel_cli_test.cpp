// The command line of build/noggin_feel, the match-feel tool that the bot's levels are judged
// with: every flag it takes is in its help, a bad value is refused, and its JSON carries the
// figures the levels' targets are read from.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>

#include "support/run_binary.h"

namespace {

// Runs the tool in place of the game by overriding the program that run_noggin starts. The working
// folder is removed before the return, so a test can judge a run only by its status and captured
// output, not by files it left.
RunResult feel(const std::vector<std::string>& args) {
  RunOptions o;
  o.program = NOGGIN_FEEL_BINARY;
  o.timeout_s = 120;
  std::string dir = temp_dir("feel");
  RunResult r = run_noggin(args, dir, o);
  std::filesystem::remove_all(dir);
  return r;
}

}  // namespace

TEST(FeelCommandLine, BadValuesExitWithStatusTwoAndOneLine) {
  // Each row is a whole command line. A flag standing alone tests a missing value, "12x" a number
  // with trailing text, which must not pass as 12, and "x" after --set a pair with no equals sign.
  const std::vector<std::vector<std::string>> bad = {
      {"--matches", "abc"},   {"--matches", "0"},       {"--matches"},
      {"--matches", "12x"},   {"--level", "4"},         {"--level", "-1"},
      {"--reaction", "x"},    {"--seed-base", "-3"},    {"--time-index", "9"},
      {"--score-index", ""},  {"--style", "goalie"},    {"--style"},
      {"--set", "x"},         {"--set", "bot.moveSpeed=fast"}, {"--bogus"},
  };
  for (const auto& args : bad) {
    RunResult r = feel(args);
    // A row of one word, such as --bogus, has no second element, so the label checks the size
    // before reading args[1].
    EXPECT_EQ(r.status, 2) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
}

TEST(FeelCommandLine, HelpListsEveryFlag) {
  RunResult r = feel({"--help"});
  EXPECT_EQ(r.status, 0);
  for (const char* flag : {"--matches", "--seed-base", "--level", "--style", "--idle",
                           "--reaction", "--time-index", "--score-index", "--json", "--verbose",
                           "--timeline", "--set", "--help"})
    EXPECT_NE(r.out.find(flag), std::string::npos) << flag;
  for (const char* style : {"autopilot", "chaser", "keeper", "novice", "idle"})
    EXPECT_NE(r.out.find(style), std::string::npos) << style;
}

// Two matches of each stand-in: the figures are there, in their ranges, and a seed replays to
// the same figures.
TEST(FeelCommandLine, JsonCarriesTheFairnessFiguresForEveryStyle) {
  for (const char* style : {"autopilot", "chaser", "keeper", "novice", "idle"}) {
    SCOPED_TRACE(style);
    std::vector<std::string> args{"--json", "--matches", "2", "--seed-base", "7", "--level", "1",
                                  "--reaction", "12", "--style", style};
    RunResult r = feel(args);
    ASSERT_EQ(r.status, 0) << r.err;
    nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["style"], style);
    EXPECT_EQ(j["matches"], 2);
    for (const char* share : {"human_win_share", "draw_share", "kickoff_goal_share",
                              "repeat_goal_share", "bot_attack_share", "bot_combo_goal_share"}) {
      // A key absent from the JSON reads here as null, which fails by name; without this check the
      // get below would throw instead.
      ASSERT_TRUE(j[share].is_number()) << share;
      EXPECT_GE(j[share].get<double>(), 0) << share;
      EXPECT_LE(j[share].get<double>(), 1) << share;
    }
    EXPECT_GE(j["own_goals"].get<int>(), 0);
    EXPECT_GT(j["goals_per_match"].get<double>(), 0);
    // The four kinds are summed because two matches need not show each one: a header figure of 0.5
    // with the rest at 0 still passes.
    double bot_strikes = 0, human_strikes = 0;
    for (const char* kind : {"header", "shoot", "kickup", "combo"}) {
      bot_strikes += j["strikes_per_match"]["bot"][kind].get<double>();
      human_strikes += j["strikes_per_match"]["human"][kind].get<double>();
    }
    EXPECT_GT(bot_strikes, 0);
    // The std::string makes this compare text; two char pointers would compare addresses.
    if (std::string(style) == "idle")
      EXPECT_EQ(human_strikes, 0) << "an idle side strikes nothing";
    else
      EXPECT_GT(human_strikes, 0);
    // A second full run is compared as raw text, so a change in key order or number format fails
    // too.
    EXPECT_EQ(feel(args).out, r.out) << "the same seeds give the same figures";
  }
}

// Every stand-in that plays uses every strike its controls give, the kick-up included.
TEST(FeelCommandLine, EveryPlayingStyleUsesEveryStrike) {
  // Idle is left out, since the test above requires it to strike nothing.
  for (const char* style : {"autopilot", "chaser", "keeper", "novice"}) {
    SCOPED_TRACE(style);
    RunResult r = feel({"--json", "--matches", "12", "--seed-base", "300", "--level", "1",
                        "--reaction", "12", "--style", style});
    ASSERT_EQ(r.status, 0) << r.err;
    // The value is copied out, because a reference would dangle once the temporary parsed document
    // is gone.
    nlohmann::json human = nlohmann::json::parse(r.out)["strikes_per_match"]["human"];
    for (const char* kind : {"header", "shoot", "kickup", "combo"})
      EXPECT_GT(human[kind].get<double>(), 0) << kind;
  }
}
