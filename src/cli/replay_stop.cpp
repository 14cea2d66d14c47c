/*
 * Keeps the first stop reason in a process-wide sig_atomic_t that the handlers, outputClosed and
 * the capture reader share; a ReplayStop object installs the handlers and ignores SIGPIPE for its
 * lifetime, then puts back the former actions saved in gFormer and gFormerPipe.
 */
#include "cli/replay_stop.h"

namespace vitrolux {

namespace {

volatile std::sig_atomic_t gStopSignal = 0;
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction gFormer[3];
struct sigaction gFormerPipe;

extern "C" void onStopSignal(int sig) {
    // Only the first signal is kept, so a second Ctrl+C leaves the exit code unchanged.
    if (gStopSignal == 0) gStopSignal = sig;
}

}  // namespace

ReplayStop::ReplayStop() {
    gStopSignal = 0;
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocked read returns EINTR
    for (int i = 0; i < 3; ++i) sigaction(kStopSignals[i], &action, &gFormer[i]);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &gFormerPipe);
}

ReplayStop::~ReplayStop() {
    for (int i = 0; i < 3; ++i) sigaction(kStopSignals[i], &gFormer[i], nullptr);
    sigaction(SIGPIPE, &gFormerPipe, nullptr);
}

const volatile std::sig_atomic_t* ReplayStop::flag() { return &gStopSignal; }

void ReplayStop::outputClosed() {
    if (gStopSignal == 0) gStopSignal = SIGPIPE;
}

int ReplayStop::exitCode() { return gStopSignal == 0 ? 0 : 128 + gStopSignal; }

}  // namespace vitrolux
