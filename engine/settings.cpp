#include "engine/settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/log.h"

namespace engine {

namespace fs = std::filesystem;

Settings::Settings(fs::path file, Log* log, Trace* trace)
    : path_(std::move(file)), log_(log), trace_(trace) {
  if (!path_.empty()) load();
}

bool Settings::valid_key(std::string_view key) {
  if (key.empty() || key.size() > 64) return false;
  for (char c : key) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

std::optional<int> Settings::parse_int(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int value = 0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

static std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

void Settings::load() {
  std::error_code ec;
  if (!fs::exists(path_, ec)) return;
  std::ifstream in(path_, std::ios::binary);
  if (!in) {
    set_aside("it cannot be read");
    return;
  }
  std::ostringstream buf;
  buf << in.rdbuf();
  if (in.bad()) {
    set_aside("it cannot be read");
    return;
  }
  std::string text = buf.str();
  std::vector<std::pair<std::string, int>> parsed;
  std::string_view rest = text;
  int line_no = 0;
  while (!rest.empty()) {
    size_t nl = rest.find('\n');
    std::string_view line = trim(rest.substr(0, nl));
    rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
    ++line_no;
    if (line.empty() || line.front() == '#') continue;
    size_t eq = line.find('=');
    std::string_view key = eq == std::string_view::npos ? line : trim(line.substr(0, eq));
    std::optional<int> value =
        eq == std::string_view::npos ? std::nullopt : parse_int(trim(line.substr(eq + 1)));
    if (!valid_key(key) || !value) {
      set_aside("line " + std::to_string(line_no) + " is not a key=integer pair");
      return;
    }
    bool replaced = false;
    for (auto& e : parsed)
      if (e.first == key) {
        e.second = *value;
        replaced = true;
      }
    if (!replaced) parsed.emplace_back(std::string(key), *value);
  }
  entries_ = std::move(parsed);
  in_sync_ = true;
}

void Settings::set_aside(const std::string& why) {
  std::error_code ec;
  fs::path target = path_;
  target += ".damaged";
  for (int n = 1; fs::exists(target, ec) && n < 1000; ++n) {
    target = path_;
    target += ".damaged." + std::to_string(n);
  }
  fs::rename(path_, target, ec);
  std::string msg = "settings file " + path_.string() + " is damaged (" + why + ")";
  if (ec) {
    msg += "; it could not be moved aside (" + ec.message() + ") and is left as it is";
  } else {
    damaged_copy_ = target;
    msg += "; it was kept as " + target.string();
  }
  msg += "; playing with default settings";
  if (log_) log_->warn(msg);
  entries_.clear();
}

int Settings::get_int(std::string_view key, int default_value) const {
  for (auto& e : entries_)
    if (e.first == key) return e.second;
  return default_value;
}

bool Settings::has_key(std::string_view key) const {
  for (auto& e : entries_)
    if (e.first == key) return true;
  return false;
}

void Settings::preset(std::string_view key, int value) {
  if (!valid_key(key)) return;
  for (auto& e : entries_)
    if (e.first == key) {
      e.second = value;
      return;
    }
  entries_.emplace_back(std::string(key), value);
  in_sync_ = false;
}

void Settings::set_int(std::string_view key, int value) {
  if (!valid_key(key)) {
    if (log_) log_->warn("settings key \"" + std::string(key) + "\" is not valid; not stored");
    return;
  }
  bool found = false;
  bool changed = true;
  for (auto& e : entries_)
    if (e.first == key) {
      changed = e.second != value;
      e.second = value;
      found = true;
    }
  if (!found) entries_.emplace_back(std::string(key), value);
  if (trace_) trace_->emit("setting", {{"key", key}, {"value", value}});
  // The file already holds an unchanged value when the last save went through.
  if (!path_.empty() && (changed || !in_sync_)) in_sync_ = save();
}

static bool write_all(int fd, const std::string& data) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= size_t(n);
  }
  return true;
}

bool Settings::save() {
  std::string data = "# Noggin settings\n";
  for (auto& e : entries_) data += e.first + "=" + std::to_string(e.second) + "\n";

  std::error_code ec;
  fs::path dir = path_.parent_path();
  if (!dir.empty()) fs::create_directories(dir, ec);
  fs::path tmp = path_;
  tmp += ".tmp." + std::to_string(::getpid());
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = fd >= 0 && write_all(fd, data) && ::fsync(fd) == 0;
  if (fd >= 0 && ::close(fd) != 0) ok = false;
  if (ok && ::rename(tmp.c_str(), path_.c_str()) != 0) ok = false;
  if (ok) {
    // Make the rename itself durable.
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
      ::fsync(dfd);
      ::close(dfd);
    }
    return true;
  }
  int err = errno;
  fs::remove(tmp, ec);
  if (!write_failed_warned_ && log_) {
    log_->warn("cannot write settings file " + path_.string() + " (" + std::strerror(err) +
               "); settings are kept for this run only");
    write_failed_warned_ = true;
  }
  return false;
}

}  // namespace engine
