#include "app/stop_signals.h"

#include <csignal>
#include <initializer_list>

#include "engine/output_file.h"

namespace app {
namespace {

volatile std::sig_atomic_t caught = 0;
volatile std::sig_atomic_t asked = 0;  // an interrupt, a terminate or a hang-up came

extern "C" void on_stop_signal(int sig) {
  // A reader that went away: the run ends as for any signal, but the writes that follow each
  // raise it again (and fail on their own), so it never counts as the second one.
  if (sig == SIGPIPE) {
    if (!caught) caught = sig;
    return;
  }
  if (asked) {
    // A second one, of any kind: the program ends at once, as the system would end it, with no
    // partial file left.
    engine::remove_unfinished_outputs();
    std::signal(sig, SIG_DFL);
    std::raise(sig);  // delivered as the handler returns
    return;
  }
  asked = 1;
  if (!caught) caught = sig;
}

}  // namespace

void catch_stop_signals() {
  struct sigaction sa {};
  sa.sa_handler = on_stop_signal;
  sigemptyset(&sa.sa_mask);
  // Each handler runs with the others held back, so that two at once are taken in turn.
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&sa.sa_mask, sig);
  sa.sa_flags = 0;
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaction(sig, &sa, nullptr);
}

int stop_signal() { return caught; }

}  // namespace app
