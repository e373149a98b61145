// What the binary does with paths that cannot serve and with writes that fail: one line, a
// non-zero status, no partial file, and nothing read, renamed or written before the check.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <csignal>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/run_binary.h"
#include "support/trace_read.h"

namespace fs = std::filesystem;

namespace {

// Counts newline characters, so text after the last one adds nothing: "a\nb" gives 1 and a message
// with no newline gives 0. A check for exactly 1 therefore also needs the message to end its line.
int lines(const std::string& text) { return int(std::count(text.begin(), text.end(), '\n')); }

// Standard error without the game's two debug log lines (a match pauses behind its tutorial).
std::string messages(const std::string& err) {
  std::string out;
  std::istringstream in(err);
  // Only a line that matches in full is dropped; a message that merely contains one of these texts
  // is kept. getline strips the newline, so it is put back, even on a last line that had none.
  for (std::string l; std::getline(in, l);)
    if (l != "Game is Paused..." && l != "Unpause") out += l + "\n";
  return out;
}

using cli::files_in;

// The temporary stream is destroyed at the end of the statement, which flushes and closes the
// file, so its text is on disk before the binary starts. An existing file is replaced.
void put(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

}  // namespace

TEST(Outputs, ASettingsPathThatIsNoFileStopsTheStartWithStatusTwo) {
  struct Case {
    const char* name;
    // Runs before the binary does and puts the odd object into the case's fresh folder. The path
    // returned is relative to that folder, or absolute for a system device.
    std::function<std::string(const std::string& dir)> make;  // returns the path to give
    // The type the path itself must still have after the run, with links not followed: the link to
    // a pipe expects symlink, not fifo.
    fs::file_type kind;
  };
  std::vector<Case> cases = {
      {"a folder", [](const std::string& d) { fs::create_directory(d + "/s.ini"); return std::string("s.ini"); },
       fs::file_type::directory},
      {"a pipe", [](const std::string& d) { ::mkfifo((d + "/s.ini").c_str(), 0644); return std::string("s.ini"); },
       fs::file_type::fifo},
      {"a link to a pipe",
       [](const std::string& d) {
         ::mkfifo((d + "/p").c_str(), 0644);
         // The target is relative to the folder that holds the link, so "p" reaches the pipe made
         // just above.
         fs::create_symlink("p", d + "/s.ini");
         return std::string("s.ini");
       },
       fs::file_type::symlink},
      {"a device",
       [](const std::string& d) {
         // Our own node where we may make one; elsewhere the system's (which we cannot rename).
         if (::mknod((d + "/s.ini").c_str(), S_IFCHR | 0644, makedev(1, 5)) == 0) return std::string("s.ini");
         return std::string("/dev/zero");
       },
       fs::file_type::character},
  };
  for (auto& c : cases) {
    std::string dir = temp_dir("notafile");
    std::string path = c.make(dir);
    RunOptions quick;
    // Opening a pipe for reading normally blocks until a writer comes, and none does here. The
    // limit turns such a hang into a failed check.
    quick.timeout_s = 30;
    RunResult r = run_noggin({"--headless", "--frames", "30", "--settings", path, "--trace", "t.jsonl"},
                             dir, quick);
    EXPECT_FALSE(r.timed_out) << c.name << ": the start must not wait on it";
    EXPECT_EQ(r.status, 2) << c.name << ": " << r.err;
    EXPECT_EQ(lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("settings file"), std::string::npos) << r.err;
    fs::path given = path.front() == '/' ? fs::path(path) : fs::path(dir) / path;
    // symlink_status looks at the link itself, where status would report the pipe behind it and
    // fail the link case.
    EXPECT_EQ(fs::symlink_status(given).type(), c.kind) << c.name << ": left as it was";
    // The trace t.jsonl is not among the allowed names, so this also shows that the refused start
    // created no output.
    for (auto& f : files_in(dir))
      EXPECT_TRUE(f == "s.ini" || f == "p") << c.name << ": nothing else may appear: " << f;
    fs::remove_all(dir);
  }
}

TEST(Outputs, APathThatCannotBeWrittenFailsAtTheStartBeforeTheSettingsAreTouched) {
  struct Case {
    const char* name;
    // The flag comes first and its path second; the check that the message names the path relies
    // on that order through args[1].
    std::vector<std::string> args;
  };
  std::vector<Case> cases = {
      {"screenshot in a missing folder", {"--screenshot", "no/such/shot.png"}},
      {"screenshot onto a folder", {"--screenshot", "folder"}},
      {"trace in a missing folder", {"--trace", "no/such/t.jsonl"}},
      {"trace onto a folder", {"--trace", "folder"}},
      {"trace onto a read-only file", {"--trace", "locked.jsonl"}},
      {"art sheet in a missing folder", {"--art-sheet", "no/such/sheet.png"}},
      {"recording in a missing folder", {"--record", "no/such/r.jsonl"}},
      {"recording onto a folder", {"--record", "folder"}},
  };
  for (auto& c : cases) {
    std::string dir = temp_dir("badout");
    fs::create_directory(dir + "/folder");
    put(dir + "/locked.jsonl", "old");
    fs::permissions(dir + "/locked.jsonl", fs::perms::owner_read | fs::perms::group_read);
    // The damaged line gives a run that got as far as loading the settings something to set aside
    // or rewrite. The exact comparison after the run would show either.
    put(dir + "/s.ini", "selectedAvatar=2\ndamaged line\n");
    // Long enough that a run which went ahead would be killed by the time-out.
    std::vector<std::string> args{"--headless", "--frames", "50000000", "--settings", "s.ini"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    RunOptions quick;
    quick.timeout_s = 30;
    RunResult r = run_noggin(args, dir, quick);
    EXPECT_FALSE(r.timed_out) << c.name;
    EXPECT_EQ(r.status, 2) << c.name << ": " << r.err;
    EXPECT_EQ(lines(r.err), 1) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find(c.args[1]), std::string::npos) << c.name << ": names the path: " << r.err;
    EXPECT_EQ(slurp(dir + "/s.ini"), "selectedAvatar=2\ndamaged line\n") << c.name;
    EXPECT_EQ(slurp(dir + "/locked.jsonl"), "old");
    // The subfolder "folder" is left out because files_in lists files, not folders. The order
    // matters too, as the two vectors are compared element by element.
    std::vector<std::string> want{"locked.jsonl", "s.ini"};
    EXPECT_EQ(files_in(dir), want) << c.name << ": nothing set aside, nothing written";
    fs::remove_all(dir);
  }
}

TEST(Outputs, AWriteErrorIsReportedInOneLineAndLeavesNoPartialFile) {
  struct Case {
    const char* name;
    std::vector<std::string> args;  // the output flag and its path
    bool full_disk;                 // a regular file on a disk that fills up (else the path is a device)
  };
  std::vector<Case> cases = {
      {"trace on /dev/full", {"--trace", "/dev/full"}, false},
      {"screenshot on /dev/full", {"--screenshot", "/dev/full"}, false},
      {"art sheet on /dev/full", {"--art-sheet", "/dev/full"}, false},
      {"trace on standard output, itself /dev/full", {"--trace", "-"}, false},
      {"recording on /dev/full", {"--record", "/dev/full"}, false},
      {"trace on a full disk", {"--trace", "out.file"}, true},
      {"screenshot on a full disk", {"--screenshot", "out.file"}, true},
      {"art sheet on a full disk", {"--art-sheet", "out.file"}, true},
      {"recording on a full disk", {"--record", "out.file"}, true},
  };
  for (auto& c : cases) {
    std::string dir = temp_dir("fullout");
    // The full-disk cases write to this same path, so its old text must survive the failed write:
    // an output may replace the file only once it is complete.
    put(dir + "/out.file", "what was there before");
    std::vector<std::string> args{"--headless", "--scene", "Game", "--autoplay", "--frames", "300",
                                  "--settings", "s.ini"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    RunOptions o;
    o.timeout_s = 120;
    // The settings file fits, the output does not (300 frames of the autopilot record 0.8 to
    // 1.5 KB of input).
    if (c.full_disk) o.file_size_limit = 512;
    // Here "-" sends the trace to standard output, so the device has to be put behind the child's
    // standard output instead of being named in the arguments.
    if (c.args[1] == "-") o.stdout_path = "/dev/full";
    RunResult r = run_noggin(args, dir, o);
    // These runs get into a match, which logs its pause lines to standard error. They are dropped
    // first, or the count of one line would fail.
    r.err = messages(r.err);
    // A write that fails during the run ends with 1, unlike the 2 of a path refused at the start.
    EXPECT_EQ(r.status, 1) << c.name << ": " << r.err;
    EXPECT_EQ(lines(r.err), 1) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find("cannot write"), std::string::npos) << c.name << ": " << r.err;
    // The system's texts for the two errors: a write past the file size limit fails with EFBIG, a
    // write to /dev/full with ENOSPC.
    const char* why = c.full_disk ? "File too large" : "No space left on device";
    EXPECT_NE(r.err.find(why), std::string::npos) << c.name << ": " << r.err;
    EXPECT_EQ(slurp(dir + "/out.file"), "what was there before") << c.name;
    for (auto& f : files_in(dir))
      EXPECT_EQ(f.find(".tmp"), std::string::npos) << c.name << ": a partial copy is left: " << f;
    fs::remove_all(dir);
  }
}

TEST(Outputs, AnInterruptOrATerminateEndsTheRunWithEveryFileWhole) {
  // Ctrl-C on a long headless run, a terminate from a job runner, a hang-up or a broken pipe:
  // the run stops at the end of the tick, as a closed window does, and writes each output whole.
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    std::string dir = temp_dir("stopped");
    RunOptions o;
    o.timeout_s = 120;
    o.signal_after_s = 1.0;
    o.signal = sig;
    // The match count is far more than one second can play, so the signal arrives while the run is
    // still going.
    RunResult r = run_noggin({"--headless", "--scene", "Game", "--autoplay", "--matches", "100000",
                              "--settings", "s.ini", "--trace", "t.jsonl", "--screenshot", "s.png",
                              "--record", "r.jsonl"},
                             dir, o);
    ASSERT_FALSE(r.timed_out) << sig;
    // SIGINT is 2 and gives 130; SIGTERM is 15 and gives 143. The message checked next shows that
    // the program handled the signal itself, since a process killed by default action prints
    // nothing.
    EXPECT_EQ(r.status, 128 + sig) << r.err;
    EXPECT_EQ(messages(r.err), "noggin: stopped by signal " + std::to_string(sig) + "\n");
    for (const char* f : {"t.jsonl", "r.jsonl"}) {
      std::istringstream in(slurp(dir + "/" + f));
      int n = 0;
      for (std::string l; std::getline(in, l); ++n)
        EXPECT_TRUE(nlohmann::json::accept(l)) << f << " line " << n + 1 << ": " << l;
      // An empty file would pass the loop above without a single check, so a minimum number of
      // lines is required as well.
      EXPECT_GT(n, 10) << f;
    }
    // A PNG file starts with the byte 0x89 followed by the letters "PNG", hence the three
    // characters from index 1.
    EXPECT_EQ(slurp(dir + "/s.png").substr(1, 3), "PNG");
    for (auto& f : files_in(dir))
      EXPECT_EQ(f.find(".tmp"), std::string::npos) << sig << ": a partial copy is left: " << f;
    fs::remove_all(dir);
  }
}

TEST(Outputs, OutputsAreWholeFilesThatKeepTheirModeAndLinks) {
  std::string dir = temp_dir("wholeout");
  fs::create_directory(dir + "/real");
  put(dir + "/real/t.jsonl", "old");
  // Mode 0600, narrower than new files usually get, so an output that was recreated without
  // copying the old mode would show up below.
  fs::permissions(dir + "/real/t.jsonl", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("real/t.jsonl", dir + "/t.jsonl");
  RunResult r = run_noggin({"--headless", "--frames", "90", "--settings", "s.ini", "--trace",
                            "t.jsonl", "--screenshot", "shot.png"},
                           dir);
  ASSERT_EQ(r.status, 0) << r.err;
  // Renaming a finished copy onto the link's own name would turn it into a regular file. The link
  // has to stay, with the new text in the file it points to.
  EXPECT_TRUE(fs::is_symlink(dir + "/t.jsonl"));
  std::string trace = slurp(dir + "/real/t.jsonl");
  EXPECT_EQ(trace.find("old"), std::string::npos);
  EXPECT_NE(trace.find("\"event\":\"start\""), std::string::npos);
  EXPECT_EQ(trace.back(), '\n');
  EXPECT_EQ(fs::status(dir + "/real/t.jsonl").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(slurp(dir + "/shot.png").substr(1, 3), "PNG");
  // An exact list, so a leftover temporary copy in either folder would fail it. The settings file
  // appears although the test never made one.
  std::vector<std::string> want{"real/t.jsonl", "s.ini", "shot.png", "t.jsonl"};
  EXPECT_EQ(files_in(dir), want);
  fs::remove_all(dir);
}

TEST(Outputs, AWindowWithoutASoundDeviceSaysSoOnceAndPlays) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display";
  std::string dir = temp_dir("nosound");
  RunOptions o;
  o.keep_display = true;
  o.timeout_s = 60;
  // A sound library that finds no card: the one such machines have.
  o.env = {{"SDL_AUDIODRIVER", "alsa"}, {"ALSA_CARD", "NogginNoSuchCard"}};
  RunResult r = run_noggin({"--frames", "30", "--settings", "s.ini", "--trace", "-"}, dir, o);
  ASSERT_EQ(r.status, 0) << r.err;
  // The whole text is compared, unfiltered, so a repeated warning or an extra message from the
  // sound library fails as well.
  EXPECT_EQ(r.err, "warning: no sound device: playing silently\n");
  EXPECT_NE(r.out.find("\"event\":\"scene\""), std::string::npos) << "it played on";
  fs::remove_all(dir);
}
