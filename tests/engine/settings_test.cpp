// Stored settings: persistence, atomic writes, damaged files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/log.h"
#include "engine/settings.h"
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

TEST(Settings, ADamagedFileIsKeptAsideWithAWarningAndDefaultsApply) {
  struct Case {
    const char* name;
    const char* text;
  };
  for (Case c : {Case{"garbage", "\x01\x02 not settings at all"},
                 Case{"half a line", "selectedAvatar=2\nScoreLim"},
                 Case{"not a number", "ScoreLimit=ten\n"},
                 Case{"too big", "ScoreLimit=99999999999\n"}}) {
    TempDir dir;
    fs::path file = dir.path() / "settings.ini";
    write(file, c.text);
    EngineFixture f({file, 1});
    EXPECT_EQ(f.eng.settings().get_int("selectedAvatar", 0), 0) << c.name;
    ASSERT_EQ(f.eng.log().warnings().size(), 1u) << c.name;
    EXPECT_NE(f.eng.log().warnings()[0].find("damaged"), std::string::npos);
    ASSERT_TRUE(f.eng.settings().damaged_copy()) << c.name;
    EXPECT_EQ(read(*f.eng.settings().damaged_copy()), c.text) << "the damaged file is kept";
    f.eng.settings().set_int("Tutorial", 1);
    EXPECT_EQ(read(file), "# Noggin settings\nTutorial=1\n");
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
