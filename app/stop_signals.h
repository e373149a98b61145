// An interrupt (Ctrl-C), a terminate or a hang-up ends a desktop run as closing its window
// does: at the end of the tick, with every output file written whole. A second one, or one
// that comes while no tick runs, ends the program at once as the system would.
#pragma once

namespace app {

// Catches SIGINT, SIGTERM and SIGHUP from now on (each once).
void catch_stop_signals();
// The signal caught, or 0.
int stop_signal();

}  // namespace app
