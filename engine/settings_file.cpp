// The settings file on disk (the SettingsFile store).
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/output_file.h"
#include "engine/settings_store.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

const char* kind_of(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISFIFO(mode)) return "a pipe";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a regular file";
}

std::string folder_of(const std::string& file) {
  std::string dir = fs::path(file).parent_path().string();
  return dir.empty() ? "." : dir;
}

// Renames `from` to `to` unless `to` exists; false with errno (EEXIST when it does).
bool rename_keeping(const std::string& from, const std::string& to) {
#if defined(RENAME_NOREPLACE)
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
#endif
  // A file system without it: a second name, then the first one goes.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return true;
  }
  if (errno == EEXIST) return false;
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

// Whether `rest` is "<pid>" or "<pid>.<n>" (what OutputFile adds after ".tmp."); the pid.
bool temp_suffix(std::string_view rest, long* pid) {
  size_t dot = rest.find('.');
  std::string_view first = rest.substr(0, dot);
  auto digits = [](std::string_view s) {
    if (s.empty() || s.size() > 18) return false;
    for (char c : s)
      if (c < '0' || c > '9') return false;
    return true;
  };
  if (!digits(first)) return false;
  if (dot != std::string_view::npos && !digits(rest.substr(dot + 1))) return false;
  *pid = std::stol(std::string(first));
  return true;
}

}  // namespace

SettingsFile::SettingsFile(std::string path) : path_(std::move(path)) {
  target_ = resolve_links(path_);
}

SettingsFile::~SettingsFile() { unlock(); }

std::string SettingsFile::name() const { return quote(path_); }

bool SettingsFile::check(const std::string& path, std::string* error) {
  bool loop = false;
  std::string target = resolve_links(path, &loop);
  if (loop) {
    if (error) *error = "settings file " + quote(path) + " is a loop of symbolic links";
    return false;
  }
  struct stat st {};
  // Absent is fine (it is made at the first write); so is a place that cannot be reached,
  // which only means the settings are kept for the run.
  if (::stat(target.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return true;
  if (error) *error = "settings file " + quote(path) + " is " + kind_of(st.st_mode) + ", not a file";
  return false;
}

SettingsStore::Read SettingsFile::read(std::string* text, std::string* why) {
  text->clear();
  struct stat st {};
  if (::stat(target_.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) return Read::Absent;
    *why = std::strerror(errno);
    return Read::Unreadable;
  }
  if (!S_ISREG(st.st_mode)) {
    *why = std::string("it is ") + kind_of(st.st_mode);
    return Read::NotAFile;
  }
  // Without blocking, and checked again once open: a pipe put in its place meanwhile must not
  // hold the start-up.
  int fd = ::open(target_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT) return Read::Absent;
    *why = std::strerror(errno);
    return Read::Unreadable;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    *why = std::string("it is ") + kind_of(st.st_mode);
    ::close(fd);
    return Read::NotAFile;
  }
  if (size_t(st.st_size) > kMaxBytes) {
    ::close(fd);
    return Read::TooLarge;
  }
  // Read to the end (the file may have grown since), but never more than the limit and one.
  text->resize(kMaxBytes + 1);
  size_t got = 0;
  while (got < text->size()) {
    ssize_t n = ::read(fd, text->data() + got, text->size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      *why = std::strerror(errno);
      ::close(fd);
      text->clear();
      return Read::Unreadable;
    }
    if (n == 0) break;
    got += size_t(n);
  }
  ::close(fd);
  text->resize(got);
  if (got > kMaxBytes) {
    text->clear();
    return Read::TooLarge;
  }
  return Read::Text;
}

SettingsStore::Write SettingsFile::write(const std::string& text, std::string* why) {
  struct stat st {};
  if (::stat(target_.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) {
      *why = "settings file " + name() + " is " + kind_of(st.st_mode) + ", not a file";
      return Write::Failed;
    }
    // Root may write anything: the permission bits say what the file's owner wants.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target_.c_str(), W_OK) != 0)
      return Write::ReadOnly;
  }
  std::error_code ec;
  fs::path dir = fs::path(target_).parent_path();
  if (!dir.empty()) fs::create_directories(dir, ec);
  OutputFile out;
  out.set_durable(true);
  if (!out.open(target_, why)) return Write::Failed;
  out.write(text);
  return out.commit(why) ? Write::Done : Write::Failed;
}

std::optional<std::string> SettingsFile::set_aside(std::string* why) {
  for (int n = 0; n < 1000; ++n) {
    std::string copy = target_ + ".damaged";
    if (n > 0) copy += "." + std::to_string(n);
    if (rename_keeping(target_, copy)) return copy;
    if (errno != EEXIST) {
      *why = std::strerror(errno);
      return std::nullopt;
    }
  }
  *why = "every name from .damaged to .damaged.999 beside it is taken";
  return std::nullopt;
}

// Two programs that share the file take turns through an advisory lock on its folder: the file
// itself is replaced at each write, so a lock on it would be a lock on a file that is gone.
void SettingsFile::lock() {
  if (lock_fd_ >= 0) return;
  lock_fd_ = ::open(folder_of(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock_fd_ < 0) return;  // no folder yet, or not ours to read: go on without
  while (::flock(lock_fd_, LOCK_EX) != 0 && errno == EINTR) {
  }
}

void SettingsFile::unlock() {
  if (lock_fd_ < 0) return;
  ::flock(lock_fd_, LOCK_UN);
  ::close(lock_fd_);
  lock_fd_ = -1;
}

void SettingsFile::tidy() {
  std::string dir = folder_of(target_);
  std::string prefix = fs::path(target_).filename().string() + ".tmp.";
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  while (dirent* e = ::readdir(d)) {
    std::string_view entry = e->d_name;
    long pid = 0;
    if (entry.substr(0, prefix.size()) != prefix || !temp_suffix(entry.substr(prefix.size()), &pid))
      continue;
    // A program still running may be writing it (a copy of ours would be from an earlier
    // program that had our number: this one has not written yet).
#ifdef __EMSCRIPTEN__
    (void)pid;  // a browser runs one program at a time: this one
#else
    bool ours = pid == long(::getpid());
    bool alive = pid > 0 && pid <= 0x7fffffff && (::kill(pid_t(pid), 0) == 0 || errno == EPERM);
    if (alive && !ours) continue;
#endif
    std::string file = dir + "/" + std::string(entry);
    struct stat st {};
    if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(file.c_str());
  }
  ::closedir(d);
}

}  // namespace engine
