// build-web/site/noggin.js: the game in a browser page (the page passes its query as the command
// line: ?seed=5&trace=1), or under node with the usual command line, headless.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/input_script.h"
#include "app/options.h"
#include "app/replay_link.h"
#include "engine/ui.h"
#include "app/run.h"
#include "engine/engine.h"
#include "engine/web/web_platform.h"
#include "match/instant_replay.h"
#include "scenes/scenes.h"

namespace {

// The folder the page keeps in the browser's storage (IndexedDB), mounted before main runs.
constexpr const char* kPrefs = "/prefs/";

// Writes what is in the stored folder back to the browser's storage.
EM_JS(void, noggin_store_prefs, (), {
  if (Module['storePrefs']) Module['storePrefs']();
});

// A shared goal's half-speed pass (add_slow_pass).
struct SlowPass {
  int64_t end = 0;  // the recording's last frame
  bool asked = false, refused = false, done = false;
};

struct Page {
  std::unique_ptr<app::Session> session;
  engine::WebPlatform* platform = nullptr;
  // The settings as last handed to the browser's storage.
  std::vector<std::pair<std::string, int>> settings_stored;
  bool done = false;
  // A shared goal: its match is run unseen, quickly, up to this frame, and shown from there.
  int64_t shown_from = 0;
  std::shared_ptr<SlowPass> slow;
  // How the shared match stood at one tick of the unseen run (none for links made before
  // links carried it): a match that runs otherwise here is not shown.
  std::optional<app::RecordHeader> checked;
};

// A shared goal's link is played from the last seconds before its end (the goal, then half a
// second of the ball in the net), and the match up to there is run unseen over a few frames.
using app::kLinkShownTicks;
constexpr int64_t kLargestLinkFrame = int64_t(5120) * 2880;

// What the page is told of the link it was opened at: the goal it plays, or why it plays none.
EM_JS(void, noggin_link_taken, (int ok, const char* why), {
  if (Module['onLink']) Module['onLink'](!!ok, UTF8ToString(why));
});

// A link the page was opened at becomes the run's --replay, when it holds a recording this game
// plays: else the page says why in one line and the game starts as it would without it. The
// recording's last frame, or 0; `header` is its first line.
int64_t take_shared_link(app::Options& options, std::optional<app::RecordHeader>& header) {
  const std::string link = engine::page_shared_link();
  if (link.empty()) return 0;
  std::string why, error;
  std::optional<std::string> text = app::recording_from_link(link, &why);
  app::Script script;
  if (text && !app::read_script_text("the link", *text, true, script, error)) why = error;
  // A link comes from anyone: a frame larger than a 5K screen's would take the page's memory.
  if (text && why.empty() && script.header &&
      int64_t(script.header->width) * script.header->height > kLargestLinkFrame)
    why = "its frame (" + std::to_string(script.header->width) + "x" +
          std::to_string(script.header->height) + ") is larger than the page draws";
  if (!text || !why.empty() || !script.header) {
    if (why.empty()) why = "it holds no recording";
    noggin_link_taken(0, why.c_str());
    return 0;
  }
  noggin_link_taken(1, "");
  header = script.header;
  // The recording brings its own seed, frame, scene and settings; the page's query keeps only
  // what shows the run (the trace).
  app::Options o;
  o.trace_file = options.trace_file;
  o.state_every = options.state_every;
  o.state_every_given = options.state_every_given;
  o.verbose = options.verbose;
  o.replay_file = link;
  options = o;
  return script.events.empty() ? 1 : std::max<int64_t>(1, script.events.back().frame);
}

// After the goal at normal speed, its last seconds again at half speed, framed as the game's
// own replay; the run ends once that has been shown (or skipped).
void add_slow_pass(engine::Engine& eng, std::shared_ptr<SlowPass> pass) {
  eng.add_frame_hook([pass](engine::Engine& e) {
    // Asked at the start of the last tick, so that it shows from that tick's end.
    if (pass->asked || e.time().frame() + 1 != pass->end || !e.has_active_scene()) return;
    pass->asked = true;
    InstantReplay* replay = e.scene().find_component<InstantReplay>();
    const int64_t now = e.scene_ticks();
    const int64_t second = int64_t(engine::Time::kTicksPerSecond / engine::Time::kFrameTicks);
    if (!replay || replay->goalTick() == 0 || replay->goalTick() > now) {
      pass->refused = true;
      return;
    }
    engine::ReplayRequest r;
    const int64_t from =
        std::max<int64_t>(1, replay->goalTick() - int64_t(replay->slowSeconds * float(second)));
    r.passes = {{from, now, 0.5f}};
    r.first = from;
    r.last = replay->goalTick();
    // The half-speed pass's badge and hint.
    r.decorate = [d = replay->decorate](engine::Scene& s, int) {
      if (d) d(s, 1);
    };
    pass->refused = !e.request_replay(std::move(r));
  });
  eng.set_replay_observer([pass](engine::Engine&, const engine::ReplayRequest&) {
    pass->done = true;
  });
  eng.set_stop_condition([pass](engine::Engine& e) {
    return e.time().frame() >= pass->end && (pass->refused || !pass->asked);
  });
}

Page* the_page = nullptr;

// Stores the settings when they have changed since the last look. The game's own copy of them
// is compared (a few entries), not the file: reading a file every frame is what a page at rest
// would spend most of its time on.
void store_settings_when_written(Page& page) {
  const engine::Settings& settings = page.session->engine->settings();
  if (settings.path().empty() || settings.entries() == page.settings_stored) return;
  page.settings_stored = settings.entries();
  noggin_store_prefs();
}

// One drawn frame at `time_ms` of the page's clock; false once the game has ended.
bool after_frame(Page& page);

bool run_frame(Page& page, double time_ms) {
  if (page.done) return false;
  engine::Engine& eng = *page.session->engine;
  if (page.shown_from > 0) {
    // The shared goal's match up to its last seconds: unseen, unheard, a share of it a frame.
    eng.set_drawing(false);
    eng.audio().set_silent(true);
    for (int64_t n = 0; n < engine::Engine::kRebuildTicksPerFrame &&
                        eng.time().frame() < page.shown_from && !eng.quit_requested();
         ++n) {
      eng.run_frame();
      if (page.checked && eng.time().frame() == app::replay_check_tick(*page.checked)) {
        const std::string why = app::replay_mismatch(eng, *page.checked);
        page.checked.reset();
        if (!why.empty()) {
          // Said as a link that cannot be played is; the page then starts without it.
          page.done = true;
          noggin_link_taken(0, why.c_str());
          return false;
        }
      }
    }
    if (eng.time().frame() >= page.shown_from || eng.quit_requested()) {
      page.shown_from = 0;
      eng.set_drawing(true);
      eng.audio().set_silent(false);
    }
    return after_frame(page);
  }
  eng.run_drawn_frame(int64_t(time_ms * 1e6));
  return after_frame(page);
}

// What follows each frame; false once the game has ended.
bool after_frame(Page& page) {
  engine::Engine& eng = *page.session->engine;
  // The page's trace lines as they happen (?trace=1 collects them), not a buffer's worth later.
  eng.trace().flush();
  // Kept awake while a match is on the screen.
  page.platform->set_keep_awake(eng.has_active_scene() &&
                                eng.scene().name() == scenes::kGame);
  store_settings_when_written(page);
  // A shared goal ends once its half-speed pass is over, with play back at its last tick.
  if (page.slow && page.slow->done && !eng.replaying()) eng.request_quit();
  if (!eng.quit_requested() && eng.has_active_scene()) return true;
  page.platform->set_keep_awake(false);
  app::finish(*page.session);
  page.done = true;
  EM_ASM({ if (Module['onQuit']) Module['onQuit'](); });
  return false;
}

EM_BOOL frame(double time_ms, void* user) {
  return run_frame(*static_cast<Page*>(user), time_ms) ? EM_TRUE : EM_FALSE;
}

}  // namespace

// The running scene's object at `path`: a name, or a child of one as "Parent/Child" (the settings
// rows share their buttons' names). Null when there is none.
static engine::Object* object_at(const std::string& path) {
  if (!the_page || !the_page->session->engine->has_active_scene()) return nullptr;
  engine::Scene& scene = the_page->session->engine->scene();
  engine::Object* o = nullptr;
  for (size_t at = 0;;) {
    size_t slash = path.find('/', at);
    std::string name = path.substr(at, slash == std::string::npos ? std::string::npos : slash - at);
    o = o ? o->find_child(name) : scene.find(name);
    if (!o || slash == std::string::npos) return o;
    at = slash + 1;
  }
}

// For the page's tests (Module.ccall): where an active UI object is, in CSS pixels from the
// canvas's top-left corner, as {"x":..,"y":..,"w":..,"h":..}, or "null".
extern "C" EMSCRIPTEN_KEEPALIVE const char* noggin_rect(const char* path) {
  static std::string out;
  out = "null";
  engine::Object* o = object_at(path);
  if (!o || !o->active_in_hierarchy() || !o->transform().is_rect()) return out.c_str();
  engine::Rect r = engine::screen_rect(*o);
  double k = the_page->platform->pixel_ratio();
  double frame_h = the_page->session->engine->screen_size().y;
  char buf[160];
  std::snprintf(buf, sizeof buf, "{\"x\":%.2f,\"y\":%.2f,\"w\":%.2f,\"h\":%.2f}",
                r.x_min() / k, (frame_h - r.y_max()) / k, r.width / k, r.height / k);
  out = buf;
  return out.c_str();
}

// An object's position in the world, as [x,y], or "null".
extern "C" EMSCRIPTEN_KEEPALIVE const char* noggin_position(const char* path) {
  static std::string out;
  out = "null";
  if (engine::Object* o = object_at(path)) {
    engine::Vec3 p = o->transform().position();
    char buf[96];
    std::snprintf(buf, sizeof buf, "[%.4f,%.4f]", double(p.x), double(p.y));
    out = buf;
  }
  return out.c_str();
}

// The text an object's label shows; empty when it has none.
extern "C" EMSCRIPTEN_KEEPALIVE const char* noggin_text(const char* path) {
  static std::string out;
  out.clear();
  engine::Object* o = object_at(path);
  if (auto* t = o ? o->get_component<engine::UIText>() : nullptr) out = t->text;
  return out.c_str();
}

// Bytes of the heap in use now (the memory's size only grows: its peak is what the figures
// compare this with).
extern "C" EMSCRIPTEN_KEEPALIVE double noggin_heap_used() {
  struct mallinfo m = mallinfo();
  return double(m.uordblks);
}

// The browser's back (a phone's back gesture): what the page should do with it. 0: the game
// took it as its own back (Esc: a match pauses, a settings panel closes), the page stays; 1: ask
// the player whether to leave (from the pause, behind the tutorial card, on the start panel);
// 2: let the page go (no game running).
extern "C" EMSCRIPTEN_KEEPALIVE int noggin_back() {
  if (!the_page || the_page->done || !the_page->session->engine->has_active_scene()) return 2;
  engine::Engine& eng = *the_page->session->engine;
  const std::string& scene = eng.scene().name();
  auto shown = [](const char* name) {
    engine::Object* o = object_at(name);
    return o && o->active_in_hierarchy();
  };
  bool esc = false;
  if (scene == scenes::kGame)
    esc = !shown("PausePlane") && !shown("Tutorial");
  else if (scene == scenes::kMenu)
    esc = shown("ConfigPanel") || shown("RecordsPanel");
  else
    return 0;  // the title card: a moment, then the menu
  if (!esc) return 1;
  auto& keys = the_page->platform->pending().keys;
  keys.push_back({engine::Key::Escape, true, false, false});
  keys.push_back({engine::Key::Escape, false, false, false});
  return 0;
}

int main(int argc, char** argv) {
  app::Options options;
  if (std::optional<int> status = app::read_command_line(argc, argv, options)) return *status;
  std::optional<app::RecordHeader> link_header;
  const int64_t link_end = options.headless ? 0 : take_shared_link(options, link_header);

  engine::WebPlatform* web = nullptr;
  app::PlatformHooks hooks;
  hooks.make_platform = [&web](const app::Options& o, std::string* error)
      -> std::unique_ptr<engine::Platform> {
    if (o.headless)
      return std::make_unique<engine::NullPlatform>(engine::Vec2{float(o.width), float(o.height)});
    std::unique_ptr<engine::WebPlatform> p = engine::WebPlatform::create("#canvas", error);
    // A replay plays in the frame it was recorded in, whatever the page's size.
    if (p && !o.replay_file.empty()) p->set_fixed_frame(o.width, o.height);
    web = p.get();
    return p;
  };
  hooks.pref_path = [] {
    std::error_code ec;
    return std::filesystem::is_directory(kPrefs, ec) ? std::string(kPrefs) : std::string();
  };

  int status = 0;
  std::unique_ptr<app::Session> session = app::start(options, hooks, &status);
  if (!session) return status;
  if (options.headless) {
    // Headless (node, or a page asked for it): every tick at once, then the exit status.
    session->engine->run();
    int end = app::finish(*session);
    EM_ASM({ if (Module['onQuit']) Module['onQuit'](); });
    return end;
  }
  // In the page: one drawn frame per display refresh, driven by the browser.
  auto* page = new Page();
  page->session = std::move(session);
  page->platform = web;
  if (link_end > 0) {
    page->shown_from = std::max<int64_t>(0, link_end - kLinkShownTicks);
    if (link_header && app::replay_check_tick(*link_header) > 0) page->checked = link_header;
    page->slow = std::make_shared<SlowPass>();
    page->slow->end = link_end;
    add_slow_pass(*page->session->engine, page->slow);
  }
  the_page = page;
  // Hidden, the page draws no frame until it is shown again: one tick now takes up the lost
  // focus (a match pauses) unless the scene is held or a replay shows (the next frame does it).
  web->set_on_hidden([page] {
    engine::Engine& eng = *page->session->engine;
    if (page->done || eng.held() || eng.replaying() || !eng.has_active_scene()) return;
    eng.run_frame();
    after_frame(*page);
  });
  page->settings_stored = page->session->engine->settings().entries();
  emscripten_request_animation_frame_loop(frame, page);
  // main ends here, the game does not: the frames keep it going.
  emscripten_exit_with_live_runtime();
  return 0;
}
