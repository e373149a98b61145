// Stored settings: a persistent store of 32-bit integers by key.
//
// The file is plain text, one "key=value" a line ('#' starts a comment). Every write replaces
// the file atomically (temporary file, flush, rename), so a crash never leaves half a file.
// A file that cannot be read or parsed is renamed aside (".damaged", numbered if taken) with a
// warning on the log, and the game goes on with defaults. Keys the game does not know are kept.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Log;
class Trace;

class Settings {
 public:
  // An empty path keeps the settings in memory only.
  Settings(std::filesystem::path file, Log* log, Trace* trace);

  int get_int(std::string_view key, int default_value = 0) const;
  void set_int(std::string_view key, int value);
  bool has_key(std::string_view key) const;

  // Every stored key and value, in the order they were first stored.
  const std::vector<std::pair<std::string, int>>& entries() const { return entries_; }
  // Puts a value in place as if it had been read from the file: no trace event, nothing written
  // (a replay restores the settings a recorded run started with).
  void preset(std::string_view key, int value);

  const std::filesystem::path& path() const { return path_; }
  // Where the damaged file was put, when loading found one.
  const std::optional<std::filesystem::path>& damaged_copy() const { return damaged_copy_; }

  // A key is 1 to 64 letters, digits, '_', '-' or '.'.
  static bool valid_key(std::string_view key);
  // Parses a whole decimal int32 ("-12"); no spaces, no other characters.
  static std::optional<int> parse_int(std::string_view text);

 private:
  void load();
  bool save();
  void set_aside(const std::string& why);

  std::filesystem::path path_;
  Log* log_;
  Trace* trace_;
  std::vector<std::pair<std::string, int>> entries_;
  std::optional<std::filesystem::path> damaged_copy_;
  bool write_failed_warned_ = false;
  bool in_sync_ = false;
};

}  // namespace engine
