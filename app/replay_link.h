// A goal's replay as a link: the recording packed into the link's fragment ("#r=..."), so that
// the page (or --replay) plays it with no server in between.
#pragma once

#include <optional>
#include <string>

namespace app {

// Where the page is served by default (./dev web): the start of a link.
inline constexpr const char* kDefaultLinkBase = "http://127.0.0.1:8060/";

// `base` (the page's address, without a fragment) followed by "#r=" and the packed recording.
std::string replay_link(const std::string& base, const std::string& recording);

// Whether a --replay value is a link rather than a file name: it holds "#r=".
bool is_replay_link(const std::string& text);

// The recording a link carries, or nothing with `why` set to one line.
std::optional<std::string> recording_from_link(const std::string& link, std::string* why);

}  // namespace app
