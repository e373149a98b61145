// What the tests that run the binary read back: a trace's events and the files a run left.
#pragma once

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace cli {

// The trace's events named `name` (every one when it is empty), in order.
inline std::vector<nlohmann::json> events(const std::string& trace, const std::string& name = {}) {
  std::vector<nlohmann::json> v;
  std::istringstream in(trace);
  for (std::string l; std::getline(in, l);) {
    nlohmann::json j = nlohmann::json::parse(l);
    if (name.empty() || j["event"] == name) v.push_back(j);
  }
  return v;
}

// Every file below `dir`, as a path from it, sorted.
inline std::vector<std::string> files_in(const std::string& dir) {
  std::vector<std::string> out;
  for (auto& e : std::filesystem::recursive_directory_iterator(dir))
    if (!e.is_directory()) out.push_back(e.path().lexically_relative(dir).string());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace cli
