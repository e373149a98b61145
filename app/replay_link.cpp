/*
 * Packs a recording into a link's fragment and takes it out again, and checks that a replayed
 * match is the one recorded. The check compares the state number stored in the header with that of
 * the running match at the same tick. The run's stop condition asks for it when that tick is
 * reached.
 */
#include "app/replay_link.h"

#include "app/input_script.h"
#include "engine/engine.h"
#include "engine/link_codec.h"
#include "match/game_controller.h"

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
  // The 3 is the length of kMark, so the two change together.
  std::string payload = link.substr(at + 3);
  // A link pasted from a message may end in white space or carry other fragment fields.
  size_t end = payload.find_first_of("& \t\r\n");
  if (end != std::string::npos) payload.resize(end);
  return engine::unpack_link_payload(payload, why);
}

uint64_t match_state(const engine::Engine& engine, int64_t tick) {
  // Ticks count from 1, and 0 stands for no state to compare, here as in replay_check_tick.
  if (tick < 1 || !engine.has_active_scene()) return 0;
  auto& scene = const_cast<engine::Engine&>(engine).scene();
  const GameController* game = scene.find_component<GameController>();
  return game ? game->stateAt(tick) : 0;
}

int64_t replay_check_tick(const RecordHeader& header) {
  return header.check ? header.check->first : 0;
}

std::string replay_mismatch(const engine::Engine& engine, const RecordHeader& header) {
  if (!header.check) return "";
  if (match_state(engine, header.check->first) == header.check->second) return "";
  return "it was made by another version of the game";
}

}  // namespace app
