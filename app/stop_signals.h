// An interrupt (Ctrl-C), a terminate, a hang-up or a broken pipe ends a desktop run as closing
// its window does: at the end of the tick (or at once when no tick runs, under the turn card
// or during an instant replay), with every output file written whole. A second interrupt,
// terminate or hang-up, of whatever kind, ends the program at once as the system would, leaving
// no partial file.
#pragma once

namespace app {

// Catches SIGINT, SIGTERM, SIGHUP and SIGPIPE from now on.
void catch_stop_signals();
// The first signal caught, or 0.
int stop_signal();

}  // namespace app
