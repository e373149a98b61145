// Where the stored settings' text lives. Settings (settings.h) does the parsing, the merging and
// the warnings; a store only reads, writes and sets aside a whole text. SettingsFile is the file
// on disk; a browser keeps the same text in its own storage behind the same interface.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace engine {

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  // More than this is no settings file: it is set aside unread.
  static constexpr size_t kMaxBytes = 1 << 20;

  enum class Read {
    Absent,      // nothing stored yet
    Text,        // *text holds it all
    TooLarge,    // more than kMaxBytes
    Unreadable,  // *why says why
    NotAFile,    // something that is not a settings file took its place: leave it alone
  };
  virtual Read read(std::string* text, std::string* why) = 0;

  enum class Write { Done, ReadOnly, Failed };
  // Replaces the stored text as a whole (all or nothing); *why says why it did not.
  virtual Write write(const std::string& text, std::string* why) = 0;

  // Moves the stored text aside as damaged, never over an earlier copy. Where it went, or
  // nothing with *why.
  virtual std::optional<std::string> set_aside(std::string* why) = 0;
  // Keeps a copy of the stored text (`text`, as read) as damaged and leaves the store as it is,
  // so that what is kept of it can then be written over it: a program stopped between the two
  // leaves the damaged text in place, never nothing. Never over an earlier copy; one that
  // already holds this text (left by a program stopped before its write) is used again.
  virtual std::optional<std::string> keep_copy(const std::string& text, std::string* why) = 0;

  // Held around each read-then-write, so that two programs sharing the store take turns. False
  // when another program held it for longer than kLockWaitMs (or, once that has happened, at
  // that moment): nothing is to be written then.
  static constexpr int kLockWaitMs = 2000;
  virtual bool lock() { return true; }
  virtual void unlock() {}

  // Clears what an earlier program left when it was stopped in the middle of a write.
  virtual void tidy() {}

  // How messages name the store (quoted when it is a path).
  virtual std::string name() const = 0;
};

// The settings file on disk. A symbolic link stays a link (its target is read and replaced,
// through a temporary copy beside the target); a read-only file is never replaced, and a
// replaced file keeps its permissions.
class SettingsFile final : public SettingsStore {
 public:
  explicit SettingsFile(std::string path);
  ~SettingsFile() override;

  // Whether `path` can hold settings: absent, or a regular file (through any links). False with
  // a one-line reason for a folder, a device, a pipe or a loop of links; nothing is touched.
  static bool check(const std::string& path, std::string* error);

  Read read(std::string* text, std::string* why) override;
  Write write(const std::string& text, std::string* why) override;
  std::optional<std::string> set_aside(std::string* why) override;
  std::optional<std::string> keep_copy(const std::string& text, std::string* why) override;
  bool lock() override;
  void unlock() override;
  void tidy() override;
  std::string name() const override;

  // The file that is read and replaced (the link's target for a link).
  const std::string& target() const { return target_; }

 private:
  std::string damaged_name(int n) const;

  std::string path_, target_;
  int lock_fd_ = -1;
  bool lock_waited_out_ = false;  // the last wait ran out: later tries do not wait
};

}  // namespace engine
