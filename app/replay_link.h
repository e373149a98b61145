// A goal's replay as a link: the recording packed into the link's fragment ("#r=..."), so that
// the page (or --replay) plays it with no server in between.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace app {

struct RecordHeader;

// The page opened at a link runs its match unseen up to this many ticks before the recording's
// end, then shows it.
inline constexpr int64_t kLinkShownTicks = 7 * 60;
// The tick whose state a goal's recording carries (RecordHeader::check): the last one the page
// runs unseen, so that a mismatch is found before anything is shown.
inline int64_t link_check_tick(int64_t last) { return last - kLinkShownTicks; }
// How the active scene's match stood at the end of its tick `tick`; 0 when it has no match or
// has not run that tick.
uint64_t match_state(const engine::Engine& engine, int64_t tick);
// Asked once the active scene has run tick `header.check`'s: why the replay is not the match
// its recording was made of, or empty when it is (or carries no check, as links made before
// the check did: they play as they come).
std::string replay_mismatch(const engine::Engine& engine, const RecordHeader& header);
// A replay's scene tick at which replay_mismatch() is to be asked; 0 for none.
int64_t replay_check_tick(const RecordHeader& header);

// Where the page is served by default (./dev web): the start of a link.
inline constexpr const char* kDefaultLinkBase = "http://127.0.0.1:8060/";

// `base` (the page's address, without a fragment) followed by "#r=" and the packed recording.
std::string replay_link(const std::string& base, const std::string& recording);

// Whether a --replay value is a link rather than a file name: it holds "#r=".
bool is_replay_link(const std::string& text);

// The recording a link carries, or nothing with `why` set to one line.
std::optional<std::string> recording_from_link(const std::string& link, std::string* why);

}  // namespace app
