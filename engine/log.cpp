/*
 * Turns trace events into single-line JSON objects and routes log text and warnings. Log passes
 * its text to Trace::emit as "log" or "warning" events; emit builds each object in one reused
 * buffer, then hands it to the in-memory capture, the output, or both. Log and Trace have separate
 * mute switches, so muting the trace still leaves echoed and captured log text.
 */
#include "engine/log.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/time.h"

namespace engine {

void append_json_string(std::string& out, std::string_view s) {
  out += '"';
  // Unsigned matters: as signed chars, UTF-8 bytes from 0x80 up would be negative and fall into
  // the control-character branch.
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += char(c);
        }
    }
  }
  out += '"';
}

// Templated so a float keeps its own shortest round-trip form: 0.1f prints as 0.1, where widening
// to double would print 0.10000000149011612.
template <class F>
static void append_number(std::string& out, F v) {
  if (!std::isfinite(v)) {
    // JSON has no NaN or infinity; null keeps the line parseable and is easy to spot.
    out += "null";
    return;
  }
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void TraceValue::write(std::string& out) const {
  switch (kind_) {
    case Int: {
      char buf[32];
      auto r = std::to_chars(buf, buf + sizeof buf, i_);
      out.append(buf, r.ptr);
      break;
    }
    case Unsigned: {
      char buf[32];
      auto r = std::to_chars(buf, buf + sizeof buf, u_);
      out.append(buf, r.ptr);
      break;
    }
    case Double: append_number(out, d_); break;
    case Float: append_number(out, f_); break;
    case Bool: out += b_ ? "true" : "false"; break;
    case String: append_json_string(out, s_); break;
    // Copied without escaping or checking, so malformed text here would break the whole line.
    case Json: out += s_; break;
    case Floats:
      out += '[';
      for (size_t i = 0; i < list_.size(); ++i) {
        if (i) out += ',';
        append_number(out, list_[i]);
      }
      out += ']';
      break;
  }
}

Trace::~Trace() {
  if (out_.is_open()) out_.commit(nullptr);
}

bool Trace::open(const std::string& path, std::string* error) {
  if (path == "-") {
    out_.open_stdout();
    return true;
  }
  return out_.open(path, error);
}

bool Trace::finish(std::string* error) {
  if (!out_.is_open()) return true;
  return out_.commit(error);
}

void Trace::emit(std::string_view event, std::initializer_list<TraceField> fields) {
  if (!enabled()) return;
  line_.clear();
  line_ += "{\"frame\":";
  TraceValue(time_ ? time_->frame() : int64_t(0)).write(line_);
  line_ += ",\"t\":";
  // Scene time to the microsecond keeps lines short and exact for whole frames.
  double t = time_ ? time_->scene_time() : 0.0;
  // A time of 1/60 becomes 16666.67, rounds to 16667 and prints as 0.016667.
  t = std::round(t * 1e6) / 1e6;
  TraceValue(t).write(line_);
  line_ += ",\"event\":";
  append_json_string(line_, event);
  for (const auto& f : fields) {
    line_ += ',';
    append_json_string(line_, f.key);
    line_ += ':';
    f.value.write(line_);
  }
  line_ += '}';
  // Captured before the newline is added, so kept lines have no line ending.
  if (capture_) captured_.push_back(line_);
  if (out_.is_open()) {
    line_ += '\n';
    out_.write(line_);
  }
}

void Trace::flush() {
  if (out_.is_open()) out_.flush();
}

void Log::line(std::string_view text) {
  if (muted_) return;
  if (echo_ && verbose_) {
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (capture_) captured_.emplace_back(text);
  if (trace_) trace_->emit("log", {{"text", text}});
}

void Log::warn(std::string_view text) {
  if (muted_) return;
  if (echo_) {
    std::string line = one_line(text);
    std::fprintf(stderr, "warning: %s\n", line.c_str());
  }
  // Kept whatever capture_ says, and as given: only the standard error copy passes through
  // one_line.
  warnings_.emplace_back(text);
  if (trace_) trace_->emit("warning", {{"text", text}});
}

}  // namespace engine
