// A folder of its own under the system's temporary folder, removed with everything in it at the
// end (also when a test has taken its rights away).
#pragma once

#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace test_support {

class TempDir {
 public:
  // The process id alone does not tell test processes apart in the browser build (it is the
  // same in every one), so a random part joins it, and a name already taken is never reused.
  TempDir() {
    static int n = 0;
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    do {
      path_ = base / ("noggin-test-" + std::to_string(::getpid()) + "-" +
                      std::to_string(rd()) + "-" + std::to_string(++n));
    } while (!std::filesystem::create_directory(path_));
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path file(const char* name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace test_support
