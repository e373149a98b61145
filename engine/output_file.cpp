/*
 * Collects output in memory and passes it to a file descriptor, which is either a temporary copy
 * or, for devices, pipes and standard output, the destination itself. open() or open_stdout()
 * comes first, then write(), then commit() or discard(); the destructor discards what was not
 * committed. The first write error stays in errno_ and stops later writes, so a caller may check
 * commit() alone. A table of fixed slots lists the temporary copies for
 * remove_unfinished_outputs(). The text helpers keep messages short and on one line.
 */
#include "engine/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/log.h"

namespace engine {

namespace {

constexpr size_t kBufferSize = 64 * 1024;

// Whether a file of this mode may be replaced: a write bit for someone (root ignores the bits
// when it opens a file, so the bits alone say what the file's owner meant) and the right to
// write it for us.
bool writable(const std::string& path, const struct stat& st) {
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
  return ::access(path.c_str(), W_OK) == 0;
}

// The temporary copies being written, where a signal handler can reach them: fixed slots, each
// claimed and given back through an atomic state (0 free, 1 being filled, 2 holds a path).
constexpr int kSlots = 64;
constexpr size_t kSlotPath = 4096;
struct TempSlot {
  std::atomic<int> state{0};
  char path[kSlotPath];
};
TempSlot temp_slots[kSlots];

// Returns the slot, or -1 when the path with its terminator does not fit or all slots are taken;
// the file is still written then, but remove_unfinished_outputs() will not find it.
int remember_temp(const std::string& path) {
  if (path.size() >= kSlotPath) return -1;
  for (int i = 0; i < kSlots; ++i) {
    // Set anew each round, because a failed exchange overwrites it with the state it found.
    int free = 0;
    if (!temp_slots[i].state.compare_exchange_strong(free, 1)) continue;
    std::memcpy(temp_slots[i].path, path.c_str(), path.size() + 1);
    // Stored only after the copy, so a reader that sees 2 finds a whole path.
    temp_slots[i].state.store(2);
    return i;
  }
  return -1;
}

}  // namespace

void remove_unfinished_outputs() {
  for (TempSlot& s : temp_slots)
    if (s.state.load() == 2) ::unlink(s.path);
}

void OutputFile::forget_temp() {
  if (slot_ >= 0) temp_slots[slot_].state.store(0);
  slot_ = -1;
  temp_.clear();
}

std::string quote(std::string_view text) {
  // A message never echoes a huge value whole: its start and its end, cut with an ellipsis.
  constexpr size_t kHead = 160, kTail = 40;
  std::string out;
  if (text.size() <= kHead + kTail + 40) {
    append_json_string(out, text);
    return out;
  }
  // Cut between characters, not inside one (UTF-8 continuation bytes are 10xxxxxx).
  auto boundary = [&](size_t at) {
    while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xc0) == 0x80) --at;
    return at;
  };
  // Both cuts move back to the start of a character. If a two-byte character starts at byte 159,
  // the head ends before it; at the tail, a character that would be split is kept whole.
  size_t head = boundary(kHead), tail = boundary(text.size() - kTail);
  append_json_string(out, text.substr(0, head));
  // Drops the closing quote here and the opening quote of the tail below, so the two parts read as
  // one string.
  out.pop_back();
  out += "\xe2\x80\xa6";  // an ellipsis, in UTF-8
  std::string end;
  append_json_string(end, text.substr(tail));
  out += end.substr(1);
  return out;
}

std::string one_line(std::string_view text) {
  bool clean = true;
  // Unsigned, so that UTF-8 bytes of 0x80 and above do not compare as less than 0x20.
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7f) clean = false;
  if (clean) return std::string(text);
  std::string out;
  for (unsigned char c : text) {
    if (c >= 0x20 && c != 0x7f) {
      out += char(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    }
  }
  return out;
}

std::string resolve_links(const std::string& path, bool* loop) {
  namespace fs = std::filesystem;
  if (loop) *loop = false;
  fs::path p = path;
  // Follows at most 40 links; a chain that long counts as a loop. A path that does not exist is no
  // link either, so a link to a file yet to be made gives that file's path.
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(p, ec))) return p.string();
    fs::path next = fs::read_symlink(p, ec);
    if (ec) return p.string();
    // A relative link counts from the folder it is in: /a/b/link holding ../c leads to /a/b/../c.
    p = next.is_absolute() ? next : p.parent_path() / next;
  }
  if (loop) *loop = true;
  return path;
}

OutputFile::~OutputFile() { discard(); }

OutputFile& OutputFile::operator=(OutputFile&& other) noexcept {
  if (this == &other) return *this;
  discard();
  fd_ = std::exchange(other.fd_, -1);
  owns_fd_ = std::exchange(other.owns_fd_, false);
  direct_ = other.direct_;
  durable_ = other.durable_;
  errno_ = other.errno_;
  path_ = std::move(other.path_);
  target_ = std::move(other.target_);
  // Exchanged, not just moved, so that the source is certain to hold no path: otherwise its
  // discard() could unlink the copy that now belongs to this object.
  temp_ = std::exchange(other.temp_, std::string());
  slot_ = std::exchange(other.slot_, -1);
  buffer_ = std::exchange(other.buffer_, std::string());
  return *this;
}

std::string OutputFile::reason(const char* what) const {
  std::string name = path_ == "-" ? std::string("standard output") : quote(path_);
  return std::string("cannot write ") + name + " (" + what + ")";
}

bool OutputFile::open(const std::string& path, std::string* error) {
  discard();
  path_ = path;
  errno_ = 0;
  auto fail = [&](const char* what) {
    if (error) *error = reason(what);
    return false;
  };
  bool loop = false;
  target_ = resolve_links(path, &loop);
  if (loop) return fail("a loop of symbolic links");
  struct stat st {};
  bool exists = ::stat(target_.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) return fail(std::strerror(errno));
  if (exists && S_ISDIR(st.st_mode)) return fail("it is a folder");
  if (exists && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
    // A device or a pipe: nothing to rename over, so write it as it is.
    fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
    if (fd_ < 0) return fail(std::strerror(errno));
    owns_fd_ = true;
    direct_ = true;
    return true;
  }
  if (exists && !S_ISREG(st.st_mode)) return fail("it is not a regular file");
  // Checked here because rename() asks for rights on the folder, not on the file it replaces.
  if (exists && !writable(target_, st)) return fail("it is read-only");

  static std::atomic<int> counter{0};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_ = target_ + ".tmp." + std::to_string(::getpid());
    // The counter is shared by all outputs of the process: the first name ends in the process id,
    // later ones add .1, .2 and so on. O_EXCL refuses a name already present, and only that error
    // leads to another try.
    int n = counter++;
    if (n > 0) temp_ += "." + std::to_string(n);
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0 || errno != EEXIST) break;
  }
  if (fd_ < 0) {
    int err = errno;
    // Cleared so that a later discard() does not unlink a file this object did not create.
    temp_.clear();
    return fail(std::strerror(err));
  }
  slot_ = remember_temp(temp_);
  // A replaced file keeps its permissions.
  if (exists) ::fchmod(fd_, st.st_mode & 07777);
  owns_fd_ = true;
  direct_ = false;
  return true;
}

void OutputFile::open_stdout() {
  discard();
  path_ = "-";
  target_.clear();
  errno_ = 0;
  fd_ = STDOUT_FILENO;
  // Keeps commit() and discard() from closing standard output.
  owns_fd_ = false;
  direct_ = true;
}

bool OutputFile::write_out(const char* p, size_t n) {
  while (n > 0 && errno_ == 0) {
    ssize_t w = ::write(fd_, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      errno_ = errno;
    } else if (w == 0) {
      // Treated as an error, since trying again might never get any further.
      errno_ = EIO;
    } else {
      p += w;
      n -= size_t(w);
    }
  }
  return errno_ == 0;
}

bool OutputFile::write(std::string_view data) {
  if (fd_ < 0 || errno_) return false;
  buffer_.append(data);
  if (buffer_.size() >= kBufferSize) return flush();
  return true;
}

bool OutputFile::flush() {
  if (fd_ < 0) return false;
  bool ok = errno_ == 0 && write_out(buffer_.data(), buffer_.size());
  // Emptied on failure too; the error stays in errno_ for commit() to report.
  buffer_.clear();
  return ok;
}

bool OutputFile::commit(std::string* error) {
  if (fd_ < 0) {
    if (error) *error = reason("it was not opened");
    return false;
  }
  flush();
  // The data goes to the disk before the rename, so that after a crash the target's name does not
  // stand for a file whose contents never arrived.
  if (durable_ && errno_ == 0 && !direct_ && ::fsync(fd_) != 0) errno_ = errno;
  // Some file systems report a failed write only at close, so this must come before the rename.
  if (owns_fd_ && ::close(fd_) != 0 && errno_ == 0) errno_ = errno;
  fd_ = -1;
  owns_fd_ = false;
  if (errno_ == 0 && !direct_ && ::rename(temp_.c_str(), target_.c_str()) != 0) errno_ = errno;
  if (errno_ != 0) {
    if (!temp_.empty()) ::unlink(temp_.c_str());
    forget_temp();
    if (error) *error = reason(std::strerror(errno_));
    return false;
  }
  // Given up only after the rename, so the copy stays listed for as long as it exists under its
  // temporary name.
  forget_temp();
  if (durable_ && !direct_) {
    // The rename itself reaches the disk with its folder.
    std::string dir = std::filesystem::path(target_).parent_path().string();
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
      ::fsync(dfd);
      ::close(dfd);
    }
  }
  return true;
}

// May be called at any time and more than once: after a commit there is no descriptor or temporary
// path left to act on.
void OutputFile::discard() {
  if (fd_ >= 0 && owns_fd_) ::close(fd_);
  fd_ = -1;
  owns_fd_ = false;
  buffer_.clear();
  if (!temp_.empty()) ::unlink(temp_.c_str());
  forget_temp();
}

bool write_whole_file(const std::string& path, std::string_view data, std::string* error) {
  OutputFile out;
  if (!out.open(path, error)) return false;
  // The result can be ignored, as commit() fails with the same error.
  out.write(data);
  return out.commit(error);
}

}  // namespace engine
