// The debug log and the event trace.
//
// Debug log lines go to the trace as {"event":"log","text":...}, to an optional capture that
// tests read, and to standard error when asked (set_verbose: the game's --verbose). Engine warnings (a damaged settings file, say) go to
// standard error with a "warning: " prefix and to the trace as "warning" events.
//
// The trace writes one JSON object a line; each begins with "frame" (frames since the program
// started) and "t" (game seconds since the active scene was loaded).
#pragma once

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/output_file.h"

namespace engine {

class Time;

class TraceValue {
 public:
  TraceValue(int v) : kind_(Int), i_(v) {}
  TraceValue(int64_t v) : kind_(Int), i_(v) {}
  TraceValue(uint64_t v) : kind_(Unsigned), u_(v) {}
  TraceValue(double v) : kind_(Double), d_(v) {}
  TraceValue(float v) : kind_(Float), f_(v) {}
  TraceValue(bool v) : kind_(Bool), b_(v) {}
  TraceValue(const char* v) : kind_(String), s_(v) {}
  TraceValue(std::string_view v) : kind_(String), s_(v) {}
  TraceValue(const std::string& v) : kind_(String), s_(v) {}
  TraceValue(std::initializer_list<float> v) : kind_(Floats), list_(v) {}
  TraceValue(const std::vector<float>& v) : kind_(Floats), list_(v) {}
  // Text that is already JSON (an array of objects, say), written as it is. It must outlive
  // the emit.
  static TraceValue json(std::string_view text) {
    TraceValue v(text);
    v.kind_ = Json;
    return v;
  }
  void write(std::string& out) const;

 private:
  enum Kind { Int, Unsigned, Double, Float, Bool, String, Floats, Json } kind_;
  int64_t i_ = 0;
  uint64_t u_ = 0;
  double d_ = 0;
  float f_ = 0;
  bool b_ = false;
  std::string_view s_;
  std::vector<float> list_;
};

struct TraceField {
  std::string_view key;
  TraceValue value;
};

class Trace {
 public:
  Trace() = default;
  Trace(const Trace&) = delete;
  ~Trace();

  // "-" writes to standard output. Returns false, with a one-line reason in *error, when the
  // file cannot be opened. A file appears whole when the trace is finished (output_file.h).
  bool open(const std::string& path, std::string* error = nullptr);
  // Writes what is left and puts the file in place; false with a one-line reason when any
  // write failed (a full disk), in which case no partial file is left. The destructor finishes
  // a trace that was not.
  bool finish(std::string* error);
  // Writes to an output opened beforehand (the command line checks its paths first).
  void adopt(OutputFile&& out) { out_ = std::move(out); }
  // Keeps the lines in memory as well (tests).
  void set_capture(bool on) { capture_ = on; }
  bool enabled() const { return !muted_ && (out_.is_open() || capture_); }
  // While muted nothing is written (a scene run again for a replay leaves no lines).
  void set_muted(bool on) { muted_ = on; }
  bool muted() const { return muted_; }
  void set_clock(const Time* time) { time_ = time; }
  // How many frames apart the match's "state" events come (--state-every).
  int state_every() const { return state_every_; }
  void set_state_every(int frames) { state_every_ = frames > 0 ? frames : 30; }

  void emit(std::string_view event, std::initializer_list<TraceField> fields = {});
  void flush();

  const std::vector<std::string>& captured() const { return captured_; }
  void clear_captured() { captured_.clear(); }

 private:
  bool muted_ = false;
  OutputFile out_;
  bool capture_ = false;
  const Time* time_ = nullptr;
  std::vector<std::string> captured_;
  std::string line_;
  int state_every_ = 30;
};

class Log {
 public:
  explicit Log(Trace* trace = nullptr) : trace_(trace) {}
  // A debug log line.
  void line(std::string_view text);
  // An engine warning.
  void warn(std::string_view text);
  // Whether anything reaches standard error (warnings; lines only when verbose too).
  void set_echo(bool on) { echo_ = on; }
  void set_verbose(bool on) { verbose_ = on; }
  void set_capture(bool on) { capture_ = on; }
  // While muted, lines and warnings go nowhere.
  void set_muted(bool on) { muted_ = on; }
  const std::vector<std::string>& captured() const { return captured_; }
  const std::vector<std::string>& warnings() const { return warnings_; }
  void clear_captured() { captured_.clear(); warnings_.clear(); }

 private:
  Trace* trace_;
  bool echo_ = true;
  bool verbose_ = false;
  bool capture_ = false;
  bool muted_ = false;
  std::vector<std::string> captured_;
  std::vector<std::string> warnings_;
};

// Appends `s` to `out` as a JSON string literal.
void append_json_string(std::string& out, std::string_view s);

}  // namespace engine
