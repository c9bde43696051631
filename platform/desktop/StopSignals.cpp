/*
 * The handler only stores a number for the run to poll, and the first signal received wins.
 */
#include "StopSignals.h"

#include <signal.h>

#include <initializer_list>

namespace {

volatile sig_atomic_t stopSignal = 0;

void onStopSignal(int signal) {
    if (stopSignal == 0) stopSignal = signal;
}

}  // namespace

void StopSignals::install() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(signal, &action, nullptr);
}

int StopSignals::received() { return stopSignal; }

// For example, SIGINT (2) gives 130 and SIGTERM (15) gives 143, whatever status was passed.
int StopSignals::exitStatus(int status) { return stopSignal != 0 ? 128 + stopSignal : status; }
