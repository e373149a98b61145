#include "app/replay_link.h"

#include "engine/link_codec.h"

namespace app {

static constexpr const char* kMark = "#r=";

std::string replay_link(const std::string& base, const std::string& recording) {
  std::string b = base.substr(0, base.find('#'));
  return b + kMark + engine::pack_link_payload(recording);
}

bool is_replay_link(const std::string& text) { return text.find(kMark) != std::string::npos; }

std::optional<std::string> recording_from_link(const std::string& link, std::string* why) {
  size_t at = link.find(kMark);
  if (at == std::string::npos) {
    if (why) *why = "not a replay link (it has no #r=)";
    return std::nullopt;
  }
  std::string payload = link.substr(at + 3);
  // A link pasted from a message may end in white space or carry other fragment fields.
  size_t end = payload.find_first_of("& \t\r\n");
  if (end != std::string::npos) payload.resize(end);
  return engine::unpack_link_payload(payload, why);
}

}  // namespace app
