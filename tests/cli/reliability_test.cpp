// What the binary does when it is attacked: outputs that share a file, recordings cut short,
// endless input, memory that runs out, signals on every screen, a settings folder locked by
// another program, and what counts as on for the on-off settings.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/stop_signals.h"
#include "engine/output_file.h"
#include "support/run_binary.h"
#include "support/trace_read.h"

namespace fs = std::filesystem;

namespace {

// Standard error without the game's two debug log lines and the no-sound warning of a window.
std::string messages(const std::string& err) {
  std::string out;
  std::istringstream in(err);
  for (std::string l; std::getline(in, l);)
    if (l != "Game is Paused..." && l != "Unpause" && l != "warning: no sound device: playing silently")
      out += l + "\n";
  return out;
}

int lines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

using cli::files_in;

void put(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Every line of `path` is JSON, and there are some.
void expect_whole_jsonl(const std::string& path) {
  std::istringstream in(slurp(path));
  int n = 0;
  for (std::string l; std::getline(in, l); ++n)
    EXPECT_TRUE(nlohmann::json::accept(l)) << path << " line " << n + 1 << ": " << l;
  EXPECT_GT(n, 0) << path;
}

void expect_no_partial_file(const std::string& dir, const std::string& what) {
  for (auto& f : files_in(dir))
    EXPECT_EQ(f.find(".tmp"), std::string::npos) << what << ": a partial copy is left: " << f;
}

// The address sanitizer reserves far more address space than any limit a test could set.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

const std::string kHeader = R"({"record":1,"seed":7,"window":"640x360","scene":"Game","settings":{}})";

}  // namespace

TEST(Reliability, TwoOutputsOrAnOutputAndAnInputOnOneFileAreRefused) {
  struct Case {
    std::vector<std::string> args;
    const char* first;
    const char* second;
  };
  const Case cases[] = {
      {{"--trace", "x", "--record", "x"}, "--trace", "--record"},
      {{"--trace", "y", "--screenshot", "./y"}, "--trace", "--screenshot"},
      {{"--trace", "sub/../t", "--save-replay", "t"}, "--trace", "--save-replay"},
      {{"--input", "in.jsonl", "--trace", "link.jsonl"}, "--trace", "--input"},
      {{"--input", "in.jsonl", "--record", "in.jsonl"}, "--record", "--input"},
      {{"--settings", "s.ini", "--screenshot", "s.ini"}, "--screenshot", "--settings"},
      {{"--replay", "rec.jsonl", "--trace", "rec.jsonl"}, "--trace", "--replay"},
  };
  for (const Case& c : cases) {
    std::string dir = temp_dir("samefile");
    fs::create_directory(dir + "/sub");
    put(dir + "/in.jsonl", R"({"frame":1,"type":"end"})" "\n");
    put(dir + "/rec.jsonl", kHeader + "\n" R"({"frame":3,"type":"end"})" "\n");
    fs::create_symlink("in.jsonl", dir + "/link.jsonl");
    std::vector<std::string> before = files_in(dir);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--headless", "--frames", "5"});
    RunResult r = run_noggin(args, dir);
    std::string what = testing::PrintToString(c.args);
    EXPECT_EQ(r.status, 2) << what << ": " << r.err;
    EXPECT_EQ(lines(r.err), 1) << what << ": " << r.err;
    EXPECT_NE(r.err.find(std::string(c.first) + " and " + c.second + " name the same file"),
              std::string::npos)
        << what << ": " << r.err;
    EXPECT_EQ(files_in(dir), before) << what << ": nothing made";
    EXPECT_EQ(slurp(dir + "/in.jsonl"), R"({"frame":1,"type":"end"})" "\n") << what;
    fs::remove_all(dir);
  }
  // What is written straight (a device) may take several outputs.
  std::string dir = temp_dir("samedevice");
  RunResult r = run_noggin(
      {"--headless", "--frames", "5", "--trace", "/dev/null", "--record", "/dev/null"}, dir);
  EXPECT_EQ(r.status, 0) << r.err;
  fs::remove_all(dir);
}

TEST(Reliability, ARecordingWithNoEndLineEndsAfterItsLastEventWithAWarning) {
  struct Case {
    const char* name;
    std::string events;
    int last_frame;
  };
  const Case cases[] = {
      {"only its first line", "", 1},
      {"cut after frame 40", R"({"frame":12,"type":"down","id":0,"x":300,"y":200})" "\n"
                             R"({"frame":40,"type":"up","id":0,"x":300,"y":200})" "\n", 40},
  };
  for (const Case& c : cases) {
    std::string dir = temp_dir("noend");
    put(dir + "/rec.jsonl", kHeader + "\n" + c.events);
    RunOptions o;
    o.timeout_s = 60;
    RunResult r = run_noggin({"--headless", "--replay", "rec.jsonl", "--trace", "t.jsonl"}, dir, o);
    ASSERT_FALSE(r.timed_out) << c.name;
    EXPECT_EQ(r.status, 0) << c.name << ": " << r.err;
    EXPECT_EQ(lines(messages(r.err)), 1) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find("cut short"), std::string::npos) << c.name << ": " << r.err;
    std::string trace = slurp(dir + "/t.jsonl");
    std::string last = trace.substr(trace.rfind('\n', trace.size() - 2) + 1);
    EXPECT_EQ(json_number(last, "frame"), c.last_frame) << c.name << ": " << last;
    fs::remove_all(dir);
  }
}

TEST(Reliability, ScriptsAreReadWithinALimitAndAPipeStillServes) {
  std::string dir = temp_dir("bounded");
  // More lines than a script may hold (each one well-formed), and a line nested without end.
  {
    std::ofstream big(dir + "/big.jsonl");
    std::string line = R"({"frame":1,"type":"focuslost"})" "\n";
    for (size_t n = 0; n <= (size_t(64) << 20) / line.size() + 1; ++n) big << line;
  }
  put(dir + "/deep.jsonl", std::string(1 << 20, '[') + "\n");
  struct Case {
    const char* flag;
    const char* file;
    const char* says;
  };
  const Case cases[] = {
      {"--input", "/dev/zero", "/dev/zero:1: the line is longer than 4 MB"},
      {"--replay", "/dev/zero", "/dev/zero:1: the line is longer than 4 MB"},
      {"--input", "big.jsonl", "big.jsonl\" (it is larger than 64 MB"},
      {"--input", "deep.jsonl", "deep.jsonl:1: not a JSON object"},
  };
  for (const Case& c : cases) {
    RunOptions o;
    o.timeout_s = 60;
    if (!kSanitized) o.memory_limit = long(2) << 30;  // endless input must not fill the memory
    RunResult r = run_noggin({c.flag, c.file, "--headless", "--frames", "5"}, dir, o);
    EXPECT_EQ(r.status, 2) << c.flag << " " << c.file << ": " << r.err;
    EXPECT_EQ(lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  // A script from a pipe (a shell's process substitution) is read as a file is.
  ::mkfifo((dir + "/pipe").c_str(), 0600);
  std::thread writer([&] {
    std::ofstream p(dir + "/pipe");
    p << R"({"frame":3,"type":"key","key":"D","down":true})" "\n" R"({"frame":9,"type":"end"})" "\n";
  });
  RunOptions o;
  o.timeout_s = 60;
  RunResult r = run_noggin({"--input", "pipe", "--headless", "--trace", "-"}, dir, o);
  writer.join();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("{\"frame\":9,"), std::string::npos);
  EXPECT_EQ(r.out.find("{\"frame\":10,"), std::string::npos) << "it ended at its end line";
  fs::remove_all(dir);
}

TEST(Reliability, MemoryThatRunsOutEndsTheRunInOneLineWithNoPartialFile) {
  if (kSanitized) GTEST_SKIP() << "the address sanitizer needs more address space than a limit leaves";
  std::string dir = temp_dir("nomemory");
  RunOptions o;
  o.timeout_s = 120;
  o.memory_limit = long(3) << 30;
  // A frame of a gigabyte, drawn and encoded for the screenshot.
  RunResult r = run_noggin({"--headless", "--frames", "2", "--window", "16384x16384", "--screenshot",
                            "big.png", "--trace", "t.jsonl", "--settings", "s.ini"},
                           dir, o);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(lines(r.err), 1) << r.err;
  EXPECT_NE(r.err.find("out of memory"), std::string::npos) << r.err;
  expect_no_partial_file(dir, "out of memory");
  EXPECT_FALSE(fs::exists(dir + "/big.png"));
  fs::remove_all(dir);
}

// Signals in the order they come, each taken by the game's own handlers in a process of its own:
// the first interrupt, terminate or hang-up asks for the end of the run, a second one of any
// kind ends the program at once and leaves no partial file; a broken pipe asks too but never
// counts as the second (each write after it raises it again).
TEST(Reliability, ASecondSignalOfAnyKindEndsTheProgramAtOnce) {
  struct Case {
    std::vector<int> signals;
    int killed_by;  // 0: it lives on
    int asked;      // what stop_signal() says then
  };
  const Case cases[] = {
      {{SIGINT}, 0, SIGINT},
      {{SIGINT, SIGINT}, SIGINT, 0},
      {{SIGINT, SIGTERM}, SIGTERM, 0},
      {{SIGHUP, SIGINT}, SIGINT, 0},
      {{SIGPIPE, SIGPIPE, SIGPIPE}, 0, SIGPIPE},
      {{SIGINT, SIGPIPE}, 0, SIGINT},
      {{SIGPIPE, SIGTERM}, 0, SIGPIPE},
      {{SIGPIPE, SIGTERM, SIGHUP}, SIGHUP, 0},
  };
  for (const Case& c : cases) {
    std::string dir = temp_dir("twosignals");
    pid_t kid = ::fork();
    if (kid == 0) {
      app::catch_stop_signals();
      engine::OutputFile out;
      std::string error;
      if (!out.open(dir + "/out.txt", &error)) _exit(90);
      out.write("half");
      out.flush();
      for (int sig : c.signals) ::raise(sig);
      _exit(app::stop_signal() == c.asked ? 0 : 91);
    }
    int status = 0;
    ::waitpid(kid, &status, 0);
    std::string what = testing::PrintToString(c.signals);
    if (c.killed_by) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.killed_by) << what << " " << status;
      EXPECT_EQ(files_in(dir), std::vector<std::string>{}) << what << ": no partial file";
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << what << " " << status;
    }
    fs::remove_all(dir);
  }
}

// The turn card of a tall window holds the match with no tick running: a signal still ends the
// run at once, with every output whole.
TEST(Reliability, AWindowUnderTheTurnCardEndsAtTheFirstSignal) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    std::string dir = temp_dir("turncard");
    RunOptions o;
    o.keep_display = true;
    o.timeout_s = 60;
    o.signal_after_s = 3;
    o.signal = sig;
    RunResult r = run_noggin({"--window", "640x700", "--scene", "Game", "--settings", "s.ini",
                              "--trace", "t.jsonl", "--screenshot", "s.png", "--record", "r.jsonl"},
                             dir, o);
    ASSERT_FALSE(r.timed_out) << sig << ": the signal was not taken";
    EXPECT_EQ(r.status, 128 + sig) << r.err;
    EXPECT_EQ(messages(r.err), "noggin: stopped by signal " + std::to_string(sig) + "\n");
    expect_whole_jsonl(dir + "/t.jsonl");
    expect_whole_jsonl(dir + "/r.jsonl");
    EXPECT_EQ(slurp(dir + "/s.png").substr(1, 3), "PNG") << sig;
    expect_no_partial_file(dir, std::to_string(sig));
    fs::remove_all(dir);
  }
}

// A trace on standard output read by a program that stops reading (`| head`): the run ends as
// for any signal, every other output whole, and the status says it was the pipe.
TEST(Reliability, AReaderThatLeavesEndsTheRunWithTheOtherOutputsWhole) {
  std::string dir = temp_dir("brokenpipe");
  std::string fifo = dir + "/pipe";
  ::mkfifo(fifo.c_str(), 0600);
  std::thread reader([&] {
    int fd = ::open(fifo.c_str(), O_RDONLY | O_CLOEXEC);  // not handed to the game
    char buf[4096];
    ssize_t n = ::read(fd, buf, sizeof buf);
    (void)n;
    ::close(fd);
  });
  RunOptions o;
  o.timeout_s = 20;
  o.stdout_path = fifo;
  RunResult r = run_noggin({"--headless", "--scene", "Game", "--autoplay", "--matches", "100000",
                            "--state-every", "1", "--settings", "s.ini", "--trace", "-",
                            "--screenshot", "s.png", "--record", "r.jsonl"},
                           dir, o);
  reader.join();
  ASSERT_FALSE(r.timed_out) << r.err;
  EXPECT_EQ(r.status, 128 + SIGPIPE) << r.err;
  EXPECT_NE(r.err.find("noggin: stopped by signal " + std::to_string(SIGPIPE)), std::string::npos)
      << r.err;
  expect_whole_jsonl(dir + "/r.jsonl");
  EXPECT_EQ(slurp(dir + "/s.png").substr(1, 3), "PNG");
  expect_no_partial_file(dir, "broken pipe");
  fs::remove_all(dir);
}

// A second game stuck while it holds the settings folder's lock (stopped in a debugger, say)
// holds this one up for a bounded time, with one line; the run plays on with its values.
TEST(Reliability, ASettingsFolderLockedByAnotherProgramIsWaitedForABoundedTime) {
  std::string dir = temp_dir("locked");
  put(dir + "/s.ini", "Tutorial=1\n");
  int held = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  RunOptions o;
  o.timeout_s = 60;
  RunResult r = run_noggin({"--headless", "--frames", "30", "--scene", "Menu", "--settings",
                            "s.ini", "--set", "BotLevel=3", "--trace", "t.jsonl"},
                           dir, o);
  ::close(held);
  ASSERT_FALSE(r.timed_out) << "it waited without end";
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(lines(messages(r.err)), 1) << r.err;
  EXPECT_NE(r.err.find("locked by another program"), std::string::npos) << r.err;
  EXPECT_NE(slurp(dir + "/t.jsonl").find(R"("key":"BotLevel","value":3)"), std::string::npos);
  EXPECT_EQ(slurp(dir + "/s.ini"), "Tutorial=1\n") << "nothing written under another's lock";
  fs::remove_all(dir);
}

// Muted, LeftHanded and Fullscreen read alike: any value but 0 is on.
TEST(Reliability, EveryOnOffSettingTakesAnyValueButZeroAsOn) {
  for (int value : {0, 1, 2, -1}) {
    SCOPED_TRACE("value " + std::to_string(value));
    std::string v = std::to_string(value);
    std::string dir = temp_dir("onoff");
    // LeftHanded: the action buttons stand on the left half of the frame.
    RunResult hand = run_noggin({"--headless", "--scene", "Game", "--frames", "3", "--window",
                                 "1280x720", "--set", "LeftHanded=" + v, "--trace", "-",
                                 "--settings", "s.ini"},
                                dir);
    ASSERT_EQ(hand.status, 0) << hand.err;
    auto at = hand.out.find(R"({"name":"Jump","x":)");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(json_number(hand.out.substr(at), "x") < 640, value != 0);
    // Muted: the M key turns the sound over, and so stores the other state.
    put(dir + "/m.jsonl", R"({"frame":40,"type":"key","key":"M","down":true})" "\n"
                          R"({"frame":41,"type":"key","key":"M","down":false})" "\n");
    RunResult mute = run_noggin({"--headless", "--scene", "Menu", "--frames", "60", "--set",
                                 "Muted=" + v, "--input", "m.jsonl", "--trace", "-",
                                 "--settings", "s.ini"},
                                dir);
    ASSERT_EQ(mute.status, 0) << mute.err;
    std::string after = std::string(R"("key":"Muted","value":)") + (value != 0 ? "0" : "1");
    EXPECT_NE(mute.out.find(after, mute.out.find(R"("key":"Muted")") + 1), std::string::npos)
        << mute.out.substr(0, 400);
    fs::remove_all(dir);
  }
}

TEST(Reliability, AWindowTakesAnyFullscreenValueButZeroAsOn) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
  for (int value : {0, 1, 2, -1}) {
    std::string dir = temp_dir("onofffull");
    put(dir + "/s.ini", "Fullscreen=" + std::to_string(value) + "\n");
    RunOptions o;
    o.keep_display = true;
    o.timeout_s = 60;
    RunResult r =
        run_noggin({"--frames", "3", "--scene", "Menu", "--settings", "s.ini", "--trace", "-"}, dir, o);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(value != 0 ? R"("fullscreen":true)" : R"("fullscreen":false)"),
              std::string::npos)
        << value << ": " << r.out.substr(0, 200);
    fs::remove_all(dir);
  }
}
