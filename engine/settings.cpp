#include "engine/settings.h"

#include <charconv>
#include <fstream>

#include "engine/log.h"
#include "engine/output_file.h"

namespace engine {

namespace fs = std::filesystem;

Settings::Settings(fs::path file, Log* log, Trace* trace)
    : Settings(file.empty() ? nullptr : std::make_unique<SettingsFile>(file.string()), log, trace) {
  // The delegated constructor has already run load() by now, so path_ is still empty while
  // loading; messages made there name the file through store_->name().
  path_ = std::move(file);
}

Settings::Settings(std::unique_ptr<SettingsStore> store, Log* log, Trace* trace)
    : store_(std::move(store)), log_(log), trace_(trace) {
  load();
}

Settings::~Settings() = default;

// None of the accepted characters is '=', '#', a blank or a line break, so a valid key written by
// format is read back by parse as the same key.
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
  // from_chars stops at the first character it cannot use, so "12x" parses as 12 with the pointer
  // short of the end and is refused here. A number outside int's range, such as 2147483648, comes
  // back as an error code.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// Removing '\r' lets text with CRLF line ends parse like text with plain '\n'.
static std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

Settings::Parsed Settings::parse(std::string_view text) {
  Parsed out;
  std::unordered_map<std::string_view, size_t> at;
  std::string_view rest = text;
  // An editor's byte-order mark is not part of the first key.
  if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
  int line_no = 0;
  while (!rest.empty()) {
    // A line ends at "\n", "\r\n" or a lone "\r" (as some editors still write).
    size_t nl = rest.find_first_of("\r\n");
    std::string_view line = trim(rest.substr(0, nl));
    size_t next = nl == std::string_view::npos ? rest.size()
                  : nl + (rest[nl] == '\r' && nl + 1 < rest.size() && rest[nl + 1] == '\n' ? 2 : 1);
    rest.remove_prefix(next);
    ++line_no;
    if (line.empty() || line.front() == '#') continue;
    size_t eq = line.find('=');
    std::string_view key = eq == std::string_view::npos ? line : trim(line.substr(0, eq));
    std::optional<int> value =
        eq == std::string_view::npos ? std::nullopt : parse_int(trim(line.substr(eq + 1)));
    if (!valid_key(key) || !value) {
      if (!out.first_bad_line) out.first_bad_line = line_no;
      continue;
    }
    auto [it, fresh] = at.emplace(key, out.entries.size());
    if (fresh)
      out.entries.emplace_back(std::string(key), *value);
    else
      out.entries[it->second].second = *value;
  }
  return out;
}

// Comments from an earlier text are not carried over, since parse drops them; only this heading is
// written. It starts with '#', so parse skips it.
std::string Settings::format(const std::vector<std::pair<std::string, int>>& entries) {
  std::string data = "# Noggin settings\n";
  for (auto& [key, value] : entries) {
    data += key;
    data += '=';
    data += std::to_string(value);
    data += '\n';
  }
  return data;
}

// Positions in index_ are only good for the list they were made from, so both are replaced
// together.
void Settings::replace_entries(std::vector<std::pair<std::string, int>> entries) {
  entries_ = std::move(entries);
  index_.clear();
  index_.reserve(entries_.size());
  for (size_t i = 0; i < entries_.size(); ++i) index_[entries_[i].first] = i;
}

// Failed writes can recur with each set_int; the flag keeps the log to one such message.
void Settings::warn_once(const std::string& text) {
  if (warned_) return;
  warned_ = true;
  if (log_) log_->warn(text);
}

void Settings::set_aside(const std::string& why, const std::string* text, bool recovered_some) {
  std::string problem;
  // With keys to keep, the damaged text stays in place until they are written over it (a copy
  // of it is kept first): a program stopped in between leaves it to the next start, which finds
  // every key again. With none, it simply moves aside.
  std::optional<std::string> copy = text && recovered_some ? store_->keep_copy(*text, &problem)
                                                           : store_->set_aside(&problem);
  if (copy && damaged_copy_ && *damaged_copy_ == *copy) {
    rewrite_ = true;  // already kept and warned about: it still needs writing
    return;
  }
  std::string msg = "settings file " + store_->name() + " is damaged (" + why + ")";
  if (!copy) {
    // Writing now would destroy the only copy of what the player had.
    frozen_ = true;
    msg += "; it could not be set aside (" + problem +
           ") and is left as it is; settings are kept for this run only";
  } else {
    damaged_copy_ = *copy;
    rewrite_ = true;
    msg += "; it was kept as " + quote(*copy);
    msg += recovered_some ? "; its well-formed settings are kept" : "; playing with default settings";
  }
  if (log_) log_->warn(msg);
}

bool Settings::read_current(std::vector<std::pair<std::string, int>>* entries, bool at_start) {
  std::string text, why;
  entries->clear();
  switch (store_->read(&text, &why)) {
    case SettingsStore::Read::Absent:
      return true;
    case SettingsStore::Read::Text: {
      Parsed p = parse(text);
      *entries = std::move(p.entries);
      if (p.first_bad_line == 0) return true;
      set_aside("line " + std::to_string(p.first_bad_line) + " is not a key=integer pair", &text,
                !entries->empty());
      return !frozen_;
    }
    case SettingsStore::Read::TooLarge:
      set_aside("it is larger than " + std::to_string(SettingsStore::kMaxBytes >> 20) + " MB",
                nullptr, false);
      return !frozen_;
    case SettingsStore::Read::Unreadable:
      set_aside("it cannot be read: " + why, nullptr, false);
      return !frozen_;
    case SettingsStore::Read::NotAFile:
      frozen_ = true;
      if (log_) {
        log_->warn("settings file " + store_->name() + " cannot be used (" + why +
                   "); it is left as it is and settings are kept for this run only");
      }
      // Whatever this run had stays in force.
      if (!at_start) *entries = entries_;
      return false;
  }
  return false;
}

bool Settings::take_lock() {
  if (store_->lock()) return true;
  warn_locked();
  return false;
}

void Settings::warn_locked() {
  if (warned_locked_) return;
  warned_locked_ = true;
  if (log_) {
    log_->warn("settings file " + store_->name() + ": its folder was locked by another program for " +
               std::to_string(SettingsStore::kLockWaitMs / 1000) +
               " s; settings are kept in memory and stored once it is free");
  }
}

void Settings::load() {
  if (!store_) return;
  store_->tidy();
  // Without the lock the file is still read (it is only ever replaced whole), but nothing is
  // set aside or written: another program may be in the middle of that.
  bool locked = take_lock();
  std::vector<std::pair<std::string, int>> current;
  if (!locked) {
    std::string text, why;
    if (store_->read(&text, &why) == SettingsStore::Read::Text) current = parse(text).entries;
    replace_entries(std::move(current));
    return;
  }
  bool usable = read_current(&current, true);
  replace_entries(std::move(current));
  // What was kept from a damaged text goes back where it was, whole.
  if (usable && rewrite_ && !entries_.empty()) {
    std::string why;
    if (store_->write(format(entries_), &why) == SettingsStore::Write::Done) {
      rewrite_ = false;
    } else {
      for (auto& e : entries_) pending_.insert(e.first);
    }
  }
  store_->unlock();
}

// What the store holds, with this program's own changes over it, in this program's order for
// keys it adds.
void Settings::overlay_pending(std::vector<std::pair<std::string, int>>* entries) const {
  std::unordered_map<std::string, size_t> at;
  for (size_t i = 0; i < entries->size(); ++i) at[(*entries)[i].first] = i;
  for (auto& [key, value] : entries_) {
    // The walk goes over entries_ because pending_ has no order. With a=1, b=2 stored and b=5, c=7
    // pending, the result is a=1, b=5, c=7.
    if (!pending_.count(key)) continue;
    auto [it, fresh] = at.emplace(key, entries->size());
    if (fresh)
      entries->emplace_back(key, value);
    else
      (*entries)[it->second].second = value;
  }
}

void Settings::update(const std::function<void()>& change) {
  if (!store_ || frozen_ || saved_ || updating_) {
    change();
    return;
  }
  // Held from the read to the write (save() takes the lock it already has, and lets it go).
  if (!take_lock()) {
    // What is in memory now is what the change builds on; it is stored at a later write.
    updating_ = true;
    change();
    updating_ = false;
    return;
  }
  std::vector<std::pair<std::string, int>> current;
  if (read_current(&current, false)) {
    overlay_pending(&current);
    replace_entries(std::move(current));
  }
  updating_ = true;
  change();
  updating_ = false;
  save();
  store_->unlock();
}

bool Settings::save() {
  if (!store_ || frozen_) return false;
  if (!take_lock()) return false;  // kept pending for a later write
  std::vector<std::pair<std::string, int>> merged;
  if (!read_current(&merged, false)) {
    store_->unlock();
    return false;
  }
  std::vector<std::pair<std::string, int>> before = merged;
  overlay_pending(&merged);
  bool ok = true;
  // A text just set aside is gone from the store: what was kept of it goes back too.
  if (merged != before || rewrite_) {
    std::string why;
    switch (store_->write(format(merged), &why)) {
      case SettingsStore::Write::Done:
        break;
      case SettingsStore::Write::ReadOnly:
        frozen_ = true;
        warn_once("settings file " + store_->name() +
                  " is read-only; it is left as it is and settings are kept for this run only");
        ok = false;
        break;
      case SettingsStore::Write::Failed:
        warn_once(why + "; settings are kept for this run only");
        ok = false;
        break;
    }
  }
  store_->unlock();
  if (!ok) return false;
  rewrite_ = false;
  replace_entries(std::move(merged));
  pending_.clear();
  return true;
}

int Settings::get_int(std::string_view key, int default_value) const {
  auto it = index_.find(std::string(key));
  return it == index_.end() ? default_value : entries_[it->second].second;
}

bool Settings::has_key(std::string_view key) const { return index_.count(std::string(key)) > 0; }

// The key is not marked pending, so this call alone gives save nothing to write.
void Settings::preset(std::string_view key, int value) {
  if (!valid_key(key)) return;
  std::string k(key);
  auto [it, fresh] = index_.emplace(k, entries_.size());
  if (fresh)
    entries_.emplace_back(std::move(k), value);
  else
    entries_[it->second].second = value;
}

void Settings::set_int(std::string_view key, int value) {
  if (!valid_key(key)) {
    if (log_) log_->warn("settings key " + quote(key) + " is not valid; not stored");
    return;
  }
  std::string k(key);
  // The list's size is the place a new key will get, so the index entry is made before the value
  // is appended; for a known key, emplace changes nothing and returns its existing place.
  auto [it, fresh] = index_.emplace(k, entries_.size());
  if (fresh)
    entries_.emplace_back(k, value);
  else
    entries_[it->second].second = value;
  if (saved_) return;  // a scratch copy: nothing traced, nothing written
  pending_.insert(std::move(k));
  if (trace_ && tracing_) trace_->emit("setting", {{"key", key}, {"value", value}});
  // The result is not needed: when the write fails, the value stays in memory and its key stays
  // pending.
  if (!updating_) save();
}

void Settings::begin_scratch(std::vector<std::pair<std::string, int>> entries) {
  // Starting again during a scratch run replaces only the scratch values; the stored ones set
  // apart the first time are kept.
  if (!saved_) {
    saved_ = std::make_unique<Saved>();
    saved_->entries = std::move(entries_);
    saved_->index = std::move(index_);
    saved_->pending = std::move(pending_);
  }
  entries_.clear();
  index_.clear();
  pending_.clear();
  for (auto& [k, v] : entries) {
    auto [it, fresh] = index_.emplace(k, entries_.size());
    if (fresh)
      entries_.emplace_back(k, v);
    else
      entries_[it->second].second = v;
  }
}

void Settings::end_scratch() {
  if (!saved_) return;
  entries_ = std::move(saved_->entries);
  index_ = std::move(saved_->index);
  pending_ = std::move(saved_->pending);
  saved_.reset();
}

std::vector<std::pair<std::string, int>> Settings::peek(const fs::path& file) {
  std::error_code ec;
  if (file.empty() || !fs::is_regular_file(file, ec) || fs::file_size(file, ec) > SettingsStore::kMaxBytes ||
      ec)
    return {};
  std::ifstream in(file, std::ios::binary);
  std::string text(SettingsStore::kMaxBytes + 1, '\0');
  in.read(text.data(), std::streamsize(text.size()));
  text.resize(size_t(in.gcount()));
  if (text.size() > SettingsStore::kMaxBytes) return {};
  return parse(text).entries;
}

}  // namespace engine
