// What a player hears: whole scripted matches in the real Game scene (the autopilot on the
// human side, a pause in the middle), their sound rendered by the game's mixer without any
// device, 735 samples a frame. Each action and cue of the trace is heard, on a voice that no
// other kind of sound cuts; nothing starts or stops with a step; the match is loud (about -15
// LUFS) and never clips. Also the menu's tune cut by Play, and the tutorial card.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/drivers.h"
#include "art/catalog.h"
#include "engine/audio_mix.h"
#include "engine/engine.h"
#include "tools/loudness.h"
#include "scenes/scenes.h"
#include "support/temp_dir.h"

using engine::Mixer;

namespace {

constexpr size_t kPerFrame = Mixer::kRate / 60;  // 735

// A head hit is one kind whichever of its variants sounds.
std::string kind_of(const std::string& clip) {
  size_t u = clip.rfind('_');
  if (u != std::string::npos && u + 1 < clip.size() && std::isdigit(clip[u + 1]))
    return clip.substr(0, u);
  return clip;
}

double length_of(const std::string& clip) {
  for (const engine::ClipPtr& c : art::all_clips())
    if (c->name == clip) return c->length();
  return 0;
}

struct Heard {
  std::vector<float> mix;
  std::vector<Mixer::Event> events;
  std::vector<std::string> trace;
  std::map<int64_t, size_t> sample_of_frame;  // where each frame's sound starts
  std::vector<float> master;                  // the master volume aimed at, per frame
  float leaving_step = 0;
  float deepest_limit = 1;
  double limited_share = 0;

  size_t at_frame(int64_t f) const {
    auto it = sample_of_frame.find(f);
    return it == sample_of_frame.end() ? mix.size() : it->second;
  }
  // Trace events named so: the frame of each, and the whole line.
  std::vector<std::pair<int64_t, std::string>> named(const std::string& event) const {
    std::vector<std::pair<int64_t, std::string>> out;
    const std::string tag = "\"event\":\"" + event + "\"";
    for (const std::string& l : trace) {
      if (l.find(tag) == std::string::npos) continue;
      out.push_back({std::stoll(l.substr(l.find(':') + 1)), l});
    }
    return out;
  }
  // Whether a sound of this kind is sounding at `at` (started before and not over): a source
  // asked for the clip it is playing goes on with it.
  bool sounding_at(const std::string& kind, size_t at) const {
    for (const Mixer::Event& e : events)
      if (e.kind == Mixer::Event::Start && kind_of(e.clip) == kind && e.at <= at &&
          double(at - e.at) < length_of(e.clip) * Mixer::kRate)
        return true;
    return false;
  }
  // The first start of `clip` (a kind) at or after `from`, within `within` samples; -1 if none.
  int64_t start_of(const std::string& kind, size_t from, size_t within) const {
    for (const Mixer::Event& e : events)
      if (e.kind == Mixer::Event::Start && kind_of(e.clip) == kind && e.at >= from &&
          e.at <= from + within)
        return int64_t(e.at);
    return -1;
  }
};

struct Script {
  uint64_t seed = 5;
  int frames = 60 * 72;
  int reaction = 10;
  int pause_at = 60 * 30;  // Esc, and Esc again a second later
  const char* scene = "Game";
  bool autopilot = true;
  // Taps by frame (the menu's Play, the tutorial card's dismissal), for runs without the
  // autopilot.
  std::vector<std::pair<int64_t, const char*>> taps;
};

Heard play(const Script& sc) {
  // Every clip made before: the window's sink makes them in the background, here there is none.
  for (const engine::ClipPtr& c : art::all_clips()) c->samples();
  test_support::TempDir dir;
  engine::EngineConfig config;
  config.seed = sc.seed;
  config.settings_path = dir.file("settings.json");
  engine::Engine eng(config);
  eng.log().set_echo(false);
  eng.trace().set_capture(true);
  eng.set_drawing(false);
  Mixer mixer;
  mixer.keep_events(true);
  eng.audio().set_sink(&mixer);
  // A 60 s match that runs to its time (30 goals to win).
  eng.settings().set_int("ScoreLimit", 3);
  scenes::register_all(eng);
  eng.load_scene(sc.scene);
  Heard run;
  app::AutopilotSkill skill;
  skill.reaction_frames = sc.reaction;
  app::Autopilot pilot(1, skill);
  eng.add_frame_hook([&](engine::Engine& e) {
    if (sc.autopilot) pilot.frame(e);
    int64_t f = int64_t(e.time().frame());
    for (auto& [at, name] : sc.taps)
      if (at == f) app::tap_object(e, name, 1);
    if (sc.pause_at > 0 && (f == sc.pause_at || f == sc.pause_at + 60)) {
      e.input().push_key(engine::Key::Escape, true);
      e.input().push_key(engine::Key::Escape, false);
    }
    run.sample_of_frame[f] = run.mix.size();
    run.master.push_back(e.audio().heard_master());
    size_t at = run.mix.size();
    run.mix.resize(at + kPerFrame);
    mixer.render(run.mix.data() + at, kPerFrame);
  });
  eng.run_frames(sc.frames);
  eng.audio().set_sink(nullptr);
  run.events = mixer.events();
  run.trace = eng.trace().captured();
  run.leaving_step = mixer.largest_leaving_step();
  run.deepest_limit = mixer.deepest_limit();
  run.limited_share = double(mixer.limited_samples()) / double(std::max<size_t>(1, run.mix.size()));
  return run;
}

// With NOGGIN_SOUND_DIR set, each rendered run is also written there as a WAV to listen to.
void keep_for_listening(const Heard& r, const std::string& name) {
  const char* dir = std::getenv("NOGGIN_SOUND_DIR");
  if (!dir) return;
  std::FILE* f = std::fopen((std::string(dir) + "/" + name + ".wav").c_str(), "wb");
  if (!f) return;
  auto u32 = [f](uint32_t v) { std::fwrite(&v, 4, 1, f); };
  auto u16 = [f](uint16_t v) { std::fwrite(&v, 2, 1, f); };
  const uint32_t bytes = uint32_t(r.mix.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  u32(36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16), u16(1), u16(1), u32(Mixer::kRate), u32(Mixer::kRate * 2), u16(2), u16(16);
  std::fwrite("data", 1, 4, f);
  u32(bytes);
  for (float v : r.mix) u16(uint16_t(int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767))));
  std::fclose(f);
}

std::string field(const std::string& line, const char* key) {
  std::string k = std::string("\"") + key + "\":\"";
  size_t a = line.find(k);
  if (a == std::string::npos) return "";
  a += k.size();
  return line.substr(a, line.find('"', a) - a);
}

// Each sound of the trace's moments starts with its moment (within two frames) and is not cut
// short by anything before it has been heard for 0.25 s or to its end.
void expect_every_action_heard(const Heard& r, const char* what) {
  struct Want {
    const char* event;
    const char* by;  // the trace's "kind" of a strike, or null
    const char* clip;
    int delay_frames;  // how long after the moment the sound comes
  };
  const Want wants[] = {
      {"jump", nullptr, "jump", 0},          {"strike", "shoot", "shot", 0},
      {"strike", "header", "header", 0},     {"strike", "kickup", "kick_up", 0},
      {"strike", "combo", "combo", 0},       {"goal", nullptr, "goal", 0},
      {"stun", nullptr, "stun", 0},          {"timeup", nullptr, "time_up", 0},
      {"finish", nullptr, "out_of_time|end_whistle", 0}, {"panel", nullptr, "win_jingle|lose_jingle", 0},
  };
  std::map<std::string, int> heard, moments;
  for (const Want& w : wants) {
    for (auto& [frame, line] : r.named(w.event)) {
      if (w.by && field(line, "kind") != w.by) continue;
      std::string label = w.by ? std::string(w.event) + " " + w.by : w.event;
      ++moments[label];
      if (r.master[size_t(frame)] <= 0) continue;  // in a pause nothing is heard, by design
      size_t from = r.at_frame(frame + std::min(0, w.delay_frames) - 2);
      bool found = false;
      for (const char* clip : {w.clip}) {
        std::string names = clip;
        for (size_t a = 0; a <= names.size();) {
          size_t b = names.find('|', a);
          if (b == std::string::npos) b = names.size();
          std::string kind = names.substr(a, b - a);
          int64_t s = r.start_of(kind, from, 5 * kPerFrame);
          found = found || s >= 0 || r.sounding_at(kind, r.at_frame(frame));
          a = b + 1;
        }
      }
      if (found) ++heard[label];
      EXPECT_TRUE(found) << what << ": no sound for " << line;
    }
  }
  std::printf("%s: heard", what);
  for (auto& [label, n] : moments) std::printf("  %s %d/%d", label.c_str(), heard[label], n);
  std::printf("\n%s: sounds started:", what);
  std::map<std::string, int> starts;
  for (const Mixer::Event& e : r.events) starts[kind_of(e.clip)] += e.kind == Mixer::Event::Start;
  for (auto& [clip, n] : starts) std::printf(" %s %d", clip.c_str(), n);
  std::printf("\n");
  // Whatever is cut or stopped before its end gives way only to its own kind, or is the
  // crowd's bed leaving at the end, a scene's end or the replay.
  for (size_t i = 0; i < r.events.size(); ++i) {
    const Mixer::Event& e = r.events[i];
    if (e.kind != Mixer::Event::Cut && e.kind != Mixer::Event::Stop) continue;
    double len = length_of(e.clip);
    if (e.played >= std::min(0.25, len - 0.02)) continue;
    std::string next;
    for (size_t j = i + 1; j < r.events.size(); ++j)
      if (r.events[j].voice == e.voice && r.events[j].kind == Mixer::Event::Start) {
        if (r.events[j].at == e.at) next = r.events[j].clip;
        break;
      }
    EXPECT_EQ(kind_of(next), kind_of(e.clip))
        << what << ": " << e.clip << " cut after " << e.played << " s by '" << next << "'";
  }
}

}  // namespace

TEST(MatchSound, EveryActionIsHeardNothingCutsAnotherAndNothingSteps) {
  struct Case {
    uint64_t seed;
    int reaction;
  } cases[] = {{5, 10}, {12, 16}, {21, 6}};  // 21: a header and a shot 0.17 s apart
  for (const Case& c : cases) {
    Script sc;
    sc.seed = c.seed;
    sc.reaction = c.reaction;
    Heard r = play(sc);
    std::string what = "seed " + std::to_string(c.seed);
    keep_for_listening(r, "match_seed" + std::to_string(c.seed));
    ASSERT_EQ(r.named("panel").size(), 1u) << what << ": the match was played to its end";
    ASSERT_GE(r.named("strike").size(), 10u) << what;
    expect_every_action_heard(r, what.c_str());

    // The cues around the clock: 3-2-1, the whistle, the last ten seconds' ticks, time up, the
    // buzzer and then the end whistle after it, in that order.
    const int64_t kickoff = r.named("kickoff").at(0).first;
    const int64_t timeup = r.named("timeup").at(0).first;
    const size_t k = r.at_frame(kickoff);
    int beeps = 0, ticks = 0;
    for (const Mixer::Event& e : r.events) {
      if (e.kind != Mixer::Event::Start) continue;
      if (e.clip == "count_beep" && e.at + 5 * Mixer::kRate > k && e.at < k) ++beeps;
      if (e.clip == "clock_tick" && e.at + 12 * Mixer::kRate > r.at_frame(timeup) &&
          e.at < r.at_frame(timeup))
        ++ticks;
    }
    EXPECT_EQ(beeps, 3) << what;
    EXPECT_GE(r.start_of("start_whistle", r.at_frame(kickoff - 60), 60 * kPerFrame), 0) << what;
    EXPECT_EQ(ticks, 10) << what;
    int64_t buzzer = r.start_of("out_of_time", r.at_frame(timeup), 70 * kPerFrame);
    ASSERT_GE(buzzer, 0) << what;
    int64_t whistle = r.start_of("end_whistle", size_t(buzzer), 2 * Mixer::kRate);
    ASSERT_GE(whistle, 0) << what << ": the end whistle after the buzzer";
    EXPECT_GE(double(whistle - buzzer) / Mixer::kRate, length_of("out_of_time") - 0.05) << what;
    for (const Mixer::Event& e : r.events) {
      if (e.clip == "out_of_time" && e.kind != Mixer::Event::Start) {
        EXPECT_EQ(e.kind, Mixer::Event::End) << what << ": the buzzer is heard to its end";
      }
    }

    // The crowd reacts to the match's chances, and never groans at a goal.
    int reactions = 0;
    for (const Mixer::Event& e : r.events) {
      if (e.kind != Mixer::Event::Start) continue;
      if (e.clip == "crowd_ooh" || e.clip == "crowd_applause") ++reactions;
      if (e.clip != "crowd_ooh") continue;
      for (auto& [frame, line] : r.named("goal")) {
        double after = (double(e.at) - double(r.at_frame(frame))) / Mixer::kRate;
        EXPECT_FALSE(after > -0.2 && after < 3) << what << ": a groan " << after << " s after " << line;
      }
    }
    EXPECT_GE(reactions, 2) << what;

    // No voice leaves with a jump (the crowd's bed at the final whistle included): what a
    // voice adds to its last sample as it falls silent.
    EXPECT_LE(r.leaving_step, 0.004f) << what;
    // The pause glides the whole mix down to silence and the resume glides it back: no jump
    // at either moment, and silence within 20 ms of the pause.
    const size_t p = r.at_frame(sc.pause_at), q = r.at_frame(sc.pause_at + 60);
    for (size_t at : {p, q}) {
      float before = sound_test::largest_step(r.mix, at - Mixer::kRate / 5, at);
      float now = sound_test::largest_step(r.mix, at, at + 3);
      EXPECT_LE(now, before + 0.005f) << what << " at the pause's sample " << at;
    }
    // Everything but the pause's own click, which is heard through it.
    size_t after_click = r.at_frame(sc.pause_at + 3);
    for (const Mixer::Event& e : r.events)
      if (e.kind == Mixer::Event::Start && e.clip == "click" && e.at >= p && e.at < p + kPerFrame * 3)
        after_click = std::max(after_click, size_t(e.at + length_of("click") * Mixer::kRate + 1));
    EXPECT_LT(sound_test::peak_dbfs(r.mix, after_click, r.at_frame(sc.pause_at + 50)), -60)
        << what << ": the pause silences the mix";
    int64_t click = r.start_of("click", p, 3 * kPerFrame);
    ASSERT_GE(click, 0) << what << ": the pause clicks";
    // Heard while the rest glides away (the click's second tick comes 28 ms in).
    EXPECT_GT(sound_test::peak_dbfs(r.mix, size_t(click) + Mixer::kRate * 25 / 1000,
                                    size_t(click) + Mixer::kRate * 60 / 1000), -30)
        << what << ": the pause's click is heard";
    EXPECT_GT(sound_test::peak_dbfs(r.mix, q + Mixer::kRate / 50, q + Mixer::kRate / 5), -40)
        << what << ": and the resume brings it back";

    // Loud enough and balanced: integrated loudness of the match, kick-off to the end panel.
    std::vector<float> match(r.mix.begin() + long(k),
                             r.mix.begin() + long(r.at_frame(r.named("panel").at(0).first)));
    double lufs = sound_test::integrated_lufs(match, Mixer::kRate);
    double peak = sound_test::peak_dbfs(r.mix);
    std::printf("%s: %.1f LUFS from kick-off to the panel, peak %.2f dBFS, largest leaving step "
                "%.4f; the limiter: down %.1f dB at most, at work %.1f%% of the time\n",
                what.c_str(), lufs, peak, r.leaving_step, -20 * std::log10(r.deepest_limit),
                100 * r.limited_share);
    // The limiter only catches the odd pile-up: the balance is in the levels.
    EXPECT_LT(r.limited_share, 0.05) << what;
    EXPECT_GE(lufs, -17.0) << what;
    EXPECT_LE(lufs, -13.0) << what;
    EXPECT_LE(peak, -1.0) << what;
  }
}

// (A build without processes of its own, the page's, has no fresh process to run it in.)
#if GTEST_HAS_DEATH_TEST
TEST(MatchSound, WithoutSoundNoClipIsEverMade) {
  // In a fresh process (the other tests here make every clip): a headless match with no sink
  // plays its sounds into nothing and makes none of them. The check runs in the test binary
  // started afresh for this test alone.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        engine::EngineConfig config;
        config.seed = 3;
        engine::Engine eng(config);
        eng.log().set_echo(false);
        eng.set_drawing(false);
        scenes::register_all(eng);
        eng.load_scene("Menu");
        eng.run_frames(30);
        eng.load_scene("Game");
        bool tapped = false;
        eng.add_frame_hook([&tapped](engine::Engine& e) {
          if (!tapped) tapped = app::tap_object(e, "TutorialDismiss", -1);
        });
        eng.run_frames(60 * 20);
        int made = 0;
        for (const engine::ClipPtr& c : art::all_clips()) made += c->ready() ? 1 : 0;
        std::exit(made == 0 && eng.audio().plays() > 0 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}
#endif

TEST(MatchSound, FromTheMenuToTheKickOffNothingFallsSilentOrJumps) {
  // The menu's tune, Play (the Game scene loads a second later), the tutorial card for three
  // seconds, its dismissal, the 3-2-1 and the whistle.
  Script sc;
  sc.scene = "Menu";
  sc.autopilot = false;
  sc.pause_at = 0;
  sc.frames = 60 * 12;
  sc.taps = {{120, "StartButton"}, {60 * 6, "TutorialDismiss"}};
  Heard r = play(sc);
  keep_for_listening(r, "menu_to_kickoff");
  ASSERT_EQ(r.named("kickoff").size(), 1u) << "the match started";
  const size_t play_at = r.at_frame(120), kickoff = r.at_frame(r.named("kickoff")[0].first);
  // Every quarter second from the menu's first second to the kick-off has sound in it.
  const size_t quarter = Mixer::kRate / 4;
  double quietest = 0;
  for (size_t at = r.at_frame(60); at + quarter <= kickoff; at += quarter) {
    double rms = 0;
    for (size_t i = at; i < at + quarter; ++i) rms += double(r.mix[i]) * r.mix[i];
    double db = 10 * std::log10(rms / double(quarter) + 1e-20);
    quietest = std::min(quietest, db);
    EXPECT_GT(db, -40) << "silent at " << double(at) / Mixer::kRate << " s";
  }
  // The tune leaves at the scene change, the crowd's bed comes in: no jump.
  bool tune_stopped = false;
  for (const Mixer::Event& e : r.events)
    tune_stopped |= e.clip == "menu_tune" && e.kind == Mixer::Event::Stop && e.at > play_at;
  EXPECT_TRUE(tune_stopped);
  EXPECT_LE(r.leaving_step, 0.004f);
  // Play's tap stands out of the tune: the 80 ms after it are louder than the tune alone.
  auto rms_db = [&](size_t from, size_t n) {
    double e = 0;
    for (size_t i = from; i < from + n; ++i) e += double(r.mix[i]) * r.mix[i];
    return 10 * std::log10(e / double(n) + 1e-20);
  };
  size_t tap = 0;
  for (const Mixer::Event& e : r.events)
    if (e.kind == Mixer::Event::Start && e.clip == "tap" && !tap) tap = e.at;
  ASSERT_GT(tap, 0u) << "Play taps";
  const size_t ms80 = Mixer::kRate * 8 / 100;
  double with_tap = rms_db(tap, ms80), tune_alone = rms_db(tap - 4 * ms80, 4 * ms80);
  std::printf("menu: the tap over the tune %+.1f dB\n", with_tap - tune_alone);
  EXPECT_GT(with_tap - tune_alone, 1.0);
  std::vector<float> menu(r.mix.begin() + long(r.at_frame(30)), r.mix.begin() + long(play_at));
  std::printf("menu: %.1f LUFS, peak %.2f dBFS; quietest quarter second before the kick-off "
              "%.1f dBFS; largest leaving step %.4f\n",
              sound_test::integrated_lufs(menu, Mixer::kRate), sound_test::peak_dbfs(menu),
              quietest, r.leaving_step);
  EXPECT_GE(sound_test::integrated_lufs(menu, Mixer::kRate), -18.0);
  EXPECT_LE(sound_test::peak_dbfs(r.mix), -1.0);
}
