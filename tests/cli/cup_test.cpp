// The cup through build/noggin: the autopilot goes into it from the menu and plays it through,
// Easy to Champion, a lost stage played again, to the trophy; what each won stage opens; a stored
// choice the cup has still to open; the flag's own mistakes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "support/run_binary.h"
#include "support/trace_read.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

using cli::events;

using Dir = RunDir;

}  // namespace

// From a new settings file, a seed whose matches go so (the first from 8 on: the bot's play
// decides which, so the test looks for one rather than pinning it): Easy, Normal and Hard are
// won at the first try, Champion is lost twice and won at the third.
// After each win the unlock of that stage is stored, one more avatar or arena; the fourth brings
// the trophy, which opens the rest. The restart from the trophy begins a new cup at Easy, with
// nothing left to open.
TEST(Cup, TheAutopilotPlaysACupThroughFromTheMenuALostStageAgainToTheTrophy) {
  const std::vector<int> kWinners = {1, 1, 1, 2, 2, 1, 1};  // each match's `finish`
  auto winners_of = [](const std::string& trace) {
    std::vector<int> winners;
    for (const json& e : events(trace, "finish")) winners.push_back(e["winner"]);
    return winners;
  };
  std::unique_ptr<Dir> found;
  RunResult r;
  for (int seed = 8; seed < 108 && !found; ++seed) {
    auto dir = std::make_unique<Dir>("cup");
    r = run_noggin({"--headless", "--autoplay", "--cup", "--matches", "7", "--seed",
                    std::to_string(seed), "--settings", "s.ini", "--trace", "-"},
                   dir->path);
    ASSERT_EQ(r.status, 0) << r.err;
    if (winners_of(r.out) == kWinners) found = std::move(dir);
  }
  ASSERT_TRUE(found) << "no seed from 8 to 107 wins three stages, loses Champion twice and wins it";
  const Dir& dir = *found;
  const std::vector<json> all = events(r.out);

  // Stage by stage, in the order played, with what each one's end stored and said.
  struct Stage {
    int stage;
    bool won;
    std::vector<std::string> opened;
    int level;  // the records' level the match counted at
    std::string line;
  };
  std::vector<Stage> seen;
  std::vector<std::string> unlocks;  // since the last stage's end
  int level = -1;
  std::vector<bool> trophies;
  for (const json& e : all) {
    if (e["event"] == "setting" && std::string(e["key"]).rfind("Unlock", 0) == 0 &&
        e["value"] == 1)
      unlocks.push_back(e["key"]);
    if (e["event"] == "records") level = e["level"];
    if (e["event"] == "cup") {
      seen.push_back({e["stage"], e["won"], unlocks, level, ""});
      unlocks.clear();
    }
    if (e["event"] == "cup_panel") {
      ASSERT_FALSE(seen.empty());
      seen.back().line = e["text"];
      trophies.push_back(e["trophy"]);
    }
  }
  ASSERT_EQ(seen.size(), 7u);
  const std::vector<Stage> want = {
      {1, true, {"UnlockAvatar2"}, 0, "FINN OPEN! NEXT: NORMAL"},
      {2, true, {"UnlockArena2"}, 1, "BEACH CUP OPEN! NEXT: HARD"},
      {3, true, {"UnlockAvatar3"}, 2, "BRUNO OPEN! NEXT: CHAMPION"},
      {4, false, {}, 3, "TRY AGAIN: CHAMPION"},
      {4, false, {}, 3, "TRY AGAIN: CHAMPION"},
      {4, true, {"UnlockArena3", "UnlockAvatar4"}, 3, "PLAY AGAIN FOR A NEW CUP"},
      {1, true, {}, 0, "NEXT: NORMAL"},
  };
  for (size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].stage, want[i].stage);
    EXPECT_EQ(seen[i].won, want[i].won);
    EXPECT_EQ(seen[i].opened, want[i].opened);
    EXPECT_EQ(seen[i].level, want[i].level) << "a cup match counts at its stage's level";
    EXPECT_EQ(seen[i].line, want[i].line);
  }
  EXPECT_EQ(trophies, (std::vector<bool>{false, false, false, false, false, true, false}))
      << "the sixth end panel is the trophy's";

  // Each stage's "finish" is the "cup" event's verdict: a win for side 1.
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i].won, kWinners[i] == 1) << i;

  // CupStage after each stage: the stages won, 4 at the trophy, then the new cup's count.
  std::vector<int> stage_writes;
  for (const json& e : events(r.out, "setting"))
    if (e["key"] == "CupStage") stage_writes.push_back(e["value"]);
  EXPECT_EQ(stage_writes, (std::vector<int>{1, 2, 3, 3, 3, 4, 1}));

  std::map<std::string, int> file = stored_ints(dir / "s.ini");
  EXPECT_EQ(file["CupStage"], 1) << "the new cup's first stage won";
  for (const char* k :
       {"UnlockAvatar2", "UnlockAvatar3", "UnlockAvatar4", "UnlockArena2", "UnlockArena3"})
    EXPECT_EQ(file[k], 1) << k;
  // The bot's level chosen in the menu is not the cup's business.
  EXPECT_EQ(file.count("BotLevel"), 0u);
}

// A stored avatar or arena that the cup has still to open is read, and stored, as the first
// open one; an open one stays as it is.
TEST(Cup, AStoredChoiceTheCupHasStillToOpenReadsAsTheFirstOpenOne) {
  struct Case {
    std::vector<std::string> sets;
    int avatar, arena;  // as the match reads them
  };
  const Case cases[] = {
      {{"selectedAvatar=3", "FieldIndex=2"}, 0, 0},
      {{"selectedAvatar=1", "FieldIndex=1"}, 1, 1},
      {{"selectedAvatar=3", "FieldIndex=2", "UnlockAvatar3=1", "UnlockArena2=1"}, 3, 2},
      {{"selectedAvatar=4", "FieldIndex=3", "UnlockAvatar3=1"}, 0, 0},
  };
  const char* kArenaNames[] = {"SUNNY PARK", "NIGHT STADIUM", "BEACH CUP", "SNOW VALLEY"};
  const char* kAvatarNames[] = {"RICO", "ZARA", "FINN", "BRUNO", "KIKO"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sets[0] + " " + c.sets[1] + " " + std::to_string(c.sets.size()));
    Dir dir("locked");
    std::vector<std::string> args = {"--headless", "--scene", "Game", "--frames", "5",
                                     "--settings", "s.ini", "--idle"};
    for (const std::string& s : c.sets) args.insert(args.end(), {"--set", s});
    RunResult r = run_noggin(args, dir.path);
    ASSERT_EQ(r.status, 0) << r.err;
    std::map<std::string, int> file = stored_ints(dir / "s.ini");
    EXPECT_EQ(file["selectedAvatar"], c.avatar) << kAvatarNames[c.avatar];
    EXPECT_EQ(file["FieldIndex"], c.arena) << kArenaNames[c.arena];
  }
}

TEST(Cup, TheFlagGoesWithTheAutopilotAndTheKeysAreOnesTheGameKeeps) {
  Dir dir("cupflag");
  RunResult alone = run_noggin({"--headless", "--cup", "--frames", "5"}, dir.path);
  EXPECT_EQ(alone.status, 2);
  EXPECT_NE(alone.err.find("--cup goes with --autoplay"), std::string::npos) << alone.err;
  RunResult keys = run_noggin({"--headless", "--frames", "2", "--settings", "s.ini", "--set",
                               "CupStage=2", "--set", "CupPlaying=1", "--set", "UnlockArena3=1"},
                              dir.path);
  EXPECT_EQ(keys.status, 0) << keys.err;
  RunResult wrong = run_noggin({"--headless", "--frames", "2", "--set", "UnlockArena1=1"},
                               dir.path);
  EXPECT_EQ(wrong.status, 2) << "the first two are open from the start and have no key";
}
