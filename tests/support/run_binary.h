// Runs build/noggin as a child process and collects what it printed.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>
#include <string>
#include <vector>

struct RunResult {
  int status = -1;
  bool timed_out = false;  // killed after its time-out
  bool signalled = false;  // sent RunOptions::signal
  std::string out, err;
  std::vector<std::string> lines() const {
    std::vector<std::string> v;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
  }
};

inline std::string temp_dir(const std::string& tag) {
  static std::atomic<int> counter{0};
  auto p = std::filesystem::temp_directory_path() /
           ("noggin-cli-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(p);
  std::filesystem::create_directories(p);
  return p.string();
}

// A run's own folder under the temporary folder, removed at the end; `dir / "s.ini"` names a
// file in it.
struct RunDir {
  std::string path;
  explicit RunDir(const char* tag) : path(temp_dir(tag)) {}
  ~RunDir() { std::filesystem::remove_all(path); }
  RunDir(const RunDir&) = delete;
  RunDir& operator=(const RunDir&) = delete;
  std::string operator/(const char* name) const { return path + "/" + name; }
};

// The whole-number keys a settings file holds (comments and other lines left out).
inline std::map<std::string, int> stored_ints(const std::string& file) {
  std::map<std::string, int> out;
  std::ifstream in(file);
  for (std::string l; std::getline(in, l);) {
    const size_t eq = l.find('=');
    if (l.empty() || l[0] == '#' || eq == std::string::npos) continue;
    out[l.substr(0, eq)] = std::stoi(l.substr(eq + 1));
  }
  return out;
}

inline std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

struct RunOptions {
  // Wall-clock seconds after which the child is killed (status 128 + SIGKILL, timed_out set).
  double timeout_s = 300;
  // Largest file the child may write, in bytes (a full disk for regular files); -1: no limit.
  long file_size_limit = -1;
  // Largest address space the child may take, in bytes (a machine short of memory); -1: none.
  long memory_limit = -1;
  // Keeps DISPLAY (a windowed run under the test's virtual display).
  bool keep_display = false;
  // Where standard output goes instead of being collected ("/dev/full", say).
  std::string stdout_path;
  std::vector<std::pair<std::string, std::string>> env;
  // Sends `signal` to the child once this many wall-clock seconds have passed; < 0: never.
  double signal_after_s = -1;
  int signal = SIGTERM;
  // Another program to run in the game's place (the ./dev script, say); empty: the game.
  std::string program;
};

// Runs the game with `args` in `cwd`; environment: HOME and XDG data set to `cwd` so that a run
// without --settings never touches the real preference folder. Safe to call from several
// threads at once: everything the child needs is made before it is forked, and the child only
// makes calls that are safe after a fork.
inline RunResult run_noggin(const std::vector<std::string>& args, const std::string& cwd,
                            const RunOptions& options = {}) {
  std::string out_file = cwd + "/.stdout", err_file = cwd + "/.stderr";
  std::vector<std::string> env;
  auto overridden = [&](const std::string& entry) {
    std::string key = entry.substr(0, entry.find('='));
    if (key == "HOME" || key == "XDG_DATA_HOME") return true;
    if (!options.keep_display && (key == "DISPLAY" || key == "WAYLAND_DISPLAY")) return true;
    for (auto& [k, v] : options.env)
      if (k == key) return true;
    return false;
  };
  for (char** e = environ; *e; ++e)
    if (!overridden(*e)) env.emplace_back(*e);
  env.push_back("HOME=" + cwd);
  env.push_back("XDG_DATA_HOME=" + cwd + "/.data");
  for (auto& [k, v] : options.env) env.push_back(k + "=" + v);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string bin = options.program.empty() ? std::string(NOGGIN_BINARY) : options.program;
  std::vector<std::string> argv_copy = args;
  std::vector<char*> argv{bin.data()};
  for (auto& a : argv_copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string out_path = options.stdout_path.empty() ? out_file : options.stdout_path;
  int out_fd = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  int err_fd = ::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  rlimit lim{rlim_t(options.file_size_limit), rlim_t(options.file_size_limit)};
  rlimit mem{rlim_t(options.memory_limit), rlim_t(options.memory_limit)};

  auto started = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    if (out_fd < 0 || err_fd < 0 || chdir(cwd.c_str()) != 0) _exit(127);
    if (dup2(out_fd, 1) < 0 || dup2(err_fd, 2) < 0) _exit(127);
    if (options.file_size_limit >= 0) {
      // Writes past the limit fail with EFBIG, as on a full disk, instead of a signal.
      signal(SIGXFSZ, SIG_IGN);
      setrlimit(RLIMIT_FSIZE, &lim);
    }
    if (options.memory_limit >= 0) setrlimit(RLIMIT_AS, &mem);
    execve(bin.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  if (out_fd >= 0) ::close(out_fd);
  if (err_fd >= 0) ::close(err_fd);
  RunResult r;
  int st = 0;
  for (;;) {
    pid_t done = waitpid(pid, &st, WNOHANG);
    if (done == pid || done < 0) break;
    double waited =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (options.signal_after_s >= 0 && waited > options.signal_after_s && !r.signalled) {
      kill(pid, options.signal);
      r.signalled = true;
    }
    if (options.timeout_s > 0 && waited > options.timeout_s) {
      kill(pid, SIGKILL);
      waitpid(pid, &st, 0);
      r.timed_out = true;
      break;
    }
    usleep(waited < 1 ? 2000 : 20000);
  }
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  r.out = slurp(out_file);
  r.err = slurp(err_file);
  std::filesystem::remove(out_file);
  std::filesystem::remove(err_file);
  return r;
}

// The value of a numeric field in a JSON trace line (first occurrence), or -1.
inline double json_number(const std::string& line, const std::string& key) {
  auto p = line.find("\"" + key + "\":");
  if (p == std::string::npos) return -1;
  return std::stod(line.substr(p + key.size() + 3));
}

inline std::string json_string(const std::string& line, const std::string& key) {
  auto p = line.find("\"" + key + "\":\"");
  if (p == std::string::npos) return {};
  p += key.size() + 4;
  return line.substr(p, line.find('"', p) - p);
}
