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

bool same_text(const std::string& file, const std::string& text) {
  int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  std::string got(text.size() + 1, '\0');
  size_t have = 0;
  while (have < got.size()) {
    ssize_t n = ::read(fd, got.data() + have, got.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    have += size_t(n);
  }
  ::close(fd);
  return have == text.size() && got.compare(0, have, text) == 0;
}

void sync_folder(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Writes `text` as the new file `to` (never over one there: false with errno EEXIST), whole or
// not at all: through a temporary copy named as tidy() clears them (`stem`.tmp.<pid>.<n>).
bool write_new(const std::string& stem, const std::string& to, const std::string& text,
               std::string* why) {
  std::string temp;
  int fd = -1;
  for (int n = 1; n < 100 && fd < 0; ++n) {
    temp = stem + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(1000 + n);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    *why = std::strerror(errno);
    return false;
  }
  size_t done = 0;
  int err = 0;
  while (done < text.size() && !err) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) err = n < 0 ? errno : EIO;
    else done += size_t(n);
  }
  if (!err && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && !err) err = errno;
  if (!err && rename_keeping(temp, to)) return true;
  if (!err) err = errno;
  ::unlink(temp.c_str());
  errno = err;
  *why = std::strerror(err);
  return false;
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

std::string SettingsFile::damaged_name(int n) const {
  std::string copy = target_ + ".damaged";
  if (n > 0) copy += "." + std::to_string(n);
  return copy;
}

std::optional<std::string> SettingsFile::set_aside(std::string* why) {
  for (int n = 0; n < 1000; ++n) {
    std::string copy = damaged_name(n);
    if (rename_keeping(target_, copy)) return copy;
    if (errno != EEXIST) {
      *why = std::strerror(errno);
      return std::nullopt;
    }
  }
  *why = "every name from .damaged to .damaged.999 beside it is taken";
  return std::nullopt;
}

std::optional<std::string> SettingsFile::keep_copy(const std::string& text, std::string* why) {
  struct stat here {};
  const bool present = ::stat(target_.c_str(), &here) == 0;
  for (int n = 0; n < 1000; ++n) {
    std::string copy = damaged_name(n);
    struct stat st {};
    if (::lstat(copy.c_str(), &st) == 0) {
      if (present && st.st_dev == here.st_dev && st.st_ino == here.st_ino) return copy;
      if (S_ISREG(st.st_mode) && size_t(st.st_size) == text.size() && same_text(copy, text))
        return copy;
      continue;
    }
    if (errno != ENOENT) {
      *why = std::strerror(errno);
      return std::nullopt;
    }
    // A second name for the file as it is; where the file system has none, a copy of its text.
    bool kept = present && ::link(target_.c_str(), copy.c_str()) == 0;
    if (!kept && errno == EEXIST) continue;
    if (!kept && !write_new(target_, copy, text, why)) {
      if (errno == EEXIST) continue;
      return std::nullopt;
    }
    // On the disk before anything is written over the file.
    sync_folder(folder_of(target_));
    return copy;
  }
  *why = "every name from .damaged to .damaged.999 beside it is taken";
  return std::nullopt;
}

// Two programs that share the file take turns through an advisory lock on its folder: the file
// itself is replaced at each write, so a lock on it would be a lock on a file that is gone.
// Another program that holds it for long (stopped in a debugger, say) must not hold this one:
// the wait is bounded, and once it has run out later tries do not wait until one succeeds.
bool SettingsFile::lock() {
  if (lock_fd_ >= 0) return true;
  lock_fd_ = ::open(folder_of(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock_fd_ < 0) return true;  // no folder yet, or not ours to read: go on without
  const int tries = lock_waited_out_ ? 1 : kLockWaitMs / 10 + 1;
  for (int i = 0; i < tries; ++i) {
    if (::flock(lock_fd_, LOCK_EX | LOCK_NB) == 0) {
      lock_waited_out_ = false;
      return true;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) break;  // no locks here: go on without
    if (i + 1 < tries) ::usleep(10000);
  }
  bool held_by_other = errno == EWOULDBLOCK || errno == EINTR;
  ::close(lock_fd_);
  lock_fd_ = -1;
  if (!held_by_other) return true;
  lock_waited_out_ = true;
  return false;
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
