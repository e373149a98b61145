// The start-up scene and the menu, built by the game's own scene builders: the option rows and
// their stored indexes, the first second without taps, the start press, panels and keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui.h"
#include "match/cup.h"
#include "match/match_options.h"
#include "art/catalog.h"
#include "match/match_records.h"
#include "menu/cup_view.h"
#include "menu/menu_controller.h"
#include "menu/records_view.h"
#include "menu/sound_options.h"
#include "scenes/roster.h"
#include "scenes/scenes.h"

namespace {

namespace fs = std::filesystem;

// An engine with stored settings in a fresh temporary folder and the game's scenes; "Game" is
// replaced by an empty stand-in so these tests see only the menu's side of the load.
struct Menu {
  fs::path dir;
  std::unique_ptr<engine::Engine> eng;
  int game_loads = 0;

  explicit Menu(std::vector<std::pair<std::string, int>> stored = {}) {
    std::string tmpl = (fs::temp_directory_path() / "noggin-menu-XXXXXX").string();
    dir = mkdtemp(tmpl.data());
    engine::EngineConfig config;
    config.settings_path = dir / "settings.ini";
    eng = std::make_unique<engine::Engine>(config);
    eng->log().set_echo(false);
    eng->log().set_capture(true);
    eng->trace().set_capture(true);
    for (auto& [k, v] : stored) eng->settings().set_int(k, v);
    scenes::register_all(*eng);
    eng->register_scene(scenes::kGame, [this](engine::Scene&) { ++game_loads; });
  }
  ~Menu() {
    eng.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Sounds are counted from the load on, the menu's music (which starts with the scene) aside.
  void load() {
    eng->load_scene(scenes::kMenu);
    music_plays_ = eng->audio().plays();
  }
  void frames(int n) { eng->run_frames(n); }
  MenuController& mc() { return *eng->scene().find_component<MenuController>(); }
  // By name, shown or hidden.
  engine::Object& find(const std::string& name) {
    engine::Object* o = nullptr;
    for (engine::Object* r : eng->scene().roots()) {
      o = r->name() == name ? r : r->find_descendant(name);
      if (o) break;
    }
    if (!o) {
      ADD_FAILURE() << "no " << name;
      std::abort();
    }
    return *o;
  }
  engine::Object& row_part(const std::string& row, const std::string& part) {
    return *find("Row" + row).find_child(part);
  }
  std::string value(const std::string& row) {
    return row_part(row, "Value").get_component<engine::UIText>()->text;
  }
  // A tap as a finger makes it, taken up at the next frame.
  void tap(engine::Object& o) {
    engine::Vec2 c = engine::screen_rect(o).center();
    eng->input().push_pointer(engine::PointerPhase::Down, 7, c);
    eng->input().push_pointer(engine::PointerPhase::Up, 7, c);
    frames(1);
  }
  void key(engine::Key k) {
    eng->input().push_key(k, true);
    frames(1);
    eng->input().push_key(k, false);
    frames(1);
  }
  uint64_t plays() const { return eng->audio().plays() - music_plays_; }
  uint64_t music_plays_ = 0;
  int stored(const char* key) const { return eng->settings().get_int(key, -1); }
};

const char* kRows[] = {"Time", "Score", "Arena", "Avatar"};
const char* kKeys[] = {keys::TimeMinutes, keys::ScoreLimit, keys::FieldIndex,
                       keys::selectedAvatar};

// Every avatar and arena the cup opens, opened.
std::vector<std::pair<std::string, int>> all_open() {
  std::vector<std::pair<std::string, int>> out;
  for (const std::string& k : cup::unlock_keys()) out.emplace_back(k, 1);
  return out;
}

std::vector<std::string> labels(int mode) {
  std::vector<std::string> out;
  switch (mode) {
    case 1:
      for (int s : kMatchTimes) out.push_back(std::to_string(s) + "S");
      break;
    case 2:
      for (int s : kScoreLimits) out.push_back(std::to_string(s));
      break;
    case 3:
      out = scenes::arena_names();
      break;
    default:
      out = scenes::avatar_names();
  }
  return out;
}

TEST(Startup, ShowsTheTitleThenLoadsTheMenuAfterHalfASecondWhichResetsTheOptions) {
  Menu m;
  m.eng->load_scene(scenes::kStartup);
  EXPECT_EQ(m.eng->scene().name(), scenes::kStartup);
  // The wait starts with the scene's first frame (1/60 s in) and ends half a second later.
  m.frames(30);
  EXPECT_EQ(m.eng->scene().name(), scenes::kStartup);
  EXPECT_NEAR(m.eng->time().scene_time(), 0.5, 1e-9);
  m.frames(1);
  EXPECT_EQ(m.eng->scene().name(), scenes::kMenu);

  // In the trace: the start-up scene, then the menu, then the four writes of 0.
  std::vector<std::string> seen;
  for (const std::string& line : m.eng->trace().captured()) {
    if (line.find("\"event\":\"scene\"") != std::string::npos ||
        line.find("\"event\":\"setting\"") != std::string::npos)
      seen.push_back(line);
  }
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_NE(seen[0].find("\"Startup\""), std::string::npos);
  EXPECT_NE(seen[1].find("\"Menu\""), std::string::npos);
  EXPECT_EQ(seen[1].rfind("{\"frame\":31,", 0), 0u) << seen[1];
  const char* order[] = {"selectedAvatar", "TimeMinutes", "ScoreLimit", "FieldIndex"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NE(seen[2 + i].find(std::string("\"") + order[i] + "\""), std::string::npos)
        << seen[2 + i];
    EXPECT_NE(seen[2 + i].find("\"value\":0"), std::string::npos) << seen[2 + i];
  }
}

TEST(Menu, EnteringResetsTheFourOptionsButNotTheTutorialAndShowsTheFirstEntries) {
  Menu m({{keys::selectedAvatar, 2}, {keys::TimeMinutes, 3}, {keys::ScoreLimit, 1},
          {keys::FieldIndex, 2}, {keys::Tutorial, 1}});
  // As after a paused match: the menu restores the time scale and the physics step.
  m.eng->time().set_time_scale(0);
  m.eng->time().set_fixed_delta_time(0.05f);
  m.load();
  for (const char* k : kKeys) EXPECT_EQ(m.stored(k), 0) << k;
  EXPECT_EQ(m.stored(keys::Tutorial), 1);
  m.frames(1);
  EXPECT_FLOAT_EQ(m.eng->time().time_scale(), 1);
  EXPECT_FLOAT_EQ(m.eng->time().fixed_delta_time(), 0.02f);
  EXPECT_GT(m.eng->time().delta_time(), 0);

  EXPECT_EQ(m.value("Time"), "60S");
  EXPECT_EQ(m.value("Score"), "5");
  EXPECT_EQ(m.value("Arena"), scenes::arena_names()[0]);
  EXPECT_EQ(m.value("Avatar"), scenes::avatar_names()[0]);
  EXPECT_EQ(m.mc().AvatarTexture->texture, scenes::avatar_portraits()[0]);
  EXPECT_TRUE(m.mc().StartPanel->active_self());
  EXPECT_FALSE(m.mc().ConfigPanel->active_self());

  // And the file says so too: a fresh engine on the same folder reads the same values.
  m.eng.reset();
  engine::EngineConfig config;
  config.settings_path = m.dir / "settings.ini";
  engine::Engine again(config);
  for (const char* k : kKeys) EXPECT_EQ(again.settings().get_int(k, -1), 0) << k;
  EXPECT_EQ(again.settings().get_int(keys::Tutorial, -1), 1);
}

TEST(Menu, ListsMatchTheMatchTablesAndTheRoster) {
  Menu m;
  m.load();
  MenuController& mc = m.mc();
  const std::vector<int> times(kMatchTimes.begin(), kMatchTimes.end());
  const std::vector<int> scores(kScoreLimits.begin(), kScoreLimits.end());
  EXPECT_EQ(mc.AvaibleTimesInSecondsArray, times);
  EXPECT_EQ(mc.ScoreLimitArray, scores);
  EXPECT_EQ(mc.arenaNamesArray, scenes::arena_names());
  EXPECT_EQ(mc.avatarNamesArray, scenes::avatar_names());
  EXPECT_EQ(mc.availableAvatars, scenes::avatar_portraits());
  EXPECT_EQ(mc.arenaNamesArray.size(), scenes::arena_pitches().size());
}

TEST(Menu, RowsWrapBothWaysThroughTheirButtonsAndStoreEachIndex) {
  Menu m(all_open());
  m.load();
  m.frames(61);
  m.tap(m.find("SettingsButton"));
  ASSERT_TRUE(m.mc().ConfigPanel->active_self());
  m.frames(30);  // the panel's tap sound has ended
  for (int mode = 1; mode <= 4; ++mode) {
    SCOPED_TRACE(mode);
    const std::string row = kRows[mode - 1];
    const std::vector<std::string> want = labels(mode);
    const int n = int(want.size());
    // Back from the first entry to the last.
    uint64_t before = m.plays();
    m.tap(m.row_part(row, "Prev"));
    EXPECT_EQ(m.value(row), want[n - 1]);
    EXPECT_EQ(m.stored(kKeys[mode - 1]), n - 1);
    EXPECT_EQ(m.plays(), before + 1) << "each accepted tap sounds";
    m.frames(30);
    // Forward from the last entry to the first, then on through every entry.
    for (int step = 0; step <= n; ++step) {
      m.tap(m.row_part(row, "Next"));
      int index = step % n;
      EXPECT_EQ(m.value(row), want[size_t(index)]);
      EXPECT_EQ(m.stored(kKeys[mode - 1]), index);
      if (mode == 4) {
        EXPECT_EQ(m.mc().AvatarTexture->texture, scenes::avatar_portraits()[size_t(index)]);
      }
      m.frames(30);
    }
    // Leave this row on entry 1; the other rows' buttons must not touch it.
    m.tap(m.row_part(row, "Next"));
    m.frames(30);
  }
  for (int mode = 1; mode <= 4; ++mode) {
    EXPECT_EQ(m.stored(kKeys[mode - 1]), 1) << mode;
    EXPECT_EQ(m.value(kRows[mode - 1]), labels(mode)[1]) << mode;
  }
}

// The bot's level is the fifth row. Unlike the four match options it is not reset by a visit of
// the menu: the menu only shows what is stored (Normal when nothing, or nothing it knows, is).
TEST(Menu, TheLevelRowShowsTheStoredLevelAndKeepsItAcrossVisits) {
  struct Case {
    std::optional<int> stored;
    const char* shown;
  };
  const Case cases[] = {{std::nullopt, "EASY"}, {0, "EASY"}, {1, "NORMAL"}, {2, "HARD"},
                        {3, "CHAMPION"},       {4, "EASY"}, {-1, "EASY"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
    std::vector<std::pair<std::string, int>> stored;
    if (c.stored) stored.emplace_back(keys::BotLevel, *c.stored);
    Menu m(stored);
    m.load();
    EXPECT_EQ(m.value("Level"), c.shown);
    EXPECT_EQ(m.stored(keys::BotLevel), c.stored.value_or(-1)) << "entering writes no level";
  }

  Menu m;
  m.load();
  m.frames(61);
  m.tap(m.find("SettingsButton"));
  m.frames(30);
  const char* walk[][2] = {{"Next", "NORMAL"},   {"Prev", "EASY"}, {"Prev", "CHAMPION"},
                           {"Prev", "HARD"},     {"Next", "CHAMPION"}, {"Next", "EASY"}};
  const int index[] = {1, 0, 3, 2, 3, 0};
  for (int i = 0; i < 6; ++i) {
    uint64_t before = m.plays();
    m.tap(m.row_part("Level", walk[i][0]));
    EXPECT_EQ(m.value("Level"), walk[i][1]);
    EXPECT_EQ(m.stored(keys::BotLevel), index[i]);
    EXPECT_EQ(m.plays(), before + 1);
    m.frames(30);
  }
  // Back to the menu (as from a match): the options start over, the level stays.
  m.tap(m.row_part("Time", "Next"));
  m.load();
  EXPECT_EQ(m.stored(keys::TimeMinutes), 0);
  EXPECT_EQ(m.stored(keys::BotLevel), 0);
  EXPECT_EQ(m.value("Level"), "EASY");
}

TEST(Menu, TapsInTheFirstSecondAreIgnoredWithoutSoundButPanelsWork) {
  Menu m;
  m.load();
  m.frames(5);
  m.tap(m.find("SettingsButton"));
  uint64_t after_panel = m.plays();
  EXPECT_EQ(after_panel, 1u) << "the panel button sounds at once";
  EXPECT_TRUE(m.mc().ConfigPanel->active_self());
  m.frames(20);
  for (int mode = 1; mode <= 4; ++mode) {
    m.tap(m.row_part(kRows[mode - 1], "Next"));
    m.tap(m.row_part(kRows[mode - 1], "Prev"));
  }
  m.tap(m.row_part("Level", "Next"));
  m.mc().next(1);
  m.mc().prev(4);
  EXPECT_EQ(m.plays(), after_panel);
  EXPECT_EQ(m.value("Level"), "EASY");
  EXPECT_EQ(m.stored(keys::BotLevel), -1);
  EXPECT_EQ(m.value("Time"), "60S");
  for (const char* k : kKeys) EXPECT_EQ(m.stored(k), 0);
  m.tap(m.find("BackButton"));
  EXPECT_EQ(m.plays(), after_panel + 1);
  m.tap(m.find("StartButton"));
  EXPECT_EQ(m.plays(), after_panel + 1);
  m.frames(120);
  EXPECT_EQ(m.game_loads, 0) << "a start tap in the first second does nothing";

  // From one second on, taps are taken.
  ASSERT_TRUE(m.mc().canTapNow());
  m.mc().next(1);
  EXPECT_EQ(m.value("Time"), "120S");
}

TEST(Menu, UnknownModesDoNothingAndMakeNoSound) {
  Menu m;
  m.load();
  m.frames(61);
  for (int mode : {0, 6, -1}) {
    m.mc().next(mode);
    m.mc().prev(mode);
  }
  EXPECT_EQ(m.plays(), 0u);
  for (const char* k : kKeys) EXPECT_EQ(m.stored(k), 0);
  m.mc().PlaySplashScreeBtn(3);  // sounds, changes nothing
  EXPECT_EQ(m.plays(), 1u);
  EXPECT_TRUE(m.mc().StartPanel->active_self());
  EXPECT_FALSE(m.mc().ConfigPanel->active_self());
}

TEST(Menu, StartSwellsTheButtonLoadsTheGameOneSecondLaterAndIgnoresFurtherTaps) {
  Menu m;
  m.load();
  m.frames(61);
  engine::Object& start = m.find("StartButton");
  const engine::Vec3 rest = start.transform().local_scale();
  m.tap(start);
  EXPECT_EQ(m.plays(), 1u);
  EXPECT_FALSE(m.mc().canTapNow());
  float peak = 0;
  for (int f = 0; f < 30; ++f) {
    peak = std::max(peak, start.transform().local_scale().x);
    if (f == 10) {
      m.tap(start);  // a second press
      m.mc().next(1);
      m.mc().prev(2);
    }
    m.frames(1);
  }
  EXPECT_FLOAT_EQ(peak, rest.x * 1.1f);
  EXPECT_TRUE(start.transform().local_scale() == rest) << "back exactly where it was";
  EXPECT_FLOAT_EQ(start.transform().local_scale().z, rest.z);
  EXPECT_EQ(m.plays(), 1u) << "nothing after the accepted press sounds";
  EXPECT_EQ(m.value("Time"), "60S");
  EXPECT_EQ(m.value("Score"), "5");
  EXPECT_FALSE(m.mc().canTapNow()) << "taps stay off until the Game scene loads";

  // The load comes one second after the press (the press was taken up in frame 62).
  m.frames(62 + 60 - 1 - m.eng->time().frame());
  EXPECT_EQ(m.game_loads, 0);
  EXPECT_EQ(m.eng->scene().name(), scenes::kMenu);
  m.frames(1);
  EXPECT_EQ(m.game_loads, 1);
  EXPECT_EQ(m.eng->scene().name(), scenes::kGame);
}

TEST(Menu, DesktopKeysGoThroughTheButtonsOperations) {
  Menu m;
  m.load();
  m.frames(61);
  m.key(engine::Key::Escape);  // on the start panel: asks whether to quit
  EXPECT_TRUE(m.find("QuitPrompt").active_self());
  m.frames(10);
  m.key(engine::Key::Return);  // and Enter says no
  EXPECT_FALSE(m.eng->quit_requested());
  EXPECT_FALSE(m.find("QuitPrompt").active_self());
  EXPECT_EQ(m.plays(), 2u);
  m.frames(10);
  m.mc().PlaySplashScreeBtn(1);
  m.frames(30);
  m.key(engine::Key::Return);  // on the configuration panel: nothing
  m.key(engine::Key::Escape);
  EXPECT_TRUE(m.mc().StartPanel->active_self());
  EXPECT_FALSE(m.mc().ConfigPanel->active_self());
  EXPECT_EQ(m.plays(), 4u);
  m.frames(30);
  m.key(engine::Key::Return);
  EXPECT_EQ(m.plays(), 5u);
  EXPECT_FALSE(m.mc().canTapNow());
  m.frames(60);
  EXPECT_EQ(m.game_loads, 1);
}

TEST(Menu, EnterInTheFirstSecondIsIgnored) {
  Menu m;
  m.load();
  m.frames(10);
  m.key(engine::Key::Return);
  m.frames(120);
  EXPECT_EQ(m.game_loads, 0);
  EXPECT_EQ(m.plays(), 0u);
}

// A menu with one-entry lists: both buttons keep index 0 and store it again.
TEST(Menu, OneEntryListsStayOnTheirEntry) {
  Menu m;
  m.eng->register_scene("OneEntry", [](engine::Scene& s) {
    engine::Object& o = s.create("Menu");
    o.add_component<engine::SoundSource>();
    auto& mc = o.add_component<MenuController>();
    mc.availableAvatars = {scenes::avatar_portraits()[0]};
    mc.avatarNamesArray = {"Solo"};
    mc.arenaNamesArray = {"Yard"};
    mc.AvaibleTimesInSecondsArray = {90};
    mc.ScoreLimitArray = {3};
    engine::Object* labels[4];
    for (auto*& l : labels) l = &s.create("Label");
    mc.TimeText = labels[0]->add_component<engine::UIText>();
    mc.ScoreText = labels[1]->add_component<engine::UIText>();
    mc.ArenaText = labels[2]->add_component<engine::UIText>();
    mc.AvatarText = labels[3]->add_component<engine::UIText>();
    mc.AvatarTexture = s.create("Picture").add_component<engine::UIRawImage>();
    mc.StartPanel = &s.create("Start");
    mc.ConfigPanel = &s.create("Config");
  });
  m.eng->load_scene("OneEntry");
  m.frames(61);
  MenuController& mc = m.mc();
  EXPECT_EQ(mc.TimeText->text, "90S");
  for (int mode = 1; mode <= 4; ++mode) {
    m.eng->settings().set_int(kKeys[mode - 1], 9);
    mc.next(mode);
    EXPECT_EQ(m.stored(kKeys[mode - 1]), 0) << mode;
    m.eng->settings().set_int(kKeys[mode - 1], 9);
    mc.prev(mode);
    EXPECT_EQ(m.stored(kKeys[mode - 1]), 0) << mode;
  }
  EXPECT_EQ(mc.TimeText->text, "90S");
  EXPECT_EQ(mc.ScoreText->text, "3");
  EXPECT_EQ(mc.ArenaText->text, "Yard");
  EXPECT_EQ(mc.AvatarText->text, "Solo");
}

}  // namespace

TEST(Menu, SoundRowsStepByTenStoreAndActAtOnceAndAreKeptAcrossVisits) {
  Menu m({{keys::MusicVolume, 30}});
  m.load();
  m.tap(m.find("SettingsButton"));
  EXPECT_EQ(m.value("Music"), "30%");
  EXPECT_EQ(m.value("Effects"), "100%");
  EXPECT_FLOAT_EQ(m.eng->audio().bus_volume(engine::SoundBus::Music), 0.3f);
  // Unlike the four match options they work in the menu's first second too, and stop at the
  // ends instead of wrapping.
  struct Step {
    const char* row;
    const char* button;
    const char* key;
    int stored;
    engine::SoundBus bus;
  } steps[] = {
      {"Music", "Prev", keys::MusicVolume, 20, engine::SoundBus::Music},
      {"Music", "Prev", keys::MusicVolume, 10, engine::SoundBus::Music},
      {"Music", "Prev", keys::MusicVolume, 0, engine::SoundBus::Music},
      {"Music", "Prev", keys::MusicVolume, 0, engine::SoundBus::Music},
      {"Music", "Next", keys::MusicVolume, 10, engine::SoundBus::Music},
      {"Effects", "Next", keys::EffectsVolume, 100, engine::SoundBus::Effects},
      {"Effects", "Prev", keys::EffectsVolume, 90, engine::SoundBus::Effects},
  };
  for (const Step& s : steps) {
    m.tap(m.row_part(s.row, s.button));
    EXPECT_EQ(m.stored(s.key), s.stored) << s.row << " " << s.button;
    EXPECT_EQ(m.value(s.row), std::to_string(s.stored) + "%");
    EXPECT_FLOAT_EQ(m.eng->audio().bus_volume(s.bus), float(s.stored) / 100);
  }
  // The menu's music is on its bus; the taps are effects.
  auto* music = m.find("MenuMusic").get_component<engine::SoundSource>();
  EXPECT_EQ(music->bus, engine::SoundBus::Music);
  EXPECT_TRUE(music->is_playing());
  EXPECT_EQ(m.mc().object().get_component<engine::SoundSource>()->bus, engine::SoundBus::Effects);

  // Coming back to the menu resets the four match options, not these.
  m.load();
  m.frames(1);
  for (const char* k : kKeys) EXPECT_EQ(m.stored(k), 0);
  EXPECT_EQ(m.value("Music"), "10%");
  EXPECT_EQ(m.value("Effects"), "90%");
}

TEST(Menu, TheStartPanelsMuteToggleAndTheMKey) {
  Menu m;
  m.load();
  auto* icon = m.find("SoundToggle").get_component<engine::UIImage>();
  EXPECT_EQ(icon->sprite, art::picture(art::Pic::ButtonSoundOn));
  m.tap(m.find("SoundToggle"));
  EXPECT_TRUE(m.eng->audio().player_muted());
  EXPECT_EQ(m.stored(keys::Muted), 1);
  EXPECT_EQ(icon->sprite, art::picture(art::Pic::ButtonSoundOff));
  m.key(engine::Key::M);
  EXPECT_FALSE(m.eng->audio().player_muted());
  EXPECT_EQ(m.stored(keys::Muted), 0);
  EXPECT_EQ(icon->sprite, art::picture(art::Pic::ButtonSoundOn));
}

TEST(Menu, TheRecordsPanelShowsEachLevelsStoredRecord) {
  Menu m({{records::key("Wins", 0), 7},
          {records::key("Losses", 0), 2},
          {records::key("GoalsFor", 2), 31},
          {records::key("GoalsAgainst", 3), 12},
          {records::key("BestMargin", 3), 4},
          {records::key("BestStreak", 1), 5},
          {keys::BotLevel, 3}});
  m.load();
  m.frames(61);
  m.tap(m.find("RecordsButton"));
  ASSERT_TRUE(m.find("RecordsPanel").active_self());
  EXPECT_FALSE(m.mc().StartPanel->active_self());
  // It opens on the level chosen now, standing out; the arrows turn to the others and round.
  auto& view = *m.find("RecordsPanel").get_component<RecordsView>();
  auto shown = [&](int row) {
    return m.find("RecordRow" + std::to_string(row)).find_child("Value")
        ->get_component<engine::UIText>()->text;
  };
  const engine::UIText& name = *m.find("RecordsLevel").get_component<engine::UIText>();
  struct Case {
    const char* level;
    bool chosen;
    const char* rows[size_t(RecordsView::Row::Count)];
  } cases[] = {{"CHAMPION", true, {"0", "0", "0", "12", "4", "0"}},
               {"EASY", false, {"7", "2", "0", "0", "0", "0"}},
               {"NORMAL", false, {"0", "0", "0", "0", "0", "5"}},
               {"HARD", false, {"0", "0", "31", "0", "0", "0"}},
               {"CHAMPION", true, {"0", "0", "0", "12", "4", "0"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(name.text, c.level);
    EXPECT_EQ(name.color.b, (c.chosen ? view.chosenColor : view.headColor).b);
    for (size_t row = 0; row < std::size(c.rows); ++row) EXPECT_EQ(shown(int(row)), c.rows[row]);
    m.tap(m.find("RecordsNext"));
  }
  m.tap(m.find("RecordsPrev"));  // round backwards too
  EXPECT_EQ(name.text, "CHAMPION");
  // Shown again, it opens on the chosen level.
  m.key(engine::Key::Escape);
  m.tap(m.find("RecordsButton"));
  EXPECT_EQ(name.text, "CHAMPION");
  // Esc or its back control returns to the start panel.
  m.key(engine::Key::Escape);
  EXPECT_FALSE(m.find("RecordsPanel").active_self());
  EXPECT_TRUE(m.mc().StartPanel->active_self());
  EXPECT_FALSE(m.eng->quit_requested());
  m.tap(m.find("RecordsButton"));
  m.tap(m.find("RecordsBack"));
  EXPECT_TRUE(m.mc().StartPanel->active_self());
}

TEST(Menu, EscOnTheStartPanelAsksBeforeQuitting) {
  struct Case {
    const char* how;
    bool quits;
  } cases[] = {{"esc", true}, {"tap quit", true}, {"tap back", false}, {"enter", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Menu m;
    m.load();
    m.frames(61);
    m.key(engine::Key::Escape);
    ASSERT_TRUE(m.find("QuitPrompt").active_self());
    EXPECT_FALSE(m.eng->quit_requested());
    // While it asks, a tap on Play underneath does nothing.
    m.tap(m.find("StartButton"));
    m.frames(90);
    EXPECT_EQ(m.game_loads, 0);
    std::string how = c.how;
    if (how == "esc") m.key(engine::Key::Escape);
    if (how == "enter") m.key(engine::Key::Return);
    if (how == "tap quit") m.tap(m.find("QuitButton"));
    if (how == "tap back") m.tap(m.find("QuitBack"));
    EXPECT_EQ(m.eng->quit_requested(), c.quits);
    if (!c.quits) {
      EXPECT_FALSE(m.find("QuitPrompt").active_self());
      EXPECT_TRUE(m.mc().StartPanel->active_self());
      EXPECT_EQ(m.game_loads, 0);
    }
  }
}

// The arrows step over the avatars and arenas the cup has still to open, both ways, and the
// stored choice follows only the open ones.
TEST(Menu, ArrowsStepOverWhatTheCupHasStillToOpen) {
  const int avatars = int(scenes::avatar_names().size());
  const int arenas = int(scenes::arena_names().size());
  ASSERT_EQ(avatars, 5);
  ASSERT_EQ(arenas, 4);
  struct Case {
    const char* row;
    const char* key;
    std::vector<std::pair<std::string, int>> stored;
    std::vector<int> next, prev;  // the stored index after each tap, from the first entry
  };
  const Case cases[] = {
      {"Avatar", keys::selectedAvatar, {}, {1, 0, 1}, {1, 0}},
      {"Avatar", keys::selectedAvatar, {{"UnlockAvatar3", 1}}, {1, 3, 0}, {3, 1, 0}},
      {"Avatar", keys::selectedAvatar, {{"UnlockAvatar2", 1}, {"UnlockAvatar4", 1}},
       {1, 2, 4, 0}, {4, 2, 1}},
      {"Arena", keys::FieldIndex, {}, {1, 0}, {1, 0}},
      {"Arena", keys::FieldIndex, {{"UnlockArena3", 1}}, {1, 3, 0}, {3, 1}},
  };
  for (const Case& c : cases) {
    for (bool forward : {true, false}) {
      SCOPED_TRACE(std::string(c.row) + (forward ? " next" : " prev") + " " +
                   std::to_string(c.stored.size()));
      Menu m(c.stored);
      m.load();
      m.frames(61);
      m.tap(m.find("SettingsButton"));
      const std::vector<std::string> names = std::string(c.row) == "Avatar"
                                                 ? scenes::avatar_names()
                                                 : scenes::arena_names();
      for (int want : forward ? c.next : c.prev) {
        m.frames(30);
        m.tap(m.row_part(c.row, forward ? "Next" : "Prev"));
        EXPECT_EQ(m.stored(c.key), want);
        EXPECT_EQ(m.value(c.row), names[size_t(want)]);
      }
    }
  }
}

// CUP opens the cup's panel: each stage's card says how it stands and puts a padlock on what it
// opens until it is open; its Play stores that the Game scene plays the cup and loads it; the
// next visit of the menu clears that again but keeps the stage.
TEST(Menu, TheCupPanelShowsTheStagesAndTheLocksAndItsPlayStartsTheCup) {
  struct Case {
    std::vector<std::pair<std::string, int>> stored;
    std::vector<std::string> states;
    std::vector<int> locks;  // padlocks shown, by stage
    std::string line;
  };
  const Case cases[] = {
      {{}, {"NEXT", "TO COME", "TO COME", "TO COME"}, {1, 1, 1, 2}, "NEXT: EASY"},
      {{{"CupStage", 2}, {"UnlockAvatar2", 1}, {"UnlockArena2", 1}},
       {"WON", "WON", "NEXT", "TO COME"}, {0, 0, 1, 2}, "NEXT: HARD"},
      {{{"CupStage", 4}, {"UnlockAvatar2", 1}, {"UnlockArena2", 1}, {"UnlockAvatar3", 1},
        {"UnlockArena3", 1}, {"UnlockAvatar4", 1}},
       {"WON", "WON", "WON", "WON"}, {0, 0, 0, 0}, "CUP WON!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto stored = c.stored;
    stored.emplace_back(cup::kPlayingKey, 1);  // left over from a cup match
    Menu m(stored);
    m.load();
    EXPECT_EQ(m.stored(cup::kPlayingKey), 0) << "a visit of the menu ends the cup's run of matches";
    m.frames(61);
    m.tap(m.find("CupButton"));
    ASSERT_TRUE(m.find("CupPanel").active_self());
    EXPECT_FALSE(m.find("StartPanel").active_self());
    m.frames(2);
    for (int i = 0; i < cup::kStages; ++i) {
      engine::Object& card = m.find("Stage" + std::to_string(i + 1));
      EXPECT_EQ(card.find_child("State")->get_component<engine::UIText>()->text,
                c.states[size_t(i)])
          << i;
      int locks = 0;
      std::vector<engine::Object*> stack{&card};
      while (!stack.empty()) {
        engine::Object* o = stack.back();
        stack.pop_back();
        if (o->name() == "Padlock" && o->active_self()) ++locks;
        for (engine::Object* ch : o->children()) stack.push_back(ch);
      }
      EXPECT_EQ(locks, c.locks[size_t(i)]) << i;
    }
    const std::string line = m.find("CupNext").get_component<engine::UIText>()->text;
    EXPECT_EQ(line.rfind(c.line, 0), 0u) << line;
    m.frames(30);
    m.tap(m.find("CupPlay"));
    EXPECT_EQ(m.stored(cup::kPlayingKey), 1);
    EXPECT_EQ(m.stored(cup::kStageKey), c.stored.empty() ? -1 : c.stored[0].second)
        << "the stage is the Game scene's to change";
    m.frames(61);
    EXPECT_EQ(m.game_loads, 1);
  }
}

TEST(Menu, EscClosesTheCupPanelAndPlayOnTheStartPanelIsNoCupMatch) {
  Menu m;
  m.load();
  m.frames(61);
  m.tap(m.find("CupButton"));
  ASSERT_TRUE(m.find("CupPanel").active_self());
  m.key(engine::Key::Escape);
  EXPECT_FALSE(m.find("CupPanel").active_self());
  EXPECT_TRUE(m.find("StartPanel").active_self());
  m.frames(30);
  m.tap(m.find("StartButton"));
  m.frames(61);
  EXPECT_EQ(m.game_loads, 1);
  EXPECT_EQ(m.stored(cup::kPlayingKey), -1);
}
