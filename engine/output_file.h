// Files the program writes for its user (the trace, screenshots, the art sheet, recordings):
// either the whole file or none of it.
//
// A new or regular file is written beside its target (a temporary copy in the same folder, so
// that the rename stays on one file system) and renamed over the target only when everything
// was written; a failure, or a run that gives up, leaves the target as it was and no temporary
// copy. A symbolic link stays a link: its target is what gets replaced. A device or a pipe
// (/dev/null, /dev/full, a FIFO another program reads) cannot be replaced and is written
// straight, every write checked. A folder is refused when the file is opened, so that a bad
// path fails before the run rather than after it.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace engine {

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  OutputFile(OutputFile&& other) noexcept { *this = std::move(other); }
  OutputFile& operator=(OutputFile&& other) noexcept;
  ~OutputFile();

  // Opens `path` for writing; false with a one-line reason (the path quoted) in *error.
  bool open(const std::string& path, std::string* error);
  // Writes to standard output instead (straight, every write checked; never closed).
  void open_stdout();
  bool is_open() const { return fd_ >= 0; }
  const std::string& path() const { return path_; }

  // Buffers `data`; false once any write has failed (later writes are dropped).
  bool write(std::string_view data);
  // Hands what is buffered to the file.
  bool flush();
  bool failed() const { return errno_ != 0; }
  // Also makes the file and its rename durable (flushed to the disk) at commit: for files the
  // program reads back, like the stored settings.
  void set_durable(bool on) { durable_ = on; }

  // Writes what is left, closes and renames the copy over the target. False with a one-line
  // reason when anything failed, in which case the target is left as it was.
  bool commit(std::string* error);
  // Gives up: closes and removes the temporary copy; the target is left as it was.
  void discard();

 private:
  bool write_out(const char* p, size_t n);
  std::string reason(const char* what) const;

  void forget_temp();

  int fd_ = -1;
  int slot_ = -1;  // where remove_unfinished_outputs() finds temp_
  bool owns_fd_ = false;
  bool direct_ = false;  // a device, a pipe or standard output: no temporary copy
  bool durable_ = false;
  int errno_ = 0;        // the first error met
  std::string path_;     // as given
  std::string target_;   // what gets replaced (the link's target for a link)
  std::string temp_;
  std::string buffer_;
};

// Removes the temporary copy of every output file still being written. Safe in a signal
// handler (it only unlinks): a program ended at once by a second signal leaves no partial file.
void remove_unfinished_outputs();

// Writes the whole of `data` to `path` through an OutputFile; false with a reason.
bool write_whole_file(const std::string& path, std::string_view data, std::string* error);

// `text` in double quotes, with quotes, backslashes and control characters (a newline, say)
// escaped, so that a message holding it stays on one line.
// A text over 240 bytes keeps its first 160 and last 40, with an ellipsis between.
std::string quote(std::string_view text);
// `text` with every control character escaped as quote() does, without the quotes: a message
// printed on one line stays one line whatever it holds.
std::string one_line(std::string_view text);

// The target a chain of symbolic links ends at (the path itself when it is no link); the path
// as given when a link cannot be read. Sets *loop when the chain does not end.
std::string resolve_links(const std::string& path, bool* loop = nullptr);

}  // namespace engine
