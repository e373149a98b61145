/*
 * Turns input events into lines of JSON and back, feeds them to a running engine and records what
 * a run receives. Reading goes from a stream through LineReader, which cuts it into bounded lines,
 * to read_script_lines, which hands each object to parse_header or parse_event and enforces the
 * frame order that ScriptFeeder relies on. Writing goes through header_line and event_line, shared
 * by Recorder and scene_recording, so the fields they emit must stay in step with what the two
 * parsers accept. Recorder has to be opened first, then given its header before any frame, since a
 * header after an event is refused on reading, and closed last.
 */
#include "app/input_script.h"

#include <cstdio>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <limits>

#include <nlohmann/json.hpp>

#include "app/replay_link.h"
#include "engine/engine.h"
#include "engine/settings.h"

namespace app {

namespace {

// Ordered, so that a recording's settings come back in the order they were stored.
using json = nlohmann::ordered_json;
using ordered = nlohmann::ordered_json;

// Far beyond any real frame count or screen, and small enough for every later sum.
constexpr int64_t kMaxFrame = int64_t(1) << 40;
// Also keeps a coordinate well within what a float can hold when ScriptFeeder narrows it.
constexpr double kMaxPixels = 1e6;

// Takes integers only: 3 passes, 3.0 does not. `out` may already be overwritten when the range
// test fails, so callers use it only after true.
bool whole(const json& v, int64_t lo, int64_t hi, int64_t& out) {
  // The library stores a parsed non-negative integer as unsigned, and is_number_integer is true
  // for those as well. Testing unsigned first catches 9223372036854775808, one past the int64_t
  // maximum, which would otherwise turn negative in the conversion.
  if (v.is_number_unsigned()) {
    uint64_t u = v.get<uint64_t>();
    if (u > uint64_t(std::numeric_limits<int64_t>::max())) return false;
    out = int64_t(u);
  } else if (v.is_number_integer()) {
    out = v.get<int64_t>();
  } else {
    return false;
  }
  return out >= lo && out <= hi;
}

bool pixels(const json& v, double& out) {
  if (!v.is_number()) return false;
  out = v.get<double>();
  return std::isfinite(out) && std::fabs(out) <= kMaxPixels;
}

const char* type_name(ScriptEvent::Type t) {
  switch (t) {
    case ScriptEvent::Type::Down: return "down";
    case ScriptEvent::Type::Move: return "move";
    case ScriptEvent::Type::Up: return "up";
    case ScriptEvent::Type::Key: return "key";
    case ScriptEvent::Type::Pad: return "pad";
    case ScriptEvent::Type::Axis: return "axis";
    case ScriptEvent::Type::FocusLost: return "focuslost";
    case ScriptEvent::Type::End: return "end";
  }
  return "?";
}

// Searches by type_name, so each spelling stands in one place. A new Type needs an entry in this
// list as well as in that switch, or it can be written but not read back.
bool type_from(const std::string& name, ScriptEvent::Type& out) {
  for (auto t : {ScriptEvent::Type::Down, ScriptEvent::Type::Move, ScriptEvent::Type::Up,
                 ScriptEvent::Type::Key, ScriptEvent::Type::Pad, ScriptEvent::Type::Axis,
                 ScriptEvent::Type::FocusLost, ScriptEvent::Type::End})
    if (name == type_name(t)) {
      out = t;
      return true;
    }
  return false;
}

// One event line; on failure a description without the line number.
bool parse_event(const json& j, ScriptEvent& e, std::string& why) {
  // Refuses the first field that is not in the list. The message names e.type, so this may run
  // only once type_from has set it. The cases below call it before they look at their own fields,
  // so a misspelt "dwon" is reported as unknown rather than as a missing "down".
  auto only = [&](std::initializer_list<const char*> allowed) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool ok = false;
      for (const char* a : allowed) ok |= it.key() == a;
      if (!ok) {
        why = "unknown field " + engine::quote(it.key()) + " for a \"" + std::string(type_name(e.type)) +
              "\" event";
        return false;
      }
    }
    return true;
  };
  // Keys and pad buttons: pressed (true) or let go (false).
  auto read_down = [&] {
    if (!j.contains("down") || !j["down"].is_boolean()) {
      why = "\"down\" must be true or false";
      return false;
    }
    e.down = j["down"].get<bool>();
    return true;
  };
  // Which controller (optional): 0 all of them as one, 1 the first, 2 the second.
  auto read_pad = [&] {
    int64_t pad = 0;
    // An absent "pad" leaves 0, which is why event_line can omit the field for 0.
    if (j.contains("pad") && !whole(j["pad"], 0, engine::kPadSlots - 1, pad)) {
      why = "\"pad\" must be 0 (every controller), 1 or 2";
      return false;
    }
    e.pad = int(pad);
    return true;
  };
  // Frames start at 1 because ScriptFeeder::frame adds 1 to the engine's count: what is fed while
  // that count is 0 belongs to frame 1.
  if (!j.contains("frame") || !whole(j["frame"], 1, kMaxFrame, e.frame)) {
    why = "\"frame\" must be a whole number of 1 or more";
    return false;
  }
  if (!j.contains("type") || !j["type"].is_string()) {
    why = "\"type\" must be one of down, move, up, key, pad, axis, focuslost, end";
    return false;
  }
  std::string type = j["type"].get<std::string>();
  if (!type_from(type, e.type)) {
    why = "unknown type " + engine::quote(type);
    return false;
  }
  switch (e.type) {
    case ScriptEvent::Type::Down:
    case ScriptEvent::Type::Move:
    case ScriptEvent::Type::Up:
      if (!only({"frame", "type", "id", "x", "y"})) return false;
      // The id is held in 64 bits but limited here to the 32-bit range; negative ids are valid,
      // the mouse being -1.
      if (!j.contains("id") ||
          !whole(j["id"], std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                 e.id)) {
        why = "\"id\" must be a whole number naming the finger";
        return false;
      }
      if (!j.contains("x") || !j.contains("y") || !pixels(j["x"], e.x) || !pixels(j["y"], e.y)) {
        why = "\"x\" and \"y\" must be numbers of pixels";
        return false;
      }
      return true;
    case ScriptEvent::Type::Key: {
      if (!only({"frame", "type", "key", "down"})) return false;
      if (!j.contains("key") || !j["key"].is_string()) {
        why = "\"key\" must name a key";
        return false;
      }
      std::string name = j["key"].get<std::string>();
      e.key = engine::key_from_name(name);
      if (e.key == engine::Key::Unknown) {
        why = "unknown key " + engine::quote(name);
        return false;
      }
      return read_down();
    }
    case ScriptEvent::Type::Pad: {
      if (!only({"frame", "type", "button", "down", "pad"}) || !read_pad()) return false;
      std::string name = j.contains("button") && j["button"].is_string()
                             ? j["button"].get<std::string>() : std::string();
      e.button = engine::pad_button_from_name(name);
      if (e.button == engine::PadButton::Count) {
        why = "\"button\" must name a game controller's button, not " + engine::quote(name);
        return false;
      }
      return read_down();
    }
    case ScriptEvent::Type::Axis: {
      if (!only({"frame", "type", "axis", "value", "pad"}) || !read_pad()) return false;
      std::string name = j.contains("axis") && j["axis"].is_string()
                             ? j["axis"].get<std::string>() : std::string();
      e.axis = engine::pad_axis_from_name(name);
      if (e.axis == engine::PadAxis::Count) {
        why = "\"axis\" must be leftx or lefty, not " + engine::quote(name);
        return false;
      }
      // The type test has to come first, since get<double>() throws on a value such as a string.
      // Both ends, -1 and 1, are accepted.
      if (!j.contains("value") || !j["value"].is_number() ||
          !std::isfinite(j["value"].get<double>()) || std::fabs(j["value"].get<double>()) > 1) {
        why = "\"value\" must be a number from -1 to 1";
        return false;
      }
      e.value = j["value"].get<double>();
      return true;
    }
    case ScriptEvent::Type::FocusLost:
    case ScriptEvent::Type::End:
      return only({"frame", "type"});
  }
  return false;
}

// The caller must have checked that "record" is present, because indexing a const object with a
// missing key is undefined. Fields are taken in whatever order they come; one that is absent keeps
// its RecordHeader default, and the three required ones are checked after the loop.
bool parse_header(const json& j, RecordHeader& h, std::string& why) {
  int64_t n = 0;
  if (!whole(j["record"], 1, 1, n)) {
    why = "not a recording this game can replay (\"record\" must be 1)";
    return false;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    const json& v = it.value();
    if (k == "record") continue;
    if (k == "seed") {
      // whole() would refuse seeds above the int64_t maximum, while a seed may use all 64 bits, so
      // the sign is tested here instead.
      if (!v.is_number_unsigned() && !(v.is_number_integer() && v.get<int64_t>() >= 0)) {
        why = "\"seed\" must be a whole number of 0 or more";
        return false;
      }
      h.seed = v.get<uint64_t>();
    } else if (k == "window") {
      std::string w = v.is_string() ? v.get<std::string>() : std::string();
      size_t x = w.find('x');
      int64_t width = 0, height = 0;
      bool ok = x != std::string::npos;
      if (ok) {
        // stoll stops at the first character that is no digit, so `used` must cover the whole of
        // each side. For "1280x720", x is 4 and the first call uses 4; the second uses 3, which
        // equals 8 - 4 - 1. "1280 x720" fails because 4 is not 5. A side without digits or too
        // large for the type throws, and the catch turns that into the same error.
        try {
          size_t used = 0;
          width = std::stoll(w.substr(0, x), &used);
          ok = used == x;
          height = std::stoll(w.substr(x + 1), &used);
          ok = ok && used == w.size() - x - 1;
        } catch (...) {
          ok = false;
        }
      }
      if (!ok || width < 16 || height < 16 || width > 16384 || height > 16384) {
        why = "\"window\" must be \"WxH\" with sides from 16 to 16384";
        return false;
      }
      h.width = int(width);
      h.height = int(height);
    } else if (k == "scene") {
      std::string s = v.is_string() ? v.get<std::string>() : std::string();
      if (s != "Startup" && s != "Menu" && s != "Game") {
        why = "\"scene\" must be Startup, Menu or Game";
        return false;
      }
      h.scene = s;
    } else if (k == "settings" || k == "set") {
      // Shared by both fields; `to` is the header's list that receives the pair. Values must fit
      // 32 bits, because they are stored as int.
      auto add = [&](const std::string& key, const json& value, auto& to) {
        int64_t i = 0;
        if (!engine::Settings::valid_key(key) ||
            !whole(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                   i)) {
          why = engine::quote(k) + " holds " + engine::quote(key) + ", which is not a setting key with a whole number";
          return false;
        }
        to.emplace_back(key, int(i));
        return true;
      };
      if (k == "settings") {
        if (!v.is_object()) {
          why = "\"settings\" must be an object of keys and whole numbers";
          return false;
        }
        // Iterating keeps the order of the line, as the ordered json type does not sort its keys.
        for (auto s = v.begin(); s != v.end(); ++s)
          if (!add(s.key(), s.value(), h.settings)) return false;
      } else {
        if (!v.is_array()) {
          why = "\"set\" must be a list of [key, value] pairs";
          return false;
        }
        // A list rather than an object, so that a key set twice keeps both entries in their order;
        // an object would hold one value per key.
        for (const json& pair : v) {
          if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string()) {
            why = "\"set\" must be a list of [key, value] pairs";
            return false;
          }
          if (!add(pair[0].get<std::string>(), pair[1], h.sets)) return false;
        }
      }
    } else if (k == "driver") {
      // Anything but a string becomes "?", which the test below refuses. A run without a driver
      // leaves the field out, as header_line does.
      std::string d = v.is_string() ? v.get<std::string>() : std::string("?");
      if (d != "autopilot" && d != "fuzz" && d != "idle") {
        why = "\"driver\" must be autopilot, fuzz or idle";
        return false;
      }
      h.driver = d;
    } else if (k == "random") {
      // Both numbers may use the full 64 bits, so they are tested as unsigned and not passed
      // through whole(), which stops at the int64_t maximum.
      if (!v.is_array() || v.size() != 2 || !v[0].is_number_unsigned() ||
          !v[1].is_number_unsigned()) {
        why = "\"random\" must be the generator's two whole numbers";
        return false;
      }
      h.random = engine::Random::State{v[0].get<uint64_t>(), v[1].get<uint64_t>()};
    } else if (k == "physics") {
      if (!whole(v, 0, 1000000, n)) {
        why = "\"physics\" must be a whole number of clock ticks";
        return false;
      }
      h.physics = n;
    } else if (k == "safe_area") {
      std::array<int, 4> sides{};
      bool ok = v.is_array() && v.size() == 4;
      // The loop ends at the first bad side, and the array reaches the header only when all four
      // have passed, so a half-filled one is never kept.
      for (size_t i = 0; ok && i < 4; ++i) {
        ok = whole(v[i], 0, 4096, n);
        sides[i] = int(n);
      }
      if (!ok) {
        why = "\"safe_area\" must be four whole numbers of pixels from 0 to 4096";
        return false;
      }
      h.safe_area = sides;
    } else if (k == "check") {
      uint64_t state = 0;
      bool ok = v.is_array() && v.size() == 2 && whole(v[0], 1, int64_t(1) << 40, n) &&
                v[1].is_string() && v[1].get<std::string>().size() == 16;
      // Builds the number four bits at a time, the highest digit first. For "000000000000002a" the
      // zeros leave 0, '2' gives 2 and 'a' gives 2 * 16 + 10 = 42. Capital letters are refused,
      // matching the %016llx that header_line writes; the length test above guarantees that 16
      // digits fill the 64 bits exactly.
      for (size_t i = 0; ok && i < 16; ++i) {
        const char c = v[1].get<std::string>()[i];
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        ok = d >= 0;
        state = state << 4 | uint64_t(d < 0 ? 0 : d);
      }
      if (!ok) {
        why = "\"check\" must be a tick and 16 lower-case hex digits";
        return false;
      }
      h.check = std::pair<int64_t, uint64_t>{n, state};
    } else if (k == "state_every") {
      if (!whole(v, 1, 1000000, n)) {
        why = "\"state_every\" must be a positive whole number";
        return false;
      }
      h.state_every = int(n);
    } else {
      why = "unknown field " + engine::quote(k) + " in the recording's first line";
      return false;
    }
  }
  // Checked after the loop, so a bad or unknown field is reported before a missing one.
  if (!j.contains("seed") || !j.contains("window") || !j.contains("scene")) {
    why = "a recording's first line needs \"seed\", \"window\" and \"scene\"";
    return false;
  }
  return true;
}

// The most a script or recording may hold, and a line of it (a recording's first line holds
// every stored setting): endless input (/dev/zero, a pipe that never ends) is refused there
// instead of filling the memory. A pipe is still read as a file is.
constexpr size_t kMaxScriptBytes = size_t(64) << 20;
constexpr size_t kMaxScriptLine = size_t(4) << 20;

// Lines of a stream, each without its '\n', read in blocks; a line stops growing at
// kMaxScriptLine and the whole at kMaxScriptBytes.
class LineReader {
 public:
  // Keeps a reference, so the stream must outlive the reader.
  explicit LineReader(std::istream& in) : in_(in) {}
  // Returns false only when the stream gives nothing more and no part of a line was found. A last
  // line without '\n' is therefore still returned, while a final '\n' adds no empty line after it.
  // A line may be gathered over several blocks.
  bool next(std::string& line) {
    line.clear();
    too_long_ = false;
    bool any = false;
    for (;;) {
      if (at_ == got_ && !fill()) return any;
      any = true;
      const char* start = block_ + at_;
      const char* nl = static_cast<const char*>(std::memchr(start, '\n', got_ - at_));
      size_t n = nl ? size_t(nl - start) : got_ - at_;
      // A line of exactly kMaxScriptLine bytes still fits. Since nothing is appended beyond the
      // room left, the line never passes the limit; the min keeps the unsigned subtraction from
      // wrapping.
      size_t room = kMaxScriptLine - std::min(kMaxScriptLine, line.size());
      if (n > room) {
        // The position is not advanced here, so another call would start again in the middle of
        // this line. The caller has to stop once too_long() is true.
        too_long_ = true;
        return true;
      }
      line.append(start, n);
      // Steps over the '\n' as well, which is not part of the returned line.
      at_ += n + (nl ? 1 : 0);
      if (nl) return true;
    }
  }
  bool too_long() const { return too_long_; }
  bool too_big() const { return total_ > kMaxScriptBytes; }

 private:
  // The block that takes the total past the limit counts as a failure, so at most one block more
  // than kMaxScriptBytes is ever read. next() may then return a line that was cut short, which is
  // why its caller must ask too_big() before using the text.
  bool fill() {
    if (too_big() || !in_) return false;
    in_.read(block_, sizeof block_);
    // The last block is usually short: read() then sets the stream's fail state, but gcount()
    // still tells how many bytes arrived. Those are used, and the next call ends at the stream
    // test.
    got_ = size_t(in_.gcount());
    at_ = 0;
    total_ += got_;
    return got_ > 0 && !too_big();
  }
  std::istream& in_;
  char block_[64 * 1024];
  size_t at_ = 0, got_ = 0, total_ = 0;
  bool too_long_ = false;
};

// Whether a line nests arrays or objects deeper than any event or first line does: such a line
// is no script, and parsing it would cost memory by the nesting.
bool too_deep(const std::string& text) {
  // Counts brackets outside strings only, so "[[[" inside a quoted name does not matter, and a
  // backslash keeps an escaped quote from ending the string. Sixteen levels pass and the
  // seventeenth is refused; a header's "set" needs three. Unbalanced closing brackets are left for
  // the JSON parser to reject.
  int depth = 0;
  bool in_string = false, escaped = false;
  for (char c : text) {
    if (in_string) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > 16) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

}  // namespace

namespace {

// A script's lines from `in`; `path` names it in the messages.
bool read_script_lines(std::istream& in, const std::string& path, bool need_header, Script& out,
                       std::string& error) {
  // Anything from an earlier read is dropped first. After a failure `out` may hold the lines
  // before the bad one, so it is meaningful only when the result is true.
  out = {};
  auto fail = [&](int line, const std::string& why) {
    error = path + ":" + std::to_string(line) + ": " + why;
    return false;
  };
  std::string text;
  int line = 0;
  int64_t last_frame = 0;
  bool ended = false;
  LineReader lines(in);
  // The size is tested after each read and before the line is used, so a line cut off by the limit
  // is not reported as bad JSON; the loop ends and the size error below is given instead.
  while (lines.next(text) && !lines.too_big()) {
    ++line;
    if (lines.too_long())
      return fail(line, "the line is longer than " + std::to_string(kMaxScriptLine >> 20) +
                            " MB, the most a line may hold");
    // Lets files with "\r\n" line ends through, since LineReader strips only the '\n'.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    // Blank lines are skipped but have been counted, so the numbers in messages match an editor's.
    if (text.find_first_not_of(" \t") == std::string::npos) continue;
    if (too_deep(text)) return fail(line, "not a JSON object");
    // With exceptions turned off, a syntax error comes back as a discarded value.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail(line, "not a JSON object");
    // The "record" key alone marks a header. A second one, or one after an event, is refused,
    // because the header describes how the run starts.
    if (j.contains("record")) {
      if (out.header || !out.events.empty())
        return fail(line, "a recording's first line can only come first");
      RecordHeader h;
      std::string why;
      if (!parse_header(j, h, why)) return fail(line, why);
      out.header = h;
      continue;
    }
    if (need_header && !out.header)
      return fail(line, "a recording begins with its {\"record\":1,...} line");
    ScriptEvent e;
    std::string why;
    if (!parse_event(j, e, why)) return fail(line, why);
    // Comes after parsing, so a malformed line behind the end is reported for its own error first.
    if (ended) return fail(line, "nothing may follow the \"end\" line");
    // Equal frames are allowed, and such events are fed in the order of their lines. A falling
    // frame would break ScriptFeeder, which stops at the first event still to come.
    if (e.frame < last_frame)
      return fail(line, "frame " + std::to_string(e.frame) + " comes after frame " +
                            std::to_string(last_frame) + ": frames may not go backwards");
    last_frame = e.frame;
    ended = e.type == ScriptEvent::Type::End;
    out.events.push_back(e);
  }
  if (lines.too_big()) {
    error = "cannot read " + engine::quote(path) + " (it is larger than " +
            std::to_string(kMaxScriptBytes >> 20) + " MB, the most a script or recording may hold)";
    return false;
  }
  // Reaching the end also leaves the stream in a failed state, so only bad(), a real read error,
  // counts here.
  if (in.bad()) {
    error = "cannot read " + engine::quote(path) + " (" + std::strerror(errno) + ")";
    return false;
  }
  if (need_header && !out.header) return fail(line + 1, "an empty file is not a recording");
  return true;
}

}  // namespace

// Opened as binary so that the bytes arrive unchanged and the size limits count what is in the
// file.
bool read_script(const std::string& path, bool need_header, Script& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    out = {};
    error = "cannot read " + engine::quote(path) + " (" + std::strerror(errno) + ")";
    return false;
  }
  return read_script_lines(in, path, need_header, out, error);
}

bool read_script_text(const std::string& name, const std::string& text, bool need_header,
                      Script& out, std::string& error) {
  std::istringstream in(text);
  return read_script_lines(in, name, need_header, out, error);
}

// Writes what parse_header reads, in a fixed order. Optional fields are left out when they hold
// nothing, so reading the line back gives the defaults for them.
std::string header_line(const RecordHeader& h) {
  ordered j;
  j["record"] = 1;
  j["seed"] = h.seed;
  j["window"] = std::to_string(h.width) + "x" + std::to_string(h.height);
  j["scene"] = h.scene;
  if (h.safe_area) j["safe_area"] = *h.safe_area;
  ordered settings = ordered::object();
  for (auto& [k, v] : h.settings) settings[k] = v;
  j["settings"] = settings;
  if (!h.sets.empty()) {
    ordered sets = ordered::array();
    // Each pair becomes a two-element array such as ["key",5], the form parse_header asks for.
    for (auto& [k, v] : h.sets) sets.push_back({k, v});
    j["set"] = sets;
  }
  if (!h.driver.empty()) j["driver"] = h.driver;
  // 30 is the default in RecordHeader. The two must change together, or a recording that omits the
  // field would be read back with another value.
  if (h.state_every != 30) j["state_every"] = h.state_every;
  if (h.random) j["random"] = {h.random->state, h.random->inc};
  if (h.physics) j["physics"] = *h.physics;
  if (h.check) {
    char hex[17];
    // Zero-padded to the 16 digits parse_header insists on, so 42 becomes 000000000000002a; the
    // 17th byte is the terminator. A string is used because the value needs all 64 bits as
    // written.
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h.check->second));
    j["check"] = {h.check->first, std::string(hex)};
  }
  return j.dump();
}

// Writes for each type just the fields that parse_event allows for it, since an extra one would
// make the line unreadable.
std::string event_line(const ScriptEvent& e) {
  ordered j;
  j["frame"] = e.frame;
  j["type"] = type_name(e.type);
  switch (e.type) {
    case ScriptEvent::Type::Down:
    case ScriptEvent::Type::Move:
    case ScriptEvent::Type::Up:
      j["id"] = e.id;
      j["x"] = e.x;
      j["y"] = e.y;
      break;
    case ScriptEvent::Type::Key:
      j["key"] = engine::key_name(e.key);
      j["down"] = e.down;
      break;
    case ScriptEvent::Type::Pad:
      j["button"] = engine::pad_button_name(e.button);
      j["down"] = e.down;
      if (e.pad != 0) j["pad"] = e.pad;
      break;
    case ScriptEvent::Type::Axis:
      j["axis"] = engine::pad_axis_name(e.axis);
      j["value"] = e.value;
      if (e.pad != 0) j["pad"] = e.pad;
      break;
    default:
      break;
  }
  return j.dump();
}

// An area equal to a default-constructed one counts as none, so the header leaves the field out.
// Sides are rounded to the nearest pixel, 47.6 to 48, so a fractional inset does not come back
// exactly.
std::optional<std::array<int, 4>> safe_area_of(const engine::Platform& platform) {
  const engine::SafeArea s = platform.safe_area();
  if (s == engine::SafeArea{}) return std::nullopt;
  return std::array<int, 4>{int(std::lround(s.left)), int(std::lround(s.top)),
                            int(std::lround(s.right)), int(std::lround(s.bottom))};
}

engine::SafeArea safe_area_from(const std::array<int, 4>& sides) {
  return {float(sides[0]), float(sides[1]), float(sides[2]), float(sides[3])};
}

// Builds the whole text in memory: the header from the state saved at the scene's load, then the
// logged events up to `last`, then an end line. Logged ticks are written unchanged as frames.
std::string scene_recording(const engine::Engine& engine, int64_t last) {
  const engine::SceneLog& log = engine.scene_log();
  const engine::SceneStart& start = log.start();
  RecordHeader h;
  // parse_header requires a seed, so one is always written; the generator's actual place travels
  // in `random`.
  h.seed = 0;
  h.width = int(start.frame_size.x);
  h.height = int(start.frame_size.y);
  h.scene = start.name;
  h.settings = start.settings;
  h.random = start.random;
  h.physics = start.time.physics_backlog();
  h.safe_area = safe_area_of(engine.platform());
  const int64_t checked = link_check_tick(last);
  // A state of 0 means there is nothing to compare, and the recording then carries no check.
  if (const uint64_t state = match_state(engine, checked)) h.check = {{checked, state}};
  std::string out = header_line(h) + "\n";
  // The scene's ticks are the recording's frames: its first tick is frame 1 of the replay.
  const double height = start.frame_size.y;
  auto line = [&](ScriptEvent e) { out += event_line(e) + "\n"; };
  for (const auto& [tick, f] : log.ticks()) {
    // Relies on the log listing its ticks in rising order, which read_script_lines also demands of
    // the frames written here.
    if (tick > last) break;
    for (const engine::PointerInput& p : f.pointers) {
      ScriptEvent e;
      e.frame = tick;
      e.type = p.phase == engine::PointerPhase::Down ? ScriptEvent::Type::Down
               : p.phase == engine::PointerPhase::Move ? ScriptEvent::Type::Move
                                                       : ScriptEvent::Type::Up;
      e.id = p.id;
      e.x = p.position.x;
      // The log counts y up from the bottom, a script down from the top: in a frame 720 high, 100
      // becomes 620. The height is the one from the scene's start, the same that the header's
      // window gives.
      e.y = height - double(p.position.y);
      line(e);
    }
    for (const engine::KeyEvent& k : f.keys) {
      if (k.repeat) continue;
      ScriptEvent e;
      e.frame = tick;
      e.type = ScriptEvent::Type::Key;
      e.key = k.key;
      e.down = k.down;
      line(e);
    }
    for (const engine::PadEvent& p : f.pads) {
      ScriptEvent e;
      e.frame = tick;
      e.pad = p.pad;
      if (p.is_axis) {
        e.type = ScriptEvent::Type::Axis;
        e.axis = p.axis;
        e.value = double(p.value);
      } else {
        e.type = ScriptEvent::Type::Pad;
        e.button = p.button;
        e.down = p.down;
      }
      line(e);
    }
    // Within a tick the events are grouped as pointers, keys, pads and then focus loss, the same
    // order Recorder::frame uses.
    if (f.focus_lost) {
      ScriptEvent e;
      e.frame = tick;
      e.type = ScriptEvent::Type::FocusLost;
      line(e);
    }
  }
  ScriptEvent end;
  // Frame 0 would be refused on reading, so a `last` below 1 still ends at frame 1.
  end.frame = std::max<int64_t>(1, last);
  end.type = ScriptEvent::Type::End;
  line(end);
  return out;
}

// ------------------------------------------------------------------------------- feeding

int64_t ScriptFeeder::end_frame() const {
  // Looking at the last event is enough, since read_script_lines accepts nothing after an end
  // line. Frames begin at 1, so 0 cannot be mistaken for a real end.
  if (!events_.empty() && events_.back().type == ScriptEvent::Type::End)
    return events_.back().frame;
  return 0;
}

void ScriptFeeder::frame(engine::Engine& eng) {
  engine::Input& in = eng.input();
  // Must come before the pushes below, or it would drop the script's own events along with the
  // machine's.
  if (replace_) in.discard_queued();
  // The frame about to run: hooks come before the clock advances.
  const int64_t now = eng.time().frame() + 1;
  const double height = eng.screen_size().y;
  // next_ persists between calls, so each event is pushed once. With the engine's count at 41,
  // `now` is 42 and all events up to frame 42 go in; using <= means an event whose frame has
  // already passed is delivered late instead of blocking those behind it.
  for (; next_ < events_.size() && events_[next_].frame <= now; ++next_) {
    const ScriptEvent& e = events_[next_];
    // Scripts count y down from the top; the engine counts it up from the bottom.
    engine::Vec2 at{float(e.x), float(height - e.y)};
    switch (e.type) {
      case ScriptEvent::Type::Down: in.push_pointer(engine::PointerPhase::Down, e.id, at); break;
      case ScriptEvent::Type::Move: in.push_pointer(engine::PointerPhase::Move, e.id, at); break;
      case ScriptEvent::Type::Up: in.push_pointer(engine::PointerPhase::Up, e.id, at); break;
      case ScriptEvent::Type::Key: in.push_key(e.key, e.down); break;
      case ScriptEvent::Type::Pad: in.push_pad_button(e.button, e.down, e.pad); break;
      case ScriptEvent::Type::Axis: in.push_pad_axis(e.axis, float(e.value), e.pad); break;
      case ScriptEvent::Type::FocusLost: in.push_focus_lost(); break;
      // Pushes nothing: stopping the run is left to whoever asks end_frame().
      case ScriptEvent::Type::End: break;
    }
  }
}

// ------------------------------------------------------------------------------- recording

bool Recorder::open(const std::string& path, std::string* error) { return out_.open(path, error); }

// Does nothing without an open file, so a header sent to a closed recorder is simply dropped.
void Recorder::write(const std::string& line) {
  if (!out_.is_open()) return;
  out_.write(line);
  out_.write("\n");
}

void Recorder::write_header(const RecordHeader& header) { write(header_line(header)); }

void Recorder::frame(engine::Engine& eng) {
  if (!out_.is_open()) return;
  const engine::Input& in = eng.input();
  // Used as it stands, where ScriptFeeder::frame adds 1: this hook runs once the clock has moved
  // on. An event fed while the count was 41 is thus recorded at 42, the frame it named.
  const int64_t frame = eng.time().frame();
  const double height = eng.screen_size().y;
  for (const engine::PointerInput& p : in.pointer_events()) {
    ScriptEvent e;
    e.frame = frame;
    // Any phase other than Down and Move is written as an up. scene_recording maps phases the same
    // way, so both need the same change.
    e.type = p.phase == engine::PointerPhase::Down ? ScriptEvent::Type::Down
             : p.phase == engine::PointerPhase::Move ? ScriptEvent::Type::Move
                                                     : ScriptEvent::Type::Up;
    e.id = p.id;
    e.x = p.position.x;
    // Exact both ways: the replay's height - y gives back the same float.
    e.y = height - double(p.position.y);
    write(event_line(e));
  }
  for (const engine::KeyEvent& k : in.key_events()) {
    // Key repeats change nothing in the game (a held key is held): they are left out.
    if (k.repeat) continue;
    ScriptEvent e;
    e.frame = frame;
    e.type = ScriptEvent::Type::Key;
    e.key = k.key;
    e.down = k.down;
    write(event_line(e));
  }
  for (const engine::PadEvent& p : in.pad_events()) {
    ScriptEvent e;
    e.frame = frame;
    e.pad = p.pad;
    if (p.is_axis) {
      e.type = ScriptEvent::Type::Axis;
      e.axis = p.axis;
      // The float as a double: read back as the same float.
      e.value = double(p.value);
    } else {
      e.type = ScriptEvent::Type::Pad;
      e.button = p.button;
      e.down = p.down;
    }
    write(event_line(e));
  }
  if (in.focus_lost()) {
    ScriptEvent e;
    e.frame = frame;
    e.type = ScriptEvent::Type::FocusLost;
    write(event_line(e));
  }
}

// Closing a recorder that was never opened succeeds. A last_frame of 0 or less writes no end line,
// as such a frame would be refused on reading; a replay then finds no end_frame().
bool Recorder::close(int64_t last_frame, std::string* error) {
  if (!out_.is_open()) return true;
  if (last_frame > 0) {
    ScriptEvent e;
    e.frame = last_frame;
    e.type = ScriptEvent::Type::End;
    write(event_line(e));
  }
  // Write errors surface here, since write() itself reports nothing, so the result has to be
  // checked.
  return out_.commit(error);
}

}  // namespace app
