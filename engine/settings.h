// Stored settings: a persistent store of 32-bit integers by key.
//
// The text is one "key=value" a line ('#' starts a comment); keys the game does not know are
// kept. Every write replaces the whole text atomically (settings_store.h says how the file does
// it), so a crash never leaves half a file.
//
// Damage: a text with lines that are not key=integer pairs is set aside (kept as ".damaged",
// numbered when taken, never over an earlier copy) with a warning; every well-formed line of
// it is kept and written back at once. The copy is made before the write and the damaged file
// stays in place until the write replaces it, so a program stopped at any moment leaves either
// the damaged text (the next start recovers it again, reusing the copy) or the recovered one. A text larger than
// SettingsStore::kMaxBytes is set aside unread. When nothing can be set aside, or the store is
// read-only, the game plays on with the values in memory and never writes over what is there.
//
// Sharing: another program may use the same store at the same time (a second game window).
// Before each write the stored text is read again and only the keys this program has set since
// its last write are put over it, all under the store's lock: so neither program loses the
// other's writes. Re-reading rather than holding a lock for the whole run keeps both games
// playing and storing their choices; the lock is held only for the instant between the read and
// the replacement, so that two writes at the same moment cannot interleave.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/settings_store.h"

namespace engine {

class Log;
class Trace;

class Settings {
 public:
  // An empty path keeps the settings in memory only; otherwise they live in that file.
  Settings(std::filesystem::path file, Log* log, Trace* trace);
  // Settings kept in `store` (null: in memory only).
  Settings(std::unique_ptr<SettingsStore> store, Log* log, Trace* trace);
  ~Settings();

  int get_int(std::string_view key, int default_value = 0) const;
  // A key that is on or off (Muted, LeftHanded, Fullscreen): any value but 0 is on; absent is off.
  bool get_bool(std::string_view key) const { return get_int(key, 0) != 0; }
  void set_int(std::string_view key, int value);
  bool has_key(std::string_view key) const;

  // Runs `change` (its get_int and set_int calls) on what the store holds at this moment, under
  // the store's lock, and writes once at its end: a second program sharing the store cannot
  // come between the read and the write, so a count that both add to keeps both additions, and
  // several keys that belong together are stored together. In memory only, on a scratch copy or
  // when nothing can be written, it just runs `change`.
  void update(const std::function<void()>& change);

  // Every stored key and value, in the order they were first stored.
  const std::vector<std::pair<std::string, int>>& entries() const { return entries_; }
  // Puts a value in place as if it had been read from the file: no trace event, nothing written
  // (a replay restores the settings a recorded run started with).
  void preset(std::string_view key, int value);

  const std::filesystem::path& path() const { return path_; }
  // Where the damaged text was put, when loading found one.
  const std::optional<std::filesystem::path>& damaged_copy() const { return damaged_copy_; }

  // A scratch copy in place of the store: from `entries` on, reads and writes see only it, and
  // nothing is traced or written, until end_scratch() brings back what was stored (a scene run
  // again for a replay changes nothing the player keeps).
  void begin_scratch(std::vector<std::pair<std::string, int>> entries);
  void end_scratch();
  bool scratch() const { return saved_ != nullptr; }

  // Whether writes are traced as "setting" events (on unless switched off).
  void set_tracing(bool on) { tracing_ = on; }

  // The well-formed key=integer lines of a file, read without changing anything: nothing is
  // set aside or warned about, and only a regular file of at most 1 MB is read.
  static std::vector<std::pair<std::string, int>> peek(const std::filesystem::path& file);

  // A key is 1 to 64 letters, digits, '_', '-' or '.'.
  static bool valid_key(std::string_view key);
  // Parses a whole decimal int32 ("-12"); no spaces, no other characters.
  static std::optional<int> parse_int(std::string_view text);

  // The keys and values of a stored text, in order (a later line of a key wins), and the
  // number of the first line that is not a key=integer pair (0 when there is none).
  struct Parsed {
    std::vector<std::pair<std::string, int>> entries;
    int first_bad_line = 0;
  };
  static Parsed parse(std::string_view text);
  static std::string format(const std::vector<std::pair<std::string, int>>& entries);

 private:
  void load();
  // Reads the store again and writes it with this program's pending keys over it.
  bool save();
  // This program's keys set since its last write, put over `entries` (what the store holds).
  void overlay_pending(std::vector<std::pair<std::string, int>>* entries) const;
  // Reads the store (under its lock): what it holds now, after setting aside damage.
  bool read_current(std::vector<std::pair<std::string, int>>* entries, bool at_start);
  // `text`: the damaged text as read (null when it could not be read).
  void set_aside(const std::string& why, const std::string* text, bool recovered_some);
  // The store's lock; false (with one warning a run) when another program kept it too long.
  bool take_lock();
  void warn_locked();
  void replace_entries(std::vector<std::pair<std::string, int>> entries);
  void warn_once(const std::string& text);

  std::filesystem::path path_;
  std::unique_ptr<SettingsStore> store_;
  Log* log_;
  Trace* trace_;
  std::vector<std::pair<std::string, int>> entries_;
  std::unordered_map<std::string, size_t> index_;  // key -> place in entries_
  std::unordered_set<std::string> pending_;        // set since the last write that went through
  std::optional<std::filesystem::path> damaged_copy_;
  // Nothing more is written: the store is read-only, or holds something that must be left.
  bool frozen_ = false;
  bool rewrite_ = false;  // a damaged text was set aside: the store needs writing
  bool warned_ = false;
  bool warned_locked_ = false;
  bool tracing_ = true;
  bool updating_ = false;  // inside update(): set_int writes nothing until its end
  struct Saved {
    std::vector<std::pair<std::string, int>> entries;
    std::unordered_map<std::string, size_t> index;
    std::unordered_set<std::string> pending;
  };
  std::unique_ptr<Saved> saved_;  // what is stored, while a scratch copy stands in
};

}  // namespace engine
