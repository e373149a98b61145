// Input scripts and recordings: JSON lines of the input events the game receives, each at the
// frame (simulation tick) it names.
//
//   {"frame":N,"type":"down"|"move"|"up","id":K,"x":X,"y":Y}   a finger (or the mouse, id -1),
//                                     in pixels of the frame from its top-left corner
//   {"frame":N,"type":"key","key":"D","down":true|false}      a key, by SDL's scancode name
//   {"frame":N,"type":"pad","button":"a","down":true|false}   a game controller's button, by
//                                     SDL's name (a b x y leftshoulder rightshoulder back start
//                                     dpup dpdown dpleft dpright)
//   {"frame":N,"type":"axis","axis":"leftx","value":V}         its left stick ("leftx", "lefty",
//                                     -1 to 1, y downward)
//   {"frame":N,"type":"focuslost"}                             the window lost the focus
//   {"frame":N,"type":"end"}                                   the run ends after this frame
//
// A recording begins with a line of what a replay needs to start the same run:
//   {"record":1,"seed":S,"window":"WxH","scene":NAME,"settings":{...},...}
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input.h"
#include "engine/platform.h"
#include "engine/random.h"
#include "engine/output_file.h"

namespace engine {
class Engine;
}

namespace app {

struct ScriptEvent {
  enum class Type { Down, Move, Up, Key, Pad, Axis, FocusLost, End };
  int64_t frame = 0;
  Type type = Type::Down;
  int64_t id = 0;
  double x = 0, y = 0;  // frame pixels from the top-left corner
  engine::Key key = engine::Key::Unknown;
  engine::PadButton button = engine::PadButton::Count;
  engine::PadAxis axis = engine::PadAxis::Count;
  double value = 0;  // the stick, -1..1
  bool down = false;
  int pad = 0;  // pad and axis: 0 every controller as one, 1 the first, 2 the second
};

struct RecordHeader {
  uint64_t seed = 0;
  int width = 1280, height = 720;
  std::string scene;                                  // the first scene
  std::vector<std::pair<std::string, int>> settings;  // the stored settings the run found
  std::vector<std::pair<std::string, int>> sets;      // then its --set values, in order
  std::string driver;                                 // "autopilot", "fuzz", "idle" or empty
  int state_every = 30;
  // A recording of one scene from the middle of a run (a goal's replay) starts the generator
  // and the physics' place among the ticks as they were when that scene loaded.
  std::optional<engine::Random::State> random;
  std::optional<int64_t> physics;
  // The frame's safe-area insets (pixels: left, top, right, bottom), when there were any.
  std::optional<std::array<int, 4>> safe_area;
  // A goal's recording: how its match stood at the end of one tick (the scene's tick and
  // GameController::stateAt), so that a replay that comes out otherwise (another build's
  // simulation) is refused there rather than shown. Written as "check":[TICK,"16 hex digits"].
  std::optional<std::pair<int64_t, uint64_t>> check;
};

struct Script {
  std::optional<RecordHeader> header;
  std::vector<ScriptEvent> events;
};

// Reads a script. A recording's first line is taken as its header (and required when
// `need_header`). On failure returns false with `error`, one line naming the file and the line.
bool read_script(const std::string& path, bool need_header, Script& out, std::string& error);
// The same from a text in memory (a recording a link carried); `name` stands for it in messages.
bool read_script_text(const std::string& name, const std::string& text, bool need_header,
                      Script& out, std::string& error);

std::string header_line(const RecordHeader& header);
std::string event_line(const ScriptEvent& event);

// The platform's safe area as a header holds it (whole pixels), none when it has none; and back.
std::optional<std::array<int, 4>> safe_area_of(const engine::Platform& platform);
engine::SafeArea safe_area_from(const std::array<int, 4>& sides);

// The active scene's log (engine/rewind.h) as a recording that --replay plays: the scene from
// its load to tick `last` (a goal's replay ends a little after the goal).
std::string scene_recording(const engine::Engine& engine, int64_t last);

// The frame hook that feeds a script's events to the engine, each at the start of the frame it
// names, before that frame's components run.
class ScriptFeeder {
 public:
  // `replace_machine_input`: the machine's own events are dropped (a replay).
  ScriptFeeder(std::vector<ScriptEvent> events, bool replace_machine_input)
      : events_(std::move(events)), replace_(replace_machine_input) {}
  void frame(engine::Engine& e);
  // The frame after which the script ends the run (an "end" line), or 0.
  int64_t end_frame() const;

 private:
  std::vector<ScriptEvent> events_;
  size_t next_ = 0;
  bool replace_;
};

// Writes what the game receives, frame by frame, as a recording.
class Recorder {
 public:
  // False, with a one-line reason, when the file cannot be opened. The recording appears whole
  // when it is closed, or not at all (engine/output_file.h).
  bool open(const std::string& path, std::string* error);
  void write_header(const RecordHeader& header);
  // An input hook: the events the frame has just taken up.
  void frame(engine::Engine& e);
  // Ends the recording with the run's last frame; false, with a one-line reason, if anything
  // could not be written (no partial file is left then).
  bool close(int64_t last_frame, std::string* error);

 private:
  void write(const std::string& line);
  engine::OutputFile out_;
};

}  // namespace app
