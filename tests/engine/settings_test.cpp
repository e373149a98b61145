// Stored settings: persistence, atomic writes, damaged files.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#ifndef __EMSCRIPTEN__
#include <sys/ptrace.h>
#endif

#include "engine/log.h"
#include "engine/settings.h"
#include "engine/settings_store.h"
#include "fixture.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

using test_support::TempDir;

std::string read(const fs::path& p) {
  std::ifstream in(p);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void write(const fs::path& p, const std::string& text) {
  std::ofstream out(p);
  out << text;
}

#ifndef __EMSCRIPTEN__
// Runs work(0) and work(1) in two processes at once, each with the settings file opened afresh,
// and waits for both to end well.
template <class Work>
void in_two_processes(const fs::path& file, Work work) {
  pid_t kids[2];
  for (int k = 0; k < 2; ++k) {
    kids[k] = ::fork();
    if (kids[k] == 0) {
      engine::Settings s(file, nullptr, nullptr);
      work(s, k);
      _exit(0);
    }
  }
  for (pid_t kid : kids) {
    int status = 0;
    ::waitpid(kid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
}
#endif

}  // namespace

TEST(Settings, ValuesPersistAcrossRunsAndUnknownKeysAreKept) {
  TempDir dir;
  fs::path file = dir.path() / "prefs" / "settings.ini";  // the folder is made when needed
  engine::Log log;
  log.set_echo(false);
  {
    engine::Settings s(file, &log, nullptr);
    EXPECT_FALSE(s.has_key("Tutorial"));
    EXPECT_EQ(s.get_int("ScoreLimit", 7), 7);
    s.set_int("ScoreLimit", 3);
    s.set_int("Tutorial", 1);
    s.set_int("ScoreLimit", -2);
  }
  write(file, read(file) + "futureKey=99\n");
  engine::Settings again(file, &log, nullptr);
  EXPECT_EQ(again.get_int("ScoreLimit", 0), -2);
  EXPECT_TRUE(again.has_key("Tutorial"));
  again.set_int("FieldIndex", 2);
  EXPECT_NE(read(file).find("futureKey=99"), std::string::npos);
  EXPECT_TRUE(log.warnings().empty());
  // Nothing but the file itself is left in the folder: the temporary copy was renamed over it.
  int files = 0;
  for (auto& e : fs::directory_iterator(file.parent_path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

TEST(Settings, ADamagedFileIsKeptAsideAndItsWellFormedKeysAreWrittenBack) {
  struct Case {
    const char* name;
    const char* text;
    int avatar;         // what "selectedAvatar" reads after loading
    const char* after;  // the file once loaded, before anything is set
  };
  for (Case c : {Case{"garbage", "\x01\x02 not settings at all", 0, nullptr},
                 Case{"half a line", "selectedAvatar=2\nScoreLim", 2,
                      "# Noggin settings\nselectedAvatar=2\n"},
                 Case{"not a number", "ScoreLimit=ten\nselectedAvatar=3\nTutorial=1\n", 3,
                      "# Noggin settings\nselectedAvatar=3\nTutorial=1\n"},
                 Case{"too big", "ScoreLimit=99999999999\nfutureKey=7\n", 0,
                      "# Noggin settings\nfutureKey=7\n"},
                 Case{"a key with a space", "FieldIndex=1\nmy key=2\n", 0,
                      "# Noggin settings\nFieldIndex=1\n"}}) {
    TempDir dir;
    fs::path file = dir.path() / "settings.ini";
    write(file, c.text);
    EngineFixture f({file, 1});
    EXPECT_EQ(f.eng.settings().get_int("selectedAvatar", 0), c.avatar) << c.name;
    ASSERT_EQ(f.eng.log().warnings().size(), 1u) << c.name;
    EXPECT_NE(f.eng.log().warnings()[0].find("damaged"), std::string::npos);
    ASSERT_TRUE(f.eng.settings().damaged_copy()) << c.name;
    EXPECT_EQ(read(*f.eng.settings().damaged_copy()), c.text) << "the damaged file is kept";
    if (c.after) {
      EXPECT_EQ(read(file), c.after) << c.name << ": the good keys are back in place at once";
    } else {
      EXPECT_FALSE(fs::exists(file)) << c.name << ": nothing was kept, nothing is written yet";
    }
    f.eng.settings().set_int("Tutorial", 1);
    EXPECT_NE(read(file).find("Tutorial=1\n"), std::string::npos) << c.name;
    EXPECT_EQ(f.eng.log().warnings().size(), 1u) << c.name;
  }
}

TEST(Settings, ASecondDamagedFileDoesNotOverwriteTheFirstCopy) {
  TempDir dir;
  fs::path file = dir.path() / "settings.ini";
  engine::Log log;
  log.set_echo(false);
  write(file, "first=bad=1");
  engine::Settings a(file, &log, nullptr);
  write(file, "second=bad=2");
  engine::Settings b(file, &log, nullptr);
  ASSERT_TRUE(a.damaged_copy() && b.damaged_copy());
  EXPECT_NE(*a.damaged_copy(), *b.damaged_copy());
  EXPECT_EQ(read(*a.damaged_copy()), "first=bad=1");
  EXPECT_EQ(read(*b.damaged_copy()), "second=bad=2");
}

TEST(Settings, AnUnwritablePlaceWarnsOnceAndKeepsValuesForTheRun) {
  TempDir dir;
  write(dir.path() / "not-a-folder", "x");  // a file where the folder should be: no one can write
  engine::Log log;
  log.set_echo(false);
  engine::Settings s(dir.path() / "not-a-folder" / "settings.ini", &log, nullptr);
  s.set_int("a", 1);
  s.set_int("b", 2);
  EXPECT_EQ(s.get_int("b", 0), 2);
  EXPECT_EQ(log.warnings().size(), 1u);
}

TEST(Settings, EveryWriteIsTracedEvenWhenTheValueIsUnchanged) {
  TempDir dir;
  EngineFixture f({dir.path() / "s.ini", 1});
  f.eng.trace().set_capture(true);
  f.eng.settings().set_int("FieldIndex", 0);
  f.eng.settings().set_int("FieldIndex", 0);
  ASSERT_EQ(f.eng.trace().captured().size(), 2u);
  EXPECT_NE(f.eng.trace().captured()[1].find(
                R"("event":"setting","key":"FieldIndex","value":0)"),
            std::string::npos);
}

TEST(Settings, KeysAndValuesAreValidated) {
  EXPECT_TRUE(engine::Settings::valid_key("selectedAvatar"));
  EXPECT_TRUE(engine::Settings::valid_key("a.b-c_1"));
  for (const char* bad : {"", "has space", "a=b", "new\nline", "x#"})
    EXPECT_FALSE(engine::Settings::valid_key(bad)) << bad;
  EXPECT_EQ(engine::Settings::parse_int("-2147483648"), INT32_MIN);
  EXPECT_FALSE(engine::Settings::parse_int("2147483648"));
  EXPECT_FALSE(engine::Settings::parse_int("1 "));
  EXPECT_FALSE(engine::Settings::parse_int(""));
}

// What a start-up must not read, rename or replace: it is refused before the engine starts,
// and a store that finds one in its place later leaves it alone.
TEST(Settings, APathThatIsNoFileIsRefusedAndLeftAlone) {
  TempDir dir;
  fs::create_directory(dir.path() / "folder");
  fs::create_symlink("loop-b", dir.path() / "loop-a");
  fs::create_symlink("loop-a", dir.path() / "loop-b");
  std::vector<std::string> places = {"folder", "loop-a"};
  std::string device;
#ifndef __EMSCRIPTEN__  // the browser's files have no pipes and no devices
  ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0644), 0);
  fs::create_symlink("fifo", dir.path() / "link-to-fifo");
  places.insert(places.end(), {"fifo", "link-to-fifo"});
  // A device of our own where we may make one (root); elsewhere the system's, only looked at.
  device = (dir.path() / "zero").string();
  if (::mknod(device.c_str(), S_IFCHR | 0644, makedev(1, 5)) != 0) device = "/dev/zero";
  places.push_back(device);
#endif
  for (const std::string& name : places) {
    fs::path p = name.front() == '/' ? fs::path(name) : dir.path() / name;
    std::string error;
    EXPECT_FALSE(engine::SettingsFile::check(p.string(), &error)) << name;
    EXPECT_NE(error.find("settings file"), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
  std::string error;
  EXPECT_TRUE(engine::SettingsFile::check((dir.path() / "absent.ini").string(), &error));
#ifndef __EMSCRIPTEN__
  // Found in place of the file while running: read nothing (a pipe never blocks), write nothing.
  for (const std::string& name : {std::string("fifo"), std::string("link-to-fifo")}) {
    engine::Log log;
    log.set_echo(false);
    engine::Settings s(dir.path() / name, &log, nullptr);
    s.set_int("Tutorial", 1);
    s.set_int("ScoreLimit", 2);
    EXPECT_EQ(s.get_int("ScoreLimit", 0), 2) << "the run keeps its values";
    EXPECT_EQ(log.warnings().size(), 1u) << name;
    EXPECT_FALSE(s.damaged_copy());
  }
  EXPECT_TRUE(fs::is_fifo(dir.path() / "fifo"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "link-to-fifo"));
#endif
  int entries = 0;
  for (auto& e : fs::directory_iterator(dir.path())) entries += bool(e.path().filename().string().size());
  EXPECT_EQ(entries, int(places.size()) + 1 - (device == "/dev/zero")) << "nothing new beside them";
}

TEST(Settings, ALinkStaysALinkAndAReplacedFileKeepsItsMode) {
  TempDir dir;
  fs::create_directory(dir.path() / "real");
  fs::create_directory(dir.path() / "prefs");
  fs::path target = dir.path() / "real" / "noggin.ini";
  write(target, "selectedAvatar=4\n");
  ::chmod(target.c_str(), 0600);
  fs::path link = dir.path() / "prefs" / "settings.ini";
  fs::create_symlink("../real/noggin.ini", link);  // relative to the link's own folder
  engine::Log log;
  log.set_echo(false);
  {
    engine::Settings s(link, &log, nullptr);
    EXPECT_EQ(s.get_int("selectedAvatar", 0), 4);
    s.set_int("FieldIndex", 2);
  }
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(read(target), "# Noggin settings\nselectedAvatar=4\nFieldIndex=2\n");
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_TRUE(log.warnings().empty());
  for (auto& e : fs::directory_iterator(dir.path() / "real"))
    EXPECT_EQ(e.path().filename(), "noggin.ini") << "no temporary copy is left";
}

TEST(Settings, AReadOnlyFileIsNeverReplacedAndTheRunKeepsItsValues) {
  TempDir dir;
  fs::path file = dir.path() / "settings.ini";
  write(file, "TimeMinutes=3\n");
  ::chmod(file.c_str(), 0444);
  engine::Log log;
  log.set_echo(false);
  engine::Settings s(file, &log, nullptr);
  EXPECT_EQ(s.get_int("TimeMinutes", 0), 3);
  s.set_int("TimeMinutes", 1);
  s.set_int("Tutorial", 1);
  EXPECT_EQ(s.get_int("TimeMinutes", 0), 1);
  EXPECT_TRUE(s.has_key("Tutorial"));
  EXPECT_EQ(read(file), "TimeMinutes=3\n");
  ASSERT_EQ(log.warnings().size(), 1u);
  EXPECT_NE(log.warnings()[0].find("read-only"), std::string::npos) << log.warnings()[0];
}

TEST(Settings, ATooLargeFileIsSetAsideUnreadAndABigOneLoadsWhole) {
  TempDir dir;
  fs::path file = dir.path() / "settings.ini";
  {
    std::ofstream out(file);
    out << "selectedAvatar=1\n" << std::string(engine::SettingsStore::kMaxBytes, '#') << "\n";
  }
  engine::Log log;
  log.set_echo(false);
  {
    engine::Settings s(file, &log, nullptr);
    EXPECT_EQ(s.get_int("selectedAvatar", 0), 0);
    ASSERT_TRUE(s.damaged_copy());
    EXPECT_EQ(fs::file_size(*s.damaged_copy()), engine::SettingsStore::kMaxBytes + 18);
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_NE(log.warnings()[0].find("larger than 1 MB"), std::string::npos) << log.warnings()[0];
  }
  // Just under the limit: 80,000 keys, every one kept, the last line of a key winning.
  std::string text;
  for (int i = 0; i < 80000; ++i) text += "k" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  text += "k7=-7\n";
  ASSERT_LT(text.size(), engine::SettingsStore::kMaxBytes);
  write(file, text);
  engine::Settings big(file, &log, nullptr);
  EXPECT_EQ(big.get_int("k79999", 0), 79999);
  EXPECT_EQ(big.get_int("k7", 0), -7);
  big.set_int("k0", 5);
  engine::Settings again(file, &log, nullptr);
  EXPECT_EQ(again.get_int("k0", 0), 5);
  EXPECT_EQ(again.get_int("k40000", 0), 40000);
  EXPECT_EQ(log.warnings().size(), 1u);
}

TEST(Settings, WhatAnInterruptedWriteLeftIsClearedAtTheNextStart) {
  TempDir dir;
  fs::path file = dir.path() / "settings.ini";
  write(file, "Tutorial=1\n");
  // The number of a program that has ended, and of one that runs (it may be writing).
  std::string ended = "999999999";
  std::string running;
#ifndef __EMSCRIPTEN__  // the browser runs one program
  pid_t kid = ::fork();
  if (kid == 0) _exit(0);
  ::waitpid(kid, nullptr, 0);
  ended = std::to_string(kid);
  running = "settings.ini.tmp." + std::to_string(::getppid());
#endif
  std::string dead = "settings.ini.tmp." + ended;
  std::string dead_second = dead + ".3";
  for (const std::string& name : {dead, dead_second, running, std::string("settings.ini.tmp.x1"),
                                  std::string("other.ini.tmp.12")})
    if (!name.empty()) write(dir.path() / name, "half");
  engine::Log log;
  log.set_echo(false);
  engine::Settings s(file, &log, nullptr);
  EXPECT_TRUE(s.has_key("Tutorial"));
  EXPECT_FALSE(fs::exists(dir.path() / dead));
  EXPECT_FALSE(fs::exists(dir.path() / dead_second));
  if (!running.empty()) {
    EXPECT_TRUE(fs::exists(dir.path() / running));
  }
  EXPECT_TRUE(fs::exists(dir.path() / "settings.ini.tmp.x1")) << "not a name we make";
  EXPECT_TRUE(fs::exists(dir.path() / "other.ini.tmp.12")) << "not our file's";
}

TEST(Settings, WhenEveryDamagedNameIsTakenTheFileIsLeftAsItIs) {
  TempDir dir;
  fs::path file = dir.path() / "settings.ini";
  write(dir.path() / "settings.ini.damaged", "copy 0");
  for (int n = 1; n < 1000; ++n)
    write(dir.path() / ("settings.ini.damaged." + std::to_string(n)), "copy " + std::to_string(n));
  write(file, "selectedAvatar=2\nthousandth=bad=1\n");
  engine::Log log;
  log.set_echo(false);
  engine::Settings s(file, &log, nullptr);
  EXPECT_EQ(s.get_int("selectedAvatar", 0), 2) << "the good keys are still used";
  s.set_int("Tutorial", 1);
  EXPECT_EQ(read(file), "selectedAvatar=2\nthousandth=bad=1\n") << "never written over";
  EXPECT_EQ(read(dir.path() / "settings.ini.damaged.999"), "copy 999");
  EXPECT_EQ(read(dir.path() / "settings.ini.damaged"), "copy 0");
  ASSERT_EQ(log.warnings().size(), 1u);
  EXPECT_NE(log.warnings()[0].find("left as it is"), std::string::npos) << log.warnings()[0];
}

// Two games on one settings file: each write is made over what the file holds then.
TEST(Settings, TwoProgramsSharingTheFileKeepEachOthersWrites) {
  TempDir dir;
  fs::path file = dir.path() / "settings.ini";
  engine::Log log;
  log.set_echo(false);
  engine::Settings a(file, &log, nullptr);
  engine::Settings b(file, &log, nullptr);
  a.set_int("TimeMinutes", 2);
  b.set_int("Tutorial", 1);
  a.set_int("ScoreLimit", 3);
  b.set_int("TimeMinutes", 1);  // the same key: the later write wins
  a.set_int("FieldIndex", 1);
  engine::Settings c(file, &log, nullptr);
  EXPECT_EQ(c.get_int("TimeMinutes", 0), 1);
  EXPECT_TRUE(c.has_key("Tutorial"));
  EXPECT_EQ(c.get_int("ScoreLimit", 0), 3);
  EXPECT_EQ(c.get_int("FieldIndex", 0), 1);
  EXPECT_EQ(a.get_int("TimeMinutes", 0), 1) << "a write also brings in the other's";
  // Storing the value the file already holds still makes it this program's choice.
  b.set_int("FieldIndex", 0);
  a.set_int("selectedAvatar", 0);
  EXPECT_EQ(engine::Settings(file, &log, nullptr).get_int("FieldIndex", 9), 0);

#ifndef __EMSCRIPTEN__  // the browser runs one program
  // Two processes writing at once, each its own keys: none is lost.
  constexpr int kKeys = 60;
  in_two_processes(file, [&](engine::Settings& s, int k) {
    for (int i = 0; i < kKeys; ++i) s.set_int("p" + std::to_string(k) + "_" + std::to_string(i), i);
  });
  engine::Settings after(file, &log, nullptr);
  for (int k = 0; k < 2; ++k)
    for (int i = 0; i < kKeys; ++i)
      EXPECT_EQ(after.get_int("p" + std::to_string(k) + "_" + std::to_string(i), -1), i) << k << " " << i;
  EXPECT_TRUE(after.has_key("Tutorial"));
#endif
  EXPECT_TRUE(log.warnings().empty());
}

// A read, a change and a write in one update(): two games adding to one count (a match record
// each) keep both additions, and keys changed together are stored together.
TEST(Settings, TwoProgramsAddingToOneCountKeepBothAdditions) {
  TempDir dir;
  fs::path file = dir.path() / "settings.ini";
  engine::Log log;
  log.set_echo(false);
  auto add_one = [](engine::Settings& s) {
    s.update([&] {
      int n = s.get_int("Wins", 0) + 1;
      s.set_int("Wins", n);
      s.set_int("WinsToo", n);
    });
  };
  // Both loaded before either adds: each adds to what the file holds then, not to what it read.
  engine::Settings a(file, &log, nullptr);
  engine::Settings b(file, &log, nullptr);
  add_one(a);
  add_one(b);
  add_one(a);
  EXPECT_EQ(a.get_int("Wins", 0), 3);
  EXPECT_EQ(engine::Settings(file, &log, nullptr).get_int("Wins", 0), 3);

#ifndef __EMSCRIPTEN__  // the browser runs one program
  // Two processes adding at once.
  constexpr int kAdds = 40;
  in_two_processes(file, [&](engine::Settings& s, int) {
    for (int i = 0; i < kAdds; ++i) add_one(s);
  });
  engine::Settings after(file, &log, nullptr);
  EXPECT_EQ(after.get_int("Wins", 0), 3 + 2 * kAdds);
  EXPECT_EQ(after.get_int("WinsToo", 0), 3 + 2 * kAdds);
#endif
  EXPECT_TRUE(log.warnings().empty());
}

TEST(Settings, EveryLineEndAndAByteOrderMarkAreRead) {
  struct Case {
    const char* name;
    std::string text;
  };
  const std::string bom = "\xEF\xBB\xBF";
  for (const Case& c : {Case{"lf", "BotLevel=3\nMuted=1\nTutorial=1\n"},
                        Case{"crlf", "BotLevel=3\r\nMuted=1\r\nTutorial=1\r\n"},
                        Case{"cr only", "BotLevel=3\rMuted=1\rTutorial=1\r"},
                        Case{"bom", bom + "BotLevel=3\nMuted=1\nTutorial=1"},
                        Case{"bom and cr only", bom + "# mine\rBotLevel=3\rMuted=1\r\rTutorial=1"},
                        Case{"mixed", "BotLevel=3\r\n\rMuted=1\n\r\nTutorial=1\r"}}) {
    TempDir dir;
    fs::path file = dir.path() / "settings.ini";
    write(file, c.text);
    engine::Log log;
    log.set_echo(false);
    engine::Settings s(file, &log, nullptr);
    EXPECT_EQ(s.get_int("BotLevel", 0), 3) << c.name;
    EXPECT_EQ(s.get_int("Muted", 0), 1) << c.name;
    EXPECT_TRUE(s.has_key("Tutorial")) << c.name;
    EXPECT_TRUE(log.warnings().empty()) << c.name << ": " << log.warnings().front();
    EXPECT_EQ(engine::Settings::peek(file), s.entries()) << c.name << ": the window's peek agrees";
    EXPECT_FALSE(fs::exists(dir.path() / "settings.ini.damaged")) << c.name;
  }
  // A mark anywhere but at the start is still damage.
  EXPECT_NE(engine::Settings::parse("a=1\n" + bom + "b=2\n").first_bad_line, 0);
}

#ifndef __EMSCRIPTEN__
namespace {

// Loads the settings in a child process that is killed as it enters its `kill_at`-th system
// call (counting from the load's start); true when it was killed there, false when it ended
// before reaching that many.
bool load_killed_at(const fs::path& file, int kill_at) {
  pid_t kid = ::fork();
  if (kid == 0) {
    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(3);
    ::raise(SIGSTOP);
    { engine::Settings s(file, nullptr, nullptr); }
    _exit(0);
  }
  int status = 0;
  ::waitpid(kid, &status, 0);  // stopped at the raise
  if (!WIFSTOPPED(status)) return false;
  ::ptrace(PTRACE_SETOPTIONS, kid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  int entries = 0;
  bool entering = true;
  for (;;) {
    ::ptrace(PTRACE_SYSCALL, kid, nullptr, nullptr);
    ::waitpid(kid, &status, 0);
    if (WIFEXITED(status) || WIFSIGNALED(status)) return false;
    if (!(WIFSTOPPED(status) && WSTOPSIG(status) == (SIGTRAP | 0x80))) continue;
    if (entering && ++entries == kill_at) {
      ::kill(kid, SIGKILL);
      ::waitpid(kid, &status, 0);
      return true;
    }
    entering = !entering;
  }
}

}  // namespace

// A damaged file's good keys survive a kill at any moment of their recovery: the next start
// has every one of them, and the folder holds the file and one damaged copy, nothing else.
TEST(Settings, AKillAtAnyMomentOfTheRecoveryLosesNoKey) {
  const std::string damaged = "RecordWins0=5\nbad line\nTutorial=1\nBotLevel=2\n";
  int moments = 0;
  for (int kill_at = 1;; ++kill_at) {
    TempDir dir;
    fs::path file = dir.path() / "settings.ini";
    write(file, damaged);
    if (!load_killed_at(file, kill_at)) break;
    ++moments;
    engine::Log log;
    log.set_echo(false);
    {
      engine::Settings next(file, &log, nullptr);
      EXPECT_EQ(next.get_int("RecordWins0", 0), 5) << "killed at system call " << kill_at;
      EXPECT_EQ(next.get_int("BotLevel", 0), 2) << "killed at system call " << kill_at;
      EXPECT_TRUE(next.has_key("Tutorial")) << "killed at system call " << kill_at;
    }
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"settings.ini", "settings.ini.damaged"}))
        << "killed at system call " << kill_at;
    EXPECT_EQ(read(dir.path() / "settings.ini.damaged"), damaged) << kill_at;
    EXPECT_EQ(read(file), "# Noggin settings\nRecordWins0=5\nTutorial=1\nBotLevel=2\n") << kill_at;
    if (HasFailure()) break;
  }
  if (moments == 0) GTEST_SKIP() << "no process tracing here";
  EXPECT_GT(moments, 5);
}

// Another program that keeps the folder's lock holds this one up for a bounded time, with one
// warning; the values stay in memory and are stored at the first write once the lock is free.
TEST(Settings, ALockHeldByAnotherProgramIsWaitedForABoundedTime) {
  TempDir dir;
  fs::path file = dir.path() / "settings.ini";
  write(file, "Tutorial=1\n");
  int held = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  engine::Log log;
  log.set_echo(false);
  auto started = std::chrono::steady_clock::now();
  engine::Settings s(file, &log, nullptr);
  EXPECT_TRUE(s.has_key("Tutorial")) << "read without the lock";
  s.set_int("BotLevel", 3);
  s.update([&] { s.set_int("RecordWins1", s.get_int("RecordWins1", 0) + 1); });
  double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_LT(waited, 3 * engine::SettingsStore::kLockWaitMs / 1000.0) << "one wait, not one a write";
  ASSERT_EQ(log.warnings().size(), 1u);
  EXPECT_NE(log.warnings()[0].find("locked"), std::string::npos) << log.warnings()[0];
  EXPECT_EQ(s.get_int("BotLevel", 0), 3);
  EXPECT_EQ(read(file), "Tutorial=1\n") << "nothing written under another's lock";
  ::flock(held, LOCK_UN);
  ::close(held);
  s.set_int("FieldIndex", 1);
  engine::Settings again(file, &log, nullptr);
  EXPECT_EQ(again.get_int("BotLevel", 0), 3);
  EXPECT_EQ(again.get_int("RecordWins1", 0), 1);
  EXPECT_EQ(again.get_int("FieldIndex", 0), 1);
  EXPECT_EQ(log.warnings().size(), 1u);
}
#endif
